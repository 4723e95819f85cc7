/// Drives the screen's post-processing look from the time scale: the slow-motion look.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/post_process_profile.hpp"
#include "engine/render/post_process_volume.hpp"
#include "game/feel/hit_stop.hpp"

namespace project {

/// Each (x, y) pair is an effect's value at normal speed (x) and at full slow motion (y). A tracked
/// time follows the global time scale at `incSpd` per game second, and the look follows it.
class EffectManager final : public engine::Component {
 public:
  /// `minTime` = `time`: the time scale that counts as full slow motion (below 1).
  void initSlowmoTime(float time) { minTime = time; }
  /// Marks entering and leaving slow motion; the look follows the time scale by itself.
  void doSlowmo() { inSlowmo = true; }
  void stopSlowMo() { inSlowmo = false; }

  /// The tracked time scale that drives the look, in [`minTime`, 1].
  float trackedTime() const { return time; }
  float slowmoTime() const { return minTime; }
  bool isInSlowmo() const { return inSlowmo; }

  void onStart() override;
  void onLateTick() override;

  static void reflect(engine::TypeInfo<EffectManager>& t);

 private:
  /// Points the five overrides at the volume's current profile; null where it has none.
  void findOverrides();

  float incSpd = 1;
  float decSpd = 1;  // authored but unused: leaving slow motion runs at the same rate
  engine::Vec2 lensMinMax{0.125f, 0.25f};
  engine::Vec2 vigMinMax{0.45f, 0.7f};
  engine::Vec2 bloomMinMax{0.5f, 1.f};
  engine::Vec2 chromMinMax{0.333f, 0.5f};
  engine::Vec2 colSaturation{-10.f, 10.f};
  engine::Vec2 colHue{0.f, 25.f};
  engine::Vec2 colExpos{0.f, -0.5f};
  engine::Ref<HitStop> hitStop;
  engine::Ref<engine::render::PostProcessVolume> volume;
  // Owned by the volume's own profile; looked up again every tick so that a new profile or a
  // destroyed volume never leaves them dangling.
  engine::render::LensDistortion* lens = nullptr;
  engine::render::Vignette* vig = nullptr;
  engine::render::Bloom* bloom = nullptr;
  engine::render::ChromaticAberration* chrom = nullptr;
  engine::render::ColorAdjustments* col = nullptr;
  bool inSlowmo = false;
  float minTime = 0;
  float time = 1;
};

}  // namespace project
