#include "game/shop/skin_card.hpp"

#include <string>

#include "engine/widgets/text_label.hpp"
#include "game/variables/variable.hpp"

namespace project {

void SkinCard::reflect(engine::TypeInfo<SkinCard>& t) {
  t.field("_skin", &SkinCard::_skin)
      .field("_selectedSkin", &SkinCard::_selectedSkin)
      .field("_priceText", &SkinCard::_priceText)
      .field("_selectText", &SkinCard::_selectText)
      .field("_buyButton", &SkinCard::_buyButton)
      .field("_selectedMark", &SkinCard::_selectedMark)
      .method("Refresh", &SkinCard::Refresh);
}

void SkinCard::onEnable() {
  if (Skin* skin = _skin.get()) {
    listenedSkin_ = skin;
    unlockToken_ = skin->EventIsUnlockedChanged.add([this](bool, bool) { Refresh(); });
  }
  if (Skin::SkinVariableBase* selection = _selectedSkin.get()) {
    listenedSelection_ = selection;
    selectionToken_ = selection->EventValueChanged.add(
        [this](const engine::Ref<Skin>&, const engine::Ref<Skin>&) { Refresh(); });
  }
  Refresh();
}

void SkinCard::onDisable() {
  if (Skin* skin = listenedSkin_.get()) skin->EventIsUnlockedChanged.remove(unlockToken_);
  if (Skin::SkinVariableBase* selection = listenedSelection_.get())
    selection->EventValueChanged.remove(selectionToken_);
  listenedSkin_ = nullptr;
  listenedSelection_ = nullptr;
}

void SkinCard::Refresh() {
  Skin* skin = _skin.get();
  if (!skin) return;
  const bool unlocked = skin->IsUnlocked();
  Skin::SkinVariableBase* selection = _selectedSkin.get();
  const bool worn = selection && selection->Value() == engine::Ref<Skin>(skin);
  if (engine::widgets::TextLabel* price = _priceText.get())
    price->setText(unlocked ? std::string("Owned") : std::to_string(skin->Cost()) + " coins");
  if (engine::widgets::TextLabel* select = _selectText.get())
    select->setText(worn ? "Selected" : unlocked ? "Select" : "Locked");
  if (engine::SceneObject* buy = _buyButton.get()) buy->setActive(!unlocked && skin->IsBuyable());
  if (engine::SceneObject* mark = _selectedMark.get()) mark->setActive(worn);
}

}  // namespace project
