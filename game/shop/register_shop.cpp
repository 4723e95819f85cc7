// The shop types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/shop/coin_doober.hpp"
#include "game/shop/coin_reward.hpp"
#include "game/shop/detail/obscured_store.hpp"
#include "game/shop/doober_particle_system.hpp"
#include "game/shop/player_look.hpp"
#include "game/shop/player_skin.hpp"
#include "game/shop/skin.hpp"
#include "game/shop/skin_card.hpp"
#include "game/shop/skin_collection.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/utility/extensions.hpp"
#include "game/variables/variable.hpp"

namespace tw = engine::tween;
using engine::widgets::Canvas;

namespace project {

// The strings are what content files spell out, so a member can be renamed freely as long as its
// string stays as it was. As a static member, `reflect` may name fields that are not public.
void CoinDoober::reflect(engine::TypeInfo<CoinDoober>& t) {
  t.field("_coinsCollectionInterval", &CoinDoober::_coinsCollectionInterval)
      .field("_coinPrefab", &CoinDoober::_coinPrefab);
}

// `Give` spells out its argument type, so a change of its parameter has to be repeated here;
// `Play` needs no such argument.
void CoinReward::reflect(engine::TypeInfo<CoinReward>& t) {
  t.field("_coinDoober", &CoinReward::_coinDoober)
      .field("_source", &CoinReward::_source)
      .field("_target", &CoinReward::_target)
      .field("_balance", &CoinReward::_balance)
      .field("_amount", &CoinReward::_amount)
      .method("Play", &CoinReward::Play)
      .method<std::int32_t>("Give", &CoinReward::Give);
}

// Authored events can call `Emit`, while `AimTarget`, though public, is left to code. The count of
// outstanding particles, the routine handle and the emission serial are run-time state and stay
// unlisted, so a file cannot start the component with arrivals owed.
void DooberParticleSystem::reflect(engine::TypeInfo<DooberParticleSystem>& t) {
  t.field("_particleSystem", &DooberParticleSystem::_particleSystem)
      .field("_onParticleReachedTarget", &DooberParticleSystem::_onParticleReachedTarget)
      .field("_targetFollowTransform", &DooberParticleSystem::_targetFollowTransform)
      .field("_target", &DooberParticleSystem::_target)
      .field("_camera", &DooberParticleSystem::_camera)
      .field("_cameraDistance", &DooberParticleSystem::_cameraDistance)
      .method("Emit", &DooberParticleSystem::Emit);
}

// `registerShopTypes` gives this struct no name of its own: its colours are read as part of a
// `Skin`, through the `_look` field. A colour added to the struct needs an entry here before a
// file can set it.
void PlayerLook::reflect(engine::TypeInfo<PlayerLook>& t) {
  t.field("body", &PlayerLook::body)
      .field("head", &PlayerLook::head)
      .field("visor", &PlayerLook::visor)
      .field("blade", &PlayerLook::blade)
      .field("bodyTrail", &PlayerLook::bodyTrail)
      .field("swordTrail", &PlayerLook::swordTrail)
      .field("swordSparks", &PlayerLook::swordSparks)
      .field("slash", &PlayerLook::slash)
      .field("sparks", &PlayerLook::sparks);
}

// `worn_`, `listened_` and `selectionToken_` are left out because `Apply` and the enable and
// disable hooks fill them at run time.
void PlayerSkin::reflect(engine::TypeInfo<PlayerSkin>& t) {
  t.field("_selectedSkin", &PlayerSkin::_selectedSkin)
      .field("_body", &PlayerSkin::_body)
      .field("_head", &PlayerSkin::_head)
      .field("_visor", &PlayerSkin::_visor)
      .field("_blade", &PlayerSkin::_blade)
      .field("_bodyTrail", &PlayerSkin::_bodyTrail)
      .field("_swordTrail", &PlayerSkin::_swordTrail)
      .field("_swordSparks", &PlayerSkin::_swordSparks);
}

// The unlock state is no field: it lives in the preference store, and a file sets only
// `_unlockedByDefault`, the answer while nothing is stored. `Unlock` and `Select` return a bool
// and the other three methods nothing, yet all are bound alike.
void Skin::reflect(engine::TypeInfo<Skin>& t) {
  t.field("_playerPrefab", &Skin::_playerPrefab)
      .field("_skinSelectionPrefab", &Skin::_skinSelectionPrefab)
      .field("_unlockedByDefault", &Skin::_unlockedByDefault)
      .field("_skinSelectionPreviewSprite", &Skin::_skinSelectionPreviewSprite)
      .field("_purchaseCurrency", &Skin::_purchaseCurrency)
      .field("_cost", &Skin::_cost)
      .field("_selectedSkin", &Skin::_selectedSkin)
      .field("_selectedSkinPreview", &Skin::_selectedSkinPreview)
      .field("_isBuyable", &Skin::_isBuyable)
      .field("_look", &Skin::_look)
      .method("Unlock", &Skin::Unlock)
      .method("Select", &Skin::Select)
      .method("Preview", &Skin::Preview)
      .method("ForceUnlock", &Skin::ForceUnlock)
      .method("ResetLocked", &Skin::ResetLocked);
}

// `Refresh` lets an authored event bring the card up to date after a change the card does not hear
// of, such as `Skin::ForceUnlock`, which raises no event.
void SkinCard::reflect(engine::TypeInfo<SkinCard>& t) {
  t.field("_skin", &SkinCard::_skin)
      .field("_selectedSkin", &SkinCard::_selectedSkin)
      .field("_priceText", &SkinCard::_priceText)
      .field("_selectText", &SkinCard::_selectText)
      .field("_buyButton", &SkinCard::_buyButton)
      .field("_buyText", &SkinCard::_buyText)
      .field("_selectedMark", &SkinCard::_selectedMark)
      .field("_previewAnchor", &SkinCard::_previewAnchor)
      .field("_previewSize", &SkinCard::_previewSize)
      .field("_previewCentre", &SkinCard::_previewCentre)
      .field("_previewDepth", &SkinCard::_previewDepth)
      .field("_previewTilt", &SkinCard::_previewTilt)
      .field("_previewSpin", &SkinCard::_previewSpin)
      .method("Refresh", &SkinCard::Refresh);
}

// Adds no field of its own: what a file can set comes from the base's description.
void SkinCollection::reflect(engine::TypeInfo<SkinCollection>& t) {
  t.base<common::variables::Collection<engine::Ref<Skin>>>();
}

// The base is the type that the `_selectedSkin` fields refer to, so a variable with a list can
// stand where a plain one does; `PlayerSkin::Wearable` tells the two apart with a cast.
void SkinVariable::reflect(engine::TypeInfo<SkinVariable>& t) {
  t.base<Skin::SkinVariableBase>().field("_skins", &SkinVariable::_skins);
}

void SkinVariableChangeEvent::reflect(engine::TypeInfo<SkinVariableChangeEvent>& t) {
  t.base<common::variables::VariableChangeEvent<engine::Ref<Skin>>>();
}

}  // namespace project

namespace project {

// Content refers to a type by its string here, so changing a string cuts off files that use the
// old one. A new shop type that files should name needs a line here as well as its `reflect`.
void registerShopTypes(engine::TypeRegistry& registry) {
  registry.add<project::Skin>("Skin");
  // The alias stands for `Variable<engine::Ref<Skin>>`; the registered name drops the `Ref`.
  registry.add<project::Skin::SkinVariableBase>("Variable<Skin>");
  registry.add<project::SkinVariable>("SkinVariable");
  registry.add<project::SkinVariableChangeEvent>("SkinVariableChangeEvent");
  registry.add<project::SkinCollection>("SkinCollection");
  registry.add<project::CoinDoober>("CoinDoober");
  registry.add<project::CoinReward>("CoinReward");
  registry.add<project::DooberParticleSystem>("DooberParticleSystem");
  registry.add<project::SkinCard>("SkinCard");
  registry.add<project::PlayerSkin>("PlayerSkin");
}

}  // namespace project
