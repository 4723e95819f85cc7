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
#include "engine/tween/tween_manager.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/room.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/ui/ui_manager.hpp"

namespace project {

using engine::Vec2;
using engine::Vec3;

namespace {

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
  if (analytics) analytics->SendLevelStart();
}

void GameManager::onFrameTick() {
  if (checkRoom_) {
    checkRoom_ = false;
    clearIfEmpty();
  }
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
  if (won_) return;
  // Rooms cleared in quick succession: the running glide lands first, so the next one starts
  // from where the camera rests.
  if (transition_.isActive()) transition_.complete();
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
  seq.appendInterval(kRunOutAt);
  seq.appendCallback([this, fromRef] {
    PlayerController* p = player.get();
    if (!p) return;
    p->noClip(true);
    p->maxVelocity = std::numeric_limits<float>::infinity();
    if (Room* r = fromRef.get(); r && r->exitPos())
      p->dashMoveAccurate(r->exitPos()->position().xy() - playerPos());
  });
  seq.appendInterval(kRunInAt - kRunOutAt);
  seq.appendCallback([this, toRef] {
    Room* r = toRef.get();
    if (PlayerController* p = player.get(); p && r && r->startPos())
      p->dashMoveAccurate(r->startPos()->position().xy() - playerPos());
    if (r) r->activateEnemies();
  });
  if (shake) {
    const engine::Ref<ScreenShake> s = shake;
    seq.append(tweens
                   .to([s] { return s ? s->origPos() : Vec3(); },
                       [s](Vec3 v) {
                         if (s) s->setOrigPos(v);
                       },
                       target, kCameraGlide)
                   .setEase(engine::tween::Ease::InOutQuad));
  } else {
    seq.appendInterval(kCameraGlide);
  }
  seq.insertCallback(kClipBackAt, [this] {
    if (PlayerController* p = player.get()) p->maxVelocity = p->maxVelocityOrg();
  });
  seq.insertCallback(kClipBackAt, [this] {
    if (PlayerController* p = player.get()) p->noClip(false);
  });
  // The next room is checked once the player stands in it.
  seq.onComplete([this] { checkRoom_ = true; });
  transition_ = seq;
}

void GameManager::gameOver() {
  if (won_) return;
  won_ = true;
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
