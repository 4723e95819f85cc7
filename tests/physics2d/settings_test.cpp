// content/physics.json: the layers and their collision matrix, read when content is installed.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "physics2d/physics_world.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

// Checks how physics.json becomes named layers and an ignore matrix: from the shipped file, from
// broken variants and through a content install. The first two tests call loadSettings on the
// physics subsystem of a new Application, while the last goes through installContent and then
// loads a scene that refers to layers by name. Each test holds a QuietLog, which silences the
// console for its lifetime and captures the log so that expected errors can be checked. Its
// destructor turns echo on again, whatever the setting was before.
class QuietLog {
 public:
  QuietLog() { engine::Log::setEcho(false); }
  ~QuietLog() { engine::Log::setEcho(true); }
  engine::LogCapture log;
};

TEST(PhysicsSettings, TheShippedFileDefinesTheGamesLayersAndMatrix) {
  QuietLog quiet;
  engine::Application app;
  auto& physics = app.subsystem<test::Physics2D>();
  ASSERT_TRUE(
      physics.loadSettings(testsupport::contentDir() + "/physics.json", "content/physics.json"));
  EXPECT_TRUE(quiet.log.errors().empty());
  // Index 0 is a real layer (Default), so a defined name is one whose index is not negative.
  for (const char* name : {"Default", "Spawning", "Player", "Enemy", "Wall", "Hazard"})
    EXPECT_GE(engine::Layers::nameToLayer(name), 0) << name;
  auto layer = [](const char* n) { return engine::Layers::nameToLayer(n); };
  // A protected spawn passes through fighters but stays inside the walls.
  EXPECT_TRUE(physics.getIgnoreLayerCollision(layer("Spawning"), layer("Default")));
  EXPECT_TRUE(physics.getIgnoreLayerCollision(layer("Spawning"), layer("Player")));
  EXPECT_FALSE(physics.getIgnoreLayerCollision(layer("Spawning"), layer("Wall")));
  EXPECT_FALSE(physics.getIgnoreLayerCollision(layer("Player"), layer("Default")));
  EXPECT_FLOAT_EQ(physics.gravity().y, 0.f);
}

TEST(PhysicsSettings, BadSettingsNameTheFileAndTheField) {
  // Each text holds one mistake, and the error joins the display path, the JSON path of the field
  // and the reason. Indices count from 0: in [["Spawning", "Nope"]] the bad name is the second of
  // the first pair, hence ignore[0][1]. In the last text the comma after 8 is followed by a brace
  // on the third line, which is where parsing fails.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"layers": {"Spawning": 8}, "ignore": [["Spawning", "Nope"]]})",
       "content/physics.json: ignore[0][1]: unknown layer \"Nope\""},
      {R"({"layers": {"Spawning": 40}})",
       "content/physics.json: layers.Spawning: expected a layer index from 0 to 31"},
      {R"({"layers": {"Water": 9}})",
       "content/physics.json: layers.Water: the name is already given to layer 4"},
      {R"({"ignore": [["Default"]]})",
       "content/physics.json: ignore[0]: expected a pair of layer names"},
      {R"({"gravity": "down"})", "content/physics.json: gravity: expected a 2D vector"},
      {R"({"velocityIterations": 0})",
       "content/physics.json: velocityIterations: expected an integer from 1 to 100"},
      {R"({"matrix": []})", "content/physics.json: matrix: unknown key of the physics settings"},
      {"{\"layers\": {\n  \"Spawning\": 8,\n}", "content/physics.json: not valid JSON at line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QuietLog quiet;
    // Declared before the application, so the folder outlives it: locals are destroyed in reverse
    // order.
    const testsupport::TempDir content("physics");
    content.write("physics.json", c.text);
    engine::Application app;
    auto& physics = app.subsystem<test::Physics2D>();
    // The first path is the file to open, the second the name that errors must show, so the
    // temporary folder does not appear in the expected text.
    EXPECT_FALSE(physics.loadSettings(content.string() + "/physics.json", "content/physics.json"));
    EXPECT_TRUE(quiet.log.contains(c.error))
        << (quiet.log.errors().empty() ? "" : quiet.log.errors()[0]);
    // What was wrong was skipped, not half-applied: every layer still collides.
    EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 8));
  }
}

TEST(PhysicsSettings, InstalledContentKnowsTheLayersBeforeItsScenesLoad) {
  QuietLog quiet;
  const testsupport::TempDir content("physics");
  content.write("build.json", R"({"scenes": ["room"]})");
  content.write("physics.json", R"({"layers": {"Enemy": 10, "Spawning": 8},
                                     "ignore": [["Spawning", "Enemy"]]})");
  content.write("scenes/room.scene.json", R"({"objects": [
      {"id": 1, "name": "Grunt", "layer": "Enemy"},
      {"id": 2, "name": "Typo", "layer": "Enemmy"}]})");
  engine::ApplicationConfig config;
  config.contentDir = content.string();
  engine::Application app(config);
  // Must come before loadScene: the scene names its layers as text, and "Enemy" can become 10 only
  // once physics.json has been read.
  ASSERT_TRUE(engine::installContent(app));
  ASSERT_TRUE(app.scenes().loadScene("room"));
  engine::Scene* scene = app.scenes().activeScene();
  EXPECT_EQ(scene->findObject("Grunt")->layer(), 10);
  // A layer the file does not define: one error line, and the object stays on Default.
  EXPECT_EQ(scene->findObject("Typo")->layer(), 0);
  EXPECT_EQ(quiet.log.errors().size(), 1u);
  EXPECT_TRUE(quiet.log.contains("unknown layer \"Enemmy\""));
  // The test never asks for the physics subsystem itself, so a non-null pointer shows that it came
  // into being without a request from here.
  auto* physics = app.findSubsystem<test::Physics2D>();
  ASSERT_NE(physics, nullptr);
  EXPECT_TRUE(physics->getIgnoreLayerCollision(8, 10));
}

}  // namespace
