#include "game/shop/doober_particle_system.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/widgets/canvas.hpp"

namespace project {

using engine::widgets::Canvas;

void DooberParticleSystem::onEnable() {
  // Arrivals at the system's target count as the collision messages do.
  if (engine::render::ParticleSystem* ps = _particleSystem.get()) {
    subscribed_ = ps;
    arrivalToken_ = ps->targetReached.add([this] { reachedTarget(); });
  }
}

void DooberParticleSystem::onDisable() {
  if (engine::render::ParticleSystem* ps = subscribed_.get())
    ps->targetReached.remove(arrivalToken_);
  subscribed_ = nullptr;
  arrivalToken_ = {};
  // The routine ends with the component; the coins still out land now, not never.
  endRoutine_ = {};
  reportOutstanding();
}

void DooberParticleSystem::Emit(int count) {
  if (count <= 0) return;
  AimTarget();
  _dooberCount += count;
  if (engine::render::ParticleSystem* ps = _particleSystem.get()) {
    ps->emit(count);
  } else if (!missingReported_) {
    missingReported_ = true;
    engine::Log::error("DooberParticleSystem of \"" + sceneObject().name() +
                       "\": _particleSystem is not set; the coins land at once");
  }
  if (!isActiveAndEnabled()) {
    reportOutstanding();
    return;
  }
  if (endRoutine_) stopRoutine(endRoutine_);
  endRoutine_ = {};
  const std::uint64_t serial = ++emitSerial_;
  const engine::RoutineHandle started = startRoutine(endOfEmission());
  // A listener of a make-up at once (start lifetime 0) may have emitted again: its routine stays.
  if (serial == emitSerial_) endRoutine_ = started;
}

engine::Routine DooberParticleSystem::endOfEmission() {
  float wait = startLifetime();
  while (wait > 0) {
    AimTarget();
    wait -= frameDeltaTime();
    co_await engine::nextFrame();
  }
  // From here a listener's Emit starts a routine of its own and must not stop this one.
  endRoutine_ = {};
  reportOutstanding();
}

void DooberParticleSystem::reportOutstanding() {
  // Only those out now: what a listener emits meanwhile waits for its own flight.
  for (std::int32_t n = _dooberCount; n > 0; --n) reachedTarget();
}

void DooberParticleSystem::onParticleCollision(engine::SceneObject& /*other*/) {
  reachedTarget();
}

void DooberParticleSystem::reachedTarget() {
  if (_dooberCount <= 0) return;
  --_dooberCount;
  _onParticleReachedTarget.invoke();
}

float DooberParticleSystem::startLifetime() const {
  const engine::render::ParticleSystem* ps = _particleSystem.get();
  if (!ps) return 0;
  // Drawn between two values, the longest: by then every particle is down.
  const engine::render::ParticleValue& v = ps->startLifetime;
  return v.mode == engine::render::ParticleValueMode::Constant ? v.constant : v.constantMax;
}

float DooberParticleSystem::frameDeltaTime() const {
  const engine::render::ParticleSystem* ps = _particleSystem.get();
  return ps ? ps->frameDeltaTime() : app().time().deltaTime();
}

void DooberParticleSystem::AimTarget() {
  engine::Transform* target = _target.get();
  engine::Transform* counter =
      _targetFollowTransform ? _targetFollowTransform->Value().get() : nullptr;
  if (!target || !counter) return;
  engine::Camera* camera = _camera ? _camera->Value().get() : nullptr;
  if (!camera) camera = engine::Camera::main();
  const Canvas* counterCanvas = Canvas::screenCanvasOf(*counter);
  const Canvas* targetCanvas = Canvas::screenCanvasOf(*target);

  if (!counterCanvas && !targetCanvas) {
    if (!camera) return;
    const engine::Vec3 eye = camera->transform().position();
    const engine::Vec3 toCounter = counter->position() - eye;
    if (!camera->orthographic) {
      if (toCounter.sqrLength() < 1e-12f) return;
      target->setPosition(eye + toCounter.normalized() * _cameraDistance);
      return;
    }
  }
  // Through the screen: where the counter shows, and what lies there at the target's side.
  engine::Vec3 pixel;
  if (counterCanvas)
    pixel = counterCanvas->worldToScreenPoint(counter->position());
  else if (camera)
    pixel = camera->worldToScreenPoint(counter->position());
  else
    return;
  if (targetCanvas) {
    target->setPosition(targetCanvas->screenToWorldPoint(pixel.xy()));
  } else if (camera) {
    if (camera->orthographic) {
      target->setPosition(camera->screenToWorldPoint({pixel.x, pixel.y, _cameraDistance}));
    } else {
      const engine::Vec3 eye = camera->transform().position();
      const engine::Vec3 along = camera->screenToWorldPoint({pixel.x, pixel.y, 1}) - eye;
      target->setPosition(eye + along.normalized() * _cameraDistance);
    }
  }
}

}  // namespace project
