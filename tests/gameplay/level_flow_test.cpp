// The level flow: rooms that wake one after another, the roster that decides when a room is
// clear, the progress it shows, the room transition's timetable and the win.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/assets/content.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/feel/hit_stop.hpp"
#include "support/temp_dir.hpp"
#include "tests/gameplay/level_fixture.hpp"

namespace {

using Behaviour = project::EnemyAi::Behaviour;
using engine::Vec2;
using engine::Vec3;
using test::EnemySetup;
using test::GameParts;
using test::Json;
using test::LevelWorld;
using test::RoomSpec;

// Plays small levels frame by frame and checks when rooms clear, how progress counts and how the
// room transition runs. A test usually builds a LevelWorld from room specs, slashes enemies picked
// by room and index, then steps until the room index or the roster shows the effect. Durations are
// measured on the game clock, since a freeze holds that clock while frames go on. The second value
// of a room spec marks a start room, whose enemies are awake from the beginning. The arena test at
// the end runs its own Application on the shipped scene instead.
EnemySetup weighing(float w) {
  return {{{"progressWeight", w}}};
}

// ---------------------------------------------------------------------------------------------
// When a room is clear

TEST(LevelFlowClear, TwoEnemiesSlashedTogetherClearTheRoomOnceTheSecondHasDied) {
  LevelWorld w({{{EnemySetup{{{"deathDelay", 0.2}}}, EnemySetup{{{"deathDelay", 0.6}}}}, true},
                {{EnemySetup{}}}});
  w.slash(w.enemy(0, 0));
  w.slash(w.enemy(0, 1));
  const double t0 = w.gameTime();
  // The roster starts with three enemies, counting the one in room 1, so a size of 2 means that
  // the enemy with the 0.2 s delay has gone.
  ASSERT_TRUE(w.stepUntil([&] { return w.roster->allEnemies().size() == 2; }));
  EXPECT_EQ(w.game->roomInd(), 0) << "the second one is still dying and holds the room";
  ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 1; }));
  // The small tolerance absorbs rounding in the summed frame times.
  EXPECT_GE(w.gameTime() - t0, 0.6 - 1e-3) << "cleared at the end of the longer death delay";
  // The long wait gives a second clearing the chance to show: it would move the index to 2, past
  // the last room, and win the level.
  w.step(300);
  EXPECT_EQ(w.game->roomInd(), 1) << "cleared once";
  EXPECT_FALSE(w.game->won());
}

// Each row adds one more enemy to a two-room level and states whether killing the first enemy of
// room 0 then clears the room. Of these rows, only a live killeable enemy in the same room holds
// it open.
TEST(LevelFlowClear, WhoHoldsARoomOpen) {
  // The last killeable enemy of room 0 dies while another enemy is still around.
  struct Case {
    const char* what;
    EnemySetup other;
    bool otherInRoom0;
    bool destroyOther;
    bool cleared;
  };
  const EnemySetup plain;
  const EnemySetup solidWall{{{"killeable", false}}};
  for (const Case& c : {Case{"a live killeable enemy", plain, true, false, false},
                        Case{"a non-killeable enemy", solidWall, true, false, true},
                        Case{"an enemy of the next room", plain, false, false, true},
                        Case{"an enemy destroyed without dying", plain, true, true, true}}) {
    // Room 1 has a killeable enemy of its own in each case. Without one it would count as cleared
    // too, and the index would run past the 1 that is checked below.
    std::vector<RoomSpec> rooms = {{{EnemySetup{}}, true}, {{EnemySetup{}}}};
    // The extra enemy goes in behind the room's first one, so in room 0 it has index 1, which the
    // destroy step below relies on.
    rooms[c.otherInRoom0 ? 0 : 1].enemies.push_back(c.other);
    LevelWorld w(rooms);
    if (c.destroyOther) {
      w.app().destroy(w.enemy(0, 1)->sceneObject());
      // A frame runs before the slash, so that the other enemy is already gone when the last one
      // dies.
      w.step();
    }
    w.slash(w.enemy(0, 0));
    w.step(60);
    // Two booleans are compared, so the row that expects false also proves that the room is still
    // open after 60 frames.
    EXPECT_EQ(w.game->roomInd() == 1, c.cleared) << c.what;
  }
}

