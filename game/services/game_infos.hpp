/// The publisher layer's configuration record, read from content/publisher.json.
#pragma once

#include <string>

namespace velloro_sdk {

/// Identifiers of the game per platform. Only public identifiers live here: service keys are
/// secrets and belong to the build machine, never to content.
struct GameInfos {
  std::string gameName = "slash";
  std::string version = "0.0.0";
  std::string androidBundleId;
  std::string iosBundleId;
  std::string iosAppStoreId;
  bool analyticsEnabled = true;  ///< false: level reports are not kept

  /// Reads `file`. A missing or non-JSON file gives the defaults after one error line naming the
  /// file; a field of the wrong kind keeps its default after one error line naming file and field.
  /// Unknown fields are ignored.
  static GameInfos load(const std::string& file);
  /// content/publisher.json under `contentDir`.
  static GameInfos loadFromContent(const std::string& contentDir);
};

}  // namespace velloro_sdk
