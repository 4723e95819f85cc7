/// The base of scene objects, components and assets: a name and an identity that weak refs track.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Identity of a live object: a slot and the generation it was given. Never reused while any
/// `Ref` could still name the old object, because a freed slot's generation moves on.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0 never names a live object
  constexpr bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  ObjectHandle handle() const { return handle_; }
  /// A process-unique number, stable for the object's life (for logs and ordering).
  std::uint64_t instanceId() const { return instanceId_; }

  /// True when `handle` names an object that is still alive.
  static bool isAlive(ObjectHandle handle);
  /// The live object behind `handle`, or null.
  static Object* resolve(ObjectHandle handle);

 protected:
  /// Ends the identity early: refs read null from now on, although the C++ object lives on until
  /// its owner frees it. Used by deferred destruction so that the object dies for the game first.
  void retireHandle();

 private:
  std::string name_;
  ObjectHandle handle_;
  std::uint64_t instanceId_ = 0;
};

}  // namespace engine