TEST(LevelFlowClear, ASplittingLastEnemyHandsTheRoomToItsCopies) {
  LevelWorld w(
      {{{EnemySetup{
            {{"splittable", true}, {"splitPrefab", "prefabs/grunt"}, {"splitInvincibility", 0.1}}}},
        true},
       {{EnemySetup{}}}});
  project::Room* room0 = w.room(0);
  w.slash(w.enemy(0, 0));
  // Three entries are the original and its two copies. The room's list keeps the original's place,
  // which is why the copies are found at indices 1 and 2.
  ASSERT_TRUE(w.stepUntil([&] { return room0->enemies().size() == 3; }));
  // These frames are meant to outlast the 0.1 s of split invincibility, so that the slashes on the
  // copies can count.
  w.step(30);
  EXPECT_EQ(w.game->roomInd(), 0) << "the split does not clear the room";
  std::vector<project::EnemyController*> copies;
  for (std::size_t i = 1; i < 3; ++i) copies.push_back(w.enemy(0, i));
  const auto& roster = w.roster->allEnemies();
  for (auto* copy : copies) {
    // An assertion rather than an expectation, because the next lines dereference the copy.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->room(), room0);
    EXPECT_NE(std::find(roster.begin(), roster.end(), copy), roster.end()) << "on the roster";
  }
  w.slash(copies[0]);
  w.step(60);
  EXPECT_EQ(w.game->roomInd(), 0) << "one copy is left";
  w.slash(copies[1]);
  w.step(60);
  EXPECT_EQ(w.game->roomInd(), 1);
}

TEST(LevelFlowClear, ARoomWithNothingToSlashCountsAsClearedAndIsReported) {
  // The capture has to exist before the world, or an error logged while the level is being set up
  // would be missed.
  engine::LogCapture log;
  LevelWorld w({{{EnemySetup{{{"killeable", false}}}}, true}, {{EnemySetup{}}}});
  // Nothing is slashed here: the room has to give way by itself, within the world's setup and this
  // one frame.
  w.step();
  EXPECT_EQ(w.game->roomInd(), 1) << "not a level the player is stuck in";
  EXPECT_TRUE(log.contains("Room 0")) << "named in the error";
}

// ---------------------------------------------------------------------------------------------
// Rooms ahead

TEST(LevelFlowRooms, LaterRoomsStandStillAndDoNotSpawnUntilTheirTurn) {
  // Its room becomes current at once when room 0 is cleared; its first batch comes 2 s later.
  const EnemySetup spawner{
      {{"doSpawn", true}, {"spawnPrefabs", {"prefabs/grunt"}}, {"spawnDelayRandMinMax", {2, 2}}},
      "Aggresive"};
  const EnemySetup watcher{{}, "Shy"};
  // Rooms 0 and 2 are start rooms and room 1 is not, so the same watcher setup can be compared
  // asleep in room 1 and awake in room 2.
  LevelWorld w({{{EnemySetup{}}, true}, {{spawner, watcher}}, {{watcher, EnemySetup{}}, true}});
  auto* spawnerAi = w.enemy(1, 0)->ai();
  auto* laterStartAi = w.enemy(2, 0)->ai();
  w.step(240);
  for (std::size_t e = 0; e < 2; ++e)
    EXPECT_EQ(w.enemy(1, e)->ai()->behaviour, Behaviour::Static) << "room 1, enemy " << e;
  EXPECT_TRUE(w.enemy(1, 0)->spawns().empty()) << "no spawning before its room is current";
  EXPECT_EQ(laterStartAi->behaviour, Behaviour::Shy) << "a start room is active from the start";
  // One enemy in room 0 and two in each of the others make 5: the roster counts sleeping enemies
  // from the start, not just those of the current room.
  EXPECT_EQ(w.roster->allEnemies().size(), 5u);

  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return spawnerAi->behaviour != Behaviour::Static; }));
  EXPECT_EQ(spawnerAi->behaviour, Behaviour::Aggresive) << "woken to its authored behaviour";
  EXPECT_EQ(w.enemy(1, 1)->ai()->behaviour, Behaviour::Shy);
  // Equal minimum and maximum fix the random delay at 2 s, so a limit of 2.5 s is enough for the
  // first batch and still catches one that comes late.
  ASSERT_TRUE(w.stepUntil([&] { return !w.enemy(1, 0)->spawns().empty(); }, 2.5));
  // The spawner and the watcher plus a first batch of two make 4.
  EXPECT_EQ(w.room(1)->enemies().size(), 4u) << "the spawns join the spawner's room";

  // A start room is never woken: whatever its enemies do now stays.
  laterStartAi->behaviour = Behaviour::Static;
  // The call is made by hand on a room that was active from the start. If it woke the enemies
  // again, it would put the authored Shy back over the Static set above.
  w.room(2)->activateEnemies();
  EXPECT_EQ(laterStartAi->behaviour, Behaviour::Static);
}

