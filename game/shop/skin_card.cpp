/*
 * Keeps a shop card in step with its skin and poses a turning model of the player on it. Enabling
 * subscribes `Refresh` to the skin's unlock state, its currency and the selection, and each of
 * these events rewrites the card from current values. The model is made on the first enable that
 * finds a prefab and an anchor, hidden while the card is disabled and destroyed with it.
 * `placePreview` works out the pose afresh each late tick, so the model follows anchor and camera.
 */
#include "game/shop/skin_card.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/shop/player_skin.hpp"
#include "game/variables/variable.hpp"

namespace project {

void SkinCard::onEnable() {
  if (Skin* skin = _skin.get()) {
    listenedSkin_ = skin;
    unlockToken_ = skin->EventIsUnlockedChanged.add([this](bool, bool) { Refresh(); });
    if (common::variables::IntVariable* coins = skin->PurchaseCurrency()) {
      listenedCoins_ = coins;
      coinsToken_ = coins->EventValueChanged.add(
          [this](const std::int32_t&, const std::int32_t&) { Refresh(); });
    }
  }
  if (Skin::SkinVariableBase* selection = _selectedSkin.get()) {
    listenedSelection_ = selection;
    selectionToken_ = selection->EventValueChanged.add(
        [this](const engine::Ref<Skin>&, const engine::Ref<Skin>&) { Refresh(); });
  }
  // Changes made while the card was disabled were not heard, so it catches up here.
  Refresh();
  Skin* skin = _skin.get();
  if (!preview_ && skin && skin->SkinSelectionPrefab() && _previewAnchor) {
    preview_ = engine::instantiateInto(scene(), *skin->SkinSelectionPrefab());
    if (preview_)
      if (auto* look = preview_->getComponent<PlayerSkin>()) look->Apply(*skin);
  }
  if (preview_) {
    preview_->setActive(true);
    placePreview();
  }
}

void SkinCard::onDisable() {
  if (Skin* skin = listenedSkin_.get()) skin->EventIsUnlockedChanged.remove(unlockToken_);
  if (Skin::SkinVariableBase* selection = listenedSelection_.get())
    selection->EventValueChanged.remove(selectionToken_);
  if (common::variables::IntVariable* coins = listenedCoins_.get())
    coins->EventValueChanged.remove(coinsToken_);
  listenedSkin_ = nullptr;
  listenedSelection_ = nullptr;
  listenedCoins_ = nullptr;
  if (preview_) preview_->setActive(false);
}

void SkinCard::onDestroy() {
  // The model was instantiated into the scene, not under the card, so it has to be destroyed
  // explicitly.
  if (preview_) app().destroy(*preview_);
}

void SkinCard::onLateTick() {
  spin_ += _previewSpin * static_cast<float>(app().time().unscaledDeltaTime());
  // Keeps the angle small without a visible jump: 360.5 wraps to 0.5 and -360.5 to -0.5, the same
  // pose.
  if (spin_ >= 360 || spin_ <= -360) spin_ = std::fmod(spin_, 360.f);
  placePreview();
}

void SkinCard::placePreview() {
  engine::SceneObject* model = preview_.get();
  engine::Transform* anchor = _previewAnchor.get();
  if (!model || !anchor) return;
  // The anchor's centre as its canvas lays it out: the canvas's mapping, then each local step.
  std::vector<const engine::Transform*> chain;
  const engine::widgets::Canvas* canvas = nullptr;
  for (const engine::Transform* t = anchor; t; t = t->parent()) {
    const auto* c = t->sceneObject().getComponent<engine::widgets::Canvas>();
    if (c && c->isRootCanvas()) {
      canvas = c;
      break;
    }
    // The chain runs from the anchor upwards and leaves out the root canvas, whose own mapping
    // starts the product; hence the reverse walk below.
    chain.push_back(t);
  }
  if (!canvas) return;
  engine::render::Mat4 m = canvas->toTarget();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Where the layout puts each rectangle, worked out now: the layout itself runs with the
    // drawing, after this, and not at all in a headless run.
    engine::Vec3 local = (*it)->localPosition();
    if (const auto* r = (*it)->sceneObject().getComponent<engine::widgets::RectTransform>()) {
      const engine::Vec2 pivot = r->pivotPositionIn(r->parentRect());
      local = {pivot.x, pivot.y, local.z};
    }
    m = m * engine::render::Mat4::trs(local, (*it)->localRotation(), (*it)->localScale());
  }
  const auto* rect = anchor->sceneObject().getComponent<engine::widgets::RectTransform>();
  const engine::widgets::Rect box = rect ? rect->rect() : engine::widgets::Rect{};
  const engine::Vec2 c = box.center();
  engine::Vec3 p = m.transformPoint({c.x, c.y, 0});
  // The middle of the anchor's top edge. Once both points are in world space, its distance from
  // `p` is half the anchor's height: for a height of 2 units that is 1, and the default size gives
  // a scale of 0.7 * 2 * 1 = 1.4.
  engine::Vec3 top = m.transformPoint({c.x, c.y + box.height / 2, 0});
  const engine::Camera* camera = canvas->drawsInWorld() && canvas->worldCamera()
                                     ? canvas->worldCamera()
                                     : engine::Camera::main();
  if (!camera) return;
  // An overlay canvas gives view pixels: the model goes onto the plane a canvas in front of the
  // camera would use (it is drawn under the overlay, but stays where the card is).
  if (!canvas->drawsInWorld()) {
    p = camera->screenToWorldPoint({p.x, p.y, canvas->planeDistance});
    top = camera->screenToWorldPoint({top.x, top.y, canvas->planeDistance});
  }
  // Sized by the anchor, so that it fills its disc on any screen.
  const float scale = _previewSize * 2 * (top - p).length();
  // The scale is taken before this step towards the camera, so `_previewDepth` does not alter the
  // model's size in world units.
  p = p - camera->transform().forward() * _previewDepth;
  // The product applies right to left: the spin about the model's own z axis, then the tilt about
  // x, then the camera's rotation.
  const engine::Quat turn = camera->transform().rotation() *
                            engine::Quat::euler(_previewTilt, 0, 0) *
                            engine::Quat::euler(0, 0, spin_);
  engine::Transform& t = model->transform();
  t.setRotation(turn);
  t.setLocalScale({scale, scale, scale});
  // Scale and rotation act about the model's origin, so the origin is offset to bring
  // `_previewCentre` onto `p`. At scale 1.4 a centre of (0, 0, -0.6) lies 0.84 from the origin,
  // and that is the length of the shift.
  t.setPosition(p - turn * (_previewCentre * scale));
}

