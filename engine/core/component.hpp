/// The base of every behaviour placed on a scene object, with the lifecycle hooks of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component_pool.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Application;
class Scene;
class SceneObject;
class Transform;

namespace physics2d {
struct Contact2D;
class Collider2D;
}  // namespace physics2d
namespace physics3d {
struct Contact3D;
class Collider3D;
}  // namespace physics3d

/// Which per-frame hooks a component type overrides; types that override none are never ticked.
struct TickMask {
  bool physics = false;
  bool frame = false;
  bool late = false;
  bool start = false;  // overrides onStart
};

/// Components are created through `SceneObject::addComponent<T>()` (or a content file) and owned
/// by their object. Hooks run in the frame order of `Application::step`:
/// - `onCreate` once, when the object is first active in the hierarchy;
/// - `onEnable` / `onDisable` each time the component becomes (in)active and enabled;
/// - `onStart` once, before the first physics or frame tick, from the frame after creation;
/// - `onPhysicsTick` per fixed step, `onFrameTick` and `onLateTick` per frame;
/// - `onDestroy` once, when the object or component is destroyed (only if `onCreate` ran).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // From pools by size (component_pool.hpp): a pass over many of one kind reads memory in order.
  static void* operator new(std::size_t size) { return detail::allocateComponent(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    detail::freeComponent(block, size);
  }

  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Application& app() const;

  /// The component's own switch; it runs only when enabled and its object is active in hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// True between `onEnable` and `onDisable`.
  bool isActiveAndEnabled() const { return live_; }
  /// True once `destroy` has been asked for it or its object (it dies at the end of the frame).
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* getComponent() const;

  /// Starts `routine` at once (it runs until its first wait). Refused with an error line when the
  /// component is not active and enabled. The routine ends when the component is disabled or
  /// destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Lifecycle hooks. Public so that the engine can tell which ones a type overrides.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsTick() {}
  virtual void onFrameTick() {}
  virtual void onLateTick() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Physics messages, delivered after the physics step to components of both objects.
  virtual void onContactBegin(const physics2d::Contact2D&) {}
  virtual void onContactEnd(const physics2d::Contact2D&) {}
  virtual void onTriggerBegin(physics2d::Collider2D&) {}
  virtual void onTriggerEnd(physics2d::Collider2D&) {}
  virtual void onContactBegin3D(const physics3d::Contact3D&) {}
  virtual void onContactEnd3D(const physics3d::Contact3D&) {}
  virtual void onTriggerBegin3D(physics3d::Collider3D&) {}
  virtual void onTriggerEnd3D(physics3d::Collider3D&) {}
  /// The primary pointer went down / up on this object's collider.
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  /// A particle system on this object had particles strike the collider of `other` this frame
  /// (one call per collider struck per frame, from the system's late tick).
  virtual void onParticleCollision(SceneObject& /*other*/) {}

  /// The hooks that `T` overrides (a hook hidden from us counts as overridden).
  template <class T>
  static constexpr TickMask tickMaskOf();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Application;

  void attach(SceneObject& object, TickMask mask);
  /// Brings the component in line with its switch and its object's activity, running
  /// onCreate / onEnable / onDisable as needed.
  void refreshActivity();
  void retire() { retireHandle(); }

  SceneObject* object_ = nullptr;
  TickMask ticks_;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;  // destroy() was asked for
  bool dying_ = false;       // being torn down now
  bool destroyed_ = false;   // onDestroy has run; the memory goes with the next sweep
};

namespace detail {
template <class T>
constexpr bool overridesPhysics() {
  if constexpr (requires { &T::onPhysicsTick; })
    return !std::is_same_v<decltype(&T::onPhysicsTick), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesFrame() {
  if constexpr (requires { &T::onFrameTick; })
    return !std::is_same_v<decltype(&T::onFrameTick), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesStart() {
  if constexpr (requires { &T::onStart; })
    return !std::is_same_v<decltype(&T::onStart), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesLate() {
  if constexpr (requires { &T::onLateTick; })
    return !std::is_same_v<decltype(&T::onLateTick), void (Component::*)()>;
  else
    return true;
}
}  // namespace detail

template <class T>
constexpr TickMask Component::tickMaskOf() {
  return {detail::overridesPhysics<T>(), detail::overridesFrame<T>(), detail::overridesLate<T>(),
          detail::overridesStart<T>()};
}

namespace detail {
/// Whether a component whose dynamic type is `type` is a `T`. A failed dynamic_cast walks the
/// class tree comparing type names, and the lookups by type run hundreds of times a frame, so
/// the answer is kept per dynamic type. Main thread only, like the rest of the scene.
template <class T>
bool isComponentType(const std::type_info& type, const Component& c) {
  // Open addressing on the type's address; a full table falls back to the plain cast.
  constexpr std::size_t kSlots = 128, kMaxFill = 96;
  static const std::type_info* types[kSlots];
  static bool answers[kSlots];
  static std::size_t filled = 0;
  const auto key = reinterpret_cast<std::uintptr_t>(&type);
  for (std::size_t i = (key >> 4) % kSlots;; i = (i + 1) % kSlots) {
    if (types[i] == &type) return answers[i];
    if (!types[i]) {
      const bool is = dynamic_cast<const T*>(&c) != nullptr;
      if (filled < kMaxFill) {
        types[i] = &type;
        answers[i] = is;
        ++filled;
      }
      return is;
    }
  }
}
}  // namespace detail

/// `c` as a `T`, or null: dynamic_cast, remembered per dynamic type when `T` is a component type.
template <class T>
T* componentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  if (!c) return nullptr;
  if constexpr (std::is_base_of_v<Component, U> && requires { static_cast<U*>(c); })
    return detail::isComponentType<U>(typeid(*c), *c) ? static_cast<U*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

}  // namespace engine

// SceneObject completes the inline parts of Component (getComponent).
#include "engine/core/scene_object.hpp"
