/*
 * Paints the particles of the system beside it as tinted quads in the widget's own space. Enabling
 * and every late tick search the ancestors for a canvas and tell the system whether it is drawn
 * here; disabling hands it back. paint only reads the system.
 */
#include "engine/widgets/particle_image.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/widget_painter.hpp"

namespace engine::widgets {

render::ParticleSystem* ParticleImage::particleSystem() const {
  return sceneObject().getComponent<render::ParticleSystem>();
}

void ParticleImage::claim(bool underCanvas) {
  if (render::ParticleSystem* ps = particleSystem()) ps->setDrawnElsewhere(underCanvas);
}

bool ParticleImage::underCanvas() const {
  // Starts at the object itself, so a canvas on the same object counts.
  for (const Transform* p = &transform(); p; p = p->parent())
    if (p->sceneObject().getComponent<Canvas>()) return true;
  return false;
}

void ParticleImage::onEnable() {
  claim(underCanvas());
}

void ParticleImage::onLateTick() {
  // Moved out of every canvas, the particles go back to the world views rather than vanish.
  claim(underCanvas());
}

void ParticleImage::onDisable() {
  claim(false);
}

void ParticleImage::paint(WidgetPainter& painter) {
  const render::ParticleSystem* ps = particleSystem();
  if (!ps || ps->particleCount() == 0) return;
  const Transform& t = transform();
  const float scale = t.lossyScale().x;
  // Positions go through the inverse transform, so sizes must be divided by the scale as well: a
  // size of 0.5 at scale 0.01 becomes 50 local units. Only the x scale is used, and a scale of 0
  // gives quads without area.
  const float perUnit = scale != 0 ? 1 / std::abs(scale) : 0;
  const render::Sprite* s = sprite.get();
  const render::TextureData* texture = s ? &s->texture() : nullptr;
  const Color tint = drawColor();
  // Texture rows run from the top: the bottom-left corner shows v = 1.
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < ps->particleCount(); ++i) {
    const render::ParticleInstance p = ps->particleInstance(i);
    const Vec2 centre = t.inverseTransformPoint(p.position).xy();
    const float half = p.size * perUnit / 2;
    const Vec2 right = Vec2{std::cos(p.rotation), std::sin(p.rotation)} * half;
    // right turned a quarter counter-clockwise, so the corners run from the bottom left in the
    // same order as uvs.
    const Vec2 up{-right.y, right.x};
    const Vec2 corners[4] = {centre - right - up, centre + right - up, centre + right + up,
                             centre - right + up};
    const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
    painter.fan(corners, uvs, 4, c, texture);
  }
}

}  // namespace engine::widgets