TEST(LevelFlowRooms, EachRoomPicksOneGroundAndOneWallMaterial) {
  // Two ground and two wall meshes in every room, plus a prop that is neither.
  const auto mesh = [](int id, int parent, const char* material) {
    return Json{
        {"id", id},
        {"name", "Mesh " + std::to_string(id)},
        {"parent", parent},
        {"components",
         {{{"type", "MeshRenderer"}, {"mesh", "assets/meshes/quad"}, {"material", material}}}}};
  };
  std::set<std::string> groundsSeen;
  // One seed could give both rooms the same ground, so several levels are built. The seeds are a
  // fixed list, which keeps a failure repeatable.
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    Json extra = Json::array();
    for (std::size_t r = 0; r < 2; ++r) {
      // Mesh ids are the room's id plus 50 to 54: two grounds, two walls and the prop. The names
      // are built from the ids, so the lookup below finds a mesh by the same offsets.
      const int id = LevelWorld::roomId(r);
      extra.push_back(mesh(id + 50, id, "assets/arena/ground"));
      extra.push_back(mesh(id + 51, id, "assets/arena/ground"));
      extra.push_back(mesh(id + 52, id, "assets/arena/wall"));
      extra.push_back(mesh(id + 53, id, "assets/arena/wall"));
      extra.push_back(mesh(id + 54, id, "assets/arena/dummy"));
    }
    // The material a mesh is authored with is itself in one of the lists, and that is what marks
    // the mesh as ground or wall. The prop's material is in neither.
    const Json mats = {{"groundMats", {"assets/arena/ground", "assets/arena/ground_slate"}},
                       {"wallMats", {"assets/arena/wall", "assets/arena/wall_slate"}}};
    GameParts parts;
    parts.seed = seed;
    LevelWorld w({{{EnemySetup{}}, true, mats}, {{EnemySetup{}}, false, mats}}, parts, extra);
    for (std::size_t r = 0; r < 2; ++r) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", room " + std::to_string(r));
      const int id = LevelWorld::roomId(r);
      // No frame is stepped before this reads the meshes, so the rooms must have made their choice
      // by the time the world is built. The name compared is the last part of the asset path.
      const auto material = [&](int offset) {
        return w.scene.findObject("Mesh " + std::to_string(id + offset))
            ->getComponent<engine::render::MeshRenderer>()
            ->sharedMaterial()
            ->name();
      };
      // Both ground meshes must match, whichever material was drawn. A choice made per mesh
      // instead of per room would sooner or later differ here.
      EXPECT_EQ(material(50), material(51));
      EXPECT_EQ(material(52), material(53));
      EXPECT_TRUE(material(50) == "ground" || material(50) == "ground_slate") << material(50);
      EXPECT_TRUE(material(52) == "wall" || material(52) == "wall_slate") << material(52);
      EXPECT_EQ(material(54), "dummy") << "a mesh of neither list keeps its material";
      groundsSeen.insert(material(50));
    }
  }
  EXPECT_EQ(groundsSeen.size(), 2u) << "both grounds come up over a few levels";
}

