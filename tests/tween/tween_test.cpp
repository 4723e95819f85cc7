// Single tweens: timing to the frame, clocks, loops, delays, kills, targets, punch, shake, flash
// and the shortcuts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/tween/shortcuts.hpp"
#include "tween/tween_fixture.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::tween::Clock;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Tween;
using test::TweenTest;

// The tests drive `x` through a getter and a setter and read back how often and on which frame a
// tween completed. With the usual frame of 0.1 s, a tween of one second ends on its tenth frame.
class Tweens : public TweenTest {
 protected:
  float x = 0;
  int completions = 0;
  // Frame of the latest completion, which shows a tween ending even one frame early or late.
  std::uint64_t completedOn = 0;

  // Linear, so that the value is the elapsed fraction of the way. Completions are counted rather
  // than flagged, so that a callback run twice shows up.
  Tween linear(float end, float duration) {
    return tweens.to([this] { return x; }, [this](float v) { x = v; }, end, duration)
        .setEase(Ease::Linear)
        .onComplete([this] {
          ++completions;
          completedOn = frame();
        });
  }
};

TEST_F(Tweens, ALinearTweenIsExactToTheFrameWhateverTheFrameTime) {
  struct Case {
    double dt;
    int frames;  // frames to cover one second
  };
  // 0.02 and 1/60 as floats sum to a hair under one second; the tween must still end on time.
  const Case cases[] = {{0.1, 10}, {0.02, 50}, {1.0 / 60, 60}, {0.25, 4}, {0.3, 4}};
  // The last case does not divide the second evenly: three frames of 0.3 s reach 0.9, and the
  // fourth overshoots to 1.2, yet must write 1 and not 1.2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    x = 0;
    completions = 0;
    Tween t = linear(1, 1);
    // The application lives on through all the cases, so frame numbers count from here and not
    // from 0.
    const std::uint64_t start = frame();
    frames(c.frames - 1, c.dt);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(x, std::min(1.0, (c.frames - 1) * c.dt), 1e-5);
    frames(1, c.dt);
    EXPECT_EQ(x, 1.f);  // the end is written exactly
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, start + c.frames);
    EXPECT_FALSE(t.isActive());
    frames(3, c.dt);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(Tweens, TheDefaultEaseIsOutQuad) {
  tweens.to([this] { return x; }, [this](float v) { x = v; }, 1, 1);
  frames(5);
  // Out-quad at half the time is 1 - (1 - 0.5)² = 0.75, where a linear default would give 0.5.
  EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(Tweens, AnUnscaledTweenRunsAtTimeScaleZeroWhileAScaledOneStands) {
  float scaled = 0, unscaled = 0;
  Tween s = tweens.to([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
  Tween u = tweens.to([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1).setUnscaled();
  app.time().setTimeScale(0);
  frames(5);
  EXPECT_GT(unscaled, 0.5f);
  EXPECT_EQ(scaled, 0.f);
  frames(5);
  EXPECT_EQ(unscaled, 1.f);
  EXPECT_FALSE(u.isActive());
  // A stopped clock is not a pause: the tween still counts as playing and goes on when the time
  // scale rises again.
  EXPECT_TRUE(s.isPlaying());
  app.time().setTimeScale(0.5f);
  // At half speed, 20 frames of 0.1 s make one second of scaled time.
  frames(20);
  EXPECT_EQ(scaled, 1.f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(Tweens, ADelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  Tween t = linear(1, 1).setDelay(0.5f);
  frames(3);
  x = 5;  // changed during the delay: the tween starts from here
  frames(2);
  EXPECT_EQ(x, 5.f);
  frames(1);
  // A tenth of the way from 5 to 1: 5 - 0.4 = 4.6. Had the start been taken when the tween was
  // made, at 0, x would be 0.1.
  EXPECT_NEAR(x, 4.6f, 1e-5f);
  frames(9);
  EXPECT_EQ(x, 1.f);
  // 0.5 s of delay and 1 s of tween make 15 frames.
  EXPECT_EQ(completedOn, 15u);
  EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
  Tween restart = linear(1, 1).setLoops(3);
  frames(15);
  // 1.5 s: one loop is done and the second, started again from 0, is half-way.
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_EQ(restart.completedLoops(), 1);
  // The duration covers all the loops, three of 1 s.
  EXPECT_FLOAT_EQ(restart.duration(), 3.f);
  frames(15);
  EXPECT_EQ(x, 1.f);
  // The callback waits for the last loop; the ends of the earlier ones do not count as
  // completions.
  EXPECT_EQ(completedOn, 30u);

  x = 0;
  float y = 0;
  Tween yoyo = tweens.to([&] { return y; }, [&](float v) { y = v; }, 1, 1)
                   .setEase(Ease::Linear)
                   .setLoops(2, LoopType::Yoyo);
  frames(15);
  EXPECT_NEAR(y, 0.5f, 1e-5f);  // on the way back
  frames(5);
  EXPECT_EQ(y, 0.f);
  EXPECT_FALSE(yoyo.isActive());
}

TEST_F(Tweens, AnEndlessLoopRunsUntilKilledAndCompletingEndsItsLoop) {
  Tween t = linear(1, 1).setLoops(-1);
  frames(35);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  // 3.5 s: three whole loops, and a fourth that is half-way.
  EXPECT_EQ(t.completedLoops(), 3);
  EXPECT_TRUE(std::isinf(t.duration()));
  frames(100);
  EXPECT_TRUE(t.isActive());
  // There is no last loop to jump to, so completing finishes the current one, at its end value of
  // 1.
  t.kill(true);
  EXPECT_EQ(x, 1.f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, KillLeavesTheValueAndKillCompletingJumpsToTheEnd) {
  struct Case {
    bool complete;
    float value;
    int completions;
  };
  // Killed at 0.5 s, x stays at 0.5 with no callback; killed with completion, it jumps to 1 and
  // the callback runs once.
  for (const Case& c : {Case{false, 0.5f, 0}, Case{true, 1.f, 1}}) {
    SCOPED_TRACE(c.complete);
    x = 0;
    completions = 0;
    Tween t = linear(1, 1);
    frames(5);
    t.kill(c.complete);
    EXPECT_NEAR(x, c.value, 1e-5f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(t.isActive());
    // Enough frames to carry a live tween past its end, so values that stand still show that it is
    // no longer stepped.
    frames(10);
    EXPECT_NEAR(x, c.value, 1e-5f);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(Tweens, CompletingATweenThatNeverRanStillEndsIt) {
  Tween t = linear(3, 1);
  // No frame has run yet, so the call itself must write the end value and run the callback.
  t.complete();
  EXPECT_EQ(x, 3.f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, PauseHoldsTheTweenWhereItIs) {
  Tween t = linear(1, 1);
  frames(5);
  t.pause();
  // Paused tweens stay active; isPlaying() is what tells them apart from running ones.
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  frames(10);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  t.play();
  EXPECT_TRUE(t.isPlaying());
  frames(5);
  EXPECT_EQ(x, 1.f);
  // Five frames played, ten held and five played: the pause moves the end from frame 10 to frame
  // 20.
  EXPECT_EQ(completedOn, 20u);
}

TEST_F(Tweens, AStaleHandleIsHarmless) {
  Tween t = linear(1, 0.1f);
  frames(1);
  ASSERT_FALSE(t.isActive());
  // A new tween may now use the same slot; the old handle must not reach it.
  Tween other = linear(2, 1);
  // If the old handle reached `other`, the kill(true) below would complete it and run this FAIL().
  t.setEase(Ease::InBack).setLoops(5).setDelay(1).onComplete([] { FAIL(); });
  t.pause();
  t.kill(true);
  EXPECT_FALSE(t.isPlaying());
  // A handle whose tween has gone reports a duration of 0.
  EXPECT_EQ(t.duration(), 0.f);
  EXPECT_TRUE(other.isPlaying());
  EXPECT_FALSE(t == other);
  // A default-made handle refers to no tween, and killing it must do nothing.
  Tween never;
  never.kill();
  EXPECT_FALSE(never.isActive());
}

TEST_F(Tweens, SettingsThatShapeTheTimelineAreRefusedOnceStarted) {
  Tween t = linear(1, 1);
  frames(1);
  // Two refused calls, one error line each.
  t.setLoops(3).setDelay(2);
  EXPECT_EQ(log.errors().size(), 2u);
  frames(9);
  // Ten frames in all suffice only because both calls were refused: three loops would need 3 s,
  // and the delay 2 s more.
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, ARelativeTweenEndsAtItsStartPlusTheOffset) {
  x = 3;
  // The returned handle is dropped at once; the tween runs on without it.
  linear(2, 1).setRelative();
  frames(10);
  EXPECT_EQ(x, 5.f);
}

TEST_F(Tweens, WholeNumbersRollThroughRoundedSteps) {
  int shown = 0;
  std::vector<int> seen;
  tweens.toInt([&] { return shown; }, [&](int v) { seen.push_back(shown = v); }, 10, 1)
      .setEase(Ease::Linear);
  frames(5);
  EXPECT_EQ(shown, 5);
  frames(5);
  EXPECT_EQ(shown, 10);
  // Sorted allows repeats, so two frames may round to the same number, but the count must not step
  // back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(Tweens, KillingByTargetFindsOnlyThatTargetsTweens) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    // New objects in each round, so that the second starts from untouched transforms.
    engine::SceneObject& a = scene.createObject("a");
    engine::SceneObject& b = scene.createObject("b");
    engine::tween::localPosition(a.transform(), {10, 0, 0}, 1);
    engine::tween::localScale(a.transform(), 3, 1);
    Tween onB = engine::tween::localPosition(b.transform(), {10, 0, 0}, 1);
    frames(5);
    EXPECT_TRUE(tweens.isTweening(a.transform()));
    // The move and the scale of `a` both count; the tween on `b` does not.
    EXPECT_EQ(tweens.killTweensOf(a.transform(), complete), 2);
    EXPECT_FALSE(tweens.isTweening(a.transform()));
    const float ax = a.transform().localPosition().x;
    // Without completion, `a` stops at 7.5 of 10 (out-quad at half the time), so equality with the
    // end value must match the flag.
    EXPECT_EQ(ax == 10.f, complete);
    EXPECT_EQ(a.transform().localScale().x == 3.f, complete);
    // These frames finish the tween on `b`, while `a` must stand still.
    frames(5);
    EXPECT_EQ(a.transform().localPosition().x, ax);
    EXPECT_EQ(b.transform().localPosition().x, 10.f);
    EXPECT_FALSE(onB.isActive());
  }
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedNeverWritesAgain) {
  engine::SceneObject& object = scene.createObject("doomed");
  int writes = 0;
  // Its setter writes to the test's own variables, so setTarget is its one link to the object, and
  // writes can be counted after the object has gone.
  Tween t = tweens
                .to([this] { return x; },
                    [&](float v) {
                      x = v;
                      ++writes;
                    },
                    1, 1)
                .setTarget(&object)
                .onComplete([this] { ++completions; });
  // A shortcut on the object itself: its writes would land in freed memory.
  engine::SceneObject& child = scene.createObject("child", &object.transform());
  Tween shortcut = engine::tween::localPosition(child.transform(), {5, 5, 5}, 1);
  frames(3);
  app.destroy(object);  // takes effect at the end of the next frame
  frames(1);
  // Counted after the frame in which the object goes, since that frame may still write.
  const int before = writes;
  frames(10);
  EXPECT_EQ(writes, before);
  // Losing the target is not completing, so the callback must not run.
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(shortcut.isActive());
  // Both tweens have left the manager and do not linger as idle entries.
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, APunchSwingsAroundItsStartAndReturnsExactlyToIt) {
  struct Case {
    float elasticity;
    bool swingsBack;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.elasticity);
    engine::SceneObject& o = scene.createObject("punched");
    const Vec3 start{1, 2, 3};
    o.transform().setLocalPosition(start);
    o.transform().setLocalScale({0.7f, 0.7f, 0.7f});
    Tween p = engine::tween::punchPosition(o.transform(), {0, 1, 0}, 0.5f, 10, c.elasticity);
    // As long as the position punch, 0.5 s, so it has ended too when the loop below does.
    Tween s = engine::tween::punchScale(o.transform(), {0.25f, 0.25f, 0.25f}, 0.5f);
    float high = 0, low = 0;
    while (p.isActive()) {
      app.step(0.02);
      const float dy = o.transform().localPosition().y - start.y;
      high = std::max(high, dy);
      low = std::min(low, dy);
      EXPECT_EQ(o.transform().localPosition().x, start.x);
    }
    EXPECT_FALSE(s.isActive());
    // Exact, not near: a remainder left by each punch would add up over many of them.
    EXPECT_EQ(o.transform().localPosition(), start);
    EXPECT_EQ(o.transform().localScale(), (Vec3{0.7f, 0.7f, 0.7f}));
    EXPECT_NEAR(high, 1.f, 1e-5f);  // the first swing is the whole punch
    // With elasticity 1 the swing passes the start and dips more than 0.1 below it; with 0 it must
    // not.
    EXPECT_EQ(low < -0.1f, c.swingsBack);
    EXPECT_GE(low, -1.f);
  }
}

TEST_F(Tweens, AShakeStaysWithinItsStrengthAndReturnsExactlyToItsStart) {
  engine::SceneObject& o = scene.createObject("shaken");
  const Vec3 start{1, 2, 3};
  o.transform().setLocalPosition(start);
  // Seeds the shared random generator, puts the object back at its start and records its position
  // after each frame until the shake ends. Both resets are needed for two runs to be comparable.
  const auto path = [&](std::uint32_t seed) {
    engine::Random::shared().seed(seed);
    o.transform().setLocalPosition(start);
    // The z strength of 9 is large on purpose: if it were used at all, the check on z below would
    // catch it.
    Tween t = engine::tween::shakePosition(o.transform(), 1, {0.5f, 0.25f, 9}, 10, 90);
    std::vector<Vec3> out;
    while (t.isActive()) {
      app.step(0.02);
      out.push_back(o.transform().localPosition());
    }
    return out;
  };
  const std::vector<Vec3> first = path(7);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), start);
  float moved = 0;
  for (const Vec3& p : first) {
    EXPECT_LE(std::fabs(p.x - start.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(p.y - start.y), 0.25f + 1e-5f);
    EXPECT_EQ(p.z, start.z);  // position shakes stay on the playfield
    moved = std::max(moved, (p - start).length());
  }
  // Without this, a shake that never moved would pass every bound above.
  EXPECT_GT(moved, 0.1f);
  EXPECT_EQ(path(7), first);  // the same seed gives the same shake
  // Another seed must give another path, or the equality above would prove nothing about the
  // generator.
  EXPECT_NE(path(8), first);

  Tween scale = engine::tween::shakeScale(o.transform(), 0.25f, 1, 10, 90, true);
  // 0.25 s is over on the third frame of 0.1 s.
  frames(3);
  EXPECT_FALSE(scale.isActive());
  EXPECT_EQ(o.transform().localScale(), Vec3::one());
}

TEST_F(Tweens, AFourFlashColourTweenEndsTransparent) {
  test::FakeImage image;
  image.color = Color::white().withAlpha(0);
  // The target is opaque, but an even number of flashes ends on the start value, which is
  // transparent.
  Tween t = engine::tween::color(image, Color::white(), 0.25f).setEase(Ease::Flash, 4, 1);
  float peak = 0;
  int frames60 = 0;
  while (t.isActive()) {
    // 0.25 s is 60 frames of 1/240 s. Each of the four steps takes 15 of them, so the first peak
    // falls on a frame and the full alpha of 1 is seen.
    app.step(1.0 / 240);
    peak = std::max(peak, image.color.a);
    ++frames60;
  }
  EXPECT_EQ(frames60, 60);
  EXPECT_EQ(image.color, Color::white().withAlpha(0));
  EXPECT_NEAR(peak, 1.f, 1e-5f);
}

TEST_F(Tweens, ShortcutsWorkOnAnyObjectWithTheAccessors) {
  test::FakeMaterial material;
  material.color = Color{0.2f, 0.4f, 0.6f, 1};
  test::FakeMaterial tinted;
  test::FakeImage image;
  test::FakeGroup group;
  test::FakeScroll scroll;
  // Linear, because this one is also checked half-way; the others keep the default ease and are
  // checked at the end.
  engine::tween::fade(material, 0, 1).setEase(Ease::Linear);
  // A material of its own: on the first one, this tween and the fade would both write the alpha.
  engine::tween::color(tinted, Color{1, 0, 0, 0.5f}, 1);
  engine::tween::fade(image, 0.25f, 1);
  engine::tween::fillAmount(image, 0.8f, 1);
  engine::tween::fade(group, 0.5f, 1);
  engine::tween::normalizedPosition(scroll, {0, 0}, 1);
  frames(5);
  EXPECT_NEAR(material.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(material.color.r, 0.2f);  // fading keeps the colour
  EXPECT_TRUE(tweens.isTweening(material));
  frames(5);
  EXPECT_EQ(material.color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(tinted.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image.color, Color::white().withAlpha(0.25f));
  EXPECT_EQ(image.fill, 0.8f);
  EXPECT_EQ(group.alpha, 0.5f);
  EXPECT_EQ(scroll.p, (Vec2{0, 0}));
  EXPECT_FALSE(tweens.isTweening(material));
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Tweens, ABodyMoveAdvancesOncePerPhysicsStep) {
  test::FakeBody body;
  body.at = {1, 1};
  Tween t = engine::tween::bodyPosition(body, {3, 5}, 1).setEase(Ease::Linear);
  app.step(0.04);  // two physics steps of 0.02
  EXPECT_EQ(body.moves, 2);
  // x goes 2 units in 1 s, so 0.04 s moves it by 0.08 from 1.
  EXPECT_NEAR(body.at.x, 1.08f, 1e-5f);
  app.time().setTimeScale(0);
  frames(5);  // no physics steps, so no moves
  EXPECT_EQ(body.moves, 2);
  app.time().setTimeScale(1);
  // 0.96 s remain, which is 24 frames of 0.04 s; the 25th is to spare.
  frames(25, 0.04);
  EXPECT_EQ(body.at, (Vec2{3, 5}));
  EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, TransformShortcutsMoveWhatTheySay) {
  engine::SceneObject& parent = scene.createObject("parent");
  parent.transform().setLocalPosition({10, 0, 0});
  engine::SceneObject& o = scene.createObject("o", &parent.transform());
  o.transform().setLocalPosition({1, 2, 3});
  // Two tweens on one transform at once: each must write its own axis and leave the other's
  // progress and z alone.
  engine::tween::localPositionY(o.transform(), 7, 1);
  engine::tween::localPositionX(o.transform(), -1, 1);
  frames(10);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{-1, 7, 3}));
  engine::tween::position(o.transform(), {0, 0, 0}, 1);
  frames(10);
  // The target is a world position: the parent stands at x = 10, so world 0 is local -10.
  EXPECT_EQ(o.transform().localPosition(), (Vec3{-10, 0, 0}));
  engine::tween::localPositionZ(o.transform(), 4, 0.5f);
  engine::tween::localScale(o.transform(), {1, 2, 3}, 0.5f);
  frames(5);
  EXPECT_EQ(o.transform().localPosition().z, 4.f);
  EXPECT_EQ(o.transform().localScale(), (Vec3{1, 2, 3}));
}

TEST_F(Tweens, ATweenMadeInACallbackStartsWithTheNextFrame) {
  float y = 0;
  linear(1, 1).onComplete([&] {
    completedOn = frame();
    tweens.to([&] { return y; }, [&](float v) { y = v; }, 1, 1).setEase(Ease::Linear);
  });
  frames(10);
  EXPECT_EQ(completedOn, 10u);
  // The new tween is not stepped in the frame whose callback made it, so y has not moved yet.
  EXPECT_EQ(y, 0.f);
  frames(1);
  EXPECT_NEAR(y, 0.1f, 1e-5f);
}

TEST_F(Tweens, AFailingCallbackIsReportedAndTheFrameGoesOn) {
  float y = 0;
  // Throws on its first write. It would last 1 s, so being inactive after 0.5 s means that the
  // failure ended it.
  Tween throwing = tweens.to([this] { return x; },
                             [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
  linear(1, 0.2f).onComplete([] { throw std::runtime_error("callback broke"); });
  // Made after the two that throw, so it shows that their failures do not keep later tweens from
  // being stepped.
  Tween fine = tweens.to([&] { return y; }, [&](float v) { y = v; }, 1, 0.5f);
  frames(5);
  EXPECT_FALSE(throwing.isActive());
  EXPECT_FALSE(fine.isActive());
  EXPECT_EQ(y, 1.f);
  EXPECT_TRUE(log.contains("setter broke"));
  EXPECT_TRUE(log.contains("callback broke"));
}

TEST_F(Tweens, TweensOnThePhysicsClockStandWhenTimeStands) {
  float y = 0;
  // 0.1 s is five physics steps of 0.02 s, so each step adds 0.2.
  Tween t = tweens.to([&] { return y; }, [&](float v) { y = v; }, 1, 0.1f)
                .setClock(Clock::Physics)
                .setEase(Ease::Linear);
  app.step(0.02);
  EXPECT_NEAR(y, 0.2f, 1e-5f);
  app.time().setTimeScale(0);
  frames(3);
  EXPECT_NEAR(y, 0.2f, 1e-5f);
  app.time().setTimeScale(1);
  // One step was taken before the stop, and these four make up the five.
  frames(4, 0.02);
  EXPECT_EQ(y, 1.f);
  EXPECT_FALSE(t.isActive());
}

}  // namespace
