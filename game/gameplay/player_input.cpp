#include "game/gameplay/player_input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/feel/effect_manager.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/gameplay/aim_preview.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/variables/int_variable.hpp"

namespace project {

using engine::Vec2;

namespace {
// A finger that moved less than this since the stroke's last point rests: a trembling finger
// adds no turns to the stroke.
constexpr float kStrokeStep = 0.02f;
// A point of the stroke at most this far off the straight way from the leg's start to the finger
// is no turn.
constexpr float kLeastDetour = 1e-4f;
// How much further than in the frames around it the finger may have gone round a turn that it
// cut short between two frames.
constexpr float kCutTurnReach = 1.5f;
// Longest stroke kept between two corners; beyond it every other point is dropped.
constexpr std::size_t kMostStrokePoints = 2048;

// Where a turn cut short between the samples `a` and `b` (the finger went round it between two
// frames) really was: where the leg from `from` through `a` meets the way on from `b` to `to`.
// `a` itself when that point is not `reach` or less round from `a` to `b` (a round turn, or
// straight back).
Vec2 cutTurn(Vec2 from, Vec2 a, Vec2 b, Vec2 to, float reach) {
  const Vec2 in = (a - from).normalized();
  const Vec2 out = (to - b).normalized();
  const float cross = in.x * out.y - in.y * out.x;
  if (std::abs(cross) < 1e-3f) return a;
  const Vec2 ab = b - a;
  const Vec2 at = a + in * ((ab.x * out.y - ab.y * out.x) / cross);
  return Vec2::distance(a, at) + Vec2::distance(at, b) <= reach ? at : a;
}

Vec2 clampLength(Vec2 v, float maxLength) {
  const float len = v.length();
  return len > maxLength ? v.normalized() * maxLength : v;
}
}  // namespace

std::string_view PlayerInput::inputTypeName(InputType type) {
  for (const auto& [name, value] : engine::EnumNames<InputType>::values())
    if (value == type) return name;
  return {};
}

bool PlayerInput::writeInputType(std::string_view name) {
  for (const auto& [typeName, value] : engine::EnumNames<InputType>::values()) {
    if (typeName != name) continue;
    auto* variable = engine::Application::current()
                         .subsystem<engine::AssetDatabase>()
                         .load<common::variables::IntVariable>(kInputTypeAsset);
    if (!variable) {
      engine::Log::error(std::string("no input-type variable at ") + kInputTypeAsset);
      return false;
    }
    variable->SetValue(static_cast<std::int32_t>(value));
    return true;
  }
  engine::Log::error("unknown input type \"" + std::string(name) +
                     "\": expected Tactical, Action, Mixed or Consecutive");
  return false;
}

void PlayerInput::onCreate() {
  const std::string who = "PlayerInput on \"" + sceneObject().name() + "\": ";
  int value = 0;
  if (typePerm)
    value = typePerm->Value();
  else
    engine::Log::error(who + "no typePerm variable; the input type is Tactical");
  if (value < 0 || value >= kInputTypeCount) {
    // A stored value from elsewhere must not leave the player without any input.
    engine::Log::error(who + "typePerm holds " + std::to_string(value) +
                       ", which is no input type; using Tactical");
    value = 0;
  }
  type_ = typeCurr_ = static_cast<InputType>(value);
}

void PlayerInput::onEnable() {
  dragList_.clear();
}

void PlayerInput::onDisable() {
  // Switched off mid-touch (the room transition, a win): nothing of that touch stays behind,
  // and a path being dashed ends where it is instead of going on at the next wall.
  inDrag_ = false;
  dragTimer = 0;
  typeCurr_ = type_;
  if (!dragList_.empty()) {
    dragList_.clear();
    restoreMaxVelocity();
  }
  setCharge(false);
  if (visuals) visuals->stopShowingLine();
  if (preview) preview->hide();
  engine::Time& time = app().time();
  if (time.timeScale() != 1 && !(hitStop && hitStop->waiting())) {
    time.setTimeScale(1);
    if (effects) effects->stopSlowMo();
  }
}

void PlayerInput::onStart() {
  visuals = getComponent<PlayerVisuals>();
  visualsEntity = getComponent<EntityVisuals>();
  controller = getComponent<PlayerController>();
  preview = getComponent<AimPreview>();
  hitStop = app().scenes().findObjectOfType<HitStop>();
  effects = app().scenes().findObjectOfType<EffectManager>();
  if (!controller)
    engine::Log::error("PlayerInput on \"" + sceneObject().name() +
                       "\": no PlayerController; touches move nothing");
  if (effects) effects->initSlowmoTime(tacticalSlowMo);
}

std::string PlayerInput::swapInput() {
  const int current = static_cast<int>(type_);
  const int next = current + 1 >= kInputTypeCount || current == -1 ? 1 : current + 1;
  type_ = static_cast<InputType>(next);
  if (typePerm) typePerm->SetValue(next);
  typeCurr_ = type_;
  return std::string(inputTypeName(type_));
}

void PlayerInput::setInputType(InputType type) {
  type_ = type;
  typeCurr_ = type;
  if (typePerm) typePerm->SetValue(static_cast<std::int32_t>(type));
}

std::string PlayerInput::getInputName() const {
  return std::string(inputTypeName(type_));
}

void PlayerInput::collided(EnemyController* enemy) {
  if (!enemy) doConsecutiveInput(false);
}

Vec2 PlayerInput::getMousePosition() const {
  return toPlayfield(app().subsystem<engine::Input>().pointerPosition());
}

Vec2 PlayerInput::toPlayfield(Vec2 screen) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  const auto hit = cam->screenPointToPlane(engine::Vec3{screen, 0});
  return hit ? hit->xy() : Vec2{};
}

