/// The settings: input type (with what each gesture does), haptics, music and sounds, and a reset
/// of progress that asks first. Shown over any screen by the game flow.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::widgets {
class Button;
class TextLabel;
}  // namespace engine::widgets
namespace common::variables {
class BoolVariable;
class IntVariable;
}  // namespace common::variables

namespace project::ui {

/// On the settings canvas; builds its widgets when created. Every choice is written at once to
/// its stored variable.
class SettingsPanel final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<SettingsPanel>& t);

  /// One line per input type, in the order of the types.
  static const char* describe(int inputType);

  void chooseInput(int type);
  void toggleHaptics();
  void toggleMusic();
  void toggleSounds();
  /// The first press asks for a second one; the second resets.
  void pressReset();

  engine::widgets::Button* inputButton(int type) const;
  engine::widgets::Button* hapticsButton() const { return haptics_.get(); }
  engine::widgets::Button* resetButton() const { return reset_.get(); }
  engine::widgets::Button* closeButton() const { return close_.get(); }

  void onCreate() override;
  void onEnable() override;
  void onFrameTick() override;

 private:
  void refresh();

  engine::Ref<common::variables::IntVariable> inputType;
  engine::Ref<common::variables::BoolVariable> hapticsEnabled;
  engine::Ref<common::variables::BoolVariable> musicEnabled, soundEnabled;
  std::vector<engine::Ref<engine::widgets::Button>> inputs_;
  engine::Ref<engine::widgets::Button> haptics_, music_, sounds_, reset_, close_;
  bool resetArmed_ = false;
};

}  // namespace project::ui
