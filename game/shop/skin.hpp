/// One look of the player: its templates, preview and price, and whether it is unlocked.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "game/shop/player_look.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/variable.hpp"

namespace project {

/// The unlock state lives in the obscured preference store under "SKIN_" + the asset's name +
/// "_UNLOCKED", so a purchase survives restarts; every read asks the store. Buying, selecting and
/// previewing are called from authored events (the shop's buttons).
class Skin : public engine::Asset {
 public:
  using SkinVariableBase = common::variables::Variable<engine::Ref<Skin>>;

  /// Raised with (old, new) when `Unlock` or `ResetLocked` changes the unlock state.
  engine::Event<bool, bool> EventIsUnlockedChanged;

  engine::Template* PlayerPrefab() const { return _playerPrefab.get(); }
  engine::Template* SkinSelectionPrefab() const { return _skinSelectionPrefab.get(); }
  engine::render::Sprite* PreviewSprite() const { return _skinSelectionPreviewSprite.get(); }
  std::int32_t Cost() const { return _cost.Value(); }
  bool IsBuyable() const { return _isBuyable; }
  /// The balance `Unlock` pays from (null when the skin names none).
  common::variables::IntVariable* PurchaseCurrency() const { return _purchaseCurrency.get(); }
  /// Whether `Unlock` would find the coins: a balance of at least `Cost`.
  bool IsAffordable() const;
  /// The colours the player wears with this skin (`PlayerSkin` puts them on).
  const PlayerLook& Look() const { return _look; }
  /// The stored state, or `_unlockedByDefault` when nothing is stored.
  bool IsUnlocked() const;

  /// Pays `Cost` from `_purchaseCurrency` and stores the unlock. False, with nothing changed,
  /// when already unlocked, when the balance is short, or when the unlock cannot be stored (the
  /// coins are given back then). `_isBuyable` is not consulted: it is for the screen.
  bool Unlock();
  /// Makes this the selected skin; false (nothing changed) while it is locked.
  bool Select();
  /// Makes this the previewed skin, locked or not.
  void Preview();
  /// Stores the unlock without paying and without raising `EventIsUnlockedChanged`.
  void ForceUnlock();
  /// Removes a stored unlock (back to the default state); nothing when it is locked.
  void ResetLocked();

  /// "SKIN_" + the name + "_UNLOCKED".
  std::string UnlockKey() const { return "SKIN_" + name() + "_UNLOCKED"; }

  static void reflect(engine::TypeInfo<Skin>& t);

 protected:
  engine::Ref<engine::Template> _playerPrefab;
  engine::Ref<engine::Template> _skinSelectionPrefab;
  bool _unlockedByDefault = false;
  engine::Ref<engine::render::Sprite> _skinSelectionPreviewSprite;
  engine::Ref<common::variables::IntVariable> _purchaseCurrency;
  common::variables::IntReference _cost;
  engine::Ref<SkinVariableBase> _selectedSkin;
  engine::Ref<SkinVariableBase> _selectedSkinPreview;
  bool _isBuyable = true;
  PlayerLook _look;

 private:
  // One error line per skin for each missing field, however often the buttons are pressed.
  bool missingCurrencyReported_ = false;
  bool missingSelectedReported_ = false;
  bool missingPreviewReported_ = false;
  mutable bool noStoreReported_ = false;
};

}  // namespace project
