// Sections:
//   Tuning and geometry: the bot's constants, distanceToSegment(), insideView()
//   Reading the scene: findScene(), forgetScene(), roomEnemies(), countProgress(), situation()
//   Pointer steps: playStep(), clickContinue()
//   Planning a dash: pickTarget(), pressPoint(), queueDash(), firstLegAround(), planDash()
//   The frame: beforeFrame()

#include "game/bot/level_bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/bot/bot_aim.hpp"
#include "game/bot/widget_press.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/room.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/utility/extensions.hpp"

namespace project::bot {

using engine::Vec2;

// --- Tuning and geometry ---------------------------------------------------------------------

namespace {

// Keeps the dash away from the exact limits of a back stab or an armour piece.
constexpr float kAngleMargin = 0.15f;
// A path into position passes at least this far from the enemy it goes around.
constexpr float kClearance = 1.1f;
// Near enough to the point we dash in from.
constexpr float kInPlace = 0.5f;
// Game seconds a released dash may take to start before the bot gives up waiting for it.
constexpr double kDashStartWait = 0.5;
// Game seconds a dash may last before the bot stops waiting for it to end.
constexpr double kLongestDash = 4;
// Unscaled seconds between two tries at the continue button.
constexpr double kClickInterval = 1;
// Misses at one enemy after which the bot jitters its angle.
constexpr int kJitterAfterMisses = 3;
// Extra distance charged for an enemy that dashes still pass through.
constexpr float kUnhittableCost = 100;
// An enemy behind a wall is worth a walk around it only when nothing in plain sight is left.
constexpr float kBehindWallCost = 12;
// Game seconds to keep still, away from enemies that cannot be hit yet.
constexpr double kKeepAwayWait = 1.5;
// How far from the player's centre a press may go to miss a HUD button (inside its radius).
constexpr float kPressNudge = 0.4f;
// Speed under which a move into position counts as arrived.
constexpr float kSettledSpeed = 2.5f;
// Half the player's width, for the way a dash takes.
constexpr float kPathRadius = 0.35f;
// Part of each side of the view where the bot does not go to dash from (the walls are there).
constexpr float kViewMargin = 0.12f;
// Centre distance from a hazard at which the bot moves away from it.
constexpr float kHazardDanger = 1.7f;
// How far a slash carries on past its enemy (the kill boost coasting out), checked for hazards.
constexpr float kCarryOn = 4;
// Longest way the finger goes in one frame while it draws a path (30 units a second at 60 fps).
constexpr float kStrokeStep = 0.5f;
// Part of each side of the view that a drawn path keeps off, as a finger on a phone would.
constexpr float kStrokeMargin = 0.02f;

Vec2 positionOf(const engine::Component& c) {
  return c.transform().position().xy();
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.sqrLength();
  const float t = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return Vec2::distance(p, a + ab * t);
}

bool insideView(const engine::Camera& camera, Vec2 world, float margin = kViewMargin) {
  const Vec2 s = worldToScreen(camera, world);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  return s.x >= w * margin && s.x <= w * (1 - margin) && s.y >= h * margin &&
         s.y <= h * (1 - margin);
}

}  // namespace

// --- Reading the scene -----------------------------------------------------------------------

LevelBot::LevelBot(engine::Application& app, LevelBotConfig config)
    : app_(app), config_(config), random_(config.seed) {}

LevelBot::~LevelBot() {
  if (auto* input = app_.findSubsystem<engine::Input>()) input->stopDriving();
}

double LevelBot::now() const {
  return app_.time().time();
}

bool LevelBot::levelWon() const {
  if (game_ && game_->won()) return true;
  return ui_ && ui_->gameOverShown();
}

bool LevelBot::levelLost() const {
  return (game_ && game_->lost()) || (ui_ && ui_->gameLostShown());
}

std::string LevelBot::situation() const {
  if (!player_) return "no player";
  int left = 0, unhittable = 0, guarded = 0;
  for (EnemyController* e : roomEnemies()) {
    if (e->dead() || !e->killeable) continue;
    ++left;
    if (!e->collisionEnabled()) ++unhittable;
    if (!e->accessories().empty()) ++guarded;
  }
  return "room " + std::to_string(roomInd_) + ": " + std::to_string(left) + " enemies left, " +
         std::to_string(unhittable) + " of them still on the spawning layer, " +
         std::to_string(guarded) + " with armour";
}

void LevelBot::forgetScene() {
  player_ = nullptr;
  game_ = nullptr;
  ui_ = nullptr;
  steps_.clear();
  dashing_ = false;
  dashTarget_ = nullptr;
  roomInd_ = -1;
  stillUntil_ = 0;
  lastKill_ = now();
  lastCombo_ = 0;
  alive_.clear();
  misses_.clear();
  hadGame_ = false;
  if (pressed_) {
    // Let go where the finger is, so that the next scene starts with the pointer up.
    app_.subsystem<engine::Input>().drivePointer(lastPixel_, false);
    pressed_ = false;
  }
}

void LevelBot::findScene() {
  const engine::Scene* active = app_.scenes().activeScene();
  if (active != scene_ || (hadGame_ && !game_)) {
    forgetScene();
    scene_ = active;
  }
  auto& scenes = app_.scenes();
  if (!player_) player_ = scenes.findObjectOfType<PlayerController>();
  if (!game_) {
    game_ = scenes.findObjectOfType<GameManager>();
    hadGame_ = static_cast<bool>(game_);
  }
  if (!ui_) ui_ = scenes.findObjectOfType<ui::UIManager>();
}

std::vector<EnemyController*> LevelBot::roomEnemies() const {
  std::vector<EnemyController*> out;
  if (game_) {
    if (Room* room = game_->getCurrRoom())
      for (const auto& e : room->enemies())
        if (e) out.push_back(e.get());
    return out;
  }
  // A scene without a level flow: every enemy is fair game.
  return app_.scenes().findObjectsOfType<EnemyController>();
}

void LevelBot::countProgress() {
  for (EnemyController* e : roomEnemies()) {
    if (e->dead()) continue;
    const engine::Ref<EnemyController> ref(e);
    if (std::find(alive_.begin(), alive_.end(), ref) == alive_.end()) alive_.push_back(ref);
  }
  std::erase_if(alive_, [this](const engine::Ref<EnemyController>& e) {
    if (e && !e->dead()) return false;
    ++stats_.enemiesKilled;
    stats_.killTimes.push_back(app_.time().unscaledTime());
    lastKill_ = now();
    if (!ui_) ++stats_.slashes;
    return true;
  });
  if (ui_) {
    const std::int32_t combo = ui_->comboCount();
    // The count starts again with each touch.
    if (combo > lastCombo_)
      stats_.slashes += combo - lastCombo_;
    else if (combo < lastCombo_)
      stats_.slashes += combo;
    lastCombo_ = combo;
  }
}

// --- Pointer steps ---------------------------------------------------------------------------

void LevelBot::playStep() {
  const PointerStep step = steps_.front();
  steps_.pop_front();
  Vec2 pixel = step.pixel;
  if (!step.inPixels) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      steps_.clear();
      return;
    }
    pixel = worldToScreen(*camera, step.world);
  }
  app_.subsystem<engine::Input>().drivePointer(pixel, step.pressed);
  lastPixel_ = pixel;
  pressed_ = step.pressed;
  if (step.endsDash) {
    ++stats_.dashes;
    dashing_ = true;
    sawSlash_ = false;
    dashStart_ = now();
  }
  if (step.endsClick) ++continueClicks_;
}

