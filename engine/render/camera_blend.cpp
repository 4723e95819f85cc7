/*
 * Turns a blend's style and elapsed time fraction into the fraction of the move completed, and
 * translates styles to and from their names. Both name lookups walk the same `EnumNames` table, so
 * a style missing there can be neither parsed nor written.
 */
#include "engine/render/camera_blend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/ease.hpp"

namespace engine::render {

bool CameraBlend::isCut() const {
  // The negated comparison makes a NaN duration a cut as well.
  return style == CameraBlendStyle::Cut || !(seconds > 0) || !std::isfinite(seconds);
}

float CameraBlend::evaluate(float t) const {
  using tween::Ease;
  // A non-finite time counts as finished, so the blend arrives instead of passing NaN on.
  t = std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 1.f;
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1;
    case CameraBlendStyle::EaseInOut:
      return tween::ease(Ease::InOutQuad, t);
    case CameraBlendStyle::EaseIn:
      return tween::ease(Ease::InQuad, t);
    case CameraBlendStyle::EaseOut:
      return tween::ease(Ease::OutQuad, t);
    // One power up from the ease curves: longer at rest, then steeper.
    case CameraBlendStyle::HardIn:
      return tween::ease(Ease::InCubic, t);
    case CameraBlendStyle::HardOut:
      return tween::ease(Ease::OutCubic, t);
    case CameraBlendStyle::Custom:
      return customCurve.keys.empty() ? t : customCurve.evaluate(t);
    case CameraBlendStyle::Linear:
      break;
  }
  // Reached by `Linear` and by values outside the enum.
  return t;
}

std::optional<CameraBlendStyle> parseCameraBlendStyle(std::string_view name) {
  for (const auto& [n, value] : EnumNames<CameraBlendStyle>::values())
    if (n == name) return value;
  return std::nullopt;
}

std::string_view cameraBlendStyleName(CameraBlendStyle style) {
  for (const auto& [n, value] : EnumNames<CameraBlendStyle>::values())
    if (value == style) return n;
  return {};
}

}  // namespace engine::render
