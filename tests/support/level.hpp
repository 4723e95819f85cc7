/// Levels built in code from JSON and read the way a scene file is: the parts of a level (its
/// camera, rooms and grunts) and the read itself, shared by the tests and the benchmarks.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace testsupport {

using Json = nlohmann::json;

/// `a` with the keys of `b` written over it.
Json merged(Json a, const Json& b);

/// The main camera (object 1, tagged MainCamera): orthographic, 20 m in front of the playfield,
/// `orthographicSize` m from the middle of the view to its top.
Json mainCamera(double orthographicSize);

/// A room of the level flow. Its parts take the ids after the room's: "Enemies" (id + 1, see
/// enemiesOf), "Exit" (id + 2), "Start" (id + 3) and, when there are walls, "Walls" (id + 4).
struct RoomSetup {
  int id = 100;
  std::string name = "Room";
  float y = 0;  ///< the room's height in the level, in m
  bool startRoom = false;
  float exitY = 7;    ///< the exit, above the room's middle
  float startY = -5;  ///< where the player comes in
  /// A chain collider on the Wall layer, in the room's space; no "Walls" object when empty.
  std::vector<engine::Vec2> walls;
  Json fields = Json::object();  ///< more fields of the Room component
};

/// The object under which a room's enemies go.
constexpr int enemiesOf(int roomId) {
  return roomId + 1;
}

/// The room's objects in file order: the room itself, "Enemies", "Exit", "Start", "Walls".
Json roomObjects(const RoomSetup& room);

/// A reference to the Room component of object `roomId`, as the GameManager lists its rooms.
Json roomRef(int roomId);

/// The components of a level's "Game" object: HitStop, EffectManager, ScreenShake, a GameManager
/// over `rooms` (object ids, in play order), EnemyManager and InGameAnalytics.
Json levelComponents(const std::vector<int>& rooms);

/// A closed chain around the box of 2 halfWidth × 2 halfHeight m centred on the origin: the
/// first corner is repeated at the end.
std::vector<engine::Vec2> boxLoop(float halfWidth, float halfHeight);

/// The shipped grunt (prefabs/grunt) at `at` under object `parent`; `controller` and `ai` are
/// overrides of its EnemyController and EnemyAi fields (none when empty).
Json grunt(int id, int parent, engine::Vec2 at, const Json& controller = Json::object(),
           const Json& ai = Json::object());

/// Reads `objects` (a scene file's "objects" list) into `scene` as that file would be read, its
/// error lines named after the scene. Returns how many errors the read reported.
std::size_t readLevel(engine::Scene& scene, const Json& objects);

/// Makes `name` a scene of `app` that is read from `objects` each time it loads (add it to the
/// build list to load it by index).
void registerLevel(engine::Application& app, const std::string& name, Json objects);

}  // namespace testsupport
