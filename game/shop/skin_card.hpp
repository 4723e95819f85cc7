/// One skin's card in the shop: shows its price or that it is owned, and whether it is worn.
#pragma once

#include "engine/assets/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/shop/skin.hpp"

namespace engine::widgets {
class TextLabel;
}  // namespace engine::widgets

namespace project {

/// The card's buttons call the skin directly (Unlock, Select); the card only follows the skin's
/// unlock state and the selected-skin variable while it is enabled: the price reads "N coins"
/// until bought and then "Owned", `_buyButton` is hidden once the skin is unlocked, and the
/// select label reads "Selected" on the worn skin and "Select" (or "Locked") otherwise.
class SkinCard : public engine::Component {
 public:
  /// Updates every label from the skin and the selection.
  void Refresh();
  Skin* skin() const { return _skin.get(); }

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeInfo<SkinCard>& t);

 private:
  engine::Ref<Skin> _skin;
  engine::Ref<Skin::SkinVariableBase> _selectedSkin;
  engine::Ref<engine::widgets::TextLabel> _priceText;
  engine::Ref<engine::widgets::TextLabel> _selectText;
  engine::Ref<engine::SceneObject> _buyButton;
  engine::Ref<engine::SceneObject> _selectedMark;

  engine::Ref<Skin> listenedSkin_;
  engine::Ref<Skin::SkinVariableBase> listenedSelection_;
  engine::EventToken unlockToken_;
  engine::EventToken selectionToken_;
};

}  // namespace project
