// The shipped content: every file under content/ loads without an error, and the game starts.

#include "engine/assets/content.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/levels/content_check.hpp"
#include "support/paths.hpp"

namespace {

// Sets only the content directory; everything else keeps the configuration's defaults.
engine::ApplicationConfig shipped() {
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  return config;
}

TEST(ShippedContent, EveryFileLoadsWithoutAnError) {
  engine::Log::setEcho(false);
  // The capture exists before the application, so errors logged while it is being built count too.
  // Comparing the whole list with an empty one makes a failure print the messages, where the two
  // counts give only numbers.
  engine::LogCapture log;
  engine::Application app(shipped());
  EXPECT_EQ(engine::checkContent(app), 0u);
  EXPECT_EQ(project::level_management::checkGameContent(app), 0u);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(ShippedContent, TheFirstSceneOfTheBuildListLoads) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  engine::Application app(shipped());
  ASSERT_TRUE(engine::installContent(app));
  ASSERT_GT(app.scenes().sceneCountInBuildSettings(), 0);
  ASSERT_TRUE(app.scenes().loadScene(0));
  ASSERT_NE(app.scenes().activeScene(), nullptr);
  EXPECT_EQ(app.scenes().activeScene()->buildIndex(), 0);
  EXPECT_GT(app.scenes().activeScene()->objectCount(), 0u);
  // A scene can load cleanly and still log errors once its objects run, so ten frames are played
  // before the log is checked.
  for (int i = 0; i < 10; ++i) app.step(1.0 / 60);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
