#include "engine/yarn/detail/markup.hpp"

#include <cctype>

namespace engine::yarn::detail {
namespace {

bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

/// True when `inside` (between '[' and ']') reads as a tag: "/", "/name", "name", "name=v",
/// "name a=b", "name/". `name` gets the tag's name, `closing` whether it starts with '/'.
bool readTag(std::string_view inside, std::string_view& name, bool& closing) {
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
  return !closing && (after == '=' || after == ' ' || after == '/');
}

}  // namespace

void stripMarkup(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() &&
        (text[i + 1] == '[' || text[i + 1] == ']' || text[i + 1] == '\\')) {
      out += text[i + 1];
      i += 2;
      continue;
    }
    if (c == '[') {
      const std::size_t end = text.find_first_of("[]", i + 1);
      std::string_view name;
      bool closing = false;
      if (end != std::string_view::npos && text[end] == ']' &&
          readTag(text.substr(i + 1, end - i - 1), name, closing)) {
        i = end + 1;
        // A self-closing tag between words leaves one space, not two ("a [pause/] b").
        const bool selfClosing = text[end - 1] == '/' && !closing;
        if (selfClosing && (out.empty() || out.back() == ' ') && i < text.size() && text[i] == ' ')
          ++i;
        if (!closing && name == "nomarkup") {
          const std::size_t stop = text.find("[/nomarkup]", i);
          const std::size_t last = stop == std::string_view::npos ? text.size() : stop;
          out.append(text.substr(i, last - i));
          i = stop == std::string_view::npos ? text.size() : stop + 11;
        }
        continue;
      }
    }
    out += c;
    ++i;
  }
}

void appendLiteral(std::string_view value, std::string& out) {
  for (char c : value) {
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
}

}  // namespace engine::yarn::detail