bool LevelBot::clickContinue() {
  const double t = app_.time().unscaledTime();
  if (t < nextClick_ || !ui_) return false;
  engine::widgets::Button* button = ui_->continueButtonWidget();
  auto* widgets = app_.findSubsystem<engine::widgets::WidgetSystem>();
  if (!button || !widgets || !button->isInteractable()) return false;
  const auto pixel = centrePixel(*button);
  if (!pixel || !pressReaches(*widgets, *button, *pixel)) return false;
  nextClick_ = t + kClickInterval;
  PointerStep press;
  press.pixel = *pixel;
  press.inPixels = true;
  press.pressed = true;
  PointerStep release = press;
  release.pressed = false;
  release.endsClick = true;
  steps_.push_back(press);
  steps_.push_back(release);
  return true;
}

// --- Planning a dash -------------------------------------------------------------------------

EnemyController* LevelBot::pickTarget() const {
  const Vec2 p = positionOf(*player_);
  EnemyController* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (EnemyController* e : roomEnemies()) {
    if (e->dead() || !e->killeable || !e->killeableNow() || !e->isActiveAndEnabled()) continue;
    float cost = Vec2::distance(p, positionOf(*e));
    // One still on the spawning layer lets a dash pass through; others first.
    if (!e->collisionEnabled()) cost += kUnhittableCost;
    if (cost < bestCost && wallBetween(p, positionOf(*e))) cost += kBehindWallCost;
    if (cost < bestCost) {
      bestCost = cost;
      best = e;
    }
  }
  return best;
}

