/// Yarn markup in delivered text: `[b]...[/b]`, `[wave size=2/]` and `[/]` tags are removed,
/// `\[`, `\]`, `\\`, `\%` and `\"` escapes resolved, `[nomarkup]...[/nomarkup]` kept as written,
/// and the format functions `[select/]`, `[plural/]` and `[ordinal/]` replaced by the case their
/// value picks, `%` standing for the value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::yarn::detail {

/// A substituted value reaches the markup pass between these two bytes, so that it reads
/// literally (a player's name with '[' in it) and stays one piece inside an attribute.
constexpr char kValueStart = '\x02';
constexpr char kValueEnd = '\x03';

/// Appends `value` wrapped for the markup pass.
void appendValue(std::string_view value, std::string& out);

/// The plural categories of one language, for `[plural/]` (cardinal) and `[ordinal/]`.
struct PluralRules {
  const char* language;
  std::string_view (*cardinal)(double n);
  std::string_view (*ordinal)(double n);
};

/// The rules for a locale ("en", "en-GB", "fr_CA"), or null when the language is not known.
const PluralRules* findPluralRules(std::string_view locale);
/// English: the default, and what an unknown locale falls back to.
const PluralRules& englishPluralRules();

/// Appends `text` with its markup removed to `out`. A select whose value matches no case and
/// has no `other` leaves the value itself, and a message in `fault`.
void stripMarkup(std::string_view text, const PluralRules& rules, std::string& out,
                 std::string* fault = nullptr);

/// Checks the format functions of a line's text, with each `{expression}` as an empty wrapped
/// value; returns the first fault, or empty. The slots (counted from 0) in the value of a
/// [plural/] or [ordinal/], which must be numbers, go to `numberSlots`.
std::string checkFormatFunctions(std::string_view text, std::vector<int>* numberSlots = nullptr);

}  // namespace engine::yarn::detail
