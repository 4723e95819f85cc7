/*
 * Turns line text with bracket tags, escapes and marked values into the plain text to show.
 * appendValue wraps a value between kValueStart and kValueEnd, and stripMarkup later copies such a
 * span literally, so brackets in a value are not read as tags. stripMarkup goes once from left to
 * right: it drops ordinary tags and replaces select, plural and ordinal tags by the case their
 * value picks, using the given PluralRules. checkFormatFunctions runs the same tag parser ahead of
 * time and reports the faults that stripMarkup passes over by leaving the tag to its ordinary
 * handling.
 */
#include "engine/yarn/detail/markup.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/yarn/value.hpp"

namespace engine::yarn::detail {
namespace {

bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool space(char c) {
  return c == ' ' || c == '\t';
}

/// The characters a backslash escapes in line text the markup pass reads.
bool escapable(char c) {
  // A backslash before any other character is no escape in stripMarkup, and both characters stay
  // in the output.
  return c == '[' || c == ']' || c == '\\' || c == '%' || c == '"';
}

/// The characters where the markup pass has something to do.
bool special(char c) {
  return c == '[' || c == '\\' || c == kValueStart;
}

/// True when `inside` (between '[' and ']') reads as a tag: "/", "/name", "name", "name=v",
/// "name a=b", "name/". `name` gets the tag's name, `closing` whether it starts with '/'.
bool readTag(std::string_view inside, std::string_view& name, bool& closing) {
  // A lone "/" is accepted with an empty name, which is the form of "[/]".
  closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  if (closing && inside.empty()) {
    name = {};
    return true;
  }
  // A name starts with a letter, so that "list[0]" stays text.
  if (inside.empty() || !(std::isalpha(static_cast<unsigned char>(inside[0])) || inside[0] == '_'))
    return false;
  std::size_t n = 0;
  while (n < inside.size() && nameChar(inside[n])) ++n;
  name = inside.substr(0, n);
  if (n == inside.size()) return true;
  const char after = inside[n];
  // A closing tag must be the name alone, so "[/b x]" stays text, and so does "[a.b]", because a
  // dot may not follow a name.
  return !closing && (after == '=' || after == ' ' || after == '/');
}

/// The first '[' or ']' at or after `from` that is neither escaped nor inside a value.
std::size_t findBracket(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kValueStart) {
      // Moves to the value's end mark, which the loop's ++i then passes. A value without an end
      // mark hides the rest of the text, so there is no bracket to find.
      i = text.find(kValueEnd, i);
      if (i == std::string_view::npos) return i;
    } else if (c == '\\' && i + 1 < text.size() && escapable(text[i + 1])) {
      ++i;
    } else if (c == '[' || c == ']') {
      // An opening bracket is returned as well, so that the caller can tell "[a [b]" from a
      // finished tag.
      return i;
    }
  }
  return std::string_view::npos;
}

// --- Format functions ------------------------------------------------------------------------

enum class Format { Select, Plural, Ordinal };

bool formatNamed(std::string_view name, Format& format) {
  if (name == "select")
    format = Format::Select;
  else if (name == "plural")
    format = Format::Plural;
  else if (name == "ordinal")
    format = Format::Ordinal;
  else
    return false;
  return true;
}

// Both views point into the text being parsed and are valid only as long as it is.
struct Attribute {
  std::string_view name;
  std::string_view raw;  ///< between the quotes, or the bare word; escapes and values unresolved
};

constexpr int kMaxCases = 24;

// The result of parseFormat. The cases sit in a fixed array, so filling them allocates nothing;
// only the first count entries are in use.
struct FormatTag {
  Format format = Format::Select;
  std::string_view name;
  bool hasValue = false;
  Attribute value;
  Attribute cases[kMaxCases];
  int count = 0;
  std::size_t end = 0;  ///< after the closing ']'

  // Returns a pointer into this tag's own array, so it must not outlive the tag. The "value"
  // attribute is kept apart and is not found here.
  const Attribute* find(std::string_view key) const {
    for (int i = 0; i < count; ++i)
      if (cases[i].name == key) return &cases[i];
    return nullptr;
  }
};

bool category(std::string_view name) {
  return name == "zero" || name == "one" || name == "two" || name == "few" || name == "many" ||
         name == "other";
}