Vec2 LevelBot::pressPoint(Vec2 player) const {
  auto* widgets = app_.findSubsystem<engine::widgets::WidgetSystem>();
  const engine::Camera* camera = engine::Camera::main();
  if (!widgets || !camera) return player;
  const auto free = [&](Vec2 world) {
    engine::widgets::Graphic* hit = widgets->hitTest(worldToScreen(*camera, world));
    return !hit || !handlerOf(*hit);
  };
  if (free(player)) return player;
  // A HUD button over the player: press beside it, still on the player.
  for (int i = 0; i < 8; ++i) {
    const Vec2 at = player + Extensions::Rotate({kPressNudge, 0}, 45.f * static_cast<float>(i));
    if (free(at)) return at;
  }
  return player;
}

void LevelBot::queueDash(Vec2 dir, float speed) {
  PlayerInput* input = player_->input();
  if (!input || dir.sqrLength() < 1e-8f) return;
  if (input->type() == PlayerInput::InputType::Consecutive) {
    queueStroke(*input, dir, speed);
    return;
  }
  const float aimLength = std::max(
      0.2f, aimLengthForSpeed([input](float d) { return input->getTacticalMoveSpeed(d); }, speed));
  const Drag drag = tacticalDrag(pressPoint(positionOf(*player_)), dir, aimLength,
                                 input->tacticalDragMultiplier());
  PointerStep press;
  press.world = drag.press;
  press.pressed = true;
  PointerStep aim = press;
  aim.world = drag.release;
  PointerStep release = aim;
  release.pressed = false;
  release.endsDash = true;
  steps_.push_back(press);
  steps_.push_back(aim);
  steps_.push_back(release);
}

void LevelBot::queueStroke(const PlayerInput& input, Vec2 dir, float speed) {
  // A straight path of one leg: the player coasts the length drawn, at the leg's speed.
  const float length = std::max(
      0.2f,
      aimLengthForSpeed([&input](float d) { return input.getConsecutiveMoveSpeed(d); }, speed));
  Drag drag = tacticalDrag(pressPoint(positionOf(*player_)), dir, length, 1);
  const engine::Camera* camera = engine::Camera::main();
  if (camera && !input.touchOnlyOnPlayer() && !insideView(*camera, drag.release, kStrokeMargin)) {
    // The path follows the finger's way from where it went down, wherever that is: start it
    // further back, so that the finger stays on the screen.
    for (float back = kStrokeStep; back <= length; back += kStrokeStep) {
      const Vec2 shift = dir.normalized() * back;
      const Drag moved{drag.press - shift, drag.release - shift};
      if (!insideView(*camera, moved.press, kStrokeMargin)) break;
      if (insideView(*camera, moved.release, kStrokeMargin) &&
          pressPoint(moved.press) == moved.press) {
        drag = moved;
        break;
      }
    }
  }
  PointerStep step;
  step.world = drag.press;
  step.pressed = true;
  steps_.push_back(step);
  const int frames = std::max(1, static_cast<int>(std::ceil(length / kStrokeStep)));
  for (int i = 1; i <= frames; ++i) {
    step.world =
        Vec2::lerp(drag.press, drag.release, static_cast<float>(i) / static_cast<float>(frames));
    steps_.push_back(step);
  }
  step.pressed = false;
  step.endsDash = true;
  steps_.push_back(step);
}

