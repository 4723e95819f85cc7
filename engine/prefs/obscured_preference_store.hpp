/// The obscured preference store: integers, floats, booleans and strings by key, each value sealed
/// so that an edited or transplanted entry is detected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/detail/string_hash.hpp"
#include "engine/prefs/prefs_database.hpp"
#include "engine/prefs/prefs_key.hpp"

namespace engine {

/// Each entry is sealed with XChaCha20-Poly1305 (libsodium) under the store's key, with the
/// entry's own key name authenticated beside it: a value edited in the file, written by another
/// key, or copied under another key name fails its check. Such an entry reads as absent and is
/// reported in one error line when the store opens; it is not deleted (a write replaces it).
///
/// The store is read-only when no key can be had (see `PrefsKey::load`), or when there are
/// stored entries and none of them opens with the key (it is another one). Entries sealed with the
/// right key are then never overwritten nor deleted: this run's writes and deletes change only the
/// in-memory copy (and succeed), reads give what this run wrote or the default, and one error line
/// at open says why. A key check sealed beside the entries tells a wrong key from entries that
/// were all edited.
///
/// Reads come from an in-memory copy kept equal to the file, as in `PreferenceStore`, and keys
/// follow the same rules. An entry keeps the kind it was written with: reading it as another
/// kind gives the default (`hasKey` is still true). Main thread only.
class ObscuredPreferenceStore {
 public:
  /// Takes the obscured table's entries from `database` (which must outlive the store) and opens
  /// them with the key `PrefsKey::load` finds for `keyFolder` (empty: a random key, for a
  /// database that keeps nothing).
  ObscuredPreferenceStore(PrefsDatabase& database, const std::string& keyFolder);

  /// True when this run's writes are kept in memory only, the stored entries left as they are.
  bool isReadOnly() const { return !readOnly_.empty(); }
  /// Why the store is read-only (a log line's worth, naming the file); empty when it is not.
  const std::string& readOnlyReason() const { return readOnly_; }

  bool hasKey(std::string_view key) const;
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  bool getBool(std::string_view key, bool defaultValue = false) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Each stores the value durably (in memory only when read-only); false (after an error line)
  /// when it could not be stored, and then the store still holds what it held before.
  bool setInt(std::string_view key, std::int32_t value);
  bool setFloat(std::string_view key, float value);
  bool setBool(std::string_view key, bool value);
  bool setString(std::string_view key, std::string_view value);

  /// Deletes one entry (true also when there was none); from memory only when read-only.
  bool deleteKey(std::string_view key);
  /// Deletes every entry of this store (the plain store keeps its own); from memory only when
  /// read-only.
  bool deleteAll();

 private:
  using Value = std::variant<std::int32_t, float, bool, std::string>;
  bool set(std::string_view key, Value value);
  const Value* find(std::string_view key) const;
  bool storeKeyCheck();

  PrefsDatabase& db_;
  PrefsKey key_;
  std::string readOnly_;
  bool keyCheckStored_ = false;
  std::unordered_map<std::string, Value, detail::StringHash, std::equal_to<>> values_;
};

}  // namespace engine
