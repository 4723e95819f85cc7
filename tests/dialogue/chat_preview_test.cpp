// The shipped chat screen played by its preview driver: the authored wiring posts every line as
// a bubble, shows the cat, switches the speaker's frame and ends in the win banner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"
#include "support/paths.hpp"

namespace {

TEST(ChatPreview, TheShippedChatPlaysItsLinesAndEndsInTheWinBanner) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  engine::Screen::setSize(540, 960);
  {
    engine::Application app(config);
    ASSERT_TRUE(engine::installContent(app));
    // A preview scene stays out of build.json; it joins the end of the list as with --scene.
    std::vector<std::string> list = app.scenes().buildList();
    list.push_back("chat_preview");
    app.scenes().setBuildList(list);
    ASSERT_TRUE(app.scenes().loadScene("chat_preview"));
    engine::Scene& scene = *app.scenes().activeScene();
    auto object = [&](std::string_view name) { return scene.findObject(name, true); };
    auto step = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app.step(1.0 / 60);
    };

    step(2.6);  // the third line, the cat picture, is being typed
    EXPECT_TRUE(object("Their Turn")->activeSelf());
    EXPECT_FALSE(object("Your Turn")->activeSelf());
    step(9);
    const auto& rows = object("Content")->transform().children();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0]->sceneObject().name(), "Other Bubble");
    EXPECT_EQ(rows[1]->sceneObject().name(), "Player Bubble");
    auto* cat = rows[2]->sceneObject().getComponentInChildren<engine::widgets::Image>();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->sprite.get(), engine::Resources::load<engine::render::Sprite>("cat"));
    auto* reply = rows[7]->sceneObject().getComponentInChildren<engine::widgets::TextLabel>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->text(), "I'd love to");
    EXPECT_TRUE(object("Your Turn")->activeSelf());
    EXPECT_TRUE(object("Win Banner")->activeSelf());
    EXPECT_FALSE(object("Lose Banner")->activeSelf());
    EXPECT_TRUE(object("Done Prompt")->activeSelf());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
  engine::Screen::reset();
  engine::Log::setEcho(true);
}

}  // namespace