bool LevelBot::wallBetween(Vec2 from, Vec2 to, bool hazardsBlock) const {
  auto* physics = app_.findSubsystem<engine::physics2d::Physics2D>();
  const Vec2 d = to - from;
  const float length = d.length();
  if (!physics || length < 1e-4f) return false;
  for (const auto& hit : physics->circleCastAll(from, kPathRadius, d / length, length)) {
    const engine::physics2d::Collider2D* c = hit.collider;
    if (!c || c->isTrigger()) continue;
    const engine::SceneObject& o = c->sceneObject();
    if (o.getComponentInParent<PlayerController>()) continue;
    // Enemies are what we dash through; hazards are in the way like walls.
    if (const auto* e = o.getComponentInParent<EnemyController>();
        e && (e->killeable || (!hazardsBlock && e->hurtsOnTouch)))
      continue;
    return true;
  }
  return false;
}

bool LevelBot::hazardAlong(Vec2 from, Vec2 dir, float length) const {
  auto* physics = app_.findSubsystem<engine::physics2d::Physics2D>();
  if (!physics || length < 1e-4f || dir.sqrLength() < 1e-8f) return false;
  for (const auto& hit :
       physics->circleCastAll(from, kPathRadius + 0.15f, dir.normalized(), length)) {
    const engine::physics2d::Collider2D* c = hit.collider;
    if (!c || c->isTrigger()) continue;
    if (const auto* e = c->sceneObject().getComponentInParent<EnemyController>();
        e && e->hurtsOnTouch && !e->dead())
      return true;
  }
  return false;
}

std::optional<Vec2> LevelBot::firstLegAround(const engine::Camera& camera, Vec2 p,
                                             const Target& t) const {
  // The shortest way over a grid of points of the view to one that sees the target from a
  // side it can be slashed from; legs are straight moves free of walls.
  std::vector<Vec2> nodes{p};
  constexpr int kColumns = 6, kRows = 10;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const float fx = kViewMargin + (1 - 2 * kViewMargin) * static_cast<float>(c) / (kColumns - 1);
      const float fy = kViewMargin + (1 - 2 * kViewMargin) * static_cast<float>(r) / (kRows - 1);
      if (const auto at = screenToWorld(camera, {fx * w, fy * h})) nodes.push_back(*at);
    }
  const auto seesTarget = [&](Vec2 from) {
    return Vec2::distance(from, t.position) > kInPlace &&
           slashable(t, (t.position - from).normalized(), kAngleMargin) &&
           !wallBetween(from, t.position);
  };
  const std::size_t n = nodes.size();
  std::vector<float> cost(n, std::numeric_limits<float>::max());
  std::vector<std::size_t> previous(n, n);
  std::vector<bool> done(n, false);
  cost[0] = 0;
  for (;;) {
    std::size_t at = n;
    for (std::size_t i = 0; i < n; ++i)
      if (!done[i] && cost[i] < std::numeric_limits<float>::max() &&
          (at == n || cost[i] < cost[at]))
        at = i;
    if (at == n) return std::nullopt;
    done[at] = true;
    if (at != 0 && seesTarget(nodes[at])) {
      while (previous[at] != 0) at = previous[at];
      return nodes[at];
    }
    for (std::size_t i = 0; i < n; ++i) {
      const float c = cost[at] + Vec2::distance(nodes[at], nodes[i]);
      if (done[i] || c >= cost[i] || wallBetween(nodes[at], nodes[i])) continue;
      cost[i] = c;
      previous[i] = at;
    }
  }
}

