// The interface types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/number_format.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/level_list.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/shop/doober_particle_system.hpp"
#include "game/ui/click_receiver.hpp"
#include "game/ui/countdown_timer.hpp"
#include "game/ui/dev_only.hpp"
#include "game/ui/hold_receiver.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/hud_preview.hpp"
#include "game/ui/level_map_screen.hpp"
#include "game/ui/onboarding.hpp"
#include "game/ui/save_notice.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/static_helper.hpp"
#include "game/ui/stay_in_view.hpp"
#include "game/ui/ui_kit.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"

namespace tw = engine::tween;

namespace project {

using level_management::GameFlow;

// Each string is the name a content file uses, and it is tied to a member pointer. The compiler
// checks the pointer but not the string, so a member can be renamed in code alone, while a changed
// string no longer matches files written with the old one. `_triggered` is among the fields, so a
// file can set that state too. `Trigger` is the one method here that an authored event can call.
void ClickReceiver::reflect(engine::TypeInfo<ClickReceiver>& t) {
  t.field("_bumpScale", &ClickReceiver::_bumpScale)
      .field("_callback", &ClickReceiver::_callback)
      .field("_eventsToTrigger", &ClickReceiver::_eventsToTrigger)
      .field("_triggered", &ClickReceiver::_triggered)
      .method("Trigger", &ClickReceiver::Trigger);
}

// `_timeLeft` and `_isCounting` are ordinary fields here, so a file can give them starting values.
// Authored events get the three methods instead.
void CountdownTimer::reflect(engine::TypeInfo<CountdownTimer>& t) {
  t.field("_timeLeft", &CountdownTimer::_timeLeft)
      .field("_isCounting", &CountdownTimer::_isCounting)
      .field("_onTimeElapsed", &CountdownTimer::_onTimeElapsed)
      .method("StartCounting", &CountdownTimer::StartCounting)
      .method("Pause", &CountdownTimer::Pause)
      .method("Resume", &CountdownTimer::Resume);
}

// All five entries are fields and none is a method, so an authored event has nothing to call on
// this type by name. `startHold` and `endHold` are registered the same way as the three `_on`
// entries.
void HoldReceiver::reflect(engine::TypeInfo<HoldReceiver>& t) {
  t.field("_onItemHold", &HoldReceiver::_onItemHold)
      .field("_onItemHoldStart", &HoldReceiver::_onItemHoldStart)
      .field("_onItemHoldEnd", &HoldReceiver::_onItemHoldEnd)
      .field("startHold", &HoldReceiver::startHold)
      .field("endHold", &HoldReceiver::endHold);
}

}  // namespace project