// ---------------------------------------------------------------------------------------------
// Progress

TEST(LevelFlowProgress, WeightsOneOneTwo) {
  // The weights add up to 4, so losing the first enemy gives 1 / 4 = 0.25.
  LevelWorld w({{{weighing(1), weighing(1), weighing(2)}, true}});
  EXPECT_FLOAT_EQ(w.roster->getProgression(), 0);
  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.roster->allEnemies().size() == 2; }));
  EXPECT_FLOAT_EQ(w.roster->getProgression(), 0.25f);

  // A weight-1 copy spawned by the second enemy right after.
  auto* tmpl = w.app().subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/grunt");
  ASSERT_NE(tmpl, nullptr);
  // The copy is made and registered by hand, so that its effect on the progress can be checked
  // without the timing of a real split or spawn.
  engine::SceneObject* copy =
      engine::instantiateInto(w.scene, *tmpl, {2, 2, 0}, engine::Quat::identity());
  auto* copyEnemy = copy->getComponent<project::EnemyController>();
  copyEnemy->setRoom(w.room(0));
  // The second argument names the enemy the copy came from. Adding the copy raises the total
  // weight from 4 to 5 while the weight killed stays at 1.
  w.roster->add(copyEnemy, w.enemy(0, 1));
  // 1 / 5 = 0.2, so the bar may move back when enemies join. Code that reads it must not expect it
  // only to rise.
  EXPECT_FLOAT_EQ(w.roster->getProgression(), 0.2f);
  // Three authored enemies and the copy make 4: the slashed one has left the roster but still
  // counts in the room's list.
  EXPECT_EQ(w.room(0)->enemies().size(), 4u) << "joined the parent's room";

  w.step(20);  // the copy's first frames
  // The remaining weights 1 + 2 + 1 and the 1 already killed make 5 of 5, a full bar.
  for (auto* e : {w.enemy(0, 1), w.enemy(0, 2), copyEnemy}) w.slash(e);
  ASSERT_TRUE(w.stepUntil([&] { return w.roster->allEnemies().empty(); }));
  EXPECT_FLOAT_EQ(w.roster->getProgression(), 1);
  EXPECT_TRUE(w.game->won());
}

TEST(LevelFlowProgress, EnemiesThatWeighNothingShowAFullBar) {
  LevelWorld w({{{weighing(0), weighing(0)}, true}});
  // With a total of 0 a plain division would be 0 / 0, which is NaN, so this case needs an answer
  // of its own: a full bar, both before and after a kill.
  EXPECT_EQ(w.roster->totalEnemyWeight(), 0);
  EXPECT_EQ(w.roster->getProgression(), 1);
  w.slash(w.enemy(0, 0));
  w.step(60);
  EXPECT_FALSE(std::isnan(w.roster->getProgression()));
  EXPECT_EQ(w.roster->getProgression(), 1);
}

// ---------------------------------------------------------------------------------------------
// The room transition

