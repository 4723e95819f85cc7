/// The desktop's stand-in for a rewarded video: a full-screen overlay that counts down and then
/// offers to close, so that a reward can be earned (or skipped) without an ad network.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::widgets {
class Button;
class TextLabel;
}  // namespace engine::widgets

namespace velloro_sdk {

/// On the root of the "ad_placeholder" template (a canvas over everything, its backdrop taking
/// every press). `Show` activates it: "Reward in N" counts `_countdownSeconds` down on real time
/// (a paused or frozen game does not hold it), with the skip button there from the start; at 0
/// the skip button gives way to the close button. Closing then reports true; skipping, the back
/// key (Escape) before the end, or the overlay going away (disabled, destroyed) reports false.
/// The back key after the end closes it as the button does. It reports once, then hides; when
/// the game shuts down under it, it reports nothing.
class AdPlaceholder final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "ad_placeholder";

  /// Shows the ad; `onFinished` gets whether it was watched to the end. False (and nothing
  /// changes) while an ad is already showing.
  bool Show(std::function<void(bool)> onFinished);
  bool IsShowing() const { return showing_; }
  /// Seconds before the close button comes (0 once it is there).
  float SecondsLeft() const { return secondsLeft_; }
  bool Finished() const { return showing_ && secondsLeft_ <= 0; }

  /// The skip button's action: ends the ad unwatched.
  void Skip();
  /// The close button's action: ends the ad watched, once the countdown is over (before that it
  /// does nothing).
  void Close();

  /// The buttons a player (or a bot) presses.
  engine::widgets::Button* SkipButton() const;
  engine::widgets::Button* CloseButton() const;

  /// The placeholder on screen now, or null.
  static AdPlaceholder* Showing();
  /// True while an ad is on screen and on the frame the back key dismissed one: the screens
  /// beneath leave that press of the back key alone.
  static bool HoldsBackKey();

  void onFrameTick() override;
  void onDisable() override;

  static void reflect(engine::TypeInfo<AdPlaceholder>& t);

 private:
  void finish(bool watched, bool hide);
  void refresh();

  engine::Ref<engine::widgets::TextLabel> _countdownText;
  engine::Ref<engine::widgets::Button> _skipButton;
  engine::Ref<engine::widgets::Button> _closeButton;
  float _countdownSeconds = 5;

  std::function<void(bool)> onFinished_;
  bool showing_ = false;
  float secondsLeft_ = 0;
  int shownSeconds_ = -1;         // the whole seconds the label shows
  std::uint64_t shownFrame_ = 0;  // the frame of `Show`: its own time does not count
};

}  // namespace velloro_sdk
