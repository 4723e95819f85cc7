#include "game/services/ad_placeholder.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text_label.hpp"

namespace velloro_sdk {

namespace {
engine::Ref<AdPlaceholder>& onScreen() {
  static engine::Ref<AdPlaceholder> shown;
  return shown;
}
// The frame on which the back key ended an ad (0: none yet).
std::uint64_t& backKeyFrame() {
  static std::uint64_t frame = 0;
  return frame;
}
engine::Input::KeyCode escapeKey() {
  static const engine::Input::KeyCode key = engine::InputScript::keyFromName("Escape").value_or(27);
  return key;
}
void setActive(engine::widgets::Button* button, bool active) {
  if (button) button->sceneObject().setActive(active);
}
}  // namespace

AdPlaceholder* AdPlaceholder::Showing() {
  AdPlaceholder* shown = onScreen().get();
  return shown && shown->showing_ ? shown : nullptr;
}

bool AdPlaceholder::HoldsBackKey() {
  if (Showing()) return true;
  engine::Application* app = engine::Application::currentOrNull();
  return app && backKeyFrame() != 0 && backKeyFrame() == app->time().frameCount();
}

engine::widgets::Button* AdPlaceholder::SkipButton() const {
  return _skipButton.get();
}
engine::widgets::Button* AdPlaceholder::CloseButton() const {
  return _closeButton.get();
}

bool AdPlaceholder::Show(std::function<void(bool)> onFinished) {
  if (showing_ || Showing()) return false;
  onFinished_ = std::move(onFinished);
  secondsLeft_ = std::isfinite(_countdownSeconds) ? std::max(_countdownSeconds, 0.f) : 0.f;
  shownSeconds_ = -1;
  shownFrame_ = app().time().frameCount();
  showing_ = true;
  onScreen() = this;
  sceneObject().setActive(true);
  refresh();
  return true;
}

void AdPlaceholder::onFrameTick() {
  if (!showing_ || app().time().frameCount() == shownFrame_) return;
  // Real time: the game's clock may stand still under the ad.
  secondsLeft_ -= app().time().unscaledDeltaTime();
  // Frames that add up to the countdown end it, whatever their rounding.
  if (secondsLeft_ < 1e-4f) secondsLeft_ = 0;
  refresh();
  if (app().subsystem<engine::Input>().keyDown(escapeKey())) {
    backKeyFrame() = app().time().frameCount();
    if (Finished())
      Close();
    else
      Skip();
  }
}

void AdPlaceholder::refresh() {
  const int seconds = static_cast<int>(std::ceil(secondsLeft_));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (engine::widgets::TextLabel* label = _countdownText.get())
    label->setText(seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned");
  setActive(SkipButton(), seconds > 0);
  setActive(CloseButton(), seconds <= 0);
}

void AdPlaceholder::Skip() {
  if (showing_) finish(false, true);
}

void AdPlaceholder::Close() {
  if (Finished()) finish(true, true);
}

void AdPlaceholder::onDisable() {
  if (!showing_) return;
  // Its scene going is the game shutting down (the persistent scene outlives every load): no
  // one is left to tell, and what the callback holds may be gone already.
  if (!scene().isLoaded()) onFinished_ = nullptr;
  // Otherwise someone took it off the screen: not watched.
  finish(false, false);
}

void AdPlaceholder::finish(bool watched, bool hide) {
  showing_ = false;
  if (onScreen() == this) onScreen() = nullptr;
  std::function<void(bool)> report = std::move(onFinished_);
  onFinished_ = nullptr;
  // Hidden before the report, so that the caller may show the next ad from it.
  if (hide) sceneObject().setActive(false);
  if (report) report(watched);
}

}  // namespace velloro_sdk
