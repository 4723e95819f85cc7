// The shipped shop screen: its buttons buy, select and reward through the skins and the coin
// balance, and the cards show what the player owns, also after a restart.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/shop/player_skin.hpp"
#include "game/shop/skin_card.hpp"
#include "game/ui/static_helper.hpp"
#include "game/variables/int_variable.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

class ShopScreen : public ::testing::Test {
 protected:
  // Set up in a fixed order: the setting and both folders must be in place before open() builds
  // the application from config, and the coins can be set only once that application exists. The
  // balance then gets a few frames to reach the labels.
  void SetUp() override {
    engine::Log::setEcho(false);
    unsetenv(engine::PrefsKey::kEnvironmentSetting);
    config.dataDir = data_.string();
    config.contentDir = testsupport::contentDir();
    engine::Screen::setSize(540, 960);
    // The free-coins button is a developer's tool; this test presses it.
    project::ui::StaticHelper::devMode = true;
    open();
    // A player who has earned 200 coins in play.
    app->subsystem<engine::AssetDatabase>()
        .load<common::variables::IntVariable>("assets/shop/coins")
        ->SetValue(200);
    step(0.05);
  }
  void TearDown() override {
    project::ui::StaticHelper::devMode = false;
    app.reset();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  // Starts the game on the shop screen (again, over the same saves).
  void open() {
    // The old application is destroyed before the next is built, so two games never run over the
    // same data folder at once, and the new one starts from what the old one left there.
    app.reset();
    app = std::make_unique<engine::Application>(config);
    ASSERT_TRUE(engine::installContent(*app));
    // The shop goes at the end of the build list, which leaves the index of each scene already
    // listed as it was.
    std::vector<std::string> list = app->scenes().buildList();
    list.push_back("shop");
    app->scenes().setBuildList(list);
    ASSERT_TRUE(app->scenes().loadScene("shop"));
    step(0.1);
  }
  // Turns seconds into whole frames of 1/60 s. The added half makes the cast round instead of cut:
  // 0.05 s is 3.5, so 3 frames; 0.1 s is 6 frames and 3 s is 180. A product that lands just under
  // a whole number still gives that number.
  void step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app->step(1.0 / 60);
  }
  // Finds a part by its card's name and its path below the card: "Ember" with "Price" is the child
  // "Price" of "Ember Card". It throws when either is absent, because it returns a reference; the
  // test then fails with a message that names the card.
  engine::SceneObject& part(const std::string& card, const std::string& path) {
    engine::SceneObject* c = app->scenes().activeScene()->findObject(card + " Card", true);
    if (!c) throw std::runtime_error("no card " + card);
    engine::Transform* t = c->transform().find(path);
    if (!t) throw std::runtime_error("no " + path + " on " + card);
    return t->sceneObject();
  }
  // The object must carry a TextLabel, as the component is used without a check.
  std::string text(engine::SceneObject& o) {
    return o.getComponent<engine::widgets::TextLabel>()->text();
  }
  std::string price(const std::string& card) { return text(part(card, "Price")); }
  std::string selectLabel(const std::string& card) {
    return text(part(card, "Select Button/Select Label"));
  }
  bool buyShown(const std::string& card) { return part(card, "Buy Button").activeSelf(); }
  // A price out of reach greys the button out rather than leaving one that does nothing.
  bool buyPressable(const std::string& card) {
    return part(card, "Buy Button").getComponent<engine::widgets::Button>()->isInteractable();
  }
  // Clicks the component directly, then runs three frames so that the labels and buttons are read
  // after the game has had time to react.
  void press(engine::SceneObject& button) {
    button.getComponent<engine::widgets::Button>()->click();
    step(0.05);
  }
  void buy(const std::string& card) { press(part(card, "Buy Button")); }
  void select(const std::string& card) { press(part(card, "Select Button")); }
  std::string balance() { return text(*app->scenes().activeScene()->findObject("Balance", true)); }

  const testsupport::TempDir data_{"shop-screen"};
  engine::ApplicationConfig config;
  std::unique_ptr<engine::Application> app;
};

