/// Coins as particles that fly into the coin counter, one event per coin that lands.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/transform_variable.hpp"

namespace project {

/// `Emit(n)` sends n particles from `_particleSystem` and raises `_onParticleReachedTarget` once
/// for each: when the particle reaches the system's target, or strikes a collider (a collision
/// message), or, for those not reported by then, all together one start lifetime after the
/// last `Emit`. Reports beyond what was emitted are ignored, so no coin counts twice.
///
/// `_target` is kept on the line of sight from the camera through `_targetFollowTransform` (the
/// counter), `_cameraDistance` from the camera, so that particles in the world fly into an
/// interface element. When the counter or the target is under a screen canvas the target is
/// put where the counter shows on the screen (under a canvas, at that very pixel; in the world,
/// on the camera's ray through it). `_camera` may hold nothing: the main camera then.
///
/// Particles still out when the component is disabled are reported at once: leaving the screen
/// early never loses a coin (listeners may then be called while the screen is being torn down:
/// credit the balance, leave the screen alone). The wait runs on the particle system's clock
/// (scaled, or unscaled for effects over the interface).
class DooberParticleSystem final : public engine::Component {
 public:
  /// Emits `count` coin particles towards the counter (nothing for 0 or less).
  void Emit(int count);

  /// Particles emitted whose arrival has not been reported yet.
  std::int32_t DooberCount() const { return _dooberCount; }
  /// Raised once per arrived particle; code adds its listeners here.
  engine::AuthoredEvent<>& OnParticleReachedTarget() { return _onParticleReachedTarget; }
  engine::render::ParticleSystem* ParticleSystem() const { return _particleSystem.get(); }
  engine::Transform* Target() const { return _target.get(); }

  /// Puts `_target` on the line of sight to the counter now (each frame of an emission does).
  void AimTarget();

  void onEnable() override;
  void onDisable() override;
  void onParticleCollision(engine::SceneObject& other) override;

  static void reflect(engine::TypeInfo<DooberParticleSystem>& t);

 private:
  engine::Routine endOfEmission();
  /// One arrival, if any is outstanding.
  void reachedTarget();
  void reportOutstanding();
  float startLifetime() const;
  float frameDeltaTime() const;

  engine::Ref<engine::render::ParticleSystem> _particleSystem;
  engine::AuthoredEvent<> _onParticleReachedTarget;
  engine::Ref<common::variables::TransformVariable> _targetFollowTransform;
  engine::Ref<engine::Transform> _target;
  engine::Ref<common::variables::CameraVariable> _camera;
  float _cameraDistance = 10;
  engine::RoutineHandle endRoutine_;
  std::int32_t _dooberCount = 0;

  std::uint64_t emitSerial_ = 0;
  engine::Ref<engine::render::ParticleSystem> subscribed_;
  engine::EventToken arrivalToken_;
  bool missingReported_ = false;
};

}  // namespace project
