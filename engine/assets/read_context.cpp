#include "engine/assets/read_context.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/log_source.hpp"

namespace engine {

ReadContext::ReadContext(std::string file, AssetDatabase* assets, std::shared_ptr<LogSource> source)
    : file_(std::move(file)),
      assets_(assets),
      source_(source ? std::move(source) : std::make_shared<LogSource>(file_)) {}

ReadContext::~ReadContext() = default;

// Parts are appended rather than concatenated: GCC 12 at -O3 reports a false -Wrestrict on
// `"." + std::string(key)`, and this also saves a temporary per part.
ReadContext::Scope ReadContext::at(std::string_view key) {
  std::string& part = path_.emplace_back();
  part.reserve(key.size() + 1);
  if (path_.size() > 1) part += '.';
  part += key;
  return Scope(*this);
}

ReadContext::Scope ReadContext::at(std::size_t index) {
  std::string& part = path_.emplace_back(1, '[');
  part += std::to_string(index);
  part += ']';
  return Scope(*this);
}

ReadContext::Scope ReadContext::atPath(const std::string& path) {
  std::vector<std::string> saved = std::move(path_);
  path_ = {path};
  return Scope(*this, std::move(saved));
}

std::string ReadContext::path() const {
  std::string out;
  for (const auto& part : path_) out += part;
  return out;
}

void ReadContext::error(std::string_view what) {
  errorAt(path(), what);
}

void ReadContext::errorAt(const std::string& path, std::string_view what) {
  ++errors_;
  std::string line = file_;
  line += ": ";
  if (!path.empty()) {
    line += path;
    line += ": ";
  }
  line += what;
  source_->error(line);
}

void ReadContext::expected(std::string_view expected, const Json& got) {
  error("expected " + std::string(expected) + ", got " + describeJson(got));
}

void ReadContext::runFixups() {
  // Fixups may add fixups (an event target resolved, then its method); run until none are left.
  for (std::size_t i = 0; i < fixups_.size(); ++i) {
    auto fixup = std::move(fixups_[i]);
    fixup();
  }
  fixups_.clear();
}

namespace {
constexpr std::size_t kDescribeMax = 60;

// Renders at most about kDescribeMax characters. Every level of nesting writes a bracket first, so
// the recursion stops within kDescribeMax levels however deep the value is.
void describeInto(const Json& value, std::string& out) {
  if (out.size() > kDescribeMax) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& item : value) {
      if (out.size() > kDescribeMax) return;
      if (!first) out += ',';
      first = false;
      describeInto(item, out);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > kDescribeMax) return;
      if (!first) out += ',';
      first = false;
      out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
      describeInto(it.value(), out);
    }
    out += '}';
  } else {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}
}  // namespace

bool checkKeys(const Json& entry, std::initializer_list<std::string_view> allowed, ReadContext& ctx,
               const char* what) {
  bool ok = true;
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      auto scope = ctx.at(it.key());
      ctx.error(std::string("unknown key of ") + what);
      ok = false;
    }
  return ok;
}

std::string describeJson(const Json& value) {
  std::string text;
  describeInto(value, text);
  if (text.size() > kDescribeMax) {
    std::size_t cut = kDescribeMax - 3;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

}  // namespace engine
