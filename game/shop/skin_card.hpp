/// One skin's card in the shop: shows its price or that it is owned, whether it is worn, and the
/// player as this skin dresses it.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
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
/// unlock state, the balance it is paid from and the selected-skin variable while it is enabled:
/// the price reads "N coins" until bought and then "Owned", `_buyButton` is hidden once the skin
/// is unlocked and greyed out (not pressable, `_buyText` faded) while the balance is short of
/// the price, and the select label reads "Selected" on the worn skin and "Select" (or "Locked")
/// otherwise.
/// With a `_previewAnchor`, the card shows an instance of the skin's selection prefab wearing the
/// skin's look (through the instance's `PlayerSkin`), centred on the anchor widget,
/// (`_previewCentre` on it), `_previewDepth` world units nearer the camera than the card, tilted by
/// `_previewTilt` degrees to show its front and turning `_previewSpin` degrees a second. The model
/// is drawn in the world, so it shows over the card only where the card's canvas is drawn in a
/// camera's view (ScreenSpaceCamera); it lives and hides with the card.
class SkinCard : public engine::Component {
 public:
  /// Updates every label from the skin and the selection.
  void Refresh();
  Skin* skin() const { return _skin.get(); }
  /// The preview model (null without an anchor or a selection prefab).
  engine::SceneObject* Preview() const { return preview_.get(); }

  void onEnable() override;
  void onDisable() override;
  void onLateTick() override;
  void onDestroy() override;

  static void reflect(engine::TypeInfo<SkinCard>& t);

 private:
  engine::Ref<Skin> _skin;
  engine::Ref<Skin::SkinVariableBase> _selectedSkin;
  engine::Ref<engine::widgets::TextLabel> _priceText;
  engine::Ref<engine::widgets::TextLabel> _selectText;
  engine::Ref<engine::SceneObject> _buyButton;
  engine::Ref<engine::widgets::TextLabel> _buyText;
  engine::Ref<engine::SceneObject> _selectedMark;
  engine::Ref<engine::Transform> _previewAnchor;
  /// The model's scale per world unit of the anchor's height (the prefab's player is about one
  /// unit tall).
  float _previewSize = 0.7f;
  /// The point of the model (in its own units) that sits on the anchor's centre: about the
  /// middle of a standing player, so that it turns in place.
  engine::Vec3 _previewCentre{0, 0, -0.6f};
  float _previewDepth = 1;  ///< world units
  float _previewTilt = 30;  ///< degrees
  float _previewSpin = 45;  ///< degrees a second, of unscaled time

  void placePreview();

  engine::Ref<Skin> listenedSkin_;
  engine::Ref<Skin::SkinVariableBase> listenedSelection_;
  engine::Ref<common::variables::IntVariable> listenedCoins_;
  engine::EventToken unlockToken_;
  engine::EventToken selectionToken_;
  engine::EventToken coinsToken_;
  engine::Ref<engine::SceneObject> preview_;
  float spin_ = 0;
};

}  // namespace project
