// Easing curves: the standard equations at known points, the ends, flashes, and names in files.

#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/log.hpp"

namespace {

using engine::tween::Ease;
using engine::tween::ease;

struct Known {
  Ease ease;
  float at25, at50, at75;
};

// Values of the usual closed forms (easings.net), worked out independently of our code.
const Known kKnown[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375f, 0.9960938f},
    {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.96875f, 0.9990234f},
    {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::InSine, 0.07612047f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InExpo, 0.005524272f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, 0.03175416f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
    {Ease::InBack, -0.06413656f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.087697f, 1.064137f},
    {Ease::InOutBack, -0.09968184f, 0.5f, 1.099682f},
    {Ease::InElastic, -0.005524272f, -0.015625f, 0.08838835f},
    {Ease::OutElastic, 0.9116117f, 1.015625f, 1.005524f},
    {Ease::InOutElastic, 0.01196944f, 0.5f, 0.9880306f},
    {Ease::InBounce, 0.02734375f, 0.234375f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.765625f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
};

std::string nameOf(Ease e) {
  for (const auto& [name, value] : engine::EnumNames<Ease>::values())
    if (value == e) return std::string(name);
  return "?";
}

TEST(Ease, MatchesTheStandardEquationsAtKnownPoints) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(nameOf(k.ease));
    EXPECT_NEAR(ease(k.ease, 0.25f), k.at25, 2e-6f);
    EXPECT_NEAR(ease(k.ease, 0.5f), k.at50, 2e-6f);
    EXPECT_NEAR(ease(k.ease, 0.75f), k.at75, 2e-6f);
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactlyAndClampsOutside) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(nameOf(k.ease));
    EXPECT_EQ(ease(k.ease, 0), 0.f);
    EXPECT_EQ(ease(k.ease, 1), 1.f);
    EXPECT_EQ(ease(k.ease, -0.5f), 0.f);
    EXPECT_EQ(ease(k.ease, 1.5f), 1.f);
    EXPECT_EQ(ease(k.ease, std::nanf("")), 0.f);
  }
}

TEST(Ease, BackAndElasticTakeTheirParameters) {
  // No overshoot: the back curve becomes a plain cubic.
  EXPECT_NEAR(ease(Ease::InBack, 0.5f, 0), 0.125f, 1e-6f);
  // A stronger overshoot dips further.
  EXPECT_LT(ease(Ease::InBack, 0.5f, 3), ease(Ease::InBack, 0.5f));
  // A longer elastic period swings more slowly: fewer sign changes over the curve.
  const auto crossings = [](float period) {
    int n = 0;
    float last = ease(Ease::OutElastic, 0.01f, 1, period) - 1;
    for (int i = 2; i < 100; ++i) {
      const float v = ease(Ease::OutElastic, i / 100.f, 1, period) - 1;
      if ((v > 0) != (last > 0)) ++n;
      last = v;
    }
    return n;
  };
  EXPECT_GT(crossings(0.1f), crossings(0.5f));
  // A period of 0 or less is no period: the default is used.
  EXPECT_EQ(ease(Ease::OutElastic, 0.3f, 1, 0), ease(Ease::OutElastic, 0.3f));
}

TEST(Ease, FlashesAlternateAndAnEvenCountEndsAtTheStart) {
  struct Case {
    Ease ease;
    float count, period;
    float end;
  };
  const Case cases[] = {
      {Ease::Flash, 4, 1, 0},   {Ease::Flash, 4, 0, 0},     {Ease::Flash, 3, 1, 1},
      {Ease::InFlash, 2, 0, 0}, {Ease::OutFlash, 5, -1, 1}, {Ease::InOutFlash, 6, 0.5f, 0},
      {Ease::Flash, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.ease) + " x" + std::to_string(c.count));
    EXPECT_EQ(ease(c.ease, 1, c.count, c.period), c.end);
    // Each flash reaches a peak and comes back: half-way through the first step is on the way up,
    // the first step's end is the first peak (full unless the flashes strengthen).
    const float step = 1 / c.count;
    EXPECT_GT(ease(c.ease, step / 2, c.count, c.period), 0.f);
    if (c.period >= 0) {
      EXPECT_NEAR(ease(c.ease, step, c.count, c.period), 1.f, 1e-5f);
    }
    if (c.count >= 2) {
      EXPECT_NEAR(ease(c.ease, 2 * step, c.count, c.period), 0.f, 1e-5f);
    }
  }
  // Four flashes of period 1 weaken: the second peak is half the first.
  EXPECT_NEAR(ease(Ease::Flash, 0.75f, 4, 1), 0.5f, 1e-5f);
  EXPECT_NEAR(ease(Ease::Flash, 0.75f, 4, 0), 1.f, 1e-5f);
  // Period -1 strengthens them instead.
  EXPECT_LT(ease(Ease::Flash, 0.25f, 4, -1), ease(Ease::Flash, 0.75f, 4, -1));
}

// A record with an ease field, as game components and assets carry them.
struct Eased {
  Ease ease = engine::tween::kDefaultEase;
  static void reflect(engine::TypeInfo<Eased>& t) { t.field("ease", &Eased::ease); }
};

TEST(Ease, ContentNamesAnEaseAndAnUnknownNameIsOneErrorLine) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  engine::ReadContext ctx("content/assets/test.json", nullptr);
  Eased e;
  engine::FieldCodec<Eased>::read(e, engine::Json::parse(R"({"ease": "InOutSine"})"), ctx);
  EXPECT_EQ(e.ease, Ease::InOutSine);
  EXPECT_TRUE(log.errors().empty());

  engine::FieldCodec<Eased>::read(e, engine::Json::parse(R"({"ease": "InOutWobble"})"), ctx);
  EXPECT_EQ(e.ease, Ease::InOutSine);  // left as it was
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("content/assets/test.json: ease: expected one of Linear"),
            std::string::npos);
  EXPECT_NE(log.errors()[0].find("\"InOutWobble\""), std::string::npos);
  engine::Log::setEcho(true);
}

}  // namespace