/// Parses the format function whose '[' is at `open` and whose name is `name`. On a fault,
/// returns false with `error` set (when given).
bool parseFormat(std::string_view text, std::size_t open, std::string_view name, FormatTag& tag,
                 std::string* error) {
  // Gives false in every case, so that "return fail(...)" both reports and leaves; with a null
  // error the message is dropped.
  auto fail = [&](std::string message) {
    if (error) *error = "[" + std::string(name) + "]: " + message;
    return false;
  };
  tag.name = name;
  // Starts just after the '[' and the name, which formatNameAt has already matched.
  std::size_t pos = open + 1 + name.size();
  for (;;) {
    while (pos < text.size() && space(text[pos])) ++pos;
    if (pos >= text.size()) return fail("not closed with '/]'");
    const char c = text[pos];
    // The only way out of the loop without a fault. Spaces may stand between '/' and ']', and end
    // lands after the bracket.
    if (c == '/') {
      ++pos;
      while (pos < text.size() && space(text[pos])) ++pos;
      if (pos >= text.size() || text[pos] != ']') return fail("'/' must be followed by ']'");
      tag.end = pos + 1;
      break;
    }
    if (c == ']') return fail("a format function closes itself: end it with '/]'");
    const std::size_t start = pos;
    while (pos < text.size() && nameChar(text[pos])) ++pos;
    if (pos == start) return fail(std::string("unexpected '") + c + "'");
    Attribute attribute{text.substr(start, pos - start), {}};
    if (pos >= text.size() || text[pos] != '=')
      return fail("attribute \"" + std::string(attribute.name) + "\" has no value (" +
                  std::string(attribute.name) + "=\"...\")");
    ++pos;
    if (pos < text.size() && text[pos] == '"') {
      const std::size_t first = ++pos;
      for (; pos < text.size() && text[pos] != '"'; ++pos) {
        // A value is skipped whole, so a quote inside it does not end the attribute. If its end
        // mark is missing, pos becomes npos and the check after the loop reports an open quote.
        if (text[pos] == kValueStart) {
          pos = text.find(kValueEnd, pos);
          if (pos == std::string_view::npos) break;
        } else if (text[pos] == '\\' && pos + 1 < text.size()) {
          ++pos;
        }
      }
      if (pos >= text.size())
        return fail("the quote of \"" + std::string(attribute.name) + "\" is not closed");
      attribute.raw = text.substr(first, pos - first);
      ++pos;
    } else {
      const std::size_t first = pos;
      for (; pos < text.size(); ++pos) {
        const char v = text[pos];
        // A bare word ends at a space, ']', a quote or "/]". A slash elsewhere belongs to the
        // word, so value=a/b keeps its slash.
        if (space(v) || v == ']' || v == '"' ||
            (v == '/' && pos + 1 < text.size() && text[pos + 1] == ']'))
          break;
        if (v == kValueStart) {
          pos = text.find(kValueEnd, pos);
          if (pos == std::string_view::npos) return fail("a value is cut off");
        } else if (v == '\\' && pos + 1 < text.size()) {
          ++pos;
        }
      }
      if (pos == first)
        return fail("attribute \"" + std::string(attribute.name) + "\" has an empty value");
      attribute.raw = text.substr(first, pos - first);
    }
    // "value" is not among the cases, so its repetition has to be tested through hasValue.
    if ((attribute.name == "value" && tag.hasValue) || tag.find(attribute.name))
      return fail("attribute \"" + std::string(attribute.name) + "\" is given twice");
    if (attribute.name == "value") {
      tag.value = attribute;
      tag.hasValue = true;
    } else if (tag.count == kMaxCases) {
      // Tested before storing: with a limit of 24, the 24th case still fits and the 25th is
      // refused before it could be written past the array.
      return fail("more than " + std::to_string(kMaxCases) + " cases");
    } else {
      tag.cases[tag.count++] = attribute;
    }
  }
  if (!tag.hasValue) return fail("needs value=...");
  if (tag.format == Format::Select) {
    if (tag.count == 0) return fail("has no cases (key=\"text\")");
    return true;
  }
  // Plural and ordinal keys are limited to the category names, so a misspelled key is reported and
  // not silently left unused. A select may use any name as its key.
  for (int i = 0; i < tag.count; ++i)
    if (!category(tag.cases[i].name))
      return fail("\"" + std::string(tag.cases[i].name) +
                  "\" is not a plural category (zero, one, two, few, many, other)");
  if (!tag.find("other")) return fail("needs an other=\"...\" case");
  return true;
}

