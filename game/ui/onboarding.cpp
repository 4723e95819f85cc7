#include "game/ui/onboarding.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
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

constexpr int kConsecutive = static_cast<int>(PlayerInput::InputType::Consecutive);
// Real seconds between two looks at where the enemies are.
constexpr double kPlacementEvery = 0.5;
constexpr float kPlacementGlide = 0.3f;
constexpr float kPlacementStep = 40;
constexpr float kSideStep = 110;
// Canvas units an enemy takes on screen, the hint's line and the hand's half size.
constexpr float kEnemyBox = 130;
constexpr float kHintHeight = 90;
constexpr float kHandBox = 130;

/// A box of the guide's space, lo the bottom-left corner.
struct Box {
  engine::Vec2 lo, hi;
  static Box around(engine::Vec2 c, engine::Vec2 size) { return {c - size / 2, c + size / 2}; }
  Box moved(engine::Vec2 d) const { return {lo + d, hi + d}; }
  bool overlaps(const Box& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
};

}  // namespace

const char* Onboarding::hintFor(int lesson, int type) {
  // Short enough for one line on the narrowest phone.
  static constexpr const char* kHints[3][PlayerInput::kInputTypeCount] = {
      {"Drag and let go to dash", "Swipe to dash", "Flick to dash", "Draw a line to dash"},
      {"Hit shields from behind", "Swipe at shields' backs", "Flick at shields' backs",
       "Draw a path round shields"},
      {"Kill, then dash again", "Kill, then swipe again", "Kill, then flick again",
       "Draw a path with corners"}};
  if (lesson < 0 || lesson > 2 || type < 0 || type >= PlayerInput::kInputTypeCount) return "";
  return kHints[lesson][type];
}

int Onboarding::inputType() const {
  const PlayerInput* input = player ? player->input() : nullptr;
  return input ? static_cast<int>(input->type()) : -1;
}

void Onboarding::showHint() {
  shownType_ = inputType();
  if (text && shownType_ >= 0) text->setText(hintFor(lesson_, shownType_));
}

void Onboarding::placeOffEnemies(bool instant) {
  const engine::Camera* camera = engine::Camera::main();
  auto* rect = getComponent<engine::widgets::RectTransform>();
  if (!camera || !rect || !tutFinger || !text) return;
  // Everything in the guide's own units (it fills the canvas, centred on its middle).
  const engine::widgets::Rect area = rect->rect();
  const float sx = area.width / static_cast<float>(std::max(1, engine::Screen::width()));
  const float sy = area.height / static_cast<float>(std::max(1, engine::Screen::height()));
  std::vector<Box> enemies;
  for (const EnemyController* e : app().scenes().findObjectsOfType<EnemyController>()) {
    if (e->dead() || !e->isActiveAndEnabled()) continue;
    const engine::Vec3 at = camera->worldToScreenPoint(e->transform().position());
    const engine::Vec2 c{(at.x - static_cast<float>(engine::Screen::width()) / 2) * sx,
                         (at.y - static_cast<float>(engine::Screen::height()) / 2) * sy};
    enemies.push_back(Box::around(c, {kEnemyBox, kEnemyBox}));
  }
  // What the guide covers at offset 0: the hint as wide as its text, and the hand with the
  // whole of its gesture.
  const engine::Vec3 hint = text->transform().localPosition();
  // The hint swells as it pulses: its widest is what must stay on screen.
  const float hintWidth = std::min(area.width, text->preferredWidth() * kTextSwell);
  const Box hintBox = Box::around(hint.xy(), {hintWidth, kHintHeight});
  const engine::Vec2 hand{x0_, y0_};
  const Box handBox{hand + engine::Vec2{-kHandBox, -kHandBox},
                    hand + engine::Vec2{kHandBox + 150, kHandBox + 275}};
  const auto overlaps = [&](engine::Vec2 d) {
    int n = 0;
    for (const Box& e : enemies)
      n += (e.overlaps(hintBox.moved(d)) ? 1 : 0) + (e.overlaps(handBox.moved(d)) ? 1 : 0);
    return n;
  };
  const engine::Vec2 current = rect->anchoredPosition();
  if (!instant && overlaps(current) == 0) return;
  // The nearest place covering the fewest enemies: up or down within the view below the top
  // bar, and a little sideways as far as the hint stays on screen.
  engine::Vec2 best = current;
  int bestCount = overlaps(current);
  const float sideways = std::max(0.f, (area.width - hintWidth) / 2);
  for (float y = -halfOffset; y <= halfOffset + 1e-3f; y += kPlacementStep)
    for (const float x : {0.f, -kSideStep, kSideStep, -2 * kSideStep, 2 * kSideStep}) {
      if (std::abs(x) > sideways) continue;
      const engine::Vec2 at{x, y};
      const int n = overlaps(at);
      if (n < bestCount || (n == bestCount && at.length() < best.length())) {
        best = at;
        bestCount = n;
      }
    }
  half_ = best.y > 0 ? 1 : best.y < 0 ? -1 : 0;
  if (best == current) return;
  const engine::Vec2 to = best;
  tw::TweenManager::of(app()).killTweensOf(*rect, false);
  if (instant) {
    rect->setAnchoredPosition(to);
    return;
  }
  tw::TweenManager::of(app())
      .to([rect] { return rect->anchoredPosition(); },
          [rect](engine::Vec2 v) { rect->setAnchoredPosition(v); }, to, kPlacementGlide)
      .setEase(tw::Ease::InOutQuad)
      .setUnscaled()
      .setTarget(rect);
}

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
  player = app().scenes().findObjectOfType<PlayerController>();
  lesson_ = index == kSwipeLevel ? 0 : index == kMultiLevel ? 1 : index == kSolidLevel ? 2 : -1;
  if (lesson_ < 0) return;
  const int type = inputType();
  // A path is shown only to the input that draws paths; the others see the stroke they make.
  if (lesson_ == 0 || (type >= 0 && type != kConsecutive))
    doSeq();
  else if (lesson_ == 1)
    doSeqMulti();
  else
    doSeqMultiSolid();
  showHint();
  if (player) {
    dashesAtStart_ = player->playerDashes();
    placeOffEnemies(true);
  }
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
  if (player && seqFingerS.isPlaying()) {
    // The first dash the player makes is the lesson learnt.
    if (player->playerDashes() > dashesAtStart_) {
      stop();
      return;
    }
    if (inputType() != shownType_) showHint();  // switched in the settings meanwhile
    if (app().time().unscaledTime() >= nextPlacement_) {
      nextPlacement_ = app().time().unscaledTime() + kPlacementEvery;
      placeOffEnemies(false);
    }
  }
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
