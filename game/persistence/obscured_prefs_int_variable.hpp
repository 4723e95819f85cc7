/// An integer kept in the obscured preference store between runs.
#pragma once

#include <cstdint>
#include <string>

#include "game/variables/int_variable.hpp"

namespace common::variables {

/// Stored under "PREFS_" + the asset's name (case kept). With no entry (or one that failed the
/// store's check) it reads `_defaultValue`. Every read asks the store, and a write compares with
/// the stored value, so the inherited arithmetic works on what is stored. `_value` is a copy,
/// filled at load. `_resetToDefaultValue` has no effect.
class ObscuredPrefsIntVariable : public IntVariable {
 public:
  std::int32_t Value() const override;
  /// Stores `value` and raises both changes with (stored before, value), unless equal. A write
  /// the store refuses (already logged) changes nothing and raises nothing.
  void SetValue(std::int32_t value) override;
  /// Fills the copy from the store, silently.
  void onLoad() override;
  /// Writes 0 through `SetValue` (the entry stays, holding 0).
  void Reset() { SetValue(0); }

  /// "PREFS_" + the name.
  std::string Key() const { return "PREFS_" + name(); }

  static void reflect(engine::TypeInfo<ObscuredPrefsIntVariable>& t);

 private:
  mutable bool noStoreReported_ = false;
};

}  // namespace common::variables
