/*
 * Builds the home screen's widgets once, then rewrites the balance and the Play caption on every
 * frame tick, so both follow changes made elsewhere without subscribing to them. onCreate() fills
 * the references that refresh() writes through, so the widgets have to be built before the first
 * refresh. The buttons hold no pointer to the game flow and look it up when clicked.
 */
#include "game/ui/home_screen.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/level_list.hpp"
#include "game/ui/ui_kit.hpp"
#include "game/variables/int_variable.hpp"

namespace project::ui {

using level_management::GameFlow;

void HomeScreen::onCreate() {
  engine::Transform& root = transform();
  kit::panel(root, "Backdrop", kit::Place::fill(), kit::kBackdrop);

  // The balance, top left, as in the shop.
  auto& bar = kit::panel(root, "Coin Bar", kit::Place::row(40, 150, 560), kit::kPanel);
  auto& icon =
      kit::panel(bar.transform(), "Coin Icon",
                 {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {100, 100}}, engine::Color::white());
  icon.sprite = coinSprite;
  icon.preserveAspect = true;
  balance_ = &kit::label(bar.transform(), "Balance", "0", 84,
                         {{0, 0}, {1, 1}, {0, 0.5f}, {150, 0}, {-170, 0}}, kit::kGold,
                         engine::widgets::TextAlignment::Left);

  kit::label(root, "Title", "SLASH", 220, kit::Place::row(430, 260), kit::kGold);
  kit::label(root, "Tagline", "Dash through them. Clear every room.", 46, kit::Place::row(700, 80),
             kit::kMuted);

  GameFlow* flow = GameFlow::current();
  // Makes a click handler from a GameFlow method. Only the method pointer is captured and the flow
  // is fetched at the click, so the handler cannot hold on to a flow that has gone; with none, the
  // click does nothing.
  auto call = [](void (GameFlow::*op)()) {
    return [op] {
      if (GameFlow* f = GameFlow::current()) (f->*op)();
    };
  };
  play_ = &kit::button(root, "Play Button", "Play", kit::Place::centred({0, -120}, {720, 210}),
                       kit::kAction, call(&GameFlow::Play), 84);
  // Kept apart from the button because refresh() rewrites it. Without a flow it keeps the plain
  // "Play" given above.
  playCaption_ = kit::captionOf(*play_);
  levels_ =
      &kit::button(root, "Levels Button", "Levels", kit::Place::centred({0, -370}, {720, 150}),
                   kit::kQuiet, call(&GameFlow::OpenLevelMap));
  shop_ = &kit::button(root, "Shop Button", "Shop", kit::Place::centred({0, -550}, {720, 150}),
                       kit::kQuiet, call(&GameFlow::OpenShop));
  settings_ =
      &kit::button(root, "Settings Button", "Settings", kit::Place::centred({0, -730}, {720, 150}),
                   kit::kQuiet, call(&GameFlow::OpenSettings));
  kit::label(root, "Back Hint", "Back quits", 40, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 60}},
             kit::kMuted);
  // Only Play is switched off without a flow; the other three stay as built and their clicks do
  // nothing.
  if (!flow) play_->setInteractable(false);
  // Fills the texts at once, so the balance does not wait for the first tick with its initial "0".
  refresh();
}

void HomeScreen::onFrameTick() {
  refresh();
}

void HomeScreen::refresh() {
  if (balance_ && coins) balance_->setText(std::to_string(coins->Value()));
  const GameFlow* flow = GameFlow::current();
  if (!playCaption_ || !flow) return;
  const int n = flow->playTarget();
  const bool resume = flow->resumeLevel() > 0;
  std::string title = "Level " + std::to_string(n);
  // A title that only repeats the number is left out: level 7 titled "Level 7" reads "Level 7",
  // while one titled "Ambush" reads "Level 7 - Ambush".
  if (flow->levels() && flow->levels()->titleOf(n) != title)
    title += " - " + flow->levels()->titleOf(n);
  // The first word keeps the full size and the line under it is drawn at 60%, so resuming level 7
  // shows "Continue" over a smaller "Level 7".
  playCaption_->setText(std::string(resume ? "Continue" : "Play") + "<size=60%>\n" + title);
  playCaption_->wrapping = false;
}

}  // namespace project::ui
