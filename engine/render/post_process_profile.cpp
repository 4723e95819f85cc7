/*
 * Writes the active overrides a profile carries into the frame's post effects, and copies a
 * profile together with its overrides.
 */
#include "engine/render/post_process_profile.hpp"

#include "engine/render/draw_list.hpp"

namespace engine::render {
void PostProcessProfile::apply(PostEffects& out, float weight) const {
  const float w = weight < 0 ? 0 : weight > 1 ? 1 : weight;
  if (lens_ && lens_->active) out.lensDistortion = lens_->intensity * w;
  if (vignette_ && vignette_->active) {
    out.vignetteIntensity = vignette_->intensity * w;
    // Only intensity is scaled: 0.4 at weight 0.5 gives 0.2, while smoothness and colour are
    // passed on whole.
    out.vignetteSmoothness = vignette_->smoothness;
    out.vignetteColor = vignette_->color;
  }
  if (bloom_ && bloom_->active) {
    out.bloomIntensity = bloom_->intensity * w;
    out.bloomThreshold = bloom_->threshold;
  }
  if (chromatic_ && chromatic_->active) out.chromaticAberration = chromatic_->intensity * w;
  if (color_ && color_->active) {
    out.postExposure = color_->postExposure * w;
    out.contrast = color_->contrast * w;
    out.hueShift = color_->hueShift * w;
    out.saturation = color_->saturation * w;
  }
  // Set even when no override is active or the weight is 0.
  out.enabled = true;
}

std::unique_ptr<PostProcessProfile> PostProcessProfile::clone() const {
  auto copy = std::make_unique<PostProcessProfile>();
  // The optionals are copied by value, so editing the copy leaves the source alone.
  copy->lens_ = lens_;
  copy->vignette_ = vignette_;
  copy->bloom_ = bloom_;
  copy->chromatic_ = chromatic_;
  copy->color_ = color_;
  copy->setName(name() + " (Instance)");
  return copy;
}

}  // namespace engine::render
