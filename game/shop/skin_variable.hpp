/// The selected skin, kept in the obscured preference store as an index into its own list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/shop/skin.hpp"
#include "game/variables/variable.hpp"

namespace project {

/// Stored under "PREFS_SKIN" + the asset's name as the position in `_skins`, so the order of
/// `_skins` must never change between versions. Every read asks the store; with nothing stored it
/// holds the first skin. `_resetToDefaultValue` has no effect.
class SkinVariable : public Skin::SkinVariableBase {
 public:
  /// The skin at the stored index. An index outside the list (an edited save, a shortened list)
  /// reads as the first skin, after one error line; an empty list reads null.
  engine::Ref<Skin> Value() const override;
  /// Stores `skin`'s first position in `_skins` and raises both changes with (current, skin).
  /// The same skin as the current one does nothing; a skin not in the list logs an error and
  /// changes nothing.
  void SetValue(engine::Ref<Skin> skin) override;
  /// Fills the copy from the store, silently (the reset to a default does not run).
  void onLoad() override;

  /// "PREFS_SKIN" + the name.
  std::string Key() const { return "PREFS_SKIN" + name(); }
  const std::vector<engine::Ref<Skin>>& Skins() const { return _skins; }

  static void reflect(engine::TypeInfo<SkinVariable>& t);

 protected:
  std::vector<engine::Ref<Skin>> _skins;

 private:
  mutable bool badIndexReported_ = false;
  mutable bool noStoreReported_ = false;
};

/// Follows the selected skin (or any `Variable<Skin>`).
class SkinVariableChangeEvent : public common::variables::VariableChangeEvent<engine::Ref<Skin>> {
 public:
  static void reflect(engine::TypeInfo<SkinVariableChangeEvent>& t);
};

}  // namespace project