/// The format function named at the '[' at `open` ("[plural ...", "[select/]"), if any.
bool formatNameAt(std::string_view text, std::size_t open, Format& format, std::string_view& name) {
  // Reads the longest name first, so "[pluralize ...]" is not taken for plural. "[select=x]" is
  // refused as well, since only a space, '/' or ']' may follow.
  std::size_t n = open + 1;
  while (n < text.size() && nameChar(text[n])) ++n;
  name = text.substr(open + 1, n - open - 1);
  return formatNamed(name, format) && n < text.size() &&
         (space(text[n]) || text[n] == '/' || text[n] == ']');
}

/// Appends `raw` with its escapes resolved and its values unwrapped; with `value`, an unescaped
/// '%' stands for it.
void appendResolved(std::string_view raw, const std::string* value, std::string& out) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // Here a backslash escapes whatever follows, not just the characters in escapable(); a single
    // one at the end is kept.
    if (c == '\\' && i + 1 < raw.size()) {
      out += raw[++i];
    } else if (c == kValueStart) {
      // The value is copied in one piece, so a '%' or backslash inside it stays literal. Without
      // an end mark it runs to the end of raw.
      const std::size_t end = raw.find(kValueEnd, i);
      const std::size_t last = end == std::string_view::npos ? raw.size() : end;
      out.append(raw.substr(i + 1, last - i - 1));
      i = last;
    } else if (c == '%' && value) {
      out += *value;
    } else {
      out += c;
    }
  }
}

/// The case the tag's value picks, or null (a select without a match or `other`).
const Attribute* pick(const FormatTag& tag, const std::string& value, const PluralRules& rules) {
  // A select compares the value with the keys exactly, including case.
  if (tag.format == Format::Select) {
    if (const Attribute* a = tag.find(value)) return a;
    return tag.find("other");
  }
  double n = 0;
  // A value that is not a number keeps "other". A category the tag does not list falls back to it
  // too: an English 1 picks "one", but uses other="..." when there is no one="...".
  std::string_view which = "other";
  if (parseNumber(value, n))
    which = tag.format == Format::Plural ? rules.cardinal(n) : rules.ordinal(n);
  if (const Attribute* a = tag.find(which)) return a;
  return tag.find("other");
}

// --- Plural rules ----------------------------------------------------------------------------
// The integer forms of the common locales' rules; a fraction is "other" except where a
// language says otherwise.

bool whole(double n, double& i) {
  // On success i is the absolute value, so -1 counts like 1 in the rules that use it. A fraction,
  // an infinity or a NaN gives false and leaves i as it was.
  if (!std::isfinite(n) || std::trunc(n) != n) return false;
  i = std::fabs(n);
  return true;
}

// Works on doubles throughout, so large counts need no conversion to an integer type that could
// overflow.
double mod(double i, double m) {
  return std::fmod(i, m);
}

std::string_view otherOnly(double) {
  return "other";
}

std::string_view englishCardinal(double n) {
  double i = 0;
  return whole(n, i) && i == 1 ? "one" : "other";
}

// The hundreds test takes out the teens: 21 is "one", 22 "two" and 23 "few", but 11, 12, 13 and
// 112 are "other".
std::string_view englishOrdinal(double n) {
  double i = 0;
  if (!whole(n, i)) return "other";
  const double ten = mod(i, 10), hundred = mod(i, 100);
  if (ten == 1 && hundred != 11) return "one";
  if (ten == 2 && hundred != 12) return "two";
  if (ten == 3 && hundred != 13) return "few";
  return "other";
}

// Fractions count here: 0, 1 and 1.5 are "one", and 2 is "other".
std::string_view frenchCardinal(double n) {
  return std::isfinite(n) && std::fabs(n) < 2 ? "one" : "other";
}

std::string_view frenchOrdinal(double n) {
  return n == 1 ? "one" : "other";
}

// 1 and 21 are "one", 2 and 24 "few", 5, 11 and 12 "many"; a fraction such as 1.5 is "other".
std::string_view russianCardinal(double n) {
  double i = 0;
  if (!whole(n, i)) return "other";
  const double ten = mod(i, 10), hundred = mod(i, 100);
  if (ten == 1 && hundred != 11) return "one";
  if (ten >= 2 && ten <= 4 && !(hundred >= 12 && hundred <= 14)) return "few";
  return "many";
}

