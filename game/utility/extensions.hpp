/// Small static helpers shared across the game: vector turns, range mapping, alpha, colour.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/widgets/graphic.hpp"

namespace engine {
class SceneObject;
namespace render {
class Renderer;
}
}  // namespace engine

namespace project {

struct Extensions {
  /// `v` turned counter-clockwise by `degrees`.
  static engine::Vec2 Rotate(engine::Vec2 v, float degrees);

  /// Maps `value` from the range [from1, to1] onto [from2, to2], without clamping. A source range
  /// of zero width maps everything onto `from2`, so a degenerate authored range never gives NaN.
  static float Remap(float value, float from1, float to1, float from2, float to2);

  /// Replaces the alpha of the image's colour with `a`, keeping red, green and blue. A missing
  /// image is ignored.
  static void setAlpha(engine::widgets::Graphic* img, float a);
  template <class T>
  static void setAlpha(const engine::Ref<T>& img, float a) {
    setAlpha(static_cast<engine::widgets::Graphic*>(img.get()), a);
  }

  /// Gives the renderer its own material (the shared asset stays as it is for everyone else),
  /// coloured `c`; shader and floats are kept. A missing renderer is ignored.
  static void recolor(engine::render::Renderer* renderer, engine::Color c);
  /// `recolor` for every particle system of `root` and its descendants (a spawned effect).
  static void recolorParticles(engine::SceneObject* root, engine::Color c);
};

}  // namespace project