// `Skin::Unlock` takes the coins before it stores the unlock, so a refresh set off by the balance
// still finds the skin locked; the unlock event then brings the final state.
void SkinCard::Refresh() {
  Skin* skin = _skin.get();
  if (!skin) return;
  const bool unlocked = skin->IsUnlocked();
  Skin::SkinVariableBase* selection = _selectedSkin.get();
  const bool worn = selection && selection->Value() == engine::Ref<Skin>(skin);
  if (engine::widgets::TextLabel* price = _priceText.get())
    price->setText(unlocked            ? std::string("Owned")
                   : skin->IsBuyable() ? std::to_string(skin->Cost()) + " coins"
                                       : std::string("Not for sale"));
  if (engine::widgets::TextLabel* select = _selectText.get())
    select->setText(worn ? "Selected" : unlocked ? "Select" : "Locked");
  if (engine::SceneObject* buy = _buyButton.get()) {
    buy->setActive(!unlocked && skin->IsBuyable());
    // A price out of reach shows as a greyed button rather than one that does nothing.
    const bool affordable = skin->IsAffordable();
    // A skin without a currency counts as not affordable, so its button is greyed as well.
    if (auto* button = buy->getComponent<engine::widgets::Button>())
      button->setInteractable(affordable);
    if (engine::widgets::TextLabel* label = _buyText.get()) label->setAlpha(affordable ? 1 : 0.45f);
  }
  if (engine::SceneObject* mark = _selectedMark.get()) mark->setActive(worn);
}

}  // namespace project