// Differs from the Russian rule in that only 1 itself is "one": 21 is "many", while 22 is still
// "few".
std::string_view polishCardinal(double n) {
  double i = 0;
  if (!whole(n, i)) return "other";
  if (i == 1) return "one";
  const double ten = mod(i, 10), hundred = mod(i, 100);
  if (ten >= 2 && ten <= 4 && !(hundred >= 12 && hundred <= 14)) return "few";
  return "many";
}

// English must stay first, because englishPluralRules returns entry 0. Language names must be
// lower case, since findPluralRules lowers only the name it is given.
const PluralRules kRules[] = {
    {"en", englishCardinal, englishOrdinal},
    {"de", englishCardinal, otherOnly},
    {"nl", englishCardinal, otherOnly},
    {"fr", frenchCardinal, frenchOrdinal},
    {"ru", russianCardinal, otherOnly},
    {"uk", russianCardinal, otherOnly},
    {"pl", polishCardinal, otherOnly},
    {"ja", otherOnly, otherOnly},
    {"zh", otherOnly, otherOnly},
    {"ko", otherOnly, otherOnly},
};

}  // namespace

const PluralRules& englishPluralRules() {
  return kRules[0];
}

// Only the part before the first '-' or '_' counts, in any case, so "fr-CA" and "FR" both find
// "fr". An unlisted or empty language gives null, and the caller chooses the fallback.
const PluralRules* findPluralRules(std::string_view locale) {
  const std::size_t cut = locale.find_first_of("-_");
  const std::string_view language = locale.substr(0, cut);
  for (const PluralRules& r : kRules) {
    const std::string_view name = r.language;
    if (name.size() != language.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = name[i] == std::tolower(static_cast<unsigned char>(language[i]));
    if (same) return &r;
  }
  return nullptr;
}

void appendValue(std::string_view value, std::string& out) {
  out += kValueStart;
  // The literal has to hold the same two characters as kValueStart and kValueEnd, or a mark inside
  // a value would get through this quick path and end the value early.
  if (value.find_first_of("\x02\x03") == std::string_view::npos) {
    out.append(value);
  } else {
    for (char c : value)
      if (c != kValueStart && c != kValueEnd) out += c;
  }
  out += kValueEnd;
}

namespace {

/// Writes the case the format function at `open` picks; false when it does not parse. Kept out
/// of the markup loop: a tag with room for every case is made only for a format function.
bool replaceFormat(std::string_view text, std::size_t open, Format format, std::string_view name,
                   const PluralRules& rules, std::string& out, std::string* fault,
                   std::size_t& next) {
  FormatTag tag;
  tag.format = format;
  // Without an error string a bad tag just gives false, with out and next untouched, so the caller
  // can go on from the same '['.
  if (!parseFormat(text, open, name, tag, nullptr)) return false;
  std::string value;
  // The value is resolved first, with '%' left as it is, because picking a case and filling in its
  // '%' both need the final string.
  appendResolved(tag.value.raw, nullptr, value);
  if (const Attribute* chosen = pick(tag, value, rules)) {
    // For value=3 and other="% coins" this writes "3 coins". The result goes straight to out and
    // is not scanned again, so tags inside a case stay as written.
    appendResolved(chosen->raw, &value, out);
  } else {
    out += value;
    if (fault)
      *fault = "[" + std::string(name) + "] has no case for \"" + value + "\" and no other=\"...\"";
  }
  next = tag.end;
  return true;
}

}  // namespace

// Appends to out without clearing it. fault is written only when a format function finds no case,
// so the caller should clear it beforehand.
void stripMarkup(std::string_view text, const PluralRules& rules, std::string& out,
                 std::string* fault) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Plain text goes over in runs: most lines have no markup at all.
    std::size_t run = i;
    while (run < text.size() && !special(text[run])) ++run;
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      if (i == text.size()) break;
    }
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && escapable(text[i + 1])) {
      out += text[i + 1];
      i += 2;
      continue;
    }
    if (c == kValueStart) {
      const std::size_t end = text.find(kValueEnd, i);
      const std::size_t last = end == std::string_view::npos ? text.size() : end;
      out.append(text.substr(i + 1, last - i - 1));
      // Without an end mark this is one past the text's size, which the loop's condition still
      // handles.
      i = last + 1;
      continue;
    }
    if (c == '[') {
      Format format;
      std::string_view name;
      // replaceFormat moves i past the tag only when it succeeds; otherwise the bracket gets its
      // second chance below as an ordinary tag.
      if (formatNameAt(text, i, format, name) &&
          replaceFormat(text, i, format, name, rules, out, fault, i))
        continue;
      const std::size_t end = findBracket(text, i + 1);
      bool closing = false;
      if (end != std::string_view::npos && text[end] == ']' &&
          readTag(text.substr(i + 1, end - i - 1), name, closing)) {
        i = end + 1;
        // A self-closing tag between words leaves one space, not two ("a [pause/] b").
        const bool selfClosing = text[end - 1] == '/' && !closing;
        // In "a [pause/] b" out ends with a space and another follows the tag, so the second is
        // skipped and "a b" remains. An empty out counts too, which keeps a leading tag from
        // leaving a space at the front.
        if (selfClosing && (out.empty() || out.back() == ' ') && i < text.size() && text[i] == ' ')
          ++i;
        if (!closing && name == "nomarkup") {
          const std::size_t stop = text.find("[/nomarkup]", i);
          const std::size_t last = stop == std::string_view::npos ? text.size() : stop;
          // Copies the stretch with its brackets. Only the value marks go, along with a backslash
          // before '%' or a quote; the character after that backslash is copied on the next turn.
          for (std::size_t k = i; k < last; ++k) {
            const char n = text[k];
            if (n == '\\' && k + 1 < last && (text[k + 1] == '%' || text[k + 1] == '"')) continue;
            if (n != kValueStart && n != kValueEnd) out += n;
          }
          // 11 is the length of "[/nomarkup]".
          i = stop == std::string_view::npos ? text.size() : stop + 11;
        }
        continue;
      }
    }
    // Reached by a '[' that starts no tag and by a backslash that escapes nothing; both are kept
    // as text.
    out += c;
    ++i;
  }
}