bool LevelBot::planDash() {
  const engine::Camera* camera = engine::Camera::main();
  EnemyController* target = pickTarget();
  if (!target || !camera) return false;
  const Vec2 p = positionOf(*player_);
  const float drag = player_->rb() ? player_->rb()->linearDrag() : 0;
  // The speed that coasts `distance` under the body's drag (v / drag with linear damping).
  const auto coastSpeed = [drag](float distance) { return drag > 0 ? drag * distance : 20.f; };
  const int misses = misses_.count(target) ? misses_.at(target) : 0;
  const bool stuck = now() - lastKill_ > config_.stuckSeconds;

  if (stuck && random_.value() < 0.3f) {
    // Nothing has died for a while: shake things up with a dash anywhere (but not into a hazard).
    Vec2 dir = random_.onUnitCircle();
    for (int i = 0; i < 8 && hazardAlong(p, dir, 8); ++i) dir = random_.onUnitCircle();
    dashTarget_ = nullptr;
    dashThrough_ = false;
    queueDash(dir, random_.range(config_.minSlashSpeed, 30.f));
    return true;
  }

  if (!target->collisionEnabled()) {
    // Only enemies still on the spawning layer are left, and dashes pass through them. Keep
    // away, so that they stop chasing us in a bunch and drift apart.
    std::optional<Vec2> far;
    for (const Vec2 corner :
         {Vec2{0.15f, 0.15f}, Vec2{0.85f, 0.15f}, Vec2{0.15f, 0.85f}, Vec2{0.85f, 0.85f}}) {
      const auto w =
          screenToWorld(*camera, {corner.x * static_cast<float>(engine::Screen::width()),
                                  corner.y * static_cast<float>(engine::Screen::height())});
      if (!w || wallBetween(p, *w)) continue;
      if (!far ||
          Vec2::distance(*w, positionOf(*target)) > Vec2::distance(*far, positionOf(*target)))
        far = w;
    }
    if (!far || Vec2::distance(p, *far) < kInPlace * 3) {
      stillUntil_ = now() + kKeepAwayWait;
      return false;
    }
    dashTarget_ = nullptr;
    dashThrough_ = false;
    queueDash((*far - p).normalized(), coastSpeed(Vec2::distance(p, *far)));
    return true;
  }

  Target t;
  t.position = positionOf(*target);
  if (target->rb()) {
    // Lead a moving enemy by the time the dash takes to get there.
    const float eta = Vec2::distance(p, t.position) / std::max(config_.minSlashSpeed, 1.f);
    t.position += target->rb()->velocity() * eta;
  }
  if (target->visuals()) t.facing = target->visuals()->lookDir().normalized();
  if (t.facing.sqrLength() < 0.5f) t.facing = {0, -1};
  t.solid = target->isSolid();
  t.killableDotProd = target->killableDotProduct();
  if (target->isBoss())
    for (const auto& a : target->accessories())
      t.guards.push_back({a.forwardAngle, a.hittableDotProd});

  const auto slashSpeed = [&](float distance) {
    return std::max({config_.minSlashSpeed, target->killMinReqSpeed() + 2,
                     coastSpeed(distance + config_.overshoot)});
  };
  const auto through = [&](Vec2 dir, float distance) {
    dashTarget_ = target;
    dashThrough_ = true;
    queueDash(dir, slashSpeed(distance));
    return true;
  };
  const auto moveTo = [&](Vec2 to) {
    dashTarget_ = target;
    dashThrough_ = false;
    queueDash((to - p).normalized(), coastSpeed(Vec2::distance(p, to)));
    return true;
  };

  Vec2 preferred = (t.position - p).normalized();
  if (misses >= kJitterAfterMisses || stuck)
    preferred = Extensions::Rotate(preferred, random_.range(-35.f, 35.f));
  if (slashable(t, preferred, kAngleMargin) && !wallBetween(p, t.position) &&
      !hazardAlong(p, preferred, Vec2::distance(p, t.position) + kCarryOn))
    return through(preferred, Vec2::distance(p, t.position));

  // Blocked from here: the nearest point inside the room to dash in from, along a way that
  // gets through and is free of walls; reached straight, or around the enemy.
  struct Way {
    Vec2 from, to;  // where the dash in starts; where the move towards it goes first
    float cost;
  };
  std::optional<Way> best;
  constexpr int kSteps = 72;
  for (int i = 0; i < kSteps; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
    const Vec2 d{std::cos(a), std::sin(a)};
    if (!slashable(t, d, kAngleMargin)) continue;
    const Vec2 from = t.position - d * config_.standoff;
    if (!insideView(*camera, from) || wallBetween(from, t.position) ||
        hazardAlong(from, d, config_.standoff + kCarryOn))
      continue;
    Vec2 to = from;
    if (distanceToSegment(t.position, p, from) < kClearance) {
      const Vec2 away = (p - t.position).normalized();
      Vec2 side{-away.y, away.x};
      if (Vec2::dot(side, from - t.position) < 0) side = side * -1.f;
      to = t.position + side * config_.standoff;
    }
    if (wallBetween(p, to)) continue;
    const float cost = Vec2::distance(p, to) + Vec2::distance(to, from);
    if (!best || cost < best->cost) best = Way{from, to, cost};
  }
  if (!best) {
    // Walls in the way of every straight approach: walk around them, a leg at a time.
    if (wallBetween(p, t.position))
      if (const auto leg = firstLegAround(*camera, p, t)) return moveTo(*leg);
    // A hazard in the way of the only way in: let it drift off first.
    if (hazardAlong(p, preferred, Vec2::distance(p, t.position) + kCarryOn)) {
      stillUntil_ = now() + 0.25;
      return false;
    }
    // No clean way in (armour all round, or walls everywhere): hit it anyway; every hit wears
    // an armour piece down, and a bounce moves us somewhere new.
    return through(preferred, Vec2::distance(p, t.position));
  }
  if (Vec2::distance(p, best->from) < kInPlace)
    return through((t.position - p).normalized(), Vec2::distance(p, t.position));
  return moveTo(best->to);
}