float PlayerInput::getConsecutiveMoveSpeed(float length) const {
  return length * playerDrag() * consecExtraSpdMul;
}

float PlayerInput::getTacticalMoveSpeed(float dragDist) const {
  if (moveSpeedTacticalAccurate) return playerDrag() * dragDist;
  return std::clamp(moveSpeedTacticalDistMul * dragDist, moveSpeedTacticalMinMax.x,
                    std::max(moveSpeedTacticalMinMax.x, moveSpeedTacticalMinMax.y));
}

Vec2 PlayerInput::playerPos() const {
  return transform().position().xy();
}

float PlayerInput::playerSpeed() const {
  return controller && controller->rb() ? controller->rb()->speed() : 0;
}

float PlayerInput::playerDrag() const {
  return controller && controller->rb() ? controller->rb()->linearDrag() : 0;
}

void PlayerInput::restoreMaxVelocity() {
  if (controller) controller->maxVelocity = controller->maxVelocityOrg();
}

void PlayerInput::setCharge(bool on) {
  if (visualsEntity) visualsEntity->doAnimBool(visualsEntity->chargeHash(), on, false);
}

void PlayerInput::enterSlowMo() {
  app().time().setTimeScale(tacticalSlowMo);
  if (effects) effects->doSlowmo();
}

bool PlayerInput::pressedOnWidget() const {
  const auto* widgets = app().findSubsystem<engine::widgets::WidgetSystem>();
  return widgets && widgets->isPointerOverWidget();
}

