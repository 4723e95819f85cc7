/*
 * Maps a tween's progress `t` to an eased fraction, which back and elastic curves may carry
 * outside 0..1. `ease` settles both ends first and then picks a formula by curve; the longer
 * families live in helpers above it. `amplitude` and `period` mean different things by family:
 * overshoot for back, height and wavelength for elastic, count and fading for flashes. NaN in
 * either selects the family's default.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;
constexpr float kDefaultFlashes = 2;
constexpr float kMaxFlashes = 1000;

float pick(float value, float fallback) {
  return std::isnan(value) ? fallback : value;
}
// An elastic period must be positive; anything else falls back to the default.
float pickPeriod(float value, float fallback) {
  // NaN fails this comparison too, so it needs no test of its own.
  return value > 0 ? value : fallback;
}
// A count of flashes: whole, 1 at least, and few enough to stay meaningful.
int flashCount(float count) {
  // Clamping comes before rounding so that `lround` gets a small finite number: 2.6 gives 3, 0
  // gives 1, and NaN gives 2.
  return static_cast<int>(std::lround(std::clamp(pick(count, kDefaultFlashes), 1.f, kMaxFlashes)));
}

// Four pieces of one parabola, each moved along and up so that they join. At t = 0.5 the second
// applies: t becomes about -0.045, and 0.0156 + 0.75 gives 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of amplitude `a` start at 0.
float elasticShift(float& a, float p) {
  // `a` is a reference because the caller's formula must use the raised value as well; below 1,
  // `asin(1 / a)` would be NaN. At exactly 1 both branches give p / 4.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / kTwoPi * std::asin(1 / a);
}

float inElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  t -= 1;
  // The shift makes the sine -1 / a at the end, where the shifted t is 0, so the whole product
  // comes to 1.
  return -(a * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p));
}

float outElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float inOutElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  t = 2 * t - 1;
  // Both halves give 0.5 in the middle, where t is 0 and a times the sine is -1, so the curve has
  // no step there.
  if (t < 0) return -0.5f * a * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
  return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
}

// One ramp of a flash curve, 0..1 over u in 0..1.
float flashRamp(Ease e, float u) {
  switch (e) {
    case Ease::InFlash:
      return u * u;
    case Ease::OutFlash:
      return 1 - (1 - u) * (1 - u);
    case Ease::InOutFlash:
      return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    default:
      return u;
  }
}

// Flashes alternate rising (to a peak) and falling (back to 0) ramps of equal length; `period`
// lowers the peaks as they go (positive) or as they come (negative).
float flash(Ease e, float t, float count, float period) {
  const int n = flashCount(count);
  const float p = std::clamp(pick(period, 0.f), -1.f, 1.f);
  // t * n can round up to n when t is just below 1; the cap keeps that in the last ramp.
  const int step = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
  const float u = t * static_cast<float>(n) - static_cast<float>(step);
  const auto peak = [&](int rise) {
    if (rise == n - 1) return 1.f;  // the last ramp of an odd count ends at the end value
    // With 4 ramps and a period of 0.5, the rises at steps 0 and 2 peak at 1 and 0.75; with -0.5
    // they peak at 0.625 and 0.875.
    const float k = p >= 0 ? static_cast<float>(rise) : static_cast<float>(n - 1 - rise);
    return 1 - std::fabs(p) * k / static_cast<float>(n);
  };
  const float r = flashRamp(e, u);
  if (step % 2 == 0) return peak(step) * r;
  // A fall uses the peak of the rise before it, so the two meet at the same height.
  return peak(step - 1) * (1 - r);
}
}  // namespace

float ease(Ease e, float t, float amplitude, float period) {
  // NaN lands on the start.
  if (!(t > 0)) return 0;
  // The ends are returned outright because some formulas miss them: OutExpo would stop at 1 -
  // 2^-10, about 0.999.
  if (t >= 1) {
    if (isFlash(e)) {
      // An even count finishes on a falling ramp, so the value ends back at the start.
      return flashCount(amplitude) % 2 == 0 ? 0.f : 1.f;
    }
    return 1;
  }
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: {
      const float s = pick(amplitude, kBackOvershoot);
      // With the default overshoot the curve dips to about -0.1 near t = 0.42 before it rises.
      return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
      const float s = pick(amplitude, kBackOvershoot);
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the larger factor is needed to keep the dip at about
      // 0.1.
      const float s = pick(amplitude, kBackOvershoot) * 1.525f;
      const float u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      const float v = u - 2;
      return (v * v * ((s + 1) * v + s) + 2) / 2;
    }
    case Ease::InElastic:
      return inElastic(t, pick(amplitude, 1), pickPeriod(period, kElasticPeriod));
    case Ease::OutElastic:
      return outElastic(t, pick(amplitude, 1), pickPeriod(period, kElasticPeriod));
    case Ease::InOutElastic:
      return inOutElastic(t, pick(amplitude, 1), pickPeriod(period, kElasticInOutPeriod));
    case Ease::InBounce:
      // An ease-in is the ease-out turned round in both time and value.
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return flash(e, t, amplitude, period);
  }
  // Reached only by a value that has no case above, which then runs linearly.
  return t;
}

}  // namespace engine::tween
