/// Easing curves: how a tween's time fraction maps to its value fraction.
#pragma once

#include <limits>

#include "engine/assets/enum_names.hpp"

namespace engine::tween {

/// The easing families, each in, out and in-out, with the usual equations (Robert Penner's), and
/// the flash curves. Content files name them as written here ("InOutQuad", "OutBounce").
enum class Ease : unsigned char {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  /// Flashes between the start and the end value. `amplitude` is the number of flashes (rounded,
  /// at least 1; default 2), `period` in [-1, 1] shapes them: 0 keeps every flash full, 1 makes
  /// them weaken towards the end, -1 strengthen. An even count ends at the start value, an odd
  /// count at the end value (its last flash always reaches it).
  Flash,
  /// As `Flash`, each ramp easing in.
  InFlash,
  /// As `Flash`, each ramp easing out.
  OutFlash,
  /// As `Flash`, each ramp easing in and out.
  InOutFlash,
};

/// Every tween starts with this ease; sequences start `Linear` so that their steps keep the
/// times they were placed at.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Stands for "the ease's own default" in the parameters of `ease()`.
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

/// The eased fraction at time fraction `t` (clamped to [0, 1]). 0 maps to 0; 1 maps to 1, except
/// for flash curves with an even count, which return to 0.
/// `amplitude`: the overshoot of the back curves (default 1.70158), the amplitude of the elastic
/// curves (default 1; below 1 counts as 1), the flash count. `period`: the period of the elastic
/// curves as a fraction of the duration (default 0.3, in-out 0.45), the flash weighting.
float ease(Ease e, float t, float amplitude = kEaseDefault, float period = kEaseDefault);

/// True for the flash curves, whose end is not always 1.
constexpr bool isFlash(Ease e) {
  return e >= Ease::Flash;
}

}  // namespace engine::tween

ENGINE_ENUM_NAMES(
    engine::tween::Ease, {"Linear", engine::tween::Ease::Linear},
    {"InQuad", engine::tween::Ease::InQuad}, {"OutQuad", engine::tween::Ease::OutQuad},
    {"InOutQuad", engine::tween::Ease::InOutQuad}, {"InCubic", engine::tween::Ease::InCubic},
    {"OutCubic", engine::tween::Ease::OutCubic}, {"InOutCubic", engine::tween::Ease::InOutCubic},
    {"InQuart", engine::tween::Ease::InQuart}, {"OutQuart", engine::tween::Ease::OutQuart},
    {"InOutQuart", engine::tween::Ease::InOutQuart}, {"InQuint", engine::tween::Ease::InQuint},
    {"OutQuint", engine::tween::Ease::OutQuint}, {"InOutQuint", engine::tween::Ease::InOutQuint},
    {"InSine", engine::tween::Ease::InSine}, {"OutSine", engine::tween::Ease::OutSine},
    {"InOutSine", engine::tween::Ease::InOutSine}, {"InExpo", engine::tween::Ease::InExpo},
    {"OutExpo", engine::tween::Ease::OutExpo}, {"InOutExpo", engine::tween::Ease::InOutExpo},
    {"InCirc", engine::tween::Ease::InCirc}, {"OutCirc", engine::tween::Ease::OutCirc},
    {"InOutCirc", engine::tween::Ease::InOutCirc}, {"InBack", engine::tween::Ease::InBack},
    {"OutBack", engine::tween::Ease::OutBack}, {"InOutBack", engine::tween::Ease::InOutBack},
    {"InElastic", engine::tween::Ease::InElastic}, {"OutElastic", engine::tween::Ease::OutElastic},
    {"InOutElastic", engine::tween::Ease::InOutElastic},
    {"InBounce", engine::tween::Ease::InBounce}, {"OutBounce", engine::tween::Ease::OutBounce},
    {"InOutBounce", engine::tween::Ease::InOutBounce}, {"Flash", engine::tween::Ease::Flash},
    {"InFlash", engine::tween::Ease::InFlash}, {"OutFlash", engine::tween::Ease::OutFlash},
    {"InOutFlash", engine::tween::Ease::InOutFlash});
