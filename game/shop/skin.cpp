#include "game/shop/skin.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/shop/detail/obscured_store.hpp"

namespace project {

namespace {

// Logs "Skin "NAME": FIELD is not set; OPERATION does nothing" once per flag.
void reportMissing(const Skin& skin, const char* field, const char* operation, bool& reported) {
  if (reported) return;
  reported = true;
  engine::Log::error("Skin \"" + skin.name() + "\": " + field + " is not set; " + operation +
                     " does nothing");
}

}  // namespace

bool Skin::IsUnlocked() const {
  engine::ObscuredPreferenceStore* store = detail::obscuredStore("Skin", *this, noStoreReported_);
  if (!store) return _unlockedByDefault;
  return store->getBool(UnlockKey(), _unlockedByDefault);
}

bool Skin::IsAffordable() const {
  const common::variables::IntVariable* coins = _purchaseCurrency.get();
  return coins && coins->Value() >= Cost();
}

bool Skin::Unlock() {
  if (IsUnlocked()) return false;
  common::variables::IntVariable* currency = _purchaseCurrency.get();
  if (!currency) {
    reportMissing(*this, "_purchaseCurrency", "Unlock", missingCurrencyReported_);
    return false;
  }
  // Without a store the purchase could not be kept: refuse it rather than take the coins.
  engine::ObscuredPreferenceStore* store = detail::obscuredStore("Skin", *this, noStoreReported_);
  if (!store) return false;
  const std::int32_t balance = currency->Value();
  const std::int32_t cost = Cost();
  if (balance < cost) return false;
  currency->SetValue(balance - cost);
  if (!store->setBool(UnlockKey(), true)) {
    // The store logged why; the player keeps the coins of a purchase that did not stick.
    currency->SetValue(currency->Value() + cost);
    return false;
  }
  EventIsUnlockedChanged.invoke(false, true);
  project::audio::cue("purchase");
  return true;
}

bool Skin::Select() {
  if (!IsUnlocked()) return false;
  SkinVariableBase* selected = _selectedSkin.get();
  if (!selected) {
    reportMissing(*this, "_selectedSkin", "Select", missingSelectedReported_);
    return false;
  }
  selected->SetValue(engine::Ref<Skin>(this));
  return true;
}

void Skin::Preview() {
  SkinVariableBase* preview = _selectedSkinPreview.get();
  if (!preview) {
    reportMissing(*this, "_selectedSkinPreview", "Preview", missingPreviewReported_);
    return;
  }
  preview->SetValue(engine::Ref<Skin>(this));
}

void Skin::ForceUnlock() {
  if (engine::ObscuredPreferenceStore* store =
          detail::obscuredStore("Skin", *this, noStoreReported_))
    store->setBool(UnlockKey(), true);
}

void Skin::ResetLocked() {
  if (!IsUnlocked()) return;
  engine::ObscuredPreferenceStore* store = detail::obscuredStore("Skin", *this, noStoreReported_);
  if (!store) return;
  if (!store->deleteKey(UnlockKey())) return;
  // A skin unlocked by default is still unlocked now: no lock happened, so none is announced.
  if (IsUnlocked()) return;
  EventIsUnlockedChanged.invoke(true, false);
}

}  // namespace project
