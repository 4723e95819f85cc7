/*
 * Hits pile up trauma through AddShake; onFrameTick decays it and turns it into an offset and a
 * roll, and onLateTick writes those to the camera. A transition stops only the late write, so
 * trauma keeps running down meanwhile.
 */
#include "game/feel/screen_shake.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/perlin.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace project {

namespace {

// NaN (a bad authored strength) counts as no trauma rather than spreading into the camera.
float clamp01(float v) {
  return v > 0 ? std::min(v, 1.f) : 0.f;
}

}  // namespace

void ScreenShake::onStart() {
  cam = engine::Camera::main();
  if (cam)
    origPos_ = cam->transform().position();
  else
    engine::Log::error("ScreenShake: the scene has no main camera");
  const auto players = scene().findObjectsWithTag("Player");
  player = players.empty() ? nullptr : players.front();
}

void ScreenShake::AddShake(engine::Vec2 dir, float strength, float strengthAngle,
                           float dontAddCollShakeIfMoreThanTrauma) {
  // Tests the trauma from before this hit: (0.3, 0.4) has length 0.5, so a limit of 0.5 drops the
  // hit, roll included.
  if (trauma.length() >= dontAddCollShakeIfMoreThanTrauma) return;
  if (dir.x != 0) trauma.x += strength;
  if (dir.y != 0) trauma.y += strength;
  traumaAngle += strengthAngle;
}

float ScreenShake::noise(int channel, float t) const {
  // Without smoothing each call draws a new random value, and noiseMagnitude, speed and the seeds
  // have no effect.
  if (!smooth) return engine::Random::shared().range(-1.f, 1.f);
  const float row = seed + seedPlusMul * static_cast<float>(channel);
  // Maps Perlin's 0 to 1 onto -1 to 1, so 0.75 gives 0.5 before the magnitude.
  return noiseMagnitude * (2 * engine::Perlin::noise(row, t * speed) - 1);
}

void ScreenShake::onFrameTick() {
  const engine::Time& clock = app().time();
  if (clock.timeScale() == 0) return;
  const float dt = clock.deltaTime();

  trauma.x = clamp01(trauma.x - traumaFallOff * dt);
  trauma.y = clamp01(trauma.y - traumaFallOff * dt);
  const float sx = std::pow(trauma.x, powerOfAllShakes);
  const float sy = std::pow(trauma.y, powerOfAllShakes);
  traumaAngle = clamp01(traumaAngle - traumaAngleFallOff * dt);
  const float sa = std::pow(traumaAngle, powerOfAllAngleShakes);

  const float t = static_cast<float>(clock.time());
  const float nx = noise(0, t);
  const float ny = noise(1, t);
  const float na = noise(2, t);
  // At the default power and maxoffset, trauma 0.5 gives 0.25 × 2, so at most 0.5 units.
  offset = {sx * maxoffset * nx, sy * maxoffset * ny, 0};
  offsetAngle = sa * maxAngle * na;
}

void ScreenShake::onLateTick() {
  if (app().time().timeScale() == 0 || inTransition || !cam) return;
  engine::Transform& t = cam->transform();
  // Built from origPos_ every time, so offsets never add up from frame to frame.
  t.setPosition(origPos_ + offset);
  const engine::Vec3 angles = t.eulerAngles();
  t.setEulerAngles({angles.x, angles.y, offsetAngle});
}

void ScreenShake::reset() {
  trauma = {};
  traumaAngle = 0;
  offset = {};
  offsetAngle = 0;
  if (!cam) return;
  engine::Transform& t = cam->transform();
  // Written here directly because onLateTick would skip it during frozen time or a transition.
  t.setPosition(origPos_);
  const engine::Vec3 angles = t.eulerAngles();
  t.setEulerAngles({angles.x, angles.y, 0});
}

}  // namespace project
