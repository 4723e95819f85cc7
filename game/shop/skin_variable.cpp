/*
 * Keeps the skin selection as a list position in the preference store, with `_value` as the copy
 * that stands in when there is no store. Value() turns the stored index back into a skin, and
 * SetValue() compares with that result before it writes, so setting the current skin again raises
 * no events.
 */
#include "game/shop/skin_variable.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/shop/detail/obscured_store.hpp"

namespace project {

engine::Ref<Skin> SkinVariable::Value() const {
  engine::ObscuredPreferenceStore* store =
      detail::obscuredStore("SkinVariable", *this, noStoreReported_);
  if (!store) return _value;
  const std::int32_t index = store->getInt(Key(), 0);
  if (_skins.empty()) return nullptr;
  // With three skins, 0 to 2 pass, while 3 and -1 both read the first skin. The flag limits the
  // error to one line per object, since every read comes through here.
  if (index < 0 || static_cast<std::size_t>(index) >= _skins.size()) {
    if (!badIndexReported_) {
      badIndexReported_ = true;
      engine::Log::error("SkinVariable \"" + name() + "\": the stored index " +
                         std::to_string(index) + " is outside _skins (" +
                         std::to_string(_skins.size()) + " skins); it reads the first skin");
    }
    return _skins.front();
  }
  return _skins[static_cast<std::size_t>(index)];
}

void SkinVariable::SetValue(engine::Ref<Skin> skin) {
  const engine::Ref<Skin> current = Value();
  if (skin == current) return;
  const auto it = std::find(_skins.begin(), _skins.end(), skin);
  if (it == _skins.end()) {
    engine::Log::error("Skin " + detail::describeShopAsset(skin.get()) + " not found in " +
                       detail::describeShopAsset(this));
    return;
  }
  // A refused write ends the call with the copy and the listeners untouched. With no store the
  // call goes on, and the selection lives in `_value` alone.
  if (engine::ObscuredPreferenceStore* store =
          detail::obscuredStore("SkinVariable", *this, noStoreReported_))
    if (!store->setInt(Key(), static_cast<std::int32_t>(it - _skins.begin()))) return;
  // Store and copy are both updated before the events, so a listener that calls Value() gets the
  // new skin.
  _value = skin;
  EventValueChanged.invoke(current, skin);
  // Read after the typed listeners ran: if one wrote again, its value is the new one here.
  EventValueAsObjectChanged.invoke(Traits::box(current), Traits::box(_value));
}

void SkinVariable::onLoad() {
  _value = Value();
}

}  // namespace project
