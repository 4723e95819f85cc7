/// The look of every fighter (player and enemies): facing, animator parameters, squash and stretch,
/// hit blink, slash effects, notice indicator and the sliced death.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/tween.hpp"
#include "game/gameplay/effect_colors.hpp"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
namespace render {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace render
namespace widgets {
class Graphic;
class Image;
}  // namespace widgets
}  // namespace engine

namespace project {

/// Sits on the entity's root object; the model is the child transform `visuals`, which carries
/// the facing while the root stays unrotated. Every authored reference may be missing: the
/// missing ones are reported once before the first frame and their effects are skipped.
class EntityVisuals final : public engine::Component {
 public:
  EntityVisuals();

  static void reflect(engine::TypeInfo<EntityVisuals>& t);

  /// The rotation about z that faces `dir`: atan2(y, x) in degrees + 90, so (0, -1) is the
  /// identity and (0, 0) gives 90 degrees.
  static engine::Quat facingRotation(engine::Vec2 dir);

  /// Sets the look direction (x, y of `dir`); with `instant` the model turns there at once.
  void look(engine::Vec3 dir, bool instant);
  /// Squash and stretch of the model for a speed in world units per second.
  void doStretch(float vel);
  /// White blink and scale punch; `death` selects the longer, stronger form.
  void hitBlinkAndScale(bool death);
  /// Spawns the slash and spark effects, 1/8 larger per combo step; with `colors` (the
  /// slashing player's look) they take those colours.
  void slashed(std::int32_t combo, const EffectColors* colors = nullptr);
  /// Pops the notice indicator (scale in, shake, hold, fade out: 1 s). Graphics under the image
  /// (the mark drawn on a badge) show and fade with it.
  void noticedPlayer();
  /// Fades one detached accessory after `delay` seconds over `dur` and destroys its object.
  void fadeAndDestroy(engine::render::MeshRenderer* mr, float delay, float dur);
  /// The death: accessories fade, the body is swapped for its sliced copy at 0.3 s, the pieces
  /// fade from 0.8 × `dur`, and the object is destroyed at `dur` (seconds of game time).
  void fadeAndDestroy(float dur);
  /// "walkSpd" = `walkSpdVelMul` × `vel`.
  void setWalkSpd(float vel);
  /// Fires trigger `n`, clearing every bool first when `resetAllBools`.
  void doAnimTrig(std::int32_t n, bool resetAllBools);
  /// Sets bool `n` to `b` (only when it differs), clearing every bool first when `resetAllBools`.
  void doAnimBool(std::int32_t n, bool b, bool resetAllBools);

  std::int32_t chargeHash() const { return chargeHash_; }
  std::int32_t walkHash() const { return walkHash_; }
  std::int32_t walkSpdHash() const { return walkSpdHash_; }
  std::int32_t deathHash() const { return deathHash_; }
  std::int32_t dashHash() const { return dashHash_; }
  std::int32_t dashTrigHash() const { return dashTrigHash_; }
  std::int32_t knockbackHash() const { return knockbackHash_; }
  std::int32_t slash1Hash() const { return slash1Hash_; }
  std::int32_t slash2Hash() const { return slash2Hash_; }
  std::int32_t slash3Hash() const { return slash3Hash_; }
  std::int32_t slash4Hash() const { return slash4Hash_; }
  std::int32_t punchHash() const { return punchHash_; }
  engine::Vec2 lookDir() const { return lookDir_; }
  /// The model's transform, or null when none is authored.
  engine::Transform* model() const;
  engine::anim::Animator* animator() const;

  void onStart() override;
  void onFrameTick() override;

 private:
  void resetAnimBools();
  void leaveStain();

  engine::Ref<engine::Transform> visuals;
  float rotSpd = 1;
  float walkSpdVelMul = 1;
  engine::Ref<engine::Template> slashParticPrefab;
  engine::Ref<engine::Template> slashParticPrefab2;
  engine::Ref<engine::Template> sparksParticPrefab;
  engine::Ref<engine::render::ParticleSystem> bloodPartic;
  engine::Ref<engine::Template> bloodStainPrefab;  ///< left on the floor where it died
  engine::Ref<engine::render::MeshRenderer> entityMesh;
  std::vector<engine::Ref<engine::render::MeshRenderer>> accesoryMeshes;
  engine::Ref<engine::render::Material> fadeAccesoryMaterial;
  engine::Ref<engine::SceneObject> meshToSlice;
  engine::Ref<engine::render::Material> sliceInnerMat;
  engine::Vec2 stretchVelMinMax{0, 30};
  engine::Vec2 stretchVelMulti{1, 1};
  engine::Ref<engine::widgets::Image> noticeImg;

  std::int32_t chargeHash_, walkHash_, walkSpdHash_, deathHash_, dashHash_, dashTrigHash_,
      knockbackHash_, slash1Hash_, slash2Hash_, slash3Hash_, slash4Hash_, punchHash_;

  engine::Ref<engine::anim::Animator> anim;
  std::vector<engine::Ref<engine::widgets::Graphic>> noticeParts_;  // under `noticeImg`
  engine::Vec2 lookDir_;
  // The facing of `facedDir_` (the last look direction turned into a rotation).
  engine::Vec2 facedDir_;
  engine::Quat facing_;
  bool facingKnown_ = false;
  engine::tween::Tween shakeTween;
  engine::Vec3 scaleOrg = engine::Vec3::one();
};

}  // namespace project
