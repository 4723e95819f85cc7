/*
 * Loads the plain table into a map once and then answers reads from that map alone. Writes and
 * deletes go to the database first and touch the map only after it reports success, so a failed
 * call leaves the map as it was.
 */
#include "engine/prefs/preference_store.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/prefs/detail/key_text.hpp"

namespace engine {

PreferenceStore::PreferenceStore(PrefsDatabase& database) : db_(database) {
  for (PrefsDatabase::Row& row : db_.takeRows(PrefsDatabase::Table::Plain)) {
    // The range test runs on the 64-bit value, before the cast could wrap it: a stored 2147483648
    // is rejected here instead of being read as -2147483648.
    if (row.isValid && row.isInteger && std::in_range<std::int32_t>(row.integer))
      values_.emplace(std::move(row.key), static_cast<std::int32_t>(row.integer));
    else
      Log::error(db_.file() + ": key " + detail::quoteKey(row.key) +
                 " holds no 32-bit integer; it reads as absent");
  }
}

bool PreferenceStore::hasKey(std::string_view key) const {
  return db_.checkKey(key) && values_.find(key) != values_.end();
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
  if (!db_.checkKey(key)) return defaultValue;
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  if (!db_.checkKey(key)) return false;
  auto it = values_.find(key);
  // An unchanged value costs no disk write. A key rejected at open is not in the map, so setting
  // it does reach the file and replaces the bad row.
  if (it != values_.end() && it->second == value) return true;
  if (!db_.putInteger(key, value)) return false;
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  return true;
}

bool PreferenceStore::deleteKey(std::string_view key) {
  if (!db_.checkKey(key)) return false;
  // Also when the copy has no entry: a rejected one may still sit in the file.
  if (!db_.erase(PrefsDatabase::Table::Plain, key)) return false;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool PreferenceStore::deleteAll() {
  if (!db_.clear(PrefsDatabase::Table::Plain)) return false;
  values_.clear();
  return true;
}

}  // namespace engine
