/// An asset whose operations authored events call: open an address, delete every preference.
#pragma once

#include <functional>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "game/variables/string_variable.hpp"

namespace common::variables {

class UtilityObject : public engine::Asset {
 public:
  /// Opens an address in the platform's browser; true when the platform took it.
  using UrlOpener = std::function<bool(const std::string& url)>;

  /// Opens `url` when it is an http://, https:// or mailto: address (the scheme in any case);
  /// anything else (another scheme, spaces or control characters) is refused with an error line.
  void OpenURL(std::string url);
  /// `OpenURL` with the variable's value.
  void OpenUrl(StringVariable* url);
  /// Deletes every entry of the obscured preference store, then of the plain one: all progress,
  /// skins and settings.
  void DeleteAllPrefs();

  /// True for the addresses `OpenURL` opens.
  static bool IsOpenableUrl(const std::string& url);
  /// Sets what opens the addresses: the game installs the platform's browser, tests one that opens
  /// nothing. With none (empty, the start) an address is refused with an error line.
  static void SetUrlOpener(UrlOpener opener);

  static void reflect(engine::TypeInfo<UtilityObject>& t);
};

}  // namespace common::variables