TEST(LevelFlowTransition, FollowsItsTimetableOnTheGameClock) {
  LevelWorld w({{{EnemySetup{}}, true}, {{EnemySetup{{}, "Aggresive"}}}});
  auto* coll = w.player->coll();
  auto* input = w.player->input();
  auto* nextAi = w.enemy(1, 0)->ai();
  const Vec3 camera0 = w.shake->origPos();
  // Rooms are stacked upwards, one kRoomStep apart, so the next room's resting place differs from
  // this one in y alone.
  const Vec3 target = camera0 + Vec3(0, LevelWorld::kRoomStep, 0);
  const float cap = w.player->maxVelocityOrg();

  w.slash(w.enemy(0, 0));
  double t0 = 0;
  // Written out instead of using stepUntil, because t0 must be the time just before the frame that
  // clears the room. The limit of 600 frames lets a level that never clears fail at the assertion
  // below.
  for (int i = 0; i < 600 && w.game->roomInd() == 0; ++i) {
    t0 = w.gameTime();
    w.step();
  }
  ASSERT_EQ(w.game->roomInd(), 1);
  EXPECT_EQ(w.game->getCurrRoom(), w.room(1)) << "names the new room from the first moment";
  EXPECT_TRUE(w.game->roomIsActive(w.room(1)));
  EXPECT_FALSE(w.game->roomIsActive(w.room(0)));

  // Samples more than a frame away from a step of the table.
  constexpr double kMargin = 0.03;
  // Frames near a switching time could fall on either side of it, so they are left out: for a
  // window that opens at 0, a sample at t = 0.02 is skipped and one at 0.04 is checked.
  const auto between = [&](double t, double a, double b) {
    return t > a + kMargin && t < b - kMargin;
  };
  // The level's authored timetable (the defaults here).
  const auto& tt = w.game->transition();
  const double out = tt.runOutAt, in = tt.runInAt, back = tt.clipBackAt;
  const double glideEnd = tt.runInAt + tt.cameraGlide;
  float lastY = camera0.y;
  int samples = 0;
  // The loop follows the game clock, not a number of frames, since the HUD's freeze on a cleared
  // room can repeat the same t over several frames. The extra 0.35 s samples the state after the
  // glide has landed.
  while (w.gameTime() - t0 < glideEnd + 0.35) {
    const double t = w.gameTime() - t0;
    const Vec3 cam = w.shake->origPos();
    SCOPED_TRACE("t = " + std::to_string(t));
    // The 9 stands for an open end: it only has to lie beyond the last sampled time.
    if (between(t, 0, out) || between(t, back, 9)) {
      EXPECT_TRUE(coll->enabled());
      EXPECT_TRUE(input->enabled());
    }
    if (between(t, out, back)) {
      EXPECT_FALSE(coll->enabled()) << "passes through walls and enemies";
      EXPECT_FALSE(input->enabled()) << "touches do nothing";
      // The speed cap is lifted while the player runs between rooms. With the usual cap in place,
      // each physics tick could cut the run short.
      EXPECT_EQ(w.player->maxVelocity, std::numeric_limits<float>::infinity());
    }
    if (between(t, back, 9)) {
      EXPECT_EQ(w.player->maxVelocity, cap);
    }
    if (between(t, 0, in)) {
      EXPECT_EQ(nextAi->behaviour, Behaviour::Static);
      EXPECT_EQ(cam.y, camera0.y) << "the camera waits for the run in";
    }
    if (between(t, in, 9)) {
      EXPECT_EQ(nextAi->behaviour, Behaviour::Aggresive);
    }
    if (between(t, in, glideEnd)) {
      EXPECT_GT(cam.y, camera0.y);
      EXPECT_LT(cam.y, target.y);
    }
    // Checked on every frame, also on those the margins leave out, so a jump back right at a
    // switching time is still caught.
    EXPECT_GE(cam.y, lastY) << "glides one way";
    lastY = cam.y;
    ++samples;
    w.step();
  }
  // Makes sure that the loop really sampled the transition and did not pass with hardly any
  // checks.
  EXPECT_GT(samples, 60);
  EXPECT_FLOAT_EQ(w.shake->origPos().y, target.y);
  EXPECT_FLOAT_EQ(w.shake->origPos().x, target.x);
  EXPECT_FALSE(w.game->inTransition());
  w.step(60);
  const Vec2 start = w.room(1)->startPos()->position().xy();
  EXPECT_LT((w.player->rb()->position() - start).length(), 1.5f) << "ran in to the start point";
}