// One session in which each step starts from the balance the last one left: 200 coins, less 150
// for Ember is 50, plus a reward of 25 is 75. Moving a step changes the numbers expected after it.
TEST_F(ShopScreen, BuyingSelectingAndARewardShowOnTheCardsAndLast) {
  EXPECT_EQ(balance(), "200");
  struct Card {
    const char* name;
    const char* price;
    const char* select;
    bool buyShown;
  };
  // With 200 coins Ember is within reach and Jade is not, yet both show their buy button: the
  // price decides whether it can be pressed, not whether it is there.
  const Card fresh[] = {{"Ronin", "Owned", "Selected", false},
                        {"Ember", "150 coins", "Locked", true},
                        {"Jade", "400 coins", "Locked", true}};
  for (const Card& c : fresh) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(price(c.name), c.price);
    EXPECT_EQ(selectLabel(c.name), c.select);
    EXPECT_EQ(buyShown(c.name), c.buyShown);
  }
  EXPECT_TRUE(buyPressable("Ember"));
  EXPECT_FALSE(buyPressable("Jade"));

  // The helper clicks without asking whether the button is interactable, so this checks that a
  // click on the greyed button takes no coins, and that a locked skin does not become the selected
  // one.
  buy("Jade");  // too dear
  select("Jade");
  EXPECT_EQ(balance(), "200");
  EXPECT_EQ(price("Jade"), "400 coins");
  EXPECT_EQ(selectLabel("Ronin"), "Selected");

  buy("Ember");
  // Selecting has to come after buying, since a locked skin cannot be selected. Ronin's label must
  // then fall back to "Select", as one skin is selected at a time.
  select("Ember");
  EXPECT_EQ(balance(), "50");
  EXPECT_EQ(price("Ember"), "Owned");
  EXPECT_FALSE(buyShown("Ember"));
  EXPECT_EQ(selectLabel("Ember"), "Selected");
  EXPECT_EQ(selectLabel("Ronin"), "Select");
  EXPECT_FALSE(buyPressable("Frost"));

  press(*app->scenes().activeScene()->findObject("Reward Button", true));
  // The coins count when they arrive, not at the press, so the balance is read twice: after 24
  // frames it is still 50, and after 180 more the whole 25 has been added.
  step(0.4);
  EXPECT_EQ(balance(), "50");  // the first coin is still in the air
  step(3);
  EXPECT_EQ(balance(), "75");

  // The cards follow the balance as it changes.
  auto* coins = app->subsystem<engine::AssetDatabase>().load<common::variables::IntVariable>(
      "assets/shop/coins");
  // Exactly Jade's price, so this also checks that a balance equal to the price is enough.
  coins->SetValue(400);
  step(0.05);
  EXPECT_TRUE(buyPressable("Jade"));
  // Back to 75, which greys Jade again and is the balance expected after the reopening below.
  coins->SetValue(75);
  step(0.05);
  EXPECT_FALSE(buyPressable("Jade"));

  // From here on the values come from the saves, as a new application has been built. The coins
  // pointer above came from the old one and must not be used any more.
  open();
  EXPECT_EQ(balance(), "75");
  EXPECT_EQ(price("Ember"), "Owned");
  EXPECT_EQ(selectLabel("Ember"), "Selected");
  EXPECT_EQ(selectLabel("Ronin"), "Select");
}

TEST_F(ShopScreen, EveryCardShowsThePlayerInItsSkinOverTheCard) {
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The models are drawn in the world: the cards must be too, or they would cover them.
  const auto* canvas =
      app->scenes().activeScene()->findObject("Shop")->getComponent<engine::widgets::Canvas>();
  ASSERT_TRUE(canvas->drawsInWorld());
  const float cardsDepth = canvas->planeDistance;
  // Starts above any real screen position so that the first card passes; after that each model
  // must be strictly lower than the one before.
  float lastY = 1e9f;
  for (const char* name : {"Ronin", "Ember", "Jade"}) {
    SCOPED_TRACE(name);
    auto* card = app->scenes()
                     .activeScene()
                     ->findObject(std::string(name) + " Card", true)
                     ->getComponent<project::SkinCard>();
    engine::SceneObject* model = card->Preview();
    ASSERT_NE(model, nullptr);
    const auto* look = model->getComponent<project::PlayerSkin>();
    ASSERT_NE(look->Worn(), nullptr);
    // Card names start with a capital and skin names do not, so the first letter is lowered:
    // "Ronin" is expected to wear "ronin".
    EXPECT_EQ(look->Worn()->name(),
              std::string(1, static_cast<char>(std::tolower(name[0]))) + std::string(name + 1));
    const auto* body = model->transform()
                           .find("Model/Body")
                           ->sceneObject()
                           .getComponent<engine::render::MeshRenderer>();
    EXPECT_EQ(body->sharedMaterial()->color, look->Worn()->Look().body);
    // In front of its card, at the card's left, and the cards go down the screen.
    const engine::Vec3 screen = camera->worldToScreenPoint(model->transform().position());
    EXPECT_LT(screen.z, cardsDepth);
    // The left third of the 540 wide screen set in SetUp ends at 180.
    EXPECT_LT(screen.x, engine::Screen::width() / 3.f);
    EXPECT_LT(screen.y, lastY);
    lastY = screen.y;
  }
  // It hides with its card.
  engine::SceneObject* card = app->scenes().activeScene()->findObject("Jade Card", true);
  card->setActive(false);
  // No frame is run after setActive, so the card has to hide its model at once and not at its next
  // update.
  EXPECT_FALSE(card->getComponent<project::SkinCard>()->Preview()->activeSelf());
}

}  // namespace