void PlayerInput::onFrameTick() {
  const auto& input = app().subsystem<engine::Input>();
  const bool pressed = input.pointerDown();
  const bool held = input.pointerHeld();
  const bool released = input.pointerUp();
  // A touch the system took away (or the app sent to the background) ends the drag, no dash.
  const bool cancelled = input.pointerCancelled();
  const float dt = app().time().deltaTime();

  // 1. The charge pose of an Action swipe.
  if (type_ == InputType::Action) setCharge(held && !(controller && controller->inSlash()));

  // 2. Mixed: a fresh touch is an Action flick until it has been held long enough.
  if (type_ == InputType::Mixed) {
    restoreMaxVelocity();
    if (pressed) {
      dragTimer = 0;
      typeCurr_ = InputType::Action;
    } else if (held) {
      dragTimer += dt;
      if (dragTimer >= timeToQualifyAsDrag) typeCurr_ = InputType::Tactical;
    }
  }

  // 3. Consecutive: slow motion only once the touch has been held long enough.
  if (type_ == InputType::Consecutive) {
    if (pressed) {
      dragTimer = 0;
      doSlowMo = false;
    } else if (held) {
      dragTimer += dt;
      if (dragTimer >= timeToQualifyAsDrag) doSlowMo = true;
    }
  }

  // 4.
  swipeTimer -= dt;
  consecutiveTimer -= dt;

  // 5.
  const Vec2 p = getMousePosition();
  Vec2 D = p - dragStartPos;
  const Vec2 M = p - lastMousePos;
  lastMousePos = p;
  if (typeCurr_ == InputType::Tactical) D = D * tacticalDragMul;

  // 6. One branch per frame, except for a tap that went down and up within one frame: it is
  // pressed and released here, or it would leave the drag open until the next touch.
  // A press that lands on a HUD button or slider belongs to that widget, not to the player.
  // The drag starts where the finger went down, which is not where it is when the press, a
  // drag and maybe the release all came within one frame.
  const Vec2 at = pressed ? toPlayfield(input.pointerPressPosition()) : p;
  if (pressed && !pressedOnWidget() &&
      (!inputOnlyOnPlayer || Vec2::distance(playerPos(), at) <= playerRadius)) {
    pressBranch(at);
    if (cancelled) {
      cancelDrag();
    } else if (released) {
      Vec2 drag = p - at;
      if (typeCurr_ == InputType::Tactical) drag = drag * tacticalDragMul;
      if (type_ == InputType::Consecutive) drawPath(p, drag);
      release(drag);
    }
  } else if (held && inDrag_) {
    if (type_ == InputType::Consecutive) drawPath(p, D);
    if (typeCurr_ == InputType::Tactical) aimTactical(D);
    if (type_ == InputType::Action) swipeAction(p, D, M, dt);
  } else if (released && inDrag_) {
    if (cancelled)
      cancelDrag();
    else
      release(D);
  }

  consecutiveProgress();
  resetTimeScale();
}

void PlayerInput::pressBranch(Vec2 p) {
  inDrag_ = true;
  dragStartPos = p;
  dragTimer = 0;
  if (type_ == InputType::Consecutive) {
    dragList_.clear();
    // The live end is the player's position plus the drag, which is zero at the press: a tap is
    // a line of no length, not a path to the playfield's origin.
    dragList_.push_back(playerPos());
    stroke_.assign(1, StrokePoint{p, 0});
  }
}

void PlayerInput::drawPath(Vec2 p, Vec2 D) {
  const Vec2 pos = playerPos();
  if (dragList_.empty()) dragList_.push_back(pos);
  followStroke(p, D);
  dragList_.back() = pos + D;

  if (dragList_.size() <= 1 && D.length() < abortTacticalIfLineLessThan) {
    setCharge(false);
    if (visuals) visuals->stopShowingLine();
  } else {
    const Vec2 dir = dragList_.front() - pos;
    if (visualsEntity) visualsEntity->look({dir.x, dir.y, 0}, false);
    setCharge(true);
    if (visuals) visuals->showLine(dragList_);
  }
  if (tacticalSlowMo != 1 && doSlowMo) enterSlowMo();
}