TEST(LevelFlowTransition, AFreezeStretchesItInRealTime) {
  // Without the HUD, whose own room-cleared freeze would be running already.
  GameParts parts;
  parts.ui = false;
  LevelWorld w({{{EnemySetup{}}, true}, {{EnemySetup{}}}}, parts);
  auto* hitStop = w.gameObject->getComponent<project::HitStop>();
  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 1; }));
  // A freeze still running from the slash would blur the measurement, so the test requires that
  // the one started below is the only one.
  ASSERT_FALSE(hitStop->waiting()) << "the slash's own freeze is long over";
  const double cleared = w.gameTime();
  hitStop->Stop(1);
  // Frames go on while the game clock stands still. A transition timed by real time or by frames
  // would have moved on and switched the collider off here.
  w.step(50);
  EXPECT_DOUBLE_EQ(w.gameTime(), cleared);
  EXPECT_TRUE(w.player->coll()->enabled()) << "0.5 s of game time have not passed";
  ASSERT_TRUE(w.stepUntil([&] { return !hitStop->waiting(); }));
  // With the freeze over, these frames carry the game clock past the 0.5 s at which the collider
  // goes off.
  w.step(40);
  EXPECT_FALSE(w.player->coll()->enabled());
}

TEST(LevelFlowTransition, ARoomClearedDuringTheGlideLandsItFirst) {
  // Room 1 is a start room too, so its enemy needs no waking and can be slashed while the camera
  // is still on its way.
  LevelWorld w({{{EnemySetup{}}, true}, {{EnemySetup{}}, true}, {{EnemySetup{}}}});
  const Vec3 camera0 = w.shake->origPos();
  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 1; }));
  w.slash(w.enemy(1, 0));  // room 1 is awake from the start and falls before the glide ends
  ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 2; }));
  ASSERT_TRUE(w.stepUntil([&] { return !w.game->inTransition(); }));
  w.step();
  // The first glide has to be finished before the second sets off. Starting from halfway, at 0.5
  // room steps, and adding one step would leave the camera at 1.5 instead of 2.
  EXPECT_FLOAT_EQ(w.shake->origPos().y, camera0.y + 2 * LevelWorld::kRoomStep)
      << "the camera rests over room 2, not between rooms";
  EXPECT_TRUE(w.player->coll()->enabled());
  EXPECT_TRUE(w.player->input()->enabled());
  // The second transition begins while the first may still have the cap lifted. If it saved that
  // infinite value as the one to restore, the player would stay uncapped.
  EXPECT_EQ(w.player->maxVelocity, w.player->maxVelocityOrg());
}

// ---------------------------------------------------------------------------------------------
// The win

TEST(LevelFlowWin, ClearingTheOnlyRoomWinsAtOnce) {
  LevelWorld w({{{EnemySetup{}}, true}});
  EXPECT_EQ(w.reports(), std::vector<std::string>{"ProgressionStart"});
  const Vec3 camera0 = w.shake->origPos();
  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.game->won(); }));
  // The index ends one past the last room, so it equals the number of rooms and there is no
  // current room: callers of getCurrRoom must expect null after the win.
  EXPECT_EQ(w.game->roomInd(), 1);
  EXPECT_EQ(w.game->getCurrRoom(), nullptr);
  EXPECT_FALSE(w.game->inTransition()) << "no transition after the last room";
  w.step(180);
  // Compared exactly, since the camera must not have started to move at all.
  EXPECT_EQ(w.shake->origPos().y, camera0.y);
  EXPECT_TRUE(w.player->coll()->enabled());
  EXPECT_EQ(w.reports(), (std::vector<std::string>{"ProgressionStart", "ProgressionComplete"}));
}

