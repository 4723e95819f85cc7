/*
 * Records a script's true or false in a bool variable. OnValueChanged keeps the command handler on
 * the runner currently held, the handler calls SetOutcome, and parseBool decides whether the word
 * counts. onDestroy removes the handler again.
 */
#include "game/dialogue/yarn_outcome_controller.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/variables/bool_variable.hpp"

namespace project::dialogue {

namespace {

// Gives nullopt for blank text and for other words, so "yes" or "1" is not taken as true, while "
// TRUE " is.
std::optional<bool> parseBool(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  // Only the first argument is lowered, so the second must be given in lower case. The cast
  // matters because std::tolower is undefined for negative char values.
  auto same = [](std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
  };
  if (same(text, "true")) return true;
  if (same(text, "false")) return false;
  return std::nullopt;
}

}  // namespace

void YarnOutcomeController::SetOutcome(std::vector<std::string> parameters) {
  const std::string where = "YarnOutcomeController \"" + sceneObject().name() + "\": ";
  common::variables::BoolVariable* outcome = _conversationOutcome.get();
  if (!outcome) {
    // A missing variable is reported once, whereas a bad word below is reported each time.
    if (!reportedMissing_)
      engine::Log::error(where + "_conversationOutcome is not set; <<set_outcome>> does nothing");
    reportedMissing_ = true;
    return;
  }
  // Words after the first are ignored.
  const std::optional<bool> value =
      parameters.empty() ? std::nullopt : parseBool(parameters.front());
  if (!value) {
    engine::Log::error(where + "<<set_outcome>> needs true or false, got \"" +
                       (parameters.empty() ? std::string() : parameters.front()) + "\"");
    return;
  }
  outcome->SetValue(*value);
}

void YarnOutcomeController::OnValueChanged(
    const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
    const engine::Ref<engine::yarn::DialogueRunner>& newValue) {
  // Removing before adding keeps the handler in place when both sides name the same runner.
  if (engine::yarn::DialogueRunner* old = oldValue.get())
    old->RemoveCommandHandler(CommandHandlerName);
  // The captured handle tells whether `this` still exists when the runner calls, and is tested
  // before any member is used.
  if (engine::yarn::DialogueRunner* runner = newValue.get())
    runner->AddCommandHandler(CommandHandlerName,
                              [this, self = handle()](std::vector<std::string> parameters) {
                                if (engine::Object::isAlive(self))
                                  SetOutcome(std::move(parameters));
                              });
}

void YarnOutcomeController::onDestroy() {
  if (engine::yarn::DialogueRunner* runner = Value().get())
    runner->RemoveCommandHandler(CommandHandlerName);
}

}  // namespace project::dialogue
