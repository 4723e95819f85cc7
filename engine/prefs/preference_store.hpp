/// The plain preference store: 32-bit integers by key, kept in the preference database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/detail/string_hash.hpp"
#include "engine/prefs/prefs_database.hpp"

namespace engine {

/// Reads come from an in-memory copy taken at open and kept equal to the file: a write changes
/// the copy only once the database has it on disk. Keys are refused (error line; reads give the
/// default, writes return false) when longer than 1024 bytes or holding a NUL byte. An entry that
/// holds no 32-bit integer (a hand-edited file) reads as absent, reported once at open.
/// Main thread only.
class PreferenceStore {
 public:
  /// Takes the plain table's entries from `database`, which must outlive the store.
  explicit PreferenceStore(PrefsDatabase& database);

  bool hasKey(std::string_view key) const;
  /// The stored value, or `defaultValue` when there is none.
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
  /// Stores `value` durably; false (after an error line) when it could not be stored, and then
  /// the store still holds what it held before.
  bool setInt(std::string_view key, std::int32_t value);
  /// Deletes one entry (true also when there was none).
  bool deleteKey(std::string_view key);
  /// Deletes every entry of this store (the obscured store keeps its own).
  bool deleteAll();

 private:
  PrefsDatabase& db_;
  std::unordered_map<std::string, std::int32_t, detail::StringHash, std::equal_to<>> values_;
};

}  // namespace engine
