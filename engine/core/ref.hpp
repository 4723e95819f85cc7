/// A weak reference to an engine object: reads null once the object is destroyed.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

/// `Ref<T>` is how one object points at another. Two refs are equal when they name the same live
/// object, or when neither names a live one (null and destroyed are the same); a destroyed object
/// equals no live one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), handle_(object ? object->handle() : ObjectHandle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or null when it was never set or has been destroyed.
  T* get() const { return Object::isAlive(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  /// Same identity, whether or not alive: for callers that must tell two dead refs apart.
  ObjectHandle handle() const { return handle_; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    const Object* a = get();
    const Object* b = other.get();
    if (!a || !b) return !a && !b;
    return a == b;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* object) const { return *this == Ref<T>(const_cast<T*>(object)); }

  /// Cast to a derived or other type; null when the object is not a `U`.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  T* ptr_ = nullptr;
  ObjectHandle handle_;
};

}  // namespace engine
