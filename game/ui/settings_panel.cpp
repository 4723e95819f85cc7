/*
 * Builds the settings card from kit widgets once, in onCreate, and afterwards changes only
 * captions and colours. A press goes through a choose or toggle method into a shared variable, and
 * refresh() reads the variables back to draw the result, so the buttons hold no setting of their
 * own. The reset button differs: its state is `resetArmed_` together with its own caption text.
 */
#include "game/ui/settings_panel.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/levels/game_flow.hpp"
#include "game/ui/ui_kit.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"

namespace project::ui {

using level_management::GameFlow;

// The cases must follow the numbering of `PlayerInput::InputType`, since onCreate uses one index
// for both the name and this line. A type without a case gets an empty description.
const char* SettingsPanel::describe(int type) {
  switch (type) {
    case 0:
      return "Drag back to aim, release to dash";
    case 1:
      return "Swipe to dash the way you swipe";
    case 2:
      return "Swipe to dash, or hold to aim";
    case 3:
      return "Draw a path; each corner is a dash";
    default:
      return "";
  }
}

void SettingsPanel::onCreate() {
  engine::Transform& root = transform();
  // The dim backdrop takes every press, so nothing under the panel reacts.
  kit::panel(root, "Dim", kit::Place::fill(), engine::Color(0, 0, 0, 0.72f), true);
  auto& card =
      kit::panel(root, "Card", kit::Place::centred({0, 0}, {960, 1620}), kit::kPanel, true);
  engine::Transform& c = card.transform();
  kit::label(c, "Title", "Settings", 100, kit::Place::row(40, 130, 60));
  kit::label(c, "Input Title", "Input", 60, kit::Place::row(190, 80, 80), kit::kGold,
             engine::widgets::TextAlignment::Left);
  for (int type = 0; type < PlayerInput::kInputTypeCount; ++type) {
    // Rows are 170 high and 190 apart, which leaves gaps of 20. Type 3 starts at 280 + 3 × 190 =
    // 850 and ends at 1020, above the haptics row at 1050.
    const float top = 280 + static_cast<float>(type) * 190;
    auto& b = kit::button(
        c, "Input " + std::to_string(type), "", kit::Place::row(top, 170, 80), kit::kQuiet,
        [this, type] { chooseInput(type); }, 58);
    if (auto* caption = kit::captionOf(b)) {
      caption->setText(
          std::string(PlayerInput::inputTypeName(static_cast<PlayerInput::InputType>(type))) +
          "<size=62%>\n" + describe(type));
    }
    // Buttons are added in type order, because refresh() takes the index in `inputs_` as the input
    // type.
    inputs_.emplace_back(&b);
  }
  haptics_ = &kit::button(c, "Haptics Button", "Haptics: on", kit::Place::row(1050, 115, 80),
                          kit::kQuiet, [this] { toggleHaptics(); });
  // Music and sounds share a row, each anchored to one half of the 960-wide card. Each is 480 - 50
  // = 430 wide; the 15-unit shifts put them at 40 to 470 and 490 to 920, in line with the full
  // rows' margins of 40.
  music_ = &kit::button(c, "Music Button", "Music: on",
                        {{0, 1}, {0.5f, 1}, {0.5f, 1}, {15, -1180}, {-50, 115}}, kit::kQuiet,
                        [this] { toggleMusic(); });
  sounds_ = &kit::button(c, "Sounds Button", "Sounds: on",
                         {{0.5f, 1}, {1, 1}, {0.5f, 1}, {-15, -1180}, {-50, 115}}, kit::kQuiet,
                         [this] { toggleSounds(); });
  reset_ = &kit::button(c, "Reset Button", "Reset progress", kit::Place::row(1310, 115, 80),
                        kit::kQuiet, [this] { pressReset(); });
  close_ = &kit::button(c, "Close Button", "Done",
                        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 140}}, kit::kAction, [] {
                          if (GameFlow* f = GameFlow::current()) f->CloseSettings();
                        });
  refresh();
}

// Opening the panel again disarms a half-made reset. The caption is written here because refresh()
// deliberately leaves "Progress reset" standing.
void SettingsPanel::onEnable() {
  resetArmed_ = false;
  if (reset_)
    if (auto* caption = kit::captionOf(*reset_)) caption->setText("Reset progress");
  refresh();
}

// Polling each frame lets the panel show a variable that was changed elsewhere.
void SettingsPanel::onFrameTick() {
  refresh();
}

void SettingsPanel::chooseInput(int type) {
  if (type < 0 || type >= PlayerInput::kInputTypeCount) return;
  if (inputType) inputType->SetValue(type);
  // A level paused under the panel plays on with the new type.
  for (PlayerInput* input : app().scenes().findObjectsOfType<PlayerInput>(true))
    input->setInputType(static_cast<PlayerInput::InputType>(type));
  refresh();
}

void SettingsPanel::toggleHaptics() {
  if (hapticsEnabled) hapticsEnabled->SetValue(!hapticsEnabled->Value());
  refresh();
}

void SettingsPanel::toggleMusic() {
  if (musicEnabled) musicEnabled->SetValue(!musicEnabled->Value());
  refresh();
}

void SettingsPanel::toggleSounds() {
  if (soundEnabled) soundEnabled->SetValue(!soundEnabled->Value());
  refresh();
}

void SettingsPanel::pressReset() {
  if (!resetArmed_) {
    resetArmed_ = true;
    refresh();
    return;
  }
  // Disarmed before the reset, so a third press asks again instead of resetting twice.
  resetArmed_ = false;
  if (GameFlow* f = GameFlow::current()) f->ResetProgress();
  if (reset_)
    if (auto* caption = kit::captionOf(*reset_)) caption->setText("Progress reset");
}

void SettingsPanel::refresh() {
  // Without its variable the panel shows type 0 as chosen, and the switches below read as on.
  const int current = inputType ? inputType->Value() : 0;
  for (std::size_t i = 0; i < inputs_.size(); ++i)
    if (auto* b = inputs_[i].get())
      if (auto* face = b->sceneObject().getComponent<engine::widgets::Image>())
        face->color = static_cast<int>(i) == current ? kit::kAction : kit::kQuiet;
  if (haptics_)
    if (auto* caption = kit::captionOf(*haptics_))
      caption->setText(!hapticsEnabled || hapticsEnabled->Value() ? "Haptics: on" : "Haptics: off");
  if (auto* caption = music_ ? kit::captionOf(*music_) : nullptr)
    caption->setText(!musicEnabled || musicEnabled->Value() ? "Music: on" : "Music: off");
  if (auto* caption = sounds_ ? kit::captionOf(*sounds_) : nullptr)
    caption->setText(!soundEnabled || soundEnabled->Value() ? "Sounds: on" : "Sounds: off");
  if (reset_ && resetArmed_)
    if (auto* caption = kit::captionOf(*reset_)) caption->setText("Tap again to reset everything");
  // "Progress reset" is kept as the confirmation until the next press or enable; otherwise the
  // per-frame refresh would wipe it at once.
  if (reset_ && !resetArmed_)
    if (auto* caption = kit::captionOf(*reset_); caption && caption->text() != "Progress reset")
      caption->setText("Reset progress");
}

}  // namespace project::ui
