#include "engine/assets/json_file.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {
/// Line and column (1-based) of the byte at `offset` (0-based).
std::pair<std::size_t, std::size_t> lineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

/// The reason of a parse error without the library's prefix, position and echo of the input:
/// "syntax error while parsing object - unexpected '}'; expected string literal".
std::string reasonOf(const std::string& what) {
  std::string reason = what;
  if (reason.starts_with('['))
    if (auto close = reason.find("] "); close != std::string::npos)
      reason = reason.substr(close + 2);
  if (auto column = reason.find("column "); column != std::string::npos)
    if (auto colon = reason.find(": ", column); colon != std::string::npos)
      reason = reason.substr(colon + 2);
  if (auto echo = reason.find("; last read: '"); echo != std::string::npos) {
    auto end = reason.find("'; ", echo + 14);
    reason = end == std::string::npos ? reason.substr(0, echo)
                                      : reason.substr(0, echo) + reason.substr(end + 1);
  }
  return reason;
}

std::string at(const std::string& text, std::size_t offset) {
  auto [line, column] = lineAndColumn(text, offset);
  return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// Thrown out of the parser when a value nests too deep; carries the JSON path of that value.
struct TooDeep {
  std::string path;
};

/// Follows the parser's events to know the JSON path ("objects[3].components") of the value being
/// read, and stops the parse at a value nested more than kMaxJsonDepth deep.
class DepthGuard {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        countElement();
        if (open_.size() >= kMaxJsonDepth) throw TooDeep{path()};
        open_.push_back({event == Event::array_start, 0, {}});
        break;
      case Event::key:
        open_.back().key = parsed.get<std::string>();
        break;
      case Event::value:
        countElement();
        break;
      case Event::object_end:
      case Event::array_end:
        open_.pop_back();
        break;
    }
    return true;
  }

 private:
  struct Open {
    bool array;
    std::size_t elements;  // of an array, read so far (the current one included)
    std::string key;       // of an object, the current one
  };

  void countElement() {
    if (!open_.empty() && open_.back().array) ++open_.back().elements;
  }

  // The path of the value being read, in the reader's own notation.
  std::string path() const {
    std::string out;
    for (const Open& o : open_) {
      if (o.array) {
        out += '[';
        out += std::to_string(o.elements - 1);
        out += ']';
      } else {
        if (!out.empty()) out += '.';
        out += o.key;
      }
    }
    return out;
  }

  std::vector<Open> open_;
};
}  // namespace

bool readJsonFile(const std::string& file, const std::string& shown, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error(shown + ": cannot be opened");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseJson(buffer.str(), shown, out);
}

bool parseJson(const std::string& text, const std::string& shown, nlohmann::json& out) {
  try {
    out = nlohmann::json::parse(text, DepthGuard());
    return true;
  } catch (const TooDeep& e) {
    // Every later walk of the value (copies, error lines, the reader) would recurse that deep.
    Log::error(shown + ": " + (e.path.empty() ? "" : e.path + ": ") + "nested more than " +
               std::to_string(kMaxJsonDepth) + " levels deep");
    return false;
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the offending byte from 1.
    const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    Log::error(shown + ": not valid JSON" + at(text, offset) + ": " + reasonOf(e.what()));
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e400") is thrown as out_of_range, without a position;
    // the message quotes the number, so find it in the text.
    std::string what = e.what();
    std::string where;
    if (auto open = what.find('\''); open != std::string::npos)
      if (auto close = what.find('\'', open + 1); close != std::string::npos)
        if (auto found = text.find(what.substr(open + 1, close - open - 1));
            found != std::string::npos)
          where = at(text, found);
    Log::error(shown + ": not valid JSON" + where + ": " + reasonOf(what));
    return false;
  }
}

}  // namespace engine
