/// A runtime service that takes part in the frame (physics, input, tweens, rendering...).
#pragma once

namespace engine {

class Application;
class Scene;
class SceneObject;

/// Subsystems are owned by the `Application` and created on first use through
/// `Application::subsystem<T>()`. Each hook runs at its step of the frame (see `Application::step`).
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

 private:
  Application& app_;
};

}  // namespace engine
