/*
 * Turns the runner's current options into reply buttons and turns a tap back into an answer.
 * Button i stands for option i throughout: Show fills by that index and Choose looks the option up
 * by it. The flag `shown_` opens the window in which Choose acts, and Hide closes it.
 */
#include "game/dialogue/chat_options.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/yarn/dialogue_runner.hpp"

namespace project::dialogue {

std::string ChatOptions::replyText(const std::string& line) {
  std::string text = line;
  // The longer prefix is tried first: "Player: Hi" becomes "Hi", where the short prefix would
  // leave a leading space.
  for (const char* prefix : {"Player: ", "Player:"})
    if (text.rfind(prefix, 0) == 0) {
      text.erase(0, std::string(prefix).size());
      break;
    }
  return text;
}

void ChatOptions::onCreate() {
  Hide();
}

void ChatOptions::Hide() {
  shown_ = false;
  for (auto& b : _buttons)
    if (b) b->setActive(false);
  if (_panel) _panel->setActive(false);
}

void ChatOptions::Show() {
  engine::yarn::DialogueRunner* runner = _runner.get();
  if (!runner || _buttons.empty()) {
    if (!reportedMissing_)
      engine::Log::error(sceneObject().name() + ": ChatOptions needs _runner and _buttons");
    reportedMissing_ = true;
    return;
  }
  const auto& options = runner->CurrentOptions();
  if (options.size() > _buttons.size() && !reportedTooMany_) {
    engine::Log::error(sceneObject().name() + ": the script offers " +
                       std::to_string(options.size()) + " options, the chat has buttons for " +
                       std::to_string(_buttons.size()));
    reportedTooMany_ = true;
  }
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    engine::SceneObject* button = _buttons[i].get();
    if (!button) continue;
    // A disabled option keeps its place: of options 0 to 2 with 1 disabled, buttons 0 and 2 show,
    // so the indices still match the runner's.
    const bool offered = i < options.size() && options[i].enabled;
    if (offered)
      if (auto* label = button->getComponentInChildren<engine::widgets::TextLabel>(true))
        label->setText(replyText(options[i].line.text));
    button->setActive(offered);
  }
  if (_panel) _panel->setActive(true);
  shown_ = true;
}

void ChatOptions::Choose(std::int32_t index) {
  if (!shown_) return;  // a second tap on the way out
  engine::yarn::DialogueRunner* runner = _runner.get();
  Hide();
  if (!runner) return;
  const auto& options = runner->CurrentOptions();
  if (index < 0 || static_cast<std::size_t>(index) >= options.size()) return;
  // The reply goes out before the runner is answered, so listeners get it ahead of what the answer
  // brings.
  _onChosen.invoke("Player: " + replyText(options[static_cast<std::size_t>(index)].line.text));
  runner->SelectOption(index);
}

}  // namespace project::dialogue
