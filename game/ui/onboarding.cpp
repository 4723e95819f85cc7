#include "game/ui/onboarding.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/levels/game_flow.hpp"

namespace project::ui {

namespace tw = engine::tween;

namespace {

// Build indexes of the levels that teach a gesture.
constexpr int kSwipeLevel = 0;
constexpr int kMultiLevel = 2;
constexpr int kSolidLevel = 8;

// The press every gesture starts with.
constexpr float kPressDepth = 10;
constexpr float kPressDown = 0.25f;
constexpr float kPressUp = 0.5f;
constexpr float kPressHold = 0.25f;
constexpr float kFingerSwell = 1.5f;
constexpr float kTextSwell = 1.25f;
constexpr float kGestureHold = 0.25f;

/// Loops for ever on real time, eased as a whole.
tw::Sequence& looping(tw::Sequence& s, const engine::Object* target) {
  return s.setLoops(-1, tw::LoopType::Restart)
      .setUnscaled()
      .setEase(tw::Ease::InOutQuad)
      .setTarget(target);
}

void setShown(engine::Component* c, bool shown) {
  if (c) c->sceneObject().setActive(shown);
}

}  // namespace

void Onboarding::onCreate() {
  const std::string where =
      "Onboarding on '" + sceneObject().name() + "' (scene '" + scene().name() + "'): ";
  if (!tutFinger) engine::Log::error(where + "tutFinger is not set; the hand is not shown");
  if (!text) engine::Log::error(where + "text is not set; the hint is not shown");
}

void Onboarding::onStart() {
  setShown(tutFinger.get(), false);
  setShown(text.get(), false);
  const engine::Scene* active = app().scenes().activeScene();
  int index = active ? active->buildIndex() : scene().buildIndex();
  // In the game the hints follow the level list: level n has index n - 1.
  if (const auto* flow = level_management::GameFlow::current())
    index = flow->levelNumberOf(scene()) - 1;
  if (index == kSwipeLevel)
    doSeq();
  else if (index == kMultiLevel)
    doSeqMulti();
  else if (index == kSolidLevel)
    doSeqMultiSolid();
}

bool Onboarding::beginSeq(float fingerWait) {
  canPress_ = true;
  setShown(tutFinger.get(), true);
  setShown(text.get(), true);
  tw::TweenManager& tweens = tw::TweenManager::of(app());

  if (text) {
    engine::Transform& tt = text->transform();
    seqTxt = tweens.sequence();
    seqTxt.append(tw::localScale(tt, kTextSwell, 1)).append(tw::localScale(tt, 1.f, 1));
    looping(seqTxt, this);
  }
  if (!tutFinger) return false;
  project::audio::cue("onboarding_hand");

  engine::Transform& ft = tutFinger->transform();
  // The rest position as the layout places it (it may not have run yet this scene).
  if (auto* rt = tutFinger->rectTransform()) rt->syncPosition(rt->parentRect());
  y0_ = ft.localPosition().y;
  x0_ = ft.localPosition().x;

  seqFingerS = tweens.sequence();
  seqFingerS.append(tw::localScale(ft, kFingerSwell, kPressDown))
      .append(tw::localScale(ft, 1.f, kPressUp))
      .appendInterval(fingerWait);
  looping(seqFingerS, this);

  seqFingerP = tweens.sequence();
  seqFingerP.append(tw::localPositionY(ft, y0_ + kPressDepth, kPressDown))
      .append(tw::localPositionY(ft, y0_, kPressUp))
      .appendInterval(kPressHold);
  return true;
}

void Onboarding::doSeq() {
  if (!beginSeq(1.5f)) return;
  engine::Transform& ft = tutFinger->transform();
  // Measured from x0: with the hand at rest on x = y, a swipe of 150 up.
  seqFingerP.append(tw::localPositionY(ft, x0_ + 150, 1)).appendInterval(kGestureHold);
  looping(seqFingerP, this);
}

void Onboarding::doSeqMulti() {
  if (!beginSeq(1.75f)) return;
  engine::Transform& ft = tutFinger->transform();
  seqFingerP.append(tw::localPositionY(ft, x0_ + 275, 0.75f))
      .append(tw::localPositionX(ft, x0_ + 150, 0.5f))
      .appendInterval(kGestureHold);
  looping(seqFingerP, this);
}

void Onboarding::doSeqMultiSolid() {
  if (!beginSeq(2.5f)) return;
  engine::Transform& ft = tutFinger->transform();
  seqFingerP.append(tw::localPositionY(ft, 275, 0.75f))
      .join(tw::localPositionX(ft, 150, 0.5f))
      .append(tw::localPositionX(ft, 0, 0.5f))
      .append(tw::localPositionY(ft, 100, 0.75f))
      .appendInterval(kGestureHold);
  looping(seqFingerP, this);
}

void Onboarding::onFrameTick() {
  if (!canPress_) return;
  const engine::Input& in = app().subsystem<engine::Input>();
  if (in.pointerDown()) dragPos = in.pointerPosition();
  // Fixed steps, not frame time: the hold needed is a count of frame ticks.
  if (in.pointerHeld() && engine::Vec2::distance(dragPos, in.pointerPosition()) > kDragDistance)
    pressTimer_ += app().time().fixedDeltaTime();
  if (in.pointerUp()) pressTimer_ = 0;
  if (pressTimer_ > kDragTime && seqFingerS.isPlaying()) stop();
}

void Onboarding::stop() {
  seqTxt.kill();
  seqFingerS.kill();
  seqFingerP.kill();
  setShown(tutFinger.get(), false);
  setShown(text.get(), false);
}

}  // namespace project::ui
