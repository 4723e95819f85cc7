/*
 * Stateless helpers for vectors, ranges and colours; the ones that take a pointer return quietly
 * on null.
 */
#include "game/utility/extensions.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"

namespace project {

engine::Vec2 Extensions::Rotate(engine::Vec2 v, float degrees) {
  // Degrees become radians for the standard rotation: (1, 0) turned by 90 gives about (0, 1).
  const float r = degrees * 0.017453292f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
  const float span = to1 - from1;
  if (span == 0) return from2;
  // Values outside the source range extrapolate: from 0..10 to 100..200, 5 gives 150 and 15 gives
  // 250.
  return (value - from1) / span * (to2 - from2) + from2;
}

void Extensions::setAlpha(engine::widgets::Graphic* img, float a) {
  if (img == nullptr) return;
  img->setAlpha(a);
}

void Extensions::recolor(engine::render::Renderer* renderer, engine::Color c) {
  if (renderer == nullptr) return;
  renderer->material()->color = c;
}

void Extensions::recolorParticles(engine::SceneObject* root, engine::Color c) {
  if (root == nullptr) return;
  for (engine::render::ParticleSystem* p :
       root->getComponentsInChildren<engine::render::ParticleSystem>(true))
    recolor(p, c);
}

}  // namespace project