TEST(LevelFlowWin, AnEnemyThatFinishesDyingAfterTheWinChangesNothing) {
  // A straggler outside every room, slashed with the last enemy but slower to die.
  const Json straggler = {{"id", 900},
                          {"name", "Straggler"},
                          {"layer", "Enemy"},
                          {"transform", {{"position", {3, -2, 0}}}},
                          {"components",
                           {{{"type", "RigidBody2D"}, {"linearDrag", 6}},
                            {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                            {{"type", "EnemyController"}, {"deathDelay", 1.0}},
                            {{"type", "EnemyAi"}, {"behaviour", "Static"}}}}};
  // The straggler joins as an extra scene object, so no room lists it. Its delay of 1.0 s against
  // 0.1 s lets it outlive the win.
  LevelWorld w({{{EnemySetup{{{"deathDelay", 0.1}}}}, true}}, {}, Json::array({straggler}));
  auto* late = w.scene.findObject("Straggler")->getComponent<project::EnemyController>();
  w.slash(w.enemy(0, 0));
  w.slash(late);
  ASSERT_TRUE(w.stepUntil([&] { return w.game->won(); }));
  // An enemy outside the rooms is on the roster but does not hold up the win.
  ASSERT_EQ(w.roster->allEnemies().size(), 1u) << "the straggler is still dying";
  ASSERT_TRUE(w.stepUntil([&] { return w.roster->allEnemies().empty(); }));
  w.step(60);
  EXPECT_EQ(w.game->roomInd(), 1);
  // Asking again after the win must answer false and report nothing more, since the straggler's
  // late death may lead to the same check.
  EXPECT_FALSE(w.roster->checkGameOver(nullptr));
  EXPECT_EQ(w.reports(), (std::vector<std::string>{"ProgressionStart", "ProgressionComplete"}))
      << "won once";
}

// ---------------------------------------------------------------------------------------------
// Setting up

TEST(LevelFlowSetUp, TheOrderOfTheStartsDoesNotMatter) {
  // Builds the same level with the game starting before and after the other parts. Enemies must
  // end up registered exactly once either way, hence the counts of 3 and 2.
  for (const bool gameFirst : {true, false}) {
    GameParts parts;
    parts.gameFirst = gameFirst;
    LevelWorld w({{{EnemySetup{}, EnemySetup{}}, true}, {{EnemySetup{}}}}, parts);
    SCOPED_TRACE(gameFirst ? "game first" : "game last");
    EXPECT_EQ(w.roster->allEnemies().size(), 3u);
    EXPECT_FLOAT_EQ(w.roster->totalEnemyWeight(), 3);
    EXPECT_EQ(w.room(0)->enemies().size(), 2u);
    EXPECT_EQ(w.enemy(1, 0)->room(), w.room(1));
    EXPECT_EQ(w.enemy(1, 0)->ai()->behaviour, Behaviour::Static);
    // The authored behaviour has to be remembered before the sleeping Static replaces it,
    // whichever starts first. Otherwise waking the room would leave the enemy still.
    EXPECT_EQ(w.enemy(1, 0)->ai()->behaviourOrg(), Behaviour::Neutral);
    w.slash(w.enemy(0, 0));
    w.slash(w.enemy(0, 1));
    ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 1; }));
  }
}

TEST(LevelFlowSetUp, MissingPartsAreReportedOnceAndTheLevelStillPlays) {
  engine::LogCapture log;
  GameParts parts;
  parts.ui = parts.shake = parts.analytics = false;
  LevelWorld w({{{EnemySetup{}}, true}, {{EnemySetup{}}}}, parts);
  std::vector<std::string> mine;
  // Other components may complain about the missing parts as well, so only the errors that name
  // GameManager are counted.
  for (const auto& e : log.errors())
    if (e.find("GameManager") != std::string::npos) mine.push_back(e);
  ASSERT_EQ(mine.size(), 1u);
  // The quotes are part of the first search text: a bare Game would already match inside
  // GameManager and prove nothing about the object's name.
  for (const char* part : {"\"Game\"", "UIManager", "ScreenShake", "InGameAnalytics"})
    EXPECT_NE(mine[0].find(part), std::string::npos) << part;
  EXPECT_EQ(mine[0].find("PlayerController"), std::string::npos) << "the player is there";

  w.slash(w.enemy(0, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.game->roomInd() == 1; }));
  w.step(180);
  EXPECT_TRUE(w.player->coll()->enabled());
  w.slash(w.enemy(1, 0));
  ASSERT_TRUE(w.stepUntil([&] { return w.game->won(); }));
  EXPECT_TRUE(w.reports().empty());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shipped arena

