/// The secret key that seals the obscured preference store.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace engine {

struct LoadedPrefsKey;

/// 32 bytes, wiped from memory when the key goes away. Never logged.
class PrefsKey {
 public:
  static constexpr std::size_t kSize = 32;
  /// The setting that overrides the key file: 64 hex digits.
  static constexpr const char* kEnvironmentSetting = "SLASH_PREFS_KEY";
  static constexpr const char* kFileName = "prefs.key";

  /// The key given by `SLASH_PREFS_KEY` when it is set and well formed (a malformed one logs an
  /// error line, without its value, and is ignored); otherwise the key file `dataDir`/prefs.key.
  /// A new key is made, and kept in prefs.key with owner-only permissions (0600), written
  /// atomically, only when nothing could have been sealed with another one: the file is missing,
  /// or is damaged (not 32 bytes; moved aside, its name gaining a timestamp), and
  /// `sealedEntriesExist` is false. In every other case where no key can be had (the file cannot
  /// be read, is not a file, or cannot be kept) the result is marked unusable and its key is
  /// random: nothing may be sealed with it. An empty `dataDir` gives a usable random key for a
  /// store that keeps nothing. Logs nothing about an unusable key: its user does.
  static LoadedPrefsKey load(const std::string& dataDir, bool sealedEntriesExist);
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

/// What `PrefsKey::load` found.
struct LoadedPrefsKey {
  PrefsKey key;
  /// Empty when entries may be sealed with `key`; otherwise why not, naming the key file. The
  /// key is then random, and entries sealed before must be left as they are.
  std::string unusable;
};

}  // namespace engine