// Corners come from the stroke's shape alone, never from how far the finger went in one frame,
// so a stroke makes the same corners at any frame rate and speed. The turn is the stroke's point
// that makes the longest way from the leg's start to the finger; it becomes a corner once the
// finger has gone `consecSwipeDelta` past it, away from the leg by more than the angle of
// `consecSwipeDotProd`.
void PlayerInput::followStroke(Vec2 p, Vec2 D) {
  if (stroke_.empty()) stroke_.push_back({p, 0});
  const float step = Vec2::distance(p, stroke_.back().at);
  if (step < kStrokeStep) return;
  stroke_.push_back({p, stroke_.back().travelled + step});
  if (stroke_.size() > kMostStrokePoints) {
    // Only a finger scribbling on the spot gets here; the shape stays, its detail goes.
    std::size_t kept = 1;
    for (std::size_t i = 2; i < stroke_.size(); ++i)
      if (i % 2 == 0 || i + 1 == stroke_.size()) stroke_[kept++] = stroke_[i];
    stroke_.resize(kept);
  }
  // One new point may finish more than one turn (a fast finger at a low frame rate).
  for (;;) {
    const Vec2 from = stroke_.front().at;
    const float straight = Vec2::distance(from, p);
    std::size_t turn = 0;
    float most = kLeastDetour;
    for (std::size_t i = 1; i + 1 < stroke_.size(); ++i) {
      const Vec2 at = stroke_[i].at;
      const float detour = Vec2::distance(from, at) + Vec2::distance(at, p) - straight;
      if (detour > most) {
        most = detour;
        turn = i;
      }
    }
    if (turn == 0) return;
    const Vec2 at = stroke_[turn].at;
    const Vec2 leg = at - from;
    if (leg.length() < consecLineMinDist) return;
    if (stroke_.back().travelled - stroke_[turn].travelled < consecSwipeDelta) return;
    if (Vec2::dot(leg.normalized(), (p - at).normalized()) >= consecSwipeDotProd) return;
    if (dragList_.size() <= 1 && D.length() < abortTacticalIfLineLessThan) return;
    // The corner is the turn, or where the finger went round it between two frames: the one of
    // them that makes the longest way.
    const auto detourOf = [&](Vec2 c) { return Vec2::distance(from, c) + Vec2::distance(c, p); };
    const auto stepTo = [this](std::size_t i) {
      return i < stroke_.size() ? stroke_[i].travelled - stroke_[i - 1].travelled : 0.f;
    };
    StrokePoint corner = stroke_[turn];
    std::size_t next = turn + 1;  // the first point of the stroke after the corner
    for (const std::size_t k : {turn - 1, turn}) {
      if (k == 0 || k + 2 >= stroke_.size()) continue;
      const float reach = kCutTurnReach * std::max({stepTo(k), stepTo(k + 1), stepTo(k + 2)});
      const Vec2 c = cutTurn(from, stroke_[k].at, stroke_[k + 1].at, p, reach);
      if (detourOf(c) <= detourOf(corner.at)) continue;
      corner = {c, stroke_[k].travelled + Vec2::distance(stroke_[k].at, c)};
      next = k + 1;
    }
    // The corner takes the live end's place; a new live end follows the finger.
    dragList_.back() = playerPos() + (corner.at - dragStartPos);
    dragList_.push_back(dragList_.back());
    stroke_.erase(stroke_.begin(), stroke_.begin() + static_cast<std::ptrdiff_t>(next - 1));
    stroke_.front() = corner;
  }
}

void PlayerInput::aimTactical(Vec2 D) {
  const float maxLen =
      moveSpeedTacticalAccurate ? D.length() : moveSpeedTacticalMinMax.y / moveSpeedTacticalDistMul;
  const float k = moveSpeedTacticalAccurate ? 1 : tacticalIndicationMul;
  if (D.length() * k < abortTacticalIfLineLessThan || D.sqrLength() < 1e-8f) {
    setCharge(false);
    if (visuals) visuals->stopShowingLine();
    if (preview) preview->hide();
  } else {
    if (visualsEntity) visualsEntity->look({D.x, D.y, 0}, false);
    setCharge(true);
    // With a forecast the preview draws the line along the dash's way, bounces and all, to
    // where it would stop, and marks what it would slash.
    if (preview)
      preview->show(D.normalized(), getTacticalMoveSpeed(D.length()));
    else if (visuals)
      visuals->showLine(playerPos() + clampLength(D, maxLen) * k);
  }
  if (tacticalSlowMo != 1) enterSlowMo();
}

