/*
 * Dresses a player in a skin's colours and, where a selection is set, follows that selection.
 * Creation picks a skin through `Wearable`, then either swaps the whole player for an instance of
 * the skin's prefab or recolours it in place with `Apply`. While enabled, a change of the
 * selection goes through `Wearable` again but ends in `Apply` alone. With no selection set, the
 * hooks do nothing and dressing is left to whoever calls `Apply`.
 */
#include "game/shop/player_skin.hpp"

#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/utility/extensions.hpp"

namespace project {

namespace {

// The look's colour is the whole colour of a trail: its own gradient keeps only its alpha.
void recolorTrail(engine::render::TrailRenderer* trail, engine::Color c) {
  if (!trail) return;
  Extensions::recolor(trail, c);
  // A start colour of (1, 0, 0, 0.5) becomes (1, 1, 1, 0.5): the authored fade stays, the authored
  // hue goes.
  trail->startColor = engine::Color::white().withAlpha(trail->startColor.a);
  trail->endColor = engine::Color::white().withAlpha(trail->endColor.a);
}

}  // namespace

Skin* PlayerSkin::Wearable(const Skin::SkinVariableBase* selection) {
  if (!selection) return nullptr;
  Skin* selected = selection->Value().get();
  if (selected && selected->IsUnlocked()) return selected;
  // A selection that is not a `SkinVariable` has no list to fall back on and ends in null; empty
  // entries of a list are passed over.
  if (const auto* list = dynamic_cast<const SkinVariable*>(selection))
    for (const engine::Ref<Skin>& skin : list->Skins())
      if (skin && skin->IsUnlocked()) return skin.get();
  return nullptr;
}

void PlayerSkin::onCreate() {
  Skin::SkinVariableBase* selection = _selectedSkin.get();
  if (!selection) return;
  Skin* skin = Wearable(selection);
  if (!skin) {
    engine::Log::error("PlayerSkin on \"" + sceneObject().name() +
                       "\": no unlocked skin to wear; the player keeps its prefab's look");
    return;
  }
  const engine::Object* origin = sceneObject().origin().get();
  engine::Template* prefab = skin->PlayerPrefab();
  // Only a player made from a template can be swapped for another one; the new instance's own
  // PlayerSkin dresses it (its origin is then the skin's prefab, so it stays).
  if (prefab && origin && origin != prefab) {
    // When no new instance comes back, control falls through to `Apply`, and this player wears the
    // skin's colours on its present model.
    if (engine::SceneObject* fresh = engine::replaceInstance(sceneObject(), *prefab)) {
      if (!fresh->getComponent<PlayerSkin>())
        engine::Log::error("PlayerSkin: the prefab \"" + prefab->path() + "\" of skin \"" +
                           skin->name() + "\" has no PlayerSkin; it is worn as authored");
      return;
    }
  }
  Apply(*skin);
}

void PlayerSkin::onEnable() {
  Skin::SkinVariableBase* selection = _selectedSkin.get();
  if (!selection) return;
  // Kept apart from `_selectedSkin` so that `onDisable` takes the listener off the very variable
  // it was added to.
  listened_ = selection;
  selectionToken_ =
      selection->EventValueChanged.add([this](const engine::Ref<Skin>&, const engine::Ref<Skin>&) {
        if (Skin* skin = Wearable(listened_.get())) Apply(*skin);
      });
}

void PlayerSkin::onDisable() {
  if (Skin::SkinVariableBase* selection = listened_.get())
    selection->EventValueChanged.remove(selectionToken_);
  listened_ = nullptr;
}

void PlayerSkin::Apply(Skin& skin) {
  const PlayerLook& look = skin.Look();
  Extensions::recolor(_body.get(), look.body);
  Extensions::recolor(_head.get(), look.head);
  Extensions::recolor(_visor.get(), look.visor);
  Extensions::recolor(_blade.get(), look.blade);
  recolorTrail(_bodyTrail.get(), look.bodyTrail);
  recolorTrail(_swordTrail.get(), look.swordTrail);
  Extensions::recolor(_swordSparks.get(), look.swordSparks);
  if (auto* visuals = getComponent<PlayerVisuals>())
    visuals->setEffectColors(EffectColors{look.slash, look.sparks});
  worn_ = &skin;
}

}  // namespace project
