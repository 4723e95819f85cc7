/// A variable's value without its type: what untyped listeners and comparisons see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace common::variables {

/// One value of the kinds variables hold: null, a bool, a 32-bit integer, a 32-bit float, a string,
/// a 2D or 3D vector, a colour, or an object (by identity, weakly). A null string and a null or
/// destroyed object are all null.
class BoxedValue {
 public:
  using Storage = std::variant<std::monostate, bool, std::int32_t, float, std::string, engine::Vec2,
                               engine::Vec3, engine::Color, engine::Ref<engine::Object>>;

  BoxedValue() = default;
  BoxedValue(std::nullptr_t) {}
  BoxedValue(bool v) : storage_(v) {}
  BoxedValue(std::int32_t v) : storage_(v) {}
  BoxedValue(float v) : storage_(v) {}
  BoxedValue(std::string v) : storage_(std::move(v)) {}
  // Without it a string literal would pick the bool constructor.
  BoxedValue(const char* v) : storage_(std::string(v)) {}
  BoxedValue(engine::Vec2 v) : storage_(v) {}
  BoxedValue(engine::Vec3 v) : storage_(v) {}
  BoxedValue(engine::Color v) : storage_(v) {}
  BoxedValue(engine::Object* object) {
    if (object) storage_ = engine::Ref<engine::Object>(object);
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<engine::Object, U>>>
  BoxedValue(const engine::Ref<U>& ref) : BoxedValue(static_cast<engine::Object*>(ref.get())) {}

  /// True for null, and for an object that has been destroyed since it was boxed.
  bool isNull() const;
  /// True when the value is of kind `K` (`std::int32_t`, `float`, `std::string`, ...).
  template <class K>
  bool is() const {
    return std::holds_alternative<K>(storage_);
  }
  /// The value as kind `K`, or null when it is of another kind.
  template <class K>
  const K* get() const {
    return std::get_if<K>(&storage_);
  }
  /// The object, or null when the value is no object or the object is gone.
  engine::Object* object() const;
  const Storage& storage() const { return storage_; }
  /// "null", "bool", "int", "float", "string", "Vector2", "Vector3", "Color" or "object", for
  /// error lines.
  std::string_view kindName() const;

 private:
  Storage storage_;
};

/// The equality of every variable write and of untyped comparisons: booleans, integers and floats
/// by value (a NaN float equals a NaN float), vectors and colours component by component under the
/// float rule, strings by content, objects by identity. Null equals null and nothing else; values
/// of different kinds are never equal (the integer 1 is not the float 1).
bool valuesEqual(const BoxedValue& a, const BoxedValue& b);

inline bool operator==(const BoxedValue& a, const BoxedValue& b) {
  return valuesEqual(a, b);
}

}  // namespace common::variables
