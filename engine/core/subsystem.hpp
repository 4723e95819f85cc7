/// A runtime service that takes part in the frame (physics, input, tweens, rendering...).
#pragma once

#include <concepts>
#include <cstdint>

namespace engine {

class Application;
class Scene;
class SceneObject;

/// Every subsystem's place in the frame. At each step (see `Application::step`), and for the
/// notices between steps (a scene unloading, a layer change), the subsystems run in this order
/// whatever order they were made in; two of one place run in the order they were made. Each
/// subsystem class names its place as `static constexpr SubsystemOrder kOrder`; a new subsystem
/// takes a new entry where its hooks belong.
///
///   step 1   Input        fixes the frame's pointer and key edges
///   step 5   Tweens       physics-clock tweens, then
///            Physics2D    the Box2D step and its contacts, then
///            Physics3D    the 3D step and its contacts
///   step 6   Input        pointer events on colliders, then
///            Widgets      the pointer routed to the interface
///   step 9   Tweens       scaled and unscaled tweens, then
///            Animation    animators and clip players, after tweens so that they write last
///   step 11  Render
///
/// Physics-clock tweens run before the simulation steps, as the physics ticks do: a body moved by
/// one (`movePosition`) is swept by the very step it was tweened for, and meets what lies on its
/// way in that step's contacts, instead of one step late.
enum class SubsystemOrder : std::uint8_t {
  Input,
  Tweens,
  Physics2D,
  Physics3D,
  Widgets,
  Animation,
  Render,
  // No frame hooks: services the others and the game call.
  Assets,
  Content,
  Preferences,
  Haptics,
  Audio,
  Game,  ///< the game's own services
};

class Subsystem;

/// What `Application::subsystem<T>()` can make.
template <class T>
concept SubsystemType = std::derived_from<T, Subsystem> && requires {
  { T::kOrder } -> std::convertible_to<SubsystemOrder>;
};

/// Subsystems are owned by the `Application` and created on first use through
/// `Application::subsystem<T>()`; they are destroyed in the reverse order of their making, so one
/// that a constructor made for itself outlives its maker. Each hook runs at its step of the frame
/// (see `Application::step`), in the order of `SubsystemOrder`.
class Subsystem {
 public:
  explicit Subsystem(Application& app) : app_(app) {}
  virtual ~Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  Application& app() const { return app_; }

  /// Step 1: fix this frame's input edges.
  virtual void onInput() {}
  /// Step 5, once per fixed step after all `onPhysicsTick`s: advance the simulation by `step`
  /// seconds of game time, then deliver what the step recorded.
  virtual void onPhysicsStep(float /*step*/) {}
  /// Step 6: pointer-on-collider events.
  virtual void onPointerEvents() {}
  /// Step 9: advance tweens by scaled `dt` and unscaled `unscaledDt`.
  virtual void onTweens(float /*dt*/, float /*unscaledDt*/) {}
  /// Step 11: draw (headless backends only build what they must).
  virtual void onRender() {}
  /// Called before a scene's objects are torn down on unload.
  virtual void onSceneUnloading(Scene&) {}
  /// Called when a scene object moves to another layer (physics refilters its contacts).
  virtual void onLayerChanged(SceneObject& /*object*/, int /*oldLayer*/) {}
  /// Called when the app goes away (true: sent to the background, minimised, or its window lost
  /// the focus) and when it comes back (false).
  virtual void onBackground(bool /*away*/) {}

 private:
  Application& app_;
};

}  // namespace engine
