/// Draws the particles of the particle system on its object in the interface, as sprites among
/// the widgets, instead of in the world: coins that fly over a panel into a counter.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/graphic.hpp"

namespace engine::render {
class ParticleSystem;
}

namespace engine::widgets {

/// Beside a `render::ParticleSystem` under a canvas. The system's world space is then the space
/// of the objects under the canvas (canvas units for screen canvases), so its sizes and speeds
/// are canvas units too. Each particle is a square of its size showing `sprite` (or plain
/// colour), turned by its rotation, tinted by its colour times `color`, painted where the widget
/// is in the hierarchy. While it is enabled under a canvas (checked again every late tick), the
/// world views leave the particles out. It never takes the pointer.
class ParticleImage final : public Graphic {
 public:
  Ref<render::Sprite> sprite;

  ParticleImage() { raycastTarget = false; }

  /// The system it paints: the one on its object, or null.
  render::ParticleSystem* particleSystem() const;

  bool handlesPointer() const override { return false; }
  void paint(WidgetPainter& painter) override;
  void onEnable() override;
  void onLateTick() override;
  void onDisable() override;

  static void reflect(TypeInfo<ParticleImage>& t);

 private:
  void claim(bool underCanvas);
  bool underCanvas() const;
};

}  // namespace engine::widgets