TEST(LevelFlowArena, ThreeRoomsPlayedUpwards) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  const testsupport::TempDir data("arena");
  {
    // The application lives in a block of its own, inside the life of the log capture and the
    // temporary directory, so errors logged while it shuts down are still caught by the last
    // check.
    engine::ApplicationConfig config = test::headlessConfig();
    config.dataDir = data.string();
    engine::Application app(config);
    engine::installContent(app);
    std::vector<std::string> list = app.scenes().buildList();
    list.push_back("arena");
    app.scenes().setBuildList(std::move(list));
    ASSERT_TRUE(app.scenes().loadScene("arena"));
    // One frame lets the components start, so rooms and roster are filled before they are read.
    app.step(LevelWorld::kDt);
    engine::Scene& scene = *app.scenes().activeScene();
    auto* game = scene.findObjectOfType<project::GameManager>();
    auto* roster = scene.findObjectOfType<project::EnemyManager>();
    auto* shake = scene.findObjectOfType<project::ScreenShake>();
    auto* player = scene.findObjectOfType<project::PlayerController>();
    ASSERT_TRUE(game && roster && shake && player);
    ASSERT_EQ(game->rooms().size(), 3u);
    std::size_t total = 0;
    for (std::size_t r = 0; r < 3; ++r) {
      const auto& enemies = game->rooms()[r]->enemies();
      EXPECT_GE(enemies.size(), 3u) << "room " << r;
      total += enemies.size();
      for (const auto& e : enemies) {
        if (!e->ai()) continue;  // a training dummy has no mind of its own
        EXPECT_EQ(e->ai()->behaviour, r == 0 ? e->ai()->behaviourOrg() : Behaviour::Static)
            << "room " << r << ": " << e->sceneObject().name();
      }
    }
    // Equal totals mean that no enemy is on the roster without a room, or in a room without being
    // on the roster.
    EXPECT_EQ(roster->allEnemies().size(), total);

    // Each room cleared in turn: the camera comes to rest over the next room, the player in it.
    for (std::size_t r = 0; r < 3; ++r) {
      // One pass may not be enough, as an enemy can be unkilleable for the moment or new ones can
      // join. The guard ends a room that never clears after 20 passes, and the assertion below
      // names it.
      for (int guard = 0; guard < 20 && game->roomInd() == static_cast<int>(r); ++guard) {
        for (const auto& e : game->rooms()[r]->enemies())
          if (e && !e->dead() && e->killeableNow()) {
            // The dash puts the player into a slash, and the collision is then delivered by hand,
            // so the kill does not depend on reaching the enemy through the arena.
            player->dashMove({0, 1}, 8);
            e->receiveCollision(nullptr);
          }
        for (int i = 0; i < 60; ++i) app.step(LevelWorld::kDt);
      }
      ASSERT_EQ(game->roomInd(), static_cast<int>(r) + 1) << "room " << r << " cleared";
      // The HUD's freeze and slow motion stretch the transition in real time.
      for (int i = 0; i < 600 && game->inTransition(); ++i) app.step(LevelWorld::kDt);
      for (int i = 0; i < 30; ++i) app.step(LevelWorld::kDt);
      // The last room is followed by the win and not by a transition, so there is no next room to
      // compare with.
      if (r < 2) {
        const float y = game->rooms()[r + 1]->transform().position().y;
        EXPECT_FLOAT_EQ(shake->origPos().y, y) << "the camera rests over room " << r + 1;
        // The player is expected in the lower part of the room, between 6.5 and 2.5 units below
        // its centre.
        EXPECT_NEAR(player->rb()->position().y, y - 4.5f, 2.f) << "the player ran in";
      }
    }
    EXPECT_TRUE(game->won());
    EXPECT_FLOAT_EQ(roster->getProgression(), 1);
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  engine::Log::setEcho(true);
}