bool LevelBot::evadeHazard() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const Vec2 p = positionOf(*player_);
  std::vector<Vec2> hazards;
  bool near = false;
  for (EnemyController* e : roomEnemies()) {
    if (e->dead() || !e->hurtsOnTouch || !e->isActiveAndEnabled()) continue;
    hazards.push_back(positionOf(*e));
    near = near || Vec2::distance(p, hazards.back()) < kHazardDanger;
  }
  if (!near) return false;
  std::optional<Vec2> best;
  float bestRoom = 0;
  constexpr int kDirections = 24;
  for (int i = 0; i < kDirections; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDirections;
    for (const float reach : {2.5f, 4.f}) {
      const Vec2 to = p + Vec2{std::cos(a), std::sin(a)} * reach;
      // Walls only: a hazard touching us would block every way out. The way is judged by how
      // close it passes the hazards instead.
      if (!insideView(*camera, to) || wallBetween(p, to, false)) continue;
      float room = std::numeric_limits<float>::max();
      for (const Vec2 h : hazards)
        room = std::min(room, std::min(Vec2::distance(to, h), 2 * distanceToSegment(h, p, to)));
      if (!best || room > bestRoom) {
        best = to;
        bestRoom = room;
      }
    }
  }
  if (!best) return false;
  const float drag = player_->rb() ? player_->rb()->linearDrag() : 0;
  dashTarget_ = nullptr;
  dashThrough_ = false;
  queueDash((*best - p).normalized(), drag > 0 ? drag * Vec2::distance(p, *best) : 20.f);
  return true;
}

// --- The frame -------------------------------------------------------------------------------

void LevelBot::beforeFrame() {
  findScene();
  countProgress();
  if (!steps_.empty()) {
    playStep();
    return;
  }
  if (levelWon()) {
    dashing_ = false;
    if (config_.clickContinue && clickContinue()) playStep();
    return;
  }
  PlayerController* player = player_.get();
  if (!player) return;
  if (game_ && game_->roomInd() != roomInd_) {
    // The first room, or a transition into the next one: keep still while it plays.
    if (roomInd_ >= 0) stillUntil_ = now() + config_.roomTransitionWait;
    roomInd_ = game_->roomInd();
    lastKill_ = now();
    dashing_ = false;
  }
  if (now() < stillUntil_) {
    // Keeping still is no reason to stand in a hazard's way.
    if (player->input() && player->input()->isActiveAndEnabled() && !player->noClipped() &&
        evadeHazard())
      playStep();
    return;
  }
  if (dashing_) {
    if (player->inSlash()) sawSlash_ = true;
    const double elapsed = now() - dashStart_;
    const float speed = player->rb() ? player->rb()->speed() : 0;
    // A move into position may end a little early: the dash in starts from a crawl.
    const bool settled = !dashThrough_ && speed < kSettledSpeed && elapsed > kDashStartWait;
    const bool over = sawSlash_ ? !player->inSlash() || settled || elapsed > kLongestDash
                                : elapsed > kDashStartWait;
    if (!over) return;
    dashing_ = false;
    if (dashThrough_ && dashTarget_ && !dashTarget_->dead()) ++misses_[dashTarget_.get()];
  }
  if (!player->input() || !player->input()->isActiveAndEnabled()) return;
  if (evadeHazard() || planDash()) playStep();
}

}  // namespace project::bot
