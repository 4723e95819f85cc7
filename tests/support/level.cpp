/*
 * Builds the JSON for a level's camera, rooms and grunts, and hands it to the engine's scene
 * reader. The builders keep no state: each returns a value, and the caller joins the objects into
 * one list. Objects refer to each other by number, so the ids in a list must not clash; a room
 * with walls takes five in a row. readLevel fills an existing scene at once, while registerLevel
 * keeps the list and does the same read whenever the scene loads.
 */
#include "support/level.hpp"

#include <utility>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"

namespace testsupport {

// The first argument is a copy, so the caller's value is unchanged. The merge is shallow: a nested
// object in the second replaces the whole object under that key.
Json merged(Json a, const Json& b) {
  a.update(b);
  return a;
}

Json mainCamera(double orthographicSize) {
  return {{"id", 1},
          {"name", "Main Camera"},
          {"tag", "MainCamera"},
          {"transform", {{"position", {0, 0, -20}}}},
          {"components",
           {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", orthographicSize}}}}};
}

Json roomObjects(const RoomSetup& room) {
  const int id = room.id;
  // The extra fields are merged last, so they can also replace the defaults set here, such as
  // startRoom or exitPos.
  const Json component = merged({{"type", "Room"},
                                 {"startRoom", room.startRoom},
                                 {"enemyParent", {{"object", enemiesOf(id)}}},
                                 {"exitPos", {{"object", id + 2}}},
                                 {"startPos", {{"object", id + 3}}}},
                                room.fields);
  Json objects = Json::array({
      {{"id", id},
       {"name", room.name},
       {"transform", {{"position", {0, room.y, 0}}}},
       {"components", Json::array({component})}},
      {{"id", enemiesOf(id)}, {"name", "Enemies"}, {"parent", id}},
      {{"id", id + 2},
       {"name", "Exit"},
       {"parent", id},
       {"transform", {{"position", {0, room.exitY, 0}}}}},
      {{"id", id + 3},
       {"name", "Start"},
       {"parent", id},
       {"transform", {{"position", {0, room.startY, 0}}}}},
  });
  if (!room.walls.empty()) {
    Json points = Json::array();
    for (engine::Vec2 p : room.walls) points.push_back({p.x, p.y});
    objects.push_back({{"id", id + 4},
                       {"name", "Walls"},
                       {"parent", id},
                       {"layer", "Wall"},
                       {"components", {{{"type", "EdgeCollider2D"}, {"points", points}}}}});
  }
  return objects;
}

Json roomRef(int roomId) {
  return {{"object", roomId}, {"component", "Room"}};
}

Json levelComponents(const std::vector<int>& rooms) {
  Json refs = Json::array();
  for (int id : rooms) refs.push_back(roomRef(id));
  return Json::array({{{"type", "HitStop"}},
                      {{"type", "EffectManager"}},
                      {{"type", "ScreenShake"}},
                      {{"type", "GameManager"}, {"rooms", refs}},
                      {{"type", "EnemyManager"}},
                      {{"type", "InGameAnalytics"}}});
}

// Runs from the lower left corner, counterclockwise: five points for four edges. Half sizes 3 and
// 5 give (-3, -5), (3, -5), (3, 5), (-3, 5) and (-3, -5) again.
std::vector<engine::Vec2> boxLoop(float halfWidth, float halfHeight) {
  return {{-halfWidth, -halfHeight},
          {halfWidth, -halfHeight},
          {halfWidth, halfHeight},
          {-halfWidth, halfHeight},
          {-halfWidth, -halfHeight}};
}

Json grunt(int id, int parent, engine::Vec2 at, const Json& controller, const Json& ai) {
  // Stays an empty array when neither component has overrides; the key is written either way.
  Json overrides = Json::array();
  if (!controller.empty())
    overrides.push_back({{"component", "EnemyController"}, {"fields", controller}});
  if (!ai.empty()) overrides.push_back({{"component", "EnemyAi"}, {"fields", ai}});
  return {{"id", id},
          {"template", "prefabs/grunt"},
          {"parent", parent},
          {"transform", {{"position", {at.x, at.y, 0}}}},
          {"overrides", overrides}};
}

std::size_t readLevel(engine::Scene& scene, const Json& objects) {
  // A new context for each read, so the count covers this list alone.
  engine::ReadContext ctx(scene.name(), &scene.app().subsystem<engine::AssetDatabase>());
  engine::readSceneObjects(scene, Json{{"objects", objects}}, ctx);
  return ctx.errorCount();
}

// The loader owns the list, so the caller need not keep it, and every load reads the same
// unchanged objects.
void registerLevel(engine::Application& app, const std::string& name, Json objects) {
  app.scenes().registerScene(
      name, [objects = std::move(objects)](engine::Scene& scene) { readLevel(scene, objects); });
}

}  // namespace testsupport
