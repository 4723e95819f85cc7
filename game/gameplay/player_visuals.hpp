/// What belongs to the player alone: the aiming line, the dash trails, the sword particles and
/// the collision sparks; it also feeds the player's speed to the squash and stretch.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/particle_value.hpp"
#include "game/gameplay/effect_colors.hpp"

namespace engine {
namespace physics2d {
struct Contact2D;
}
namespace render {
class LineRenderer;
class Material;
class ParticleSystem;
class TrailRenderer;
}  // namespace render
}  // namespace engine

namespace project {

class EntityVisuals;
class PlayerController;

/// On the player's root object, beside `PlayerController` and `EntityVisuals`. Missing authored
/// renderers are reported once before the first frame and skipped.
class PlayerVisuals final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<PlayerVisuals>& t);

  /// Dash visuals on (a dash starts) or off (the slash state ends).
  void doDash(bool e);
  /// Kill visuals: the sword particles live longer until the next dash change.
  void doSlash();
  /// Collision sparks at the contact's first point when its relative speed is at least
  /// `minColVel`; null (a dash starting while touching) does nothing. `lastVel` is not used.
  void receiveColl(const engine::physics2d::Contact2D* collision, engine::Vec2 lastVel);
  /// The straight aiming line from the player to `endPos`: `verts` + 2 points.
  void showLine(engine::Vec2 endPos);
  /// The consecutive path from the player through `positions` (at least one) in order.
  void showLine(const std::vector<engine::Vec2>& positions);
  /// Hides the aiming line (0 points).
  void stopShowingLine();

  /// The colours the player's look gives its hit effects; unset, they spawn as authored.
  void setEffectColors(std::optional<EffectColors> colors) { effectColors_ = colors; }
  const EffectColors* effectColors() const { return effectColors_ ? &*effectColors_ : nullptr; }

  engine::render::LineRenderer* line() const { return line_.get(); }
  /// The line's own material instance, which receives "dist"; null without a line.
  engine::render::Material* lineMaterial() const { return lineMaterial_.get(); }

  void onStart() override;
  void onFrameTick() override;

 private:
  void setLineLength(float length);

  engine::Ref<engine::render::LineRenderer> line_;
  float lineDepth = 0;
  std::int32_t verts = 16;
  float lineFadeDist = 1;
  engine::Ref<engine::render::TrailRenderer> trailPlayer;
  engine::Ref<engine::render::TrailRenderer> trailSword;
  float trailSwordTimeDash = 0.125f;
  float trailSwordTimeKill = 0.25f;
  float trailSwordTimeDecay = 1;
  engine::Ref<engine::render::ParticleSystem> trailSwordPartic;
  engine::render::ParticleValue trailSwordIdle{0.125f, 0.25f};
  engine::render::ParticleValue trailSwordDash{0.1875f, 0.375f};
  engine::render::ParticleValue trailSwordSlash{0.25f, 0.5f};
  engine::Ref<engine::Template> collisionParticPrefab;
  float minColVel = 1;
  float particPosOffsetZ = 0;

  engine::Ref<engine::render::Material> lineMaterial_;  // owned by the line renderer
  std::optional<EffectColors> effectColors_;
  engine::Ref<PlayerController> controller;
  engine::Ref<EntityVisuals> visuals;
  std::vector<engine::Vec3> points_;  // reused every frame while aiming
};

}  // namespace project
