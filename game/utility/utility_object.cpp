/*
 * Checks an address, then hands it to a replaceable opener, and clears the two preference stores.
 * OpenUrl unwraps a string variable and passes its text to OpenURL, where the address test comes
 * before the opener is looked at. The opener is shared by the whole program and has to be set
 * through SetUrlOpener before an address can open. Each refusal writes an error line and returns.
 */
#include "game/utility/utility_object.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"

namespace common::variables {
namespace {

UtilityObject::UrlOpener& opener() {
  static UtilityObject::UrlOpener current;
  return current;
}

bool startsWithNoCase(const std::string& s, std::string_view prefix) {
  // The size test comes first because std::equal reads as many characters of s as the prefix has.
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values, which a plain char above 0x7f can be.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Long or odd addresses are cut and escaped in log lines.
std::string shown(const std::string& url) {
  constexpr std::size_t kShown = 120;
  std::string out;
  for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    // Control characters become '?', so the address stays on one log line.
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (url.size() > kShown) out += "...";
  return out;
}

}  // namespace

bool UtilityObject::IsOpenableUrl(const std::string& url) {
  // Nothing the browser would read differently from what the log shows.
  const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
  if (!clean) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  return startsWithNoCase(url, "mailto:") && url.size() > 7;
}

void UtilityObject::SetUrlOpener(UrlOpener replacement) {
  opener() = std::move(replacement);
}

void UtilityObject::OpenURL(std::string url) {
  if (!IsOpenableUrl(url)) {
    engine::Log::error("UtilityObject: refused to open \"" + shown(url) +
                       "\": only http, https and mailto addresses are opened");
    return;
  }
  // Calling an empty std::function throws, so this test must stay ahead of the call.
  if (!opener()) {
    engine::Log::error("UtilityObject: \"" + shown(url) +
                       "\" not opened: this program opens no addresses");
    return;
  }
  opener()(url);
}

void UtilityObject::OpenUrl(StringVariable* url) {
  if (!url) {
    engine::Log::error("UtilityObject: OpenUrl has no string variable");
    return;
  }
  const auto value = url->Value();
  if (!value) {
    engine::Log::error("UtilityObject: the string variable \"" + url->name() +
                       "\" holds no address");
    return;
  }
  OpenURL(*value);
}

void UtilityObject::DeleteAllPrefs() {
  engine::Application* app = engine::Application::currentOrNull();
  if (!app) {
    engine::Log::error("UtilityObject: DeleteAllPrefs needs a running application");
    return;
  }
  auto& prefs = app->subsystem<engine::Preferences>();
  prefs.obscuredStore().deleteAll();
  prefs.store().deleteAll();
}

}  // namespace common::variables
