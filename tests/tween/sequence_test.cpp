// Sequences: steps placed by append, join and insert, callbacks in order on the right frames,
// eased timelines, loops, kills and targets that die mid-way.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/shortcuts.hpp"
#include "tween/tween_fixture.hpp"

namespace {

using engine::Vec3;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Sequence;
using engine::tween::Tween;
using test::TweenTest;
using Events = std::vector<std::pair<std::uint64_t, std::string>>;

// Callbacks are recorded as (frame, name) pairs, so one comparison checks both their order and
// their timing. A frame is 0.1 s unless a test passes another length.
class Sequences : public TweenTest {
 protected:
  Events events;
  float value = 0;

  // Makes a callback that stamps `what` with the frame it runs on, not the one it was made on.
  std::function<void()> note(std::string what) {
    return [this, what = std::move(what)] { events.emplace_back(frame(), what); };
  }
  // Linear, so that the expected value is the played fraction of the way. All tweens made here
  // share `value`: a later one in a chain starts where the one before ended.
  Tween valueTo(float end, float duration) {
    return tweens.to([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .setEase(Ease::Linear);
  }
};

// The room transition: waits, callbacks, a tween appended after them and two callbacks inserted
// at an absolute time that falls inside that tween.
TEST_F(Sequences, StepsAndCallbacksRunInOrderOnTheirFrames) {
  Sequence s = tweens.sequence();
  s.appendInterval(0.5f)
      .appendCallback(note("noClip on"))
      .appendCallback(note("lift cap"))
      .appendCallback(note("dash out"))
      .appendInterval(0.5f)
      .appendCallback(note("dash in"))
      .appendCallback(note("wake enemies"))
      .append(valueTo(1, 1.25f))
      .insertCallback(2.0f, note("restore cap"))
      .insertCallback(2.0f, note("noClip off"))
      .onComplete(note("done"));
  // 0.5 + 0.5 + 1.25 = 2.25. Callbacks take no time, and the two inserted at 2.0 fall inside the
  // last tween, which spans 1.0 to 2.25, so they do not lengthen the sequence.
  EXPECT_FLOAT_EQ(s.duration(), 2.25f);
  frames(60, 0.05);
  // At 0.05 s a frame, 0.5 s is frame 10, 1.0 s frame 20, 2.0 s frame 40 and 2.25 s frame 45.
  // Callbacks due at the same time run in the order they were added.
  const Events expected = {{10, "noClip on"},  {10, "lift cap"},     {10, "dash out"},
                           {20, "dash in"},    {20, "wake enemies"}, {40, "restore cap"},
                           {40, "noClip off"}, {45, "done"}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(value, 1.f);
}

TEST_F(Sequences, JoinStartsWithThePreviousStepAndInsertAtItsOwnTime) {
  float a = 0, b = 0, c = 0;
  const auto to = [&](float& v, float d) {
    return tweens.to([&v] { return v; }, [&v](float x) { v = x; }, 1, d).setEase(Ease::Linear);
  };
  Sequence s = tweens.sequence();
  // `a` runs from 0.5 to 1.5, `b` joins it and runs from 0.5 to 1.0, and `c` runs from 0 to 2.0.
  // The step that ends last sets the duration, here the inserted one.
  s.appendInterval(0.5f).append(to(a, 1)).join(to(b, 0.5f)).insert(0, to(c, 2));
  EXPECT_FLOAT_EQ(s.duration(), 2.f);
  frames(10);  // 1.0 s
  EXPECT_NEAR(a, 0.5f, 1e-5f);
  EXPECT_EQ(b, 1.f);
  EXPECT_NEAR(c, 0.5f, 1e-5f);
  frames(10);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(c, 1.f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, ATweenTakesItsStartValueWhenThePlayheadReachesIt) {
  Sequence s = tweens.sequence();
  s.appendInterval(0.5f)
      .appendCallback([this] { value = 10; })
      .appendInterval(0.5f)
      .append(valueTo(20, 1));
  // 1.5 s: the tween began at 1.0 s, after the callback at 0.5 s had set 10, and is now half-way
  // from 10 to 20.
  frames(15);
  EXPECT_NEAR(value, 15.f, 1e-4f);  // from 10, not from 0
}

TEST_F(Sequences, AnEaseOnTheSequenceBendsItsWholeTimeline) {
  Sequence s = tweens.sequence();
  // Out-sine over 1.5 s: the playhead reaches 0.75 (half-way) at a third of the time, 0.5 s.
  s.append(valueTo(1, 1.5f)).insertCallback(0.75f, note("half")).setEase(Ease::OutSine);
  // 0.45 s is 0.3 of the time, and sin(0.3 × 90°) is about 0.454, so the playhead stands near 0.68
  // s, just short of the callback at 0.75.
  frames(9, 0.05);
  EXPECT_TRUE(events.empty());
  frames(1, 0.05);
  EXPECT_EQ(events, (Events{{10, "half"}}));
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  frames(20, 0.05);
  EXPECT_EQ(value, 1.f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, EndlessRestartLoopsRewindAndRunTheirCallbacksEveryLoop) {
  engine::SceneObject& hand = scene.createObject("hand");
  Sequence s = tweens.sequence();
  s.appendCallback(note("press"))
      .append(engine::tween::localScale(hand.transform(), 1.5f, 0.25f))
      .append(engine::tween::localScale(hand.transform(), 1, 0.5f))
      .append(engine::tween::localPositionY(hand.transform(), 150, 1))
      .appendInterval(0.25f)
      .setLoops(-1)
      .setUnscaled()
      .setEase(Ease::InOutQuad);
  app.time().setTimeScale(0);  // a freeze does not hold the hand
  // The timed steps add up to 0.25 + 0.5 + 1 + 0.25. The move ends at 1.75 and the closing
  // interval holds it there, so the hand is still at its full height one frame before the loop
  // ends.
  frames(39, 0.05);            // a loop lasts 2.0 s
  EXPECT_EQ(hand.transform().localPosition().y, 150.f);
  frames(1, 0.05);
  // The new loop rewound the move: the hand is back at its start, the press came again.
  EXPECT_EQ(hand.transform().localPosition().y, 0.f);
  frames(40, 0.05);
  // The first press waits for the first frame. The later ones fall on the frames that end a loop,
  // because the same frame also starts the next loop at its time 0.
  EXPECT_EQ(events, (Events{{1, "press"}, {40, "press"}, {80, "press"}}));
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.completedLoops(), 2);
}

TEST_F(Sequences, KillingWithoutCompletingRunsNothingMoreAndCompletingRunsTheRestInOrder) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    events.clear();
    value = 0;
    Sequence s = tweens.sequence();
    s.append(valueTo(1, 1))
        .appendCallback(note("a"))
        .append(valueTo(2, 1))
        .appendCallback(note("b"))
        .onComplete(note("done"));
    // 0.5 s, half-way through the first tween: neither "a" nor "b" has run yet.
    frames(5);
    s.kill(complete);
    EXPECT_FALSE(s.isActive());
    if (complete) {
      EXPECT_EQ(value, 2.f);
      // Completing runs the remaining callbacks inside kill() itself, so all three carry the
      // current frame, and `value` has passed through both tweens to 2.
      EXPECT_EQ(events, (Events{{frame(), "a"}, {frame(), "b"}, {frame(), "done"}}));
    } else {
      EXPECT_NEAR(value, 0.5f, 1e-5f);
      EXPECT_TRUE(events.empty());
    }
    // More than enough frames for the whole 2 s timeline: a sequence still alive would add events
    // here.
    frames(30);
    EXPECT_EQ(events.size(), complete ? 3u : 0u);
  }
}

TEST_F(Sequences, ACallbackThatKillsItsSequenceStopsTheRestOfIt) {
  Sequence s = tweens.sequence();
  // All three callbacks are due at time 0, so the kill must also stop a callback that is due in
  // the same frame, and onComplete with it.
  s.appendCallback(note("first"))
      .appendCallback([&] { s.kill(); })
      .appendCallback(note("never"))
      .onComplete(note("never done"));
  frames(3);
  EXPECT_EQ(events, (Events{{1, "first"}}));
  EXPECT_FALSE(s.isActive());
}

TEST_F(Sequences, ACallbackMayCompleteItsOwnSequence) {
  Sequence s = tweens.sequence();
  // complete() is called while the sequence is being stepped. The tween after it must still jump
  // to its end, and "end" and "done" must each run once, on this same frame.
  s.appendCallback([&] { s.complete(); })
      .append(valueTo(5, 1))
      .appendCallback(note("end"))
      .onComplete(note("done"));
  frames(1);
  EXPECT_EQ(value, 5.f);
  EXPECT_EQ(events, (Events{{1, "end"}, {1, "done"}}));
}

TEST_F(Sequences, ANestedTweenWhoseTargetDiesIsSkippedAndTheSequenceGoesOn) {
  // A combo popup: the label rises for 1.125 s, but the popup is destroyed at 0.875 s.
  engine::SceneObject& popup = scene.createObject("popup");
  // A child of the popup, so destroying the popup takes away the transform that the tweens write
  // to.
  engine::SceneObject& label = scene.createObject("label", &popup.transform());
  Sequence s = tweens.sequence();
  s.append(engine::tween::localScale(label.transform(), 2, 0.125f))
      .append(engine::tween::shakeScale(label.transform(), 0.25f, 1, 10, 90, true))
      .appendInterval(0.25f)
      .appendCallback([&] { app.destroy(popup); })
      .insert(0, engine::tween::localPositionY(label.transform(), 1, 1.125f))
      .setEase(Ease::OutSine)
      .onComplete(note("done"));
  frames(40, 0.05);
  EXPECT_EQ(scene.findObject("popup"), nullptr);
  // The inserted move sets the length, 1.125 s, which is 22.5 frames of 0.05 s, so the end comes
  // on frame 23. The lost target does not shorten the timeline.
  EXPECT_EQ(events, (Events{{23, "done"}}));
}

TEST_F(Sequences, SequencesNestAndDelayedCallsWait) {
  Sequence inner = tweens.sequence();
  inner.appendInterval(0.2f).appendCallback(note("inner")).append(valueTo(1, 0.3f));
  Sequence outer = tweens.sequence();
  outer.appendCallback(note("outer")).append(inner).appendCallback(note("after"));
  tweens.delayedCall(0.3f, note("delayed"));
  frames(10);
  // The inner sequence lasts 0.2 + 0.3 = 0.5 s, so "after" comes on frame 5. "inner" comes at 0.2
  // s, and the delayed call, which belongs to neither sequence, at 0.3 s.
  EXPECT_EQ(events, (Events{{1, "outer"}, {2, "inner"}, {3, "delayed"}, {5, "after"}}));
  EXPECT_EQ(value, 1.f);
}

TEST_F(Sequences, ASequenceIsLockedOnceItStartsAndRefusesBadSteps) {
  Tween running = valueTo(1, 5);
  frames(1);
  Sequence s = tweens.sequence();
  s.append(running);  // already running on its own
  s.append(s);        // itself
  EXPECT_EQ(log.errors().size(), 2u);
  // Still accepted: the sequence has not run a frame yet, and the refused steps have not spoiled
  // it.
  s.appendInterval(0.5f).appendCallback(note("in time"));
  frames(1);
  s.appendCallback(note("too late"));
  EXPECT_EQ(log.errors().size(), 3u);
  frames(10);
  // The sequence is first stepped on frame 2, so its 0.5 s are up on frame 6, the fifth step.
  EXPECT_EQ(events, (Events{{6, "in time"}}));
  EXPECT_TRUE(running.isActive());  // the refused tween runs on by itself
}

TEST_F(Sequences, AnEndlessTweenInsideASequencePlaysOnce) {
  Sequence s = tweens.sequence();
  s.append(valueTo(1, 0.5f).setLoops(-1)).appendCallback(note("end"));
  // An endless step would put everything after it out of reach, so it counts as one pass of 0.5 s,
  // and the change is logged as an error.
  EXPECT_FLOAT_EQ(s.duration(), 0.5f);
  EXPECT_EQ(log.errors().size(), 1u);
  frames(6);
  EXPECT_EQ(events, (Events{{5, "end"}}));
}

TEST_F(Sequences, KillingByTargetReachesASequenceTiedToIt) {
  engine::SceneObject& owner = scene.createObject("owner");
  Sequence s = tweens.sequence();
  s.appendInterval(1).appendCallback(note("never")).setTarget(&owner);
  frames(2);
  // The sequence itself counts as the one tween killed, though nothing inside it writes to the
  // owner.
  EXPECT_EQ(tweens.killTweensOf(owner), 1);
  frames(20);
  EXPECT_TRUE(events.empty());
  // Destroying the owner stops a sequence tied to it too.
  Sequence t = tweens.sequence();
  // The owner is still alive after the kill above, so it can be tied to a second sequence.
  t.appendInterval(1).appendCallback(note("never either")).setTarget(&owner);
  frames(2);
  app.destroy(owner);
  frames(20);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(t.isActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
  Sequence s = tweens.sequence();
  s.append(valueTo(1, 1)).setLoops(2, LoopType::Yoyo);
  // 1.5 s: half-way through the second loop, which runs from 1 back to 0.
  frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  frames(5);
  // An even number of yoyo loops ends at the start value, not at the end value given to the tween.
  EXPECT_EQ(value, 0.f);
  EXPECT_FALSE(s.isActive());
}

}  // namespace
