/// A boolean kept in the plain preference store between runs.
#pragma once

#include <string>

#include "game/variables/bool_variable.hpp"

namespace common::variables {

/// Stored under "PREFS_" + the asset's name in upper case, as 1 (true) or -1 (false); any stored
/// number above 0 reads true. With no entry it reads `_defaultValue`. Every read asks the store;
/// `_value` is the copy a write compares with, filled at load. A write raises the typed change
/// only (not the untyped one). `_resetToDefaultValue` has no effect.
class PlayerPrefsBoolVariable : public BoolVariable {
 public:
  bool Value() const override;
  /// Compares with the loaded copy; stores and raises the typed change when different. A write
  /// the store refuses (already logged) changes nothing and raises nothing.
  void SetValue(bool value) override;
  /// Fills the copy from the store, silently.
  void onLoad() override;
  /// Deletes the entry and refills the copy (now the default), silently.
  void Reset();

  /// "PREFS_" + the name in upper case (ASCII letters).
  std::string Key() const;

  static void reflect(engine::TypeInfo<PlayerPrefsBoolVariable>& t);

 private:
  mutable bool noStoreReported_ = false;
};

}  // namespace common::variables
