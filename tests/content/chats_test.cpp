// The shipped conversations: each choice leads to its ending, the ending sets the outcome, and
// Rook's happy ending gives his skin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "game/dialogue/chat_options.hpp"
#include "game/shop/skin.hpp"
#include "game/variables/bool_variable.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(ShippedChats, EachChoiceLeadsToItsEnding) {
  struct Case {
    const char* scene;
    std::vector<int> replies;  // the button picked at each choice, from 0
    bool won;
    bool forgedUnlocked;
  };
  // For `chat_rook`, picking 0 and then 1 wins and unlocks the skin, while 0 and then 0 loses and
  // leaves it locked. Winning the other chats must not unlock it.
  const Case cases[] = {
      {"chat", {0, 0}, true, false},        {"chat", {2}, false, false},
      {"chat", {1, 1}, false, false},       {"chat_rook", {1}, true, true},
      {"chat_rook", {0, 1}, true, true},    {"chat_rook", {0, 0}, false, false},
      {"chat_vesper", {0, 0}, true, false}, {"chat_vesper", {1}, false, false},
  };
  engine::Log::setEcho(false);
  engine::Screen::setSize(540, 960);
  for (const Case& c : cases) {
    const std::string what = std::string(c.scene) + " picking " + testing::PrintToString(c.replies);
    engine::LogCapture log;
    // Each case gets its own save directory and application. An unlock saved by `chat_rook` {1}
    // would otherwise spoil the later {0, 0} case, which expects the skin still locked.
    const testsupport::TempDir save("chats");
    engine::ApplicationConfig config;
    config.contentDir = testsupport::contentDir();
    config.dataDir = save.string();
    engine::Application app(config);
    ASSERT_TRUE(engine::installContent(app));
    ASSERT_TRUE(app.scenes().loadScene(c.scene)) << what;
    engine::Scene& scene = *app.scenes().activeScene();
    // Looks inactive objects up too: the banners are queried on every pass, long before one of
    // them is shown.
    auto object = [&](std::string_view name) { return scene.findObject(name, true); };
    auto* outcome = app.subsystem<engine::AssetDatabase>().load<common::variables::BoolVariable>(
        "assets/chat/conversation_outcome");
    auto* forged =
        app.subsystem<engine::AssetDatabase>().load<project::Skin>("assets/skins/forged");
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(forged, nullptr);
    // Starts from the opposite of the expected outcome, so the check below passes only if the
    // ending really writes the value.
    outcome->SetValue(!c.won);
    auto* replies = scene.findObjectOfType<project::dialogue::ChatOptions>(true);
    ASSERT_NE(replies, nullptr) << what;

    std::size_t picked = 0;
    auto ended = [&] {
      return object("Win Banner")->activeSelf() || object("Lose Banner")->activeSelf();
    };
    // Gives up after 7200 frames, 120 seconds of game time, so a conversation that never ends
    // fails the checks below instead of hanging.
    for (int i = 0; i < 60 * 120 && !ended(); ++i) {
      // An active first option is the sign that a choice is waiting. The bound on `picked` leaves
      // a choice beyond the listed replies unanswered rather than reading past the vector; the
      // loop then runs out with no banner shown.
      if (object("Option 1")->activeSelf() && picked < c.replies.size())
        replies->Choose(c.replies[picked++]);
      app.step(1.0 / 60);
    }
    // A smaller count means the conversation ended, or time ran out, before every listed choice
    // was offered.
    EXPECT_EQ(picked, c.replies.size()) << what << ": every choice came";
    EXPECT_EQ(object("Win Banner")->activeSelf(), c.won) << what;
    EXPECT_EQ(object("Lose Banner")->activeSelf(), !c.won) << what;
    EXPECT_EQ(outcome->Value(), c.won) << what;
    // Four more seconds of game time, since the continue button may come up later than the banner
    // that ended the loop.
    for (int i = 0; i < 60 * 4; ++i) app.step(1.0 / 60);
    EXPECT_TRUE(object("Continue Button")->activeSelf()) << what << ": the ending leads on";
    EXPECT_EQ(forged->IsUnlocked(), c.forgedUnlocked) << what;
    EXPECT_EQ(log.errors(), std::vector<std::string>{}) << what;
  }
  engine::Screen::reset();
  engine::Log::setEcho(true);
}

}  // namespace