namespace project::ui {

// With an empty body, a content file can name the type but has no field to set on it and no method
// to call.
void DevOnly::reflect(engine::TypeInfo<DevOnly>&) {}

void HomeScreen::reflect(engine::TypeInfo<HomeScreen>& t) {
  t.field("coins", &HomeScreen::coins).field("coinSprite", &HomeScreen::coinSprite);
}

void HudPreview::reflect(engine::TypeInfo<HudPreview>& t) {
  t.field("clearedRoomAt", &HudPreview::clearedRoomAt)
      .field("gameOverAt", &HudPreview::gameOverAt)
      .field("comboAt", &HudPreview::comboAt)
      .field("comboSlashes", &HudPreview::comboSlashes);
}

// As with DevOnly, only the type name is open to content files; anything added to the screen for
// authors to set needs an entry here first.
void LevelMapScreen::reflect(engine::TypeInfo<LevelMapScreen>&) {}

// `tutFinger`, `text` and `halfOffset` are private, and their addresses can be taken here because
// reflect is a static member of the class. State that belongs to a run, such as the sequences,
// `lesson_` and `half_`, is left out, so it starts from the defaults in the class. `stop` is
// exposed so that an authored event can end the guide.
void Onboarding::reflect(engine::TypeInfo<Onboarding>& t) {
  t.field("tutFinger", &Onboarding::tutFinger)
      .field("text", &Onboarding::text)
      .field("halfOffset", &Onboarding::halfOffset)
      .method("stop", &Onboarding::stop);
}

// If the file leaves this entry out, `notice` stays null, which onCreate logs as an error and
// onEnable passes over.
void SaveNotice::reflect(engine::TypeInfo<SaveNotice>& t) {
  t.field("notice", &SaveNotice::notice);
}

// The four fields are the variables the panel reads and writes; the button references are left out
// because onCreate fills them. `chooseInput` is the one method here with an argument, so its type
// is spelled out, and its own range check drops a number that is not an input type. An authored
// event calling a toggle takes the same path as a press on the panel's button.
void SettingsPanel::reflect(engine::TypeInfo<SettingsPanel>& t) {
  t.field("inputType", &SettingsPanel::inputType)
      .field("hapticsEnabled", &SettingsPanel::hapticsEnabled)
      .field("musicEnabled", &SettingsPanel::musicEnabled)
      .field("soundEnabled", &SettingsPanel::soundEnabled)
      .method<std::int32_t>("chooseInput", &SettingsPanel::chooseInput)
      .method("toggleHaptics", &SettingsPanel::toggleHaptics)
      .method("toggleMusic", &SettingsPanel::toggleMusic)
      .method("toggleSounds", &SettingsPanel::toggleSounds)
      .method("pressReset", &SettingsPanel::pressReset);
}

// follow() reads `offset` afresh on each late tick, so a value changed while running takes effect
// at the next one.
void StayInView::reflect(engine::TypeInfo<StayInView>& t) {
  t.field("offset", &StayInView::offset);
}

// Widgets, prefabs and variables come in as fields, and the methods are the actions authored
// buttons and events can name. A public method missing from this list can still be called from C++
// but not from a content file. `changeTestSlider` is registered without an argument type, unlike
// `chooseInput` above.
void UIManager::reflect(engine::TypeInfo<UIManager>& t) {
  t.field("haptic", &UIManager::haptic)
      .field("gamePlayParent", &UIManager::gamePlayParent)
      .field("gameOverParent", &UIManager::gameOverParent)
      .field("inputButtonTxt", &UIManager::inputButtonTxt)
      .field("blinkImg", &UIManager::blinkImg)
      .field("levelText", &UIManager::levelText)
      .field("levelProgress", &UIManager::levelProgress)
      .field("gameOverGroup", &UIManager::gameOverGroup)
      .field("continuePrompt", &UIManager::continuePrompt)
      .field("continueButton", &UIManager::continueButton)
      .field("confettiParent", &UIManager::confettiParent)
      .field("comboParent", &UIManager::comboParent)
      .field("comboPrefab", &UIManager::comboPrefab)
      .field("testSlider", &UIManager::testSlider)
      .field("testText", &UIManager::testText)
      .field("pauseButton", &UIManager::pauseButton)
      .field("pausePanel", &UIManager::pausePanel)
      .field("coinsText", &UIManager::coinsText)
      .field("coinBurst", &UIManager::coinBurst)
      .field("doubleButton", &UIManager::doubleButton)
      .field("losePanel", &UIManager::losePanel)
      .field("loseReason", &UIManager::loseReason)
      .field("hearts", &UIManager::hearts)
      .field("bossArmour", &UIManager::bossArmour)
      .field("timer", &UIManager::timer)
      .field("wonStars", &UIManager::wonStars)
      .field("wonStats", &UIManager::wonStats)
      .method("gameLost", &UIManager::gameLost)
      .method("pause", &UIManager::pause)
      .method("resume", &UIManager::resume)
      .method("goHome", &UIManager::goHome)
      .method("openSettings", &UIManager::openSettings)
      .method("openShop", &UIManager::openShop)
      .method("doubleCoins", &UIManager::doubleCoins)
      .method("restartLevel", &UIManager::restartLevel)
      .method("progressLevel", &UIManager::progressLevel)
      .method("swapInput", &UIManager::swapInput)
      .method("changeTestSlider", &UIManager::changeTestSlider)
      .method("clearedRoom", &UIManager::clearedRoom)
      .method("gameOver", &UIManager::gameOver);
}

}  // namespace project::ui

namespace project {

// Ties each type to the name content files know it by. The names carry no namespace, so types from
// `project` and `project::ui` share one flat set and must not clash. A new interface type needs
// its reflect function above and a line here.
void registerUiTypes(engine::TypeRegistry& registry) {
  // The first three names are also given to the same types in register_receivers.cpp, so a rename
  // has to be made in both places.
  registry.add<project::ClickReceiver>("ClickReceiver");
  registry.add<project::HoldReceiver>("HoldReceiver");
  registry.add<project::CountdownTimer>("CountdownTimer");
  registry.add<project::ui::UIManager>("UIManager");
  registry.add<project::ui::DevOnly>("DevOnly");
  registry.add<project::ui::HomeScreen>("HomeScreen");
  registry.add<project::ui::LevelMapScreen>("LevelMapScreen");
  registry.add<project::ui::SettingsPanel>("SettingsPanel");
  registry.add<project::ui::Onboarding>("Onboarding");
  registry.add<project::ui::HudPreview>("HudPreview");
  registry.add<project::ui::StayInView>("StayInView");
  registry.add<project::ui::SaveNotice>("SaveNotice");
}

}  // namespace project
