/*
 * Eases a tracked time toward the global time scale and maps it onto the lens, vignette, bloom,
 * chromatic and colour settings. onStart finds the volume and logs what is missing; onLateTick
 * moves the tracked time, looks the overrides up again and writes them. The inSlowmo flag plays no
 * part in this path.
 */
#include "game/feel/effect_manager.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/utility/extensions.hpp"

namespace project {

namespace {

float lerpPair(float time, float minTime, engine::Vec2 minMax) {
  // Time 1 gives x and minTime gives y, so the default lens pair runs from 0.125 to 0.25 as the
  // game slows.
  return Extensions::Remap(time, 1, minTime, minMax.x, minMax.y);
}

}  // namespace

void EffectManager::onStart() {
  hitStop = app().scenes().findObjectOfType<HitStop>();
  volume = app().scenes().findObjectOfType<engine::render::PostProcessVolume>();
  if (!volume) {
    engine::Log::error("EffectManager: the scene has no post-processing volume");
    return;
  }
  findOverrides();
  if (!volume->profile()) {
    engine::Log::error("EffectManager: the post-processing volume has no profile");
    return;
  }
  // A missing override is only logged; onLateTick skips it and still drives the others.
  const auto missing = [](const void* override, const char* name) {
    if (!override)
      engine::Log::error(std::string("EffectManager: the post-processing profile has no ") + name +
                         " override");
  };
  missing(lens, "lens distortion");
  missing(vig, "vignette");
  missing(bloom, "bloom");
  missing(chrom, "chromatic aberration");
  missing(col, "colour adjustments");
}

void EffectManager::findOverrides() {
  engine::render::PostProcessProfile* profile = volume ? volume->profile() : nullptr;
  lens = profile ? profile->lensDistortion() : nullptr;
  vig = profile ? profile->vignette() : nullptr;
  bloom = profile ? profile->bloom() : nullptr;
  chrom = profile ? profile->chromaticAberration() : nullptr;
  col = profile ? profile->colorAdjustments() : nullptr;
}

void EffectManager::onLateTick() {
  const engine::Time& clock = app().time();
  const float scale = clock.timeScale();
  // Frozen time holds the look where it is.
  if (scale != 0 && time != scale) {
    // A fixed step, not a fraction of the gap: at incSpd 1 and a deltaTime of 0.016, 1 becomes
    // 0.984. The clamp below holds it at minTime when the scale goes lower.
    time += (scale > time ? 1.f : -1.f) * incSpd * clock.deltaTime();
    time = std::min(1.f, std::max(minTime, time));
  }

  // Runs in frozen time too, so a profile swapped in during a freeze still gets the held look.
  findOverrides();
  if (lens) lens->intensity = lerpPair(time, minTime, lensMinMax);
  if (vig) vig->intensity = lerpPair(time, minTime, vigMinMax);
  if (bloom) bloom->intensity = lerpPair(time, minTime, bloomMinMax);
  if (chrom) chrom->intensity = lerpPair(time, minTime, chromMinMax);
  if (col) {
    col->saturation = lerpPair(time, minTime, colSaturation);
    col->hueShift = lerpPair(time, minTime, colHue);
    col->postExposure = lerpPair(time, minTime, colExpos);
  }
}

}  // namespace project