// Returns the first fault found, or an empty string. numberSlots, when given, collects the
// zero-based positions, among all the text's values, of those a plural or ordinal depends on;
// slots found before a fault stay in it.
std::string checkFormatFunctions(std::string_view text, std::vector<int>* numberSlots) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c == kValueStart) {
      i = text.find(kValueEnd, i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (c != '[') continue;
    if (text.substr(i).starts_with("[nomarkup]")) {  // kept as written, so never a fault
      i = text.find("[/nomarkup]", i);
      if (i == std::string_view::npos) break;
      continue;
    }
    FormatTag tag;
    std::string_view name;
    if (!formatNameAt(text, i, tag.format, name)) continue;
    std::string error;
    if (!parseFormat(text, i, name, tag, &error)) return error;
    if (numberSlots && tag.format != Format::Select) {
      // raw is a view into text, so the pointer difference is its offset. The start marks before
      // it give the first slot: with one value earlier in the line, the value in this tag is slot
      // 1.
      const std::size_t at = static_cast<std::size_t>(tag.value.raw.data() - text.data());
      int slot = static_cast<int>(std::count(text.begin(), text.begin() + at, kValueStart));
      for (char v : tag.value.raw)
        if (v == kValueStart) numberSlots->push_back(slot++);
    }
    // A value written in the script (not substituted) can be checked now.
    if (tag.value.raw.find(kValueStart) == std::string_view::npos) {
      std::string value;
      appendResolved(tag.value.raw, nullptr, value);
      double number = 0;
      if (tag.format != Format::Select && !parseNumber(value, number))
        return "[" + std::string(name) + "]: value \"" + value + "\" is not a number";
      // A select on fixed text that matches no key would show the bare value, so it is reported
      // here. With a substituted value the match is known only in stripMarkup.
      if (tag.format == Format::Select && !tag.find(value) && !tag.find("other"))
        return "[select]: no case for \"" + value + "\"";
    }
    // Leaves i on the closing ']' for the loop's ++i to pass, so the text inside the cases is not
    // checked for tags of its own.
    i = tag.end - 1;
  }
  return {};
}

}  // namespace engine::yarn::detail
