/*
 * Turns the words of a script command into a 32-bit integer and writes it to a variable. SetInt
 * joins the words, logs them, and hands the text to parseInt; an empty result leaves the variable
 * as it was.
 */
#include "game/dialogue/yarn_command_set_int.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/variables/int_variable.hpp"

namespace project::dialogue {

namespace {

// A decimal 32-bit integer with optional surrounding white space and a leading sign.
std::optional<std::int32_t> parseInt(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  // std::from_chars takes a minus sign but no plus, so "+7" has to become "7" first.
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A lone "+" is empty by now, 2147483648 sets ec, and "12x" or "1 2" stops before the end; each
  // is refused rather than read in part.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

void YarnCommandSetInt::SetInt(std::vector<std::string> words) {
  common::variables::IntVariable* variable = _stringVariable.get();
  if (!variable) {
    if (!reportedMissing_)
      engine::Log::error("YarnCommandSetInt \"" + sceneObject().name() +
                         "\": _stringVariable is not set; <<set_int>> does nothing");
    reportedMissing_ = true;
    return;
  }
  // The words "4" and "2" join as "4 2 ", which is logged before parsing, so refused text shows up
  // in the log too.
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  engine::Log::info("Setting " + variable->name() + " to " + joined);
  // The cut takes off the space added after the last word.
  const std::optional<std::int32_t> value =
      joined.empty() ? std::nullopt
                     : parseInt(std::string_view(joined).substr(0, joined.size() - 1));
  if (!value) {
    engine::Log::error("YarnCommandSetInt \"" + sceneObject().name() + "\": <<set_int>> needs a " +
                       "whole number, got \"" + joined + "\"; " + variable->name() +
                       " keeps its value");
    return;
  }
  variable->SetValue(*value);
}

}  // namespace project::dialogue
