/// The secret key that seals the obscured preference store.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace engine {

/// 32 bytes, wiped from memory when the key goes away. Never logged.
class PrefsKey {
 public:
  static constexpr std::size_t kSize = 32;
  /// The setting that overrides the key file: 64 hex digits.
  static constexpr const char* kEnvironmentSetting = "SLASH_PREFS_KEY";
  static constexpr const char* kFileName = "prefs.key";

  /// The key given by `SLASH_PREFS_KEY` when it is set and well formed (a malformed one logs an
  /// error line, without its value, and is ignored); otherwise the key file `dataDir`/prefs.key,
  /// created on first run with owner-only permissions (0600) and written atomically. A key file of
  /// the wrong size is moved aside (its name gains a timestamp) and replaced, with an error line.
  /// When no key file can be kept (empty `dataDir`, a folder that refuses it) the key is random
  /// for this run only, with an error line unless `dataDir` is empty.
  static PrefsKey load(const std::string& dataDir);
  /// A fresh random key.
  static PrefsKey random();
  /// The key written as 64 hex digits; false for anything else.
  static bool fromHex(const std::string& hex, PrefsKey& out);

  PrefsKey() = default;
  PrefsKey(const PrefsKey& other) = default;
  PrefsKey& operator=(const PrefsKey& other) = default;
  ~PrefsKey();

  const unsigned char* data() const { return bytes_.data(); }
  unsigned char* data() { return bytes_.data(); }

 private:
  std::array<unsigned char, kSize> bytes_{};
};

}  // namespace engine
