// A small level for the level flow's tests: the player's arena (camera, feel, player) plus a
// "Game" object with the level components and rooms stacked upwards, kRoomStep apart, each with
// an "Enemies" parent, an exit at its top and a start at its bottom. Saves and level reports go
// to a temporary folder, where the tests read the reports back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/camera.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/room.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/variables/int_variable.hpp"
#include "support/level.hpp"
#include "support/temp_dir.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace test {

/// One enemy of a room: `fields` go to its EnemyController, `behaviour` to its EnemyAi.
struct EnemySetup {
  EnemySetup(Json f = Json::object(), std::string b = "Neutral")
      : fields(f.is_object() ? std::move(f) : Json::object()), behaviour(std::move(b)) {}
  Json fields;
  std::string behaviour;
};

struct RoomSpec {
  RoomSpec(std::vector<EnemySetup> e, bool start = false, Json f = Json::object())
      : enemies(std::move(e)), startRoom(start), fields(std::move(f)) {}
  std::vector<EnemySetup> enemies;
  bool startRoom;
  Json fields;  ///< more fields of the Room (material lists)
};

/// Which of the level components the "Game" object carries.
struct GameParts {
  bool ui = true;
  bool shake = true;
  bool analytics = true;
  bool player = true;
  bool gameFirst = true;  // the "Game" object before the rooms in the file, or after them
  std::uint32_t seed = 0x5eed;
};

class LevelWorld {
 public:
  static constexpr double kDt = 1.0 / 60;
  static constexpr float kRoomStep = 16;

  explicit LevelWorld(std::vector<RoomSpec> rooms, GameParts parts = {}, Json extra = Json::array())
      : app_(config(data_, parts.seed)) {
    engine::Screen::reset();
    engine::Log::setEcho(false);
    velloro_sdk::Analytics().Clear();
    auto& assets = app_.subsystem<engine::AssetDatabase>();
    assets.load<common::variables::IntVariable>(project::PlayerInput::kInputTypeAsset)
        ->SetValue(static_cast<int>(project::PlayerInput::InputType::Tactical));
    app_.subsystem<engine::physics2d::Physics2D>().loadSettings(contentDir() + "/physics.json",
                                                                "content/physics.json");

    Json roomRefs = Json::array();
    Json roomObjects = Json::array();
    int enemyCount = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
      const int id = roomId(r);
      roomRefs.push_back(testsupport::roomRef(id));
      testsupport::RoomSetup room;
      room.id = id;
      room.name = "Room " + std::to_string(r);
      room.y = kRoomStep * static_cast<float>(r);
      room.startRoom = rooms[r].startRoom;
      room.fields = rooms[r].fields;
      for (const Json& o : testsupport::roomObjects(room)) roomObjects.push_back(o);
      for (std::size_t e = 0; e < rooms[r].enemies.size(); ++e) {
        const EnemySetup& setup = rooms[r].enemies[e];
        // Spread over the room's upper half, away from the player's start.
        const float x = -3 + 2 * static_cast<float>(e % 4);
        const float y = 1.5f + 1.5f * static_cast<float>(e / 4);
        Json o = enemy(id + 10 + static_cast<int>(e), setup, {x, y});
        o["parent"] = testsupport::enemiesOf(id);
        o["name"] = "Enemy " + std::to_string(++enemyCount);
        roomObjects.push_back(o);
      }
    }

    Json components = Json::array({{{"type", "HitStop"}}, {{"type", "EffectManager"}}});
    if (parts.shake) components.push_back({{"type", "ScreenShake"}});
    components.push_back({{"type", "GameManager"}, {"rooms", roomRefs}});
    components.push_back({{"type", "EnemyManager"}});
    if (parts.analytics) components.push_back({{"type", "InGameAnalytics"}});
    if (parts.ui) components.push_back({{"type", "UIManager"}});
    const Json gameJson = {{"id", 2}, {"name", "Game"}, {"components", components}};

    Json objects = Json::array({testsupport::mainCamera(8.8)});
    if (parts.gameFirst) objects.push_back(gameJson);
    for (const Json& o : roomObjects) objects.push_back(o);
    if (!parts.gameFirst) objects.push_back(gameJson);
    if (parts.player) {
      objects.push_back(
          {{"id", 3},
           {"name", "Player"},
           {"tag", "Player"},
           {"layer", "Player"},
           {"transform", {{"position", {0, -4, 0}}}},
           {"components",
            {{{"type", "RigidBody2D"}, {"linearDrag", 3}, {"freezeRotation", true}},
             {{"type", "CircleCollider2D"}, {"radius", 0.4}},
             {{"type", "PlayerController"}},
             {{"type", "PlayerInput"}, {"typePerm", project::PlayerInput::kInputTypeAsset}}}}});
    }
    for (const Json& o : extra) objects.push_back(o);

    loadErrors = testsupport::readLevel(scene, objects);
    gameObject = scene.findObject("Game");
    game = gameObject->getComponent<project::GameManager>();
    roster = gameObject->getComponent<project::EnemyManager>();
    shake = gameObject->getComponent<project::ScreenShake>();
    if (auto* p = scene.findObject("Player")) player = p->getComponent<project::PlayerController>();
    step();  // the starts
  }

  ~LevelWorld() {
    velloro_sdk::Analytics().Clear();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  static int roomId(std::size_t r) { return 100 + 100 * static_cast<int>(r); }

  engine::Application& app() { return app_; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app_.step(kDt);
  }
  /// Steps until `done` holds or `seconds` of real frames have passed; false on the timeout.
  template <class Pred>
  bool stepUntil(Pred done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  double gameTime() { return app_.time().time(); }

  project::Room* room(std::size_t r) const {
    return scene.findObject("Room " + std::to_string(r))->getComponent<project::Room>();
  }
  project::EnemyController* enemy(std::size_t r, std::size_t e) const {
    return room(r)->enemies().at(e).get();
  }
  /// A lethal slash, wherever the enemy stands: a fast dash that meets it.
  void slash(project::EnemyController* e) {
    player->dashMove({1, 0}, 8);
    e->receiveCollision(nullptr);
  }

  /// The level reports stored so far, as their event names, in order.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data_ / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT event FROM analytics_reports ORDER BY id", -1, &q,
                             nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
          out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
  }

  std::size_t loadErrors = 0;

 private:
  static engine::ApplicationConfig config(const testsupport::TempDir& data, std::uint32_t seed) {
    engine::ApplicationConfig c = headlessConfig();
    c.dataDir = data.string();
    c.seed = seed;
    return c;
  }
  static Json enemy(int id, const EnemySetup& setup, engine::Vec2 pos) {
    return {{"id", id},
            {"layer", "Enemy"},
            {"transform", {{"position", {pos.x, pos.y, 0}}}},
            {"components",
             {{{"type", "RigidBody2D"}, {"linearDrag", 6}, {"freezeRotation", true}},
              {{"type", "CircleCollider2D"}, {"radius", 0.4}},
              merged({{"type", "EnemyController"}, {"deathDelay", 0.3}}, setup.fields),
              {{"type", "EnemyAi"}, {"behaviour", setup.behaviour}}}}};
  }

  testsupport::TempDir data_{"level"};
  engine::Application app_;

 public:
  engine::Scene& scene = app_.scenes().createScene("level-test");
  engine::SceneObject* gameObject = nullptr;
  project::GameManager* game = nullptr;
  project::EnemyManager* roster = nullptr;
  project::ScreenShake* shake = nullptr;
  project::PlayerController* player = nullptr;
};

}  // namespace test