void PlayerInput::swipeAction(Vec2 p, Vec2 D, Vec2 M, float dt) {
  if (M.length() <= moveSpeedDeltaIdle) {
    dragTimer = 0;
    dragStartPos = p;
  } else if (D.length() >= moveSpeedDeltaSwipe && swipeTimer <= 0) {
    dragStartPos = p;
    swipeTimer = swipeDelay;
    const float speed = std::clamp(moveSpeedActionDistMul * D.length(), moveSpeedActionMinMax.x,
                                   std::max(moveSpeedActionMinMax.x, moveSpeedActionMinMax.y));
    if (controller) controller->dashMove(D.normalized(), speed);
    if (!allowActionNonReleaseSwipe) inDrag_ = false;
  }
  dragTimer += dt;
}

void PlayerInput::release(Vec2 D) {
  inDrag_ = false;
  if (preview) preview->hide();
  if (type_ == InputType::Consecutive) {
    setCharge(false);
    if (visuals) visuals->stopShowingLine();
    // A path without a corner needs a line; a tap has none, whatever the abort length.
    const float line = D.length();
    if (dragList_.size() > 1 || (line > 0 && line >= abortTacticalIfLineLessThan))
      doConsecutiveInput(true);
  }
  if (typeCurr_ == InputType::Tactical) {
    setCharge(false);
    if (visuals) visuals->stopShowingLine();
    const float k = moveSpeedTacticalAccurate ? 1 : tacticalIndicationMul;
    if (D.length() * k >= abortTacticalIfLineLessThan && controller)
      controller->dashMove(D.normalized(), getTacticalMoveSpeed(D.length()));
  }
  if (type_ == InputType::Mixed && typeCurr_ == InputType::Action && controller)
    controller->dashMove(D.normalized(), moveSpeedMixedAction);
}

void PlayerInput::cancelDrag() {
  inDrag_ = false;
  if (preview) preview->hide();
  setCharge(false);
  if (visuals) visuals->stopShowingLine();
  // A path drawn so far is dropped with the touch.
  if (type_ == InputType::Consecutive) dragList_.clear();
}

void PlayerInput::consecutiveProgress() {
  if (dragList_.empty()) return;
  if (consecutiveTimer <= consecCancelTimer || playerSpeed() <= consecCancelVel ||
      Vec2::distance(playerPos(), dragList_.front()) <= consecCancelDist) {
    if (dragList_.size() >= 2)
      doConsecutiveInput(false);
    else
      restoreMaxVelocity();
  }
}

void PlayerInput::resetTimeScale() {
  engine::Time& time = app().time();
  if (time.timeScale() == 1) return;
  if (hitStop && hitStop->waiting()) return;
  if (inDrag_ && (typeCurr_ == InputType::Tactical || type_ == InputType::Consecutive)) return;
  time.setTimeScale(1);
  if (effects) effects->stopSlowMo();
}

void PlayerInput::doConsecutiveInput(bool first) {
  const bool held = app().subsystem<engine::Input>().pointerHeld();
  if (dragList_.empty() ||
      (!first && (type_ != InputType::Consecutive || held || inDrag_ || dragList_.size() <= 1))) {
    restoreMaxVelocity();
    return;
  }
  if (!controller) return;
  const Vec2 v = (first ? dragList_[0] : dragList_[1]) - playerPos();
  const float s = getConsecutiveMoveSpeed(v.length());
  controller->maxVelocity = s;
  controller->dashMove(v.normalized(), s);
  // 2 / (drag × consecExtraSpdMul) for every leg; a leg without speed ends at once.
  consecutiveTimer = s > 0 ? 2 * v.length() / s : 0;
  if (!first) dragList_.erase(dragList_.begin());
}

}  // namespace project
