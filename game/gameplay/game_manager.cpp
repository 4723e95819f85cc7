#include "game/gameplay/game_manager.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/room.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/ui/countdown_timer.hpp"
#include "game/ui/ui_manager.hpp"

namespace project {

using engine::Vec2;
using engine::Vec3;

namespace {

// The shipped enemies' death delay: a room ends this long after its last kill (for the log).
constexpr double kDeathDelay = 0.5;

// The level's own scene first; a HUD or player loaded beside it still counts.
template <class T>
T* findInLevel(const engine::Component& self) {
  if (T* t = self.scene().findObjectOfType<T>()) return t;
  return self.app().scenes().findObjectOfType<T>();
}

}  // namespace

void GameManager::onStart() {
  const std::string who = "GameManager on \"" + sceneObject().name() + "\": ";
  ui = findInLevel<ui::UIManager>(*this);
  shake = getComponent<ScreenShake>();
  player = findInLevel<PlayerController>(*this);
  analytics = getComponent<InGameAnalytics>();
  std::string missing;
  const auto miss = [&](bool found, const char* what) {
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  miss(static_cast<bool>(ui), "no UIManager in the scene");
  miss(static_cast<bool>(shake), "no ScreenShake on the same object");
  miss(static_cast<bool>(player), "no PlayerController in the scene");
  miss(static_cast<bool>(analytics), "no InGameAnalytics on the same object");
  if (!missing.empty()) engine::Log::error(who + missing + "; what needs them is skipped");

  if (const auto gaps = std::erase_if(rooms_, [](const auto& r) { return !r; }); gaps > 0)
    engine::Log::error(who + "rooms has " + std::to_string(gaps) + " missing entr" +
                       (gaps == 1 ? "y" : "ies") + "; they are skipped");
  if (rooms_.empty()) engine::Log::error(who + "rooms is empty; the level cannot be won");
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    Room& r = *rooms_[i];
    // The rooms claim their enemies now, whichever of the level's starts runs first.
    r.setUp();
    const std::string room = "room " + std::to_string(i) + " (\"" + r.sceneObject().name() + "\")";
    if (i + 1 < rooms_.size() && !r.exitPos())
      engine::Log::error(who + room + " has no exitPos; the player does not run out of it");
    if (i > 0 && !r.startPos())
      engine::Log::error(who + room + " has no startPos; the player does not run into it");
  }
  hitStop = findInLevel<HitStop>(*this);
  if (!countdown) countdown = findInLevel<CountdownTimer>(*this);
  if (player && hearts_ > 0) player->setHearts(hearts_);
  if (analytics) analytics->SendLevelStart();
}

void GameManager::startCountdown() {
  countdownStarted_ = true;
  if (!countdown) {
    if (timeLimit_ > 0)
      engine::Log::error("GameManager on \"" + sceneObject().name() +
                         "\": timeLimit is set but the level has no CountdownTimer; no limit");
    return;
  }
  // The countdown starts itself from its variable's default; a level without a limit stops it.
  if (timeLimit_ > 0)
    countdown->StartCounting(timeLimit_);
  else
    countdown->Pause();
}

void GameManager::onFrameTick() {
  // After every start of the level has run, so the countdown's own start is overruled.
  if (!countdownStarted_) startCountdown();
  if (outcome() == Outcome::Playing) {
    elapsed_ += app().time().deltaTime();
    if (player && player->heartsLeft() <= 0) lose(Loss::Hearts);
    // The countdown stops by itself only when the time is up.
    else if (timeLimit_ > 0 && countdown && !countdown->IsCounting())
      lose(Loss::Time);
  }
  if (checkRoom_) {
    checkRoom_ = false;
    clearIfEmpty();
  }
}

int GameManager::starsFor(bool won, int heartsLost, float seconds, float par) {
  if (!won) return 0;
  return 1 + (heartsLost == 0 ? 1 : 0) + (par <= 0 || seconds <= par ? 1 : 0);
}

int GameManager::stars() const {
  return starsFor(won_, heartsLost(), elapsed_, parTime_);
}

int GameManager::heartsLost() const {
  return player ? player->heartsLost() : 0;
}

int GameManager::heartsLeft() const {
  return player ? player->heartsLeft() : 0;
}

GameManager::Outcome GameManager::outcome() const {
  if (won_) return Outcome::Won;
  return loss_ != Loss::None ? Outcome::Lost : Outcome::Playing;
}

void GameManager::lose(Loss why) {
  if (won_ || loss_ != Loss::None || why == Loss::None) return;
  loss_ = why;
  if (transition_.isActive()) transition_.kill();
  if (countdown) countdown->Pause();
  if (PlayerController* p = player.get()) {
    if (p->input()) p->input()->setEnabled(false);
    if (p->visuals()) p->visuals()->hitBlinkAndScale(true);
  }
  project::audio::cue("level_lost");
  // The beat: the world runs on in slow motion for a moment, then the lose panel opens.
  if (hitStop) hitStop->Override(loseBeat_, loseSlowMo_);
  const engine::Ref<ui::UIManager> hud = ui;
  engine::tween::TweenManager::of(app())
      .sequence()
      .appendInterval(loseBeat_)
      .appendCallback([hud] {
        if (hud) hud->gameLost();
      })
      .setUnscaled()
      .setTarget(this);
}

void GameManager::clearIfEmpty() {
  if (won_ || transition_.isActive()) return;
  Room* room = getCurrRoom();
  auto* manager = getComponent<EnemyManager>();
  if (!room || !manager) return;
  const auto& roster = manager->allEnemies();
  const auto& inRoom = room->enemies();
  for (const auto& e : roster)
    if (e && e->killeable && std::find(inRoom.begin(), inRoom.end(), e) != inRoom.end()) return;
  engine::Log::error("GameManager on \"" + sceneObject().name() + "\": room \"" +
                     room->sceneObject().name() +
                     "\" has no killeable enemy; it counts as cleared");
  manager->checkGameOver(nullptr);
}

void GameManager::clearedRoom() {
  if (won_ || loss_ != Loss::None) return;
  // Rooms cleared in quick succession: the running glide lands first, so the next one starts
  // from where the camera rests.
  if (transition_.isActive()) transition_.complete();
  clearedAt_ = app().time().unscaledTime() - kDeathDelay;
  if (ui) ui->clearedRoom();
  ++roomInd_;
  if (roomInd_ >= static_cast<std::int32_t>(rooms_.size())) {
    gameOver();
    return;
  }
  project::audio::cue("room_cleared");
  Room* from = rooms_[static_cast<std::size_t>(roomInd_ - 1)].get();
  Room* to = rooms_[static_cast<std::size_t>(roomInd_)].get();
  if (from && to) playTransition(*from, *to);
}

Vec2 GameManager::playerPos() const {
  const PlayerController* p = player.get();
  if (!p) return {};
  return p->rb() ? p->rb()->position() : p->transform().position().xy();
}

void GameManager::playTransition(Room& from, Room& to) {
  // The camera's resting place moves by the offset between the rooms. The shake's base is used
  // rather than the camera itself, which may be shaken off it at this moment.
  const Vec3 delta = to.transform().position() - from.transform().position();
  Vec3 camera;
  if (shake)
    camera = shake->origPos();
  else if (engine::Camera* cam = engine::Camera::main())
    camera = cam->transform().position();
  const Vec3 target = camera + delta;

  auto& tweens = engine::tween::TweenManager::of(app());
  engine::tween::Sequence seq = tweens.sequence();
  seq.setTarget(this);
  const engine::Ref<Room> fromRef(&from);
  const engine::Ref<Room> toRef(&to);
  seq.appendInterval(timing_.runOutAt);
  seq.appendCallback([this, fromRef] {
    PlayerController* p = player.get();
    if (!p) return;
    p->noClip(true);
    p->maxVelocity = std::numeric_limits<float>::infinity();
    if (Room* r = fromRef.get(); r && r->exitPos())
      p->dashMoveAccurate(r->exitPos()->position().xy() - playerPos());
  });
  seq.appendInterval(std::max(0.f, timing_.runInAt - timing_.runOutAt));
  seq.appendCallback([this, toRef] {
    Room* r = toRef.get();
    if (PlayerController* p = player.get(); p && r && r->startPos()) {
      // The run out is cut short by the quicker timetable: what is left of it must not carry
      // the run in past the start point.
      if (p->rb()) p->rb()->setVelocity({});
      p->dashMoveAccurate(r->startPos()->position().xy() - playerPos());
    }
    if (r) r->activateEnemies();
  });
  if (shake) {
    const engine::Ref<ScreenShake> s = shake;
    seq.append(tweens
                   .to([s] { return s ? s->origPos() : Vec3(); },
                       [s](Vec3 v) {
                         if (s) s->setOrigPos(v);
                       },
                       target, timing_.cameraGlide)
                   .setEase(engine::tween::Ease::InOutQuad));
  } else {
    seq.appendInterval(timing_.cameraGlide);
  }
  seq.insertCallback(timing_.clipBackAt, [this] {
    if (PlayerController* p = player.get()) p->maxVelocity = p->maxVelocityOrg();
  });
  seq.insertCallback(timing_.clipBackAt, [this] {
    if (PlayerController* p = player.get()) p->noClip(false);
    engine::Log::debug("room " + std::to_string(roomInd_) + ": control back " +
                       std::to_string(app().time().unscaledTime() - clearedAt_) +
                       " s after the last kill");
  });
  // The next room is checked once the player stands in it.
  seq.onComplete([this] { checkRoom_ = true; });
  transition_ = seq;
}

void GameManager::gameOver() {
  if (won_ || loss_ != Loss::None) return;
  won_ = true;
  if (countdown) countdown->Pause();
  roomInd_ = static_cast<std::int32_t>(rooms_.size());
  if (analytics) analytics->SendLevelWon();
  project::audio::cue("level_won");
  if (ui) ui->gameOver();
}

Room* GameManager::getCurrRoom() const {
  if (roomInd_ < 0 || roomInd_ >= static_cast<std::int32_t>(rooms_.size())) return nullptr;
  return rooms_[static_cast<std::size_t>(roomInd_)].get();
}

void GameManager::addEnemyToRoom(EnemyController* enemy, EnemyController* parent) {
  if (parent && parent->room()) parent->room()->addEnemy(enemy);
}

bool GameManager::roomIsActive(const Room* r) const {
  return r && getCurrRoom() == r;
}

bool GameManager::won() const {
  return won_;
}

}  // namespace project
