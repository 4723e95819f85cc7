// The slow-motion screen look: the tracked time follows the time scale and drives seven values.

#include "game/feel/effect_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/post_process_profile.hpp"
#include "engine/render/post_process_volume.hpp"
#include "feel_fixture.hpp"

namespace project::test {
namespace {

namespace render = engine::render;

struct LookValue {
  const char* name;
  std::function<float(render::PostProcessProfile&)> read;
  float atNormalSpeed;
  float atFullSlowMotion;
};

// The defaults of the component, one row per written value.
const std::vector<LookValue> kLook = {
    {"lens", [](render::PostProcessProfile& p) { return p.lensDistortion()->intensity; }, 0.125f,
     0.25f},
    {"vignette", [](render::PostProcessProfile& p) { return p.vignette()->intensity; }, 0.45f,
     0.7f},
    {"bloom", [](render::PostProcessProfile& p) { return p.bloom()->intensity; }, 0.5f, 1.f},
    {"chromatic", [](render::PostProcessProfile& p) { return p.chromaticAberration()->intensity; },
     0.333f, 0.5f},
    {"saturation", [](render::PostProcessProfile& p) { return p.colorAdjustments()->saturation; },
     -10.f, 10.f},
    {"hue", [](render::PostProcessProfile& p) { return p.colorAdjustments()->hueShift; }, 0.f,
     25.f},
    {"exposure", [](render::PostProcessProfile& p) { return p.colorAdjustments()->postExposure; },
     0.f, -0.5f},
};

class EffectManagerTest : public FeelTest {
 protected:
  explicit EffectManagerTest(bool fullProfile = true) {
    asset.add<render::LensDistortion>();
    asset.add<render::Vignette>();
    asset.add<render::Bloom>();
    if (fullProfile) asset.add<render::ChromaticAberration>();
    asset.add<render::ColorAdjustments>();
    volume.setSharedProfile(&asset);
  }

  /// Where the look is: 0 at normal speed, 1 at full slow motion, per written value.
  void expectLook(float t) {
    for (const LookValue& v : kLook) {
      SCOPED_TRACE(v.name);
      const float expected = v.atNormalSpeed + t * (v.atFullSlowMotion - v.atNormalSpeed);
      EXPECT_NEAR(v.read(*volume.profile()), expected, 1e-4f);
    }
  }

  render::PostProcessProfile asset;
  render::PostProcessVolume& volume =
      scene.createObject("volume").addComponent<render::PostProcessVolume>();
  EffectManager& effects = scene.createObject("effects").addComponent<EffectManager>();
};

TEST_F(EffectManagerTest, AtNormalSpeedEveryValueRests) {
  effects.initSlowmoTime(0.25f);
  frames(5, 0.02);
  EXPECT_EQ(effects.trackedTime(), 1);
  expectLook(0);
  // The volume works on its own copy: the asset keeps its authored values.
  EXPECT_EQ(asset.vignette()->intensity, 0);
}

TEST_F(EffectManagerTest, HeldAtMinTimeTheLookReachesFullStrengthAfterTheGameTimeItNeeds) {
  // (1 - s) / incSpd = 0.75 s of game time, that is 3 real seconds at s = 0.25.
  effects.initSlowmoTime(0.25f);
  app.time().setTimeScale(0.25f);
  realFor(2.8, 0.02);
  EXPECT_GT(effects.trackedTime(), 0.25f);
  realFor(0.3, 0.02);
  EXPECT_EQ(effects.trackedTime(), 0.25f);
  expectLook(1);

  // Leaving is as slow in game time, which now runs four times faster.
  app.time().setTimeScale(1);
  realFor(0.7, 0.02);
  EXPECT_LT(effects.trackedTime(), 1);
  realFor(0.1, 0.02);
  EXPECT_EQ(effects.trackedTime(), 1);
  expectLook(0);
}

TEST_F(EffectManagerTest, AFreezeHoldsTheLookWhereItIs) {
  effects.initSlowmoTime(0.5f);
  app.time().setTimeScale(0.5f);
  realFor(0.4, 0.02);  // 0.2 game seconds: tracked time 0.8, the look at 0.4
  const float held = effects.trackedTime();
  EXPECT_NEAR(held, 0.8f, 0.011f);
  app.time().setTimeScale(0);
  realFor(1, 0.02);
  EXPECT_EQ(effects.trackedTime(), held);
  expectLook((held - 1) / (0.5f - 1));
}

// With minTime left at 1 the mapping has no range; the look must rest, not turn NaN.
TEST_F(EffectManagerTest, AMinTimeOfOneLeavesTheLookAtRest) {
  effects.initSlowmoTime(1);
  app.time().setTimeScale(0.5f);
  frames(10, 0.02);
  expectLook(0);
}

class EffectManagerMissingOverride : public EffectManagerTest {
 protected:
  EffectManagerMissingOverride() : EffectManagerTest(false) {}
};

TEST_F(EffectManagerMissingOverride, IsReportedOnceAndTheOtherValuesStillMove) {
  effects.initSlowmoTime(0.5f);
  app.time().setTimeScale(0.5f);
  frames(200, 0.02);
  const auto errors = log.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("chromatic aberration"), std::string::npos);
  EXPECT_FLOAT_EQ(volume.profile()->vignette()->intensity, 0.7f);
  EXPECT_EQ(volume.profile()->chromaticAberration(), nullptr);
}

TEST_F(FeelTest, AnEffectManagerWithoutAVolumeReportsItOnceAndRuns) {
  auto& effects = scene.createObject("effects").addComponent<EffectManager>();
  effects.initSlowmoTime(0.5f);
  app.time().setTimeScale(0.5f);
  frames(20, 0.02);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_LT(effects.trackedTime(), 1);
}

}  // namespace
}  // namespace project::test
