#include "game/levels/camera_controller.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project {

namespace {

using engine::render::CameraBlendStyle;

// A style's exact name ("EaseInOut") or its number ("1").
std::optional<CameraBlendStyle> parseStyle(std::string_view word) {
  if (auto style = engine::render::parseCameraBlendStyle(word)) return style;
  int number = -1;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, number);
  if (word.empty() || ec != std::errc() || ptr != end || number < 0 ||
      number > static_cast<int>(CameraBlendStyle::Custom))
    return std::nullopt;
  return static_cast<CameraBlendStyle>(number);
}

// Seconds written with a point, whatever the machine's locale; only finite numbers.
std::optional<float> parseSeconds(std::string_view word) {
  float seconds = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, seconds, std::chars_format::general);
  if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds))
    return std::nullopt;
  return seconds;
}

}  // namespace

std::string CameraController::where() const {
  return "CameraController \"" + sceneObject().name() + "\": ";
}

void CameraController::CameraTransitionTo(std::vector<std::string> parameters,
                                          std::function<void()> onComplete) {
  startRoutine(DoCameraTransitionTo(std::move(parameters), std::move(onComplete)));
}

engine::Routine CameraController::DoCameraTransitionTo(std::vector<std::string> parameters,
                                                       std::function<void()> onComplete) {
  std::string command = kCommandName;
  for (const std::string& word : parameters) command += " " + word;
  auto refuse = [&](const std::string& why) {
    engine::Log::error(where() + "<<" + command + ">>: " + why + "; the camera stays");
    onComplete();
  };
  engine::render::StateDrivenCamera* rig = _stateDrivenCamera.get();
  if (!rig || !rig->animatedTarget) {
    refuse(rig ? "the rig has no animatedTarget" : "_stateDrivenCamera is not set");
    co_return;
  }
  if (parameters.empty()) {
    refuse("needs the name of a camera state");
    co_return;
  }
  std::string state = parameters[0];
  std::ranges::transform(state, state.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  CameraBlendStyle style = CameraBlendStyle::Cut;
  if (parameters.size() >= 2) {
    const std::optional<CameraBlendStyle> parsed = parseStyle(parameters[1]);
    if (!parsed) {
      refuse("\"" + parameters[1] + "\" is not a blend style (Cut, EaseInOut, EaseIn, EaseOut, " +
             "HardIn, HardOut, Linear, Custom)");
      co_return;
    }
    style = *parsed;
  }
  float seconds = 0;
  if (parameters.size() >= 3) {
    const std::optional<float> parsed = parseSeconds(parameters[2]);
    if (!parsed) {
      refuse("\"" + parameters[2] + "\" is not a number of seconds");
      co_return;
    }
    seconds = *parsed;
  }
  rig->SetDefaultBlend(style, seconds);
  rig->animatedTarget->play(state);
  if (style != CameraBlendStyle::Cut && seconds > 0) {
    // Kept here while the blend runs: switched off before its end, this controller lets the
    // conversation go on (onDisable) instead of holding it for good.
    const std::uint64_t id = ++lastBlend_;
    blending_.push_back({id, std::move(onComplete)});
    co_await engine::seconds(seconds);
    const auto it = std::ranges::find(blending_, id, &Blend::id);
    if (it == blending_.end()) co_return;
    std::function<void()> done = std::move(it->onComplete);
    blending_.erase(it);
    done();
    co_return;
  }
  onComplete();
}

void CameraController::onDisable() {
  ReferenceBehaviour::onDisable();
  // The routines have ended with the disable; what they held completes now. The list is taken
  // first: a completion may run the conversation on to the next command.
  std::vector<Blend> blending = std::move(blending_);
  blending_.clear();
  for (Blend& blend : blending) blend.onComplete();
}

void CameraController::OnValueChanged(const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
                                      const engine::Ref<engine::yarn::DialogueRunner>& newValue) {
  if (engine::yarn::DialogueRunner* old = oldValue.get()) old->RemoveCommandHandler(kCommandName);
  engine::yarn::DialogueRunner* runner = newValue.get();
  if (!runner) return;
  // The handler stays on the runner after this component is gone: it then lets the
  // conversation go on instead of holding it for a camera that will never move.
  runner->AddBlockingCommandHandler(
      kCommandName, [this, self = handle()](std::vector<std::string> parameters,
                                            std::function<void()> onComplete) {
        if (!engine::Object::isAlive(self) || !isActiveAndEnabled()) {
          onComplete();
          return;
        }
        CameraTransitionTo(std::move(parameters), std::move(onComplete));
      });
}

}  // namespace project
