/*
 * Joins the words of a script command with spaces and writes the text to a string variable,
 * logging it first.
 */
#include "game/dialogue/yarn_command_set_string.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/variables/string_variable.hpp"

namespace project::dialogue {

void YarnCommandSetString::SetString(std::vector<std::string> words) {
  common::variables::StringVariable* variable = _stringVariable.get();
  if (!variable) {
    if (!reportedMissing_)
      engine::Log::error("YarnCommandSetString \"" + sceneObject().name() +
                         "\": _stringVariable is not set; <<set_string>> does nothing");
    reportedMissing_ = true;
    return;
  }
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  engine::Log::info("Setting " + variable->name() + " to " + joined);
  // Only an empty list ends here: a single empty word joins to " " and writes an empty string. The
  // check must also come before pop_back, which is undefined on an empty string.
  if (joined.empty()) {
    engine::Log::error("YarnCommandSetString \"" + sceneObject().name() +
                       "\": <<set_string>> needs at least one word; " + variable->name() +
                       " keeps its value");
    return;
  }
  // "hello world " becomes "hello world".
  joined.pop_back();
  variable->SetValue(std::move(joined));
}

}  // namespace project::dialogue
