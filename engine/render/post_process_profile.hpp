/// The screen look of a scene: lens distortion, vignette, bloom, chromatic aberration and colour
/// adjustments, each an override the profile may or may not carry.
#pragma once

#include <memory>
#include <optional>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"

namespace engine::render {

struct PostEffects;

struct LensDistortion {
  bool active = true;
  float intensity = 0;  ///< -1..1; positive bulges the middle out (barrel)
  static void reflect(TypeInfo<LensDistortion>& t);
};

struct Vignette {
  bool active = true;
  float intensity = 0;      ///< 0..1: how dark the corners get
  float smoothness = 0.2f;  ///< 0..1: how far the darkening reaches in
  Color color = Color::black();
  static void reflect(TypeInfo<Vignette>& t);
};

struct Bloom {
  bool active = true;
  float intensity = 0;     ///< 0 and up
  float threshold = 0.9f;  ///< 0..1: brightness where the glow starts
  static void reflect(TypeInfo<Bloom>& t);
};

struct ChromaticAberration {
  bool active = true;
  float intensity = 0;  ///< 0..1
  static void reflect(TypeInfo<ChromaticAberration>& t);
};

struct ColorAdjustments {
  bool active = true;
  float postExposure = 0;  ///< stops
  float contrast = 0;      ///< -100..100
  float hueShift = 0;      ///< -180..180 degrees
  float saturation = 0;    ///< -100..100
  static void reflect(TypeInfo<ColorAdjustments>& t);
};

/// {"type": "PostProcessProfile", "vignette": {"intensity": 0.45}, "bloom": {...}, ...}: only the
/// overrides named in the file exist (the getters return null for the others).
class PostProcessProfile final : public Asset {
 public:
  LensDistortion* lensDistortion() { return opt(lens_); }
  Vignette* vignette() { return opt(vignette_); }
  Bloom* bloom() { return opt(bloom_); }
  ChromaticAberration* chromaticAberration() { return opt(chromatic_); }
  ColorAdjustments* colorAdjustments() { return opt(color_); }
  /// The override of type `T` (one of the five above), or null when the profile has none.
  template <class T>
  T* get();
  /// The override of type `T`, added with its defaults when the profile has none.
  template <class T>
  T& add();

  /// Writes the active overrides into `out`, weighted towards their neutral values by `weight`
  /// (0..1).
  void apply(PostEffects& out, float weight) const;

  /// A copy owned by the caller (a volume's own profile).
  std::unique_ptr<PostProcessProfile> clone() const;

  static void reflect(TypeInfo<PostProcessProfile>& t);

 private:
  template <class T>
  static T* opt(std::optional<T>& o) {
    return o ? &*o : nullptr;
  }
  std::optional<LensDistortion> lens_;
  std::optional<Vignette> vignette_;
  std::optional<Bloom> bloom_;
  std::optional<ChromaticAberration> chromatic_;
  std::optional<ColorAdjustments> color_;
};

template <class T>
T* PostProcessProfile::get() {
  if constexpr (std::is_same_v<T, LensDistortion>)
    return lensDistortion();
  else if constexpr (std::is_same_v<T, Vignette>)
    return vignette();
  else if constexpr (std::is_same_v<T, Bloom>)
    return bloom();
  else if constexpr (std::is_same_v<T, ChromaticAberration>)
    return chromaticAberration();
  else if constexpr (std::is_same_v<T, ColorAdjustments>)
    return colorAdjustments();
  else
    static_assert(sizeof(T) == 0, "not a post-processing override");
}

template <class T>
T& PostProcessProfile::add() {
  if constexpr (std::is_same_v<T, LensDistortion>)
    return lens_ ? *lens_ : lens_.emplace();
  else if constexpr (std::is_same_v<T, Vignette>)
    return vignette_ ? *vignette_ : vignette_.emplace();
  else if constexpr (std::is_same_v<T, Bloom>)
    return bloom_ ? *bloom_ : bloom_.emplace();
  else if constexpr (std::is_same_v<T, ChromaticAberration>)
    return chromatic_ ? *chromatic_ : chromatic_.emplace();
  else if constexpr (std::is_same_v<T, ColorAdjustments>)
    return color_ ? *color_ : color_.emplace();
  else
    static_assert(sizeof(T) == 0, "not a post-processing override");
}

}  // namespace engine::render
