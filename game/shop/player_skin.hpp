/// Puts a skin's look on the player it sits on: the selected skin in a level, any skin in a
/// shop preview.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/shop/skin.hpp"

namespace engine::render {
class ParticleSystem;
class Renderer;
class TrailRenderer;
}  // namespace engine::render

namespace project {

/// On the root of a player (or of a preview model), first among its components. With
/// `_selectedSkin` set it wears the selected skin from its creation on, before any component
/// of the scene has started: a locked selection (an edited save, a skin taken back) falls back
/// to the first unlocked skin of the selection's list. When the worn skin names a player prefab
/// other than the one this player was made from, the player is replaced by an instance of that
/// prefab in its place (same parent, place, name, tag, layer and the scene's overrides); that
/// instance's own `PlayerSkin` then dresses it. A later change of the selection recolours the
/// player but does not swap it. Without `_selectedSkin` (a preview) it wears only what `Apply`
/// is given. Every part is optional: a missing one is skipped.
class PlayerSkin final : public engine::Component {
 public:
  /// Colours the parts in `skin`'s look, each on its own material, and hands the effect colours
  /// to the `PlayerVisuals` on this object.
  void Apply(Skin& skin);
  /// The skin whose look was last put on (null before any).
  Skin* Worn() const { return worn_.get(); }
  /// The skin `selection` says to wear: the selected one while it is unlocked, else the first
  /// unlocked skin of its list (a `SkinVariable`), else null.
  static Skin* Wearable(const Skin::SkinVariableBase* selection);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeInfo<PlayerSkin>& t);

 private:
  engine::Ref<Skin::SkinVariableBase> _selectedSkin;
  engine::Ref<engine::render::Renderer> _body;
  engine::Ref<engine::render::Renderer> _head;
  engine::Ref<engine::render::Renderer> _visor;
  engine::Ref<engine::render::Renderer> _blade;
  engine::Ref<engine::render::TrailRenderer> _bodyTrail;
  engine::Ref<engine::render::TrailRenderer> _swordTrail;
  engine::Ref<engine::render::ParticleSystem> _swordSparks;

  engine::Ref<Skin> worn_;
  engine::Ref<Skin::SkinVariableBase> listened_;
  engine::EventToken selectionToken_;
};

}  // namespace project
