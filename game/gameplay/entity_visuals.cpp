/*
 * Drives how an entity looks: the facing and stretch of its model, animator parameters, hit
 * feedback, the notice badge, slash effects and the death sequence. Callers set a look direction,
 * and the frame tick then turns the model towards it while the root keeps no rotation. The rest
 * scale recorded at start is the base for both the velocity stretch and the hit punch, which write
 * the same local scale, so the stretch gives way while a punch plays. Death runs on delayed
 * routines that swap the mesh for loose slices, fade them and finally destroy the scene object.
 */
#include "game/gameplay/entity_visuals.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/image.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/utility/extensions.hpp"

namespace project {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace tw = engine::tween;

namespace {
// Hit feedback: light hit, and the stronger one of a death.
constexpr float kHitDuration = 0.125f, kHitPunch = 0.25f;
constexpr float kDeathHitDuration = 0.25f, kDeathHitPunch = 0.333f;
// One flash per hit (up to white and back): a strobe of several reads as flicker on a phone.
constexpr int kHitFlashes = 2;
// Slash and spark effects sit in front of the fighter (towards the camera at negative z).
constexpr Vec3 kSlashOffset{0, -0.5f, -2.25f};
constexpr Vec3 kSparksOffset{0, 0, -1};
// Seconds into the death at which the whole mesh gives way to its slices.
constexpr float kSliceDelay = 0.3f;
constexpr float kSliceImpulse = 10;
constexpr float kPieceFadeStart = 0.8f;  // of the death's duration
// The stain lies just above the floor (z = 0; the camera looks from -z) and spreads quickly.
constexpr float kStainZ = -0.005f;
constexpr float kStainSizeMin = 0.8f, kStainSizeMax = 1.25f;
constexpr float kStainGrowFrom = 0.3f;
constexpr float kStainGrowTime = 0.2f;

void scaleBy(engine::Transform& t, float s) {
  t.setLocalScale(t.localScale() * s);
}

// Multiplies the local scale of the new object's root and also of its first child. The child
// inherits the root's scale as well, so s = 1.25 makes it 1.5625 times as large; further children
// only inherit 1.25. Returns null when nothing was instantiated.
engine::SceneObject* spawnScaled(engine::Template& tmpl, const engine::Component& spawner,
                                 Vec3 position, float s) {
  engine::SceneObject* o = engine::instantiate(tmpl, spawner, position, Quat::identity());
  if (!o) return nullptr;
  scaleBy(o->transform(), s);
  if (o->transform().childCount() > 0) scaleBy(o->transform().child(0), s);
  return o;
}
}  // namespace

// Parameter names are hashed once here, so later calls pass integers; each string has to match a
// parameter of the animator's controller.
EntityVisuals::EntityVisuals()
    : chargeHash_(engine::anim::Animator::hash("charge")),
      walkHash_(engine::anim::Animator::hash("walk")),
      walkSpdHash_(engine::anim::Animator::hash("walkSpd")),
      deathHash_(engine::anim::Animator::hash("death")),
      dashHash_(engine::anim::Animator::hash("dash")),
      dashTrigHash_(engine::anim::Animator::hash("dashTrig")),
      knockbackHash_(engine::anim::Animator::hash("knockback")),
      slash1Hash_(engine::anim::Animator::hash("slash1")),
      slash2Hash_(engine::anim::Animator::hash("slash2")),
      slash3Hash_(engine::anim::Animator::hash("slash3")),
      slash4Hash_(engine::anim::Animator::hash("slash4")),
      punchHash_(engine::anim::Animator::hash("punch")) {}

// The model at zero rotation looks along -y, hence the 90 degree offset: (0, -1) gives -90 + 90 =
// 0, and (1, 0) gives 90. A zero vector does not fail, since atan2(0, 0) is 0 and the model then
// faces +x.
Quat EntityVisuals::facingRotation(Vec2 dir) {
  return Quat::euler(0, 0, std::atan2(dir.y, dir.x) * 57.29578f + 90);
}

engine::Transform* EntityVisuals::model() const {
  return visuals.get();
}
engine::anim::Animator* EntityVisuals::animator() const {
  return anim.get();
}

void EntityVisuals::onStart() {
  const std::string who = "EntityVisuals on \"" + sceneObject().name() + "\": ";
  if (!visuals)
    engine::Log::error(who + "no visuals transform; the model neither turns nor stretches");
  if (!entityMesh) engine::Log::error(who + "no entityMesh; hits do not blink");
  if (!slashParticPrefab) engine::Log::error(who + "no slashParticPrefab; slashes show no arc");
  if (!sparksParticPrefab)
    engine::Log::error(who + "no sparksParticPrefab; slashes show no sparks");
  anim = sceneObject().getComponentInChildren<engine::anim::Animator>();
  // Has to be read before any stretch or punch runs, because both later treat this value as the
  // undistorted size.
  if (visuals) scaleOrg = visuals->localScale();
  Extensions::setAlpha(noticeImg, 0);
  // A badge with a mark on it hides as a whole, not just its background.
  noticeParts_.clear();
  if (noticeImg)
    for (auto* g : noticeImg->sceneObject().getComponentsInChildren<engine::widgets::Graphic>(true))
      if (g != noticeImg.get()) {
        Extensions::setAlpha(g, 0);
        noticeParts_.emplace_back(g);
      }
  // Must be read before the root's rotation is cleared below. An unrotated root has up (0, 1), so
  // its facing is (0, -1), the direction for which facingRotation gives zero.
  lookDir_ = -transform().up().xy();
  // An enemy's AI may pick its own first facing; both then look the same way.
  if (auto* ai = getComponent<EnemyAi>()) lookDir_ = ai->lookInit(lookDir_);
  // The facing moves from the root to the model, so the root stays unrotated for the body.
  if (visuals) visuals->setLocalRotation(transform().rotation());
  transform().setRotation(Quat::identity());
}

void EntityVisuals::onFrameTick() {
  engine::Transform* model = visuals.get();
  if (!model) return;
  // Compared by bits: atan2 tells -0 from +0.
  if (!facingKnown_ || std::memcmp(&facedDir_, &lookDir_, sizeof lookDir_) != 0) {
    facing_ = facingRotation(lookDir_);
    facedDir_ = lookDir_;
    facingKnown_ = true;
  }
  // Most of the room stands still or walks straight on: nothing to turn.
  const Quat current = model->rotation();
  if (current == facing_) return;
  // Each frame covers a fraction of the angle that is left, so the turn starts fast and eases out:
  // with rotSpd 10 and a 0.016 s frame it closes 16% of the gap.
  const Quat next = Quat::slerp(current, facing_, app().time().deltaTime() * rotSpd);
  if (next != current) model->setRotation(next);
}

// Without `instant` only the direction is stored and the frame tick does the turning. With it the
// model snaps at once, and the next tick finds little or nothing left to turn.
void EntityVisuals::look(Vec3 dir, bool instant) {
  lookDir_ = dir.xy();
  if (instant && visuals) visuals->setRotation(facingRotation(lookDir_));
}

// Maps `vel` to t, 0 at the range's x and 1 at its y, then narrows the model across and lengthens
// it along its local y. With t = 0.5 and multipliers (0.2, 0.4) the scale becomes 0.9 by 1.2 of
// the rest scale. t is not clamped, so speeds outside the range go on past those ends.
void EntityVisuals::doStretch(float vel) {
  if (!visuals || shakeTween.isPlaying()) return;
  const float span = stretchVelMinMax.y - stretchVelMinMax.x;
  // A zero-width authored range would divide by zero; it stretches nothing instead.
  const float t = span != 0 ? (vel - stretchVelMinMax.x) / span : 0;
  // A NaN or infinite speed leaves the previous scale in place instead of reaching the transform.
  if (!std::isfinite(t)) return;
  visuals->setLocalScale({scaleOrg.x * (1 - t * stretchVelMulti.x),
                          scaleOrg.y * (1 + t * stretchVelMulti.y), scaleOrg.z});
}

void EntityVisuals::hitBlinkAndScale(bool death) {
  auto& tweens = tw::TweenManager::of(app());
  engine::render::Material* mat = entityMesh ? entityMesh->material() : nullptr;
  // The previous flash and punch are ended before new ones start, so quick hits do not stack
  // tweens on one material or transform.
  if (mat) tweens.killTweensOf(*mat, true);
  if (shakeTween.isPlaying()) shakeTween.kill(true);
  // A stretch may have been in effect, and the punch has to start from the rest scale.
  if (visuals) visuals->setLocalScale(scaleOrg);
  const float d = death ? kDeathHitDuration : kHitDuration;
  const float a = death ? kDeathHitPunch : kHitPunch;
  if (mat) tw::color(*mat, engine::Color::white(), d).setEase(tw::Ease::Flash, kHitFlashes, 1);
  if (visuals) shakeTween = tw::punchScale(*visuals, {a, a, a}, d, 10, 1);
}

void EntityVisuals::slashed(std::int32_t combo, const EffectColors* colors) {
  // Each combo step adds an eighth: combo 2 gives 1.25.
  const float s = 1 + 0.125f * static_cast<float>(combo);
  const Vec3 p = transform().position();
  if (slashParticPrefab) {
    engine::SceneObject* slash = spawnScaled(*slashParticPrefab, *this, p + kSlashOffset, s);
    if (colors) Extensions::recolorParticles(slash, colors->slash);
  }
  if (sparksParticPrefab) {
    engine::SceneObject* sparks = spawnScaled(*sparksParticPrefab, *this, p + kSparksOffset, s);
    if (colors) Extensions::recolorParticles(sparks, colors->sparks);
  }
}

void EntityVisuals::noticedPlayer() {
  engine::widgets::Image* img = noticeImg.get();
  if (!img) return;
  auto& tweens = tw::TweenManager::of(app());
  tweens.killTweensOf(*img, true);
  engine::Transform& t = img->transform();
  tweens.killTweensOf(t, true);
  t.setLocalScale({0, 0, 0});
  Extensions::setAlpha(img, 1);
  // Grow, shake, hold and fade take 0.25 s each, one second in all.
  tw::Sequence seq = tweens.sequence();
  seq.append(tw::localScale(t, Vec3{1, 1, 1}, 0.25f))
      .append(tw::shakeScale(t, 0.25f, 1.f, 10, 90, true))
      .appendInterval(0.25f)
      .append(tw::fade(*img, 0.f, 0.25f));
  // Joined tweens run alongside the last appended one, so this loop has to follow the image's fade
  // for the parts to vanish together with it.
  for (const auto& part : noticeParts_) {
    if (!part) continue;
    tweens.killTweensOf(*part, true);
    Extensions::setAlpha(part.get(), 1);
    seq.join(tw::fade(*part, 0.f, 0.25f));
  }
  // With the image as target, the killTweensOf call on it above can find this sequence when the
  // player is noticed again.
  seq.setTarget(img);
}

void EntityVisuals::fadeAndDestroy(engine::render::MeshRenderer* mr, float delay, float dur) {
  if (!mr) return;
  // The swap comes before material() is read below, so the fade acts on the replacement and not on
  // the old material.
  if (fadeAccesoryMaterial) mr->setSharedMaterial(fadeAccesoryMaterial.get());
  // Held as a Ref so that the callback can tell whether the piece was already destroyed during the
  // delay or the fade.
  engine::Ref<engine::SceneObject> piece = &mr->sceneObject();
  tw::TweenManager::of(app())
      .sequence()
      .appendInterval(delay)
      .append(tw::fade(*mr->material(), 0.f, dur))
      .appendCallback([piece] {
        if (piece) engine::Application::current().destroy(*piece);
      })
      .setTarget(mr);
}

// Starts the whole death timeline at once. For dur = 0.5 the slices appear at 0.3 s, start fading
// at 0.4 s, take 0.1 s to fade, and the object is destroyed at 0.5 s. A dur of 0.3 or less leaves
// no time for the slices to be seen.
void EntityVisuals::fadeAndDestroy(float dur) {
  const float durToFade = kPieceFadeStart * dur;
  for (const auto& accessory : accesoryMeshes) {
    if (!accessory) continue;
    if (fadeAccesoryMaterial) accessory->setSharedMaterial(fadeAccesoryMaterial.get());
    tw::fade(*accessory->material(), 0.f, dur);
  }
  startRoutine(WaitAndDo(kSliceDelay, [this] {
    if (entityMesh) entityMesh->sceneObject().setActive(false);
    if (!meshToSlice) return;
    meshToSlice->setActive(true);
    // Every slice is pushed by 10 along +z, away from the camera, plus a random vector no longer
    // than 1 that makes the pieces drift apart.
    for (auto* body : meshToSlice->getComponentsInChildren<engine::physics3d::RigidBody3D>())
      body->addImpulse(Vec3{0, 0, 1} * kSliceImpulse + engine::Random::shared().insideUnitSphere());
  }));
  startRoutine(WaitAndDo(durToFade, [this, dur, durToFade] {
    if (!meshToSlice) return;
    for (auto* r : meshToSlice->getComponentsInChildren<engine::render::MeshRenderer>())
      tw::fade(*r->material(), 0.f, dur - durToFade);
  }));
  startRoutine(WaitAndDo(dur, [this] { app().destroy(sceneObject()); }));
  if (bloodPartic) {
    bloodPartic->play();
    // The blood outlives the entity, and goes once it has played out.
    bloodPartic->transform().setParent(nullptr);
    bloodPartic->destroyWhenDone = true;
  }
  leaveStain();
}

void EntityVisuals::leaveStain() {
  if (!bloodStainPrefab) return;
  // Turned and sized from the entity's id, not the shared generator: a stain must not change
  // what the rules draw next.
  const auto seed = static_cast<std::uint32_t>(instanceId()) * 2654435761u;
  const float angle = static_cast<float>(seed % 360u);
  const float size = kStainSizeMin + (kStainSizeMax - kStainSizeMin) *
                                         static_cast<float>((seed >> 9) % 1000u) / 1000.f;
  const Vec3 at = transform().position();
  engine::SceneObject* stain = engine::instantiate(
      *bloodStainPrefab, *this, Vec3{at.x, at.y, kStainZ}, Quat::euler(0, 0, angle));
  if (!stain) return;
  engine::Transform& t = stain->transform();
  // The final size is taken before shrinking, as the tween needs it as its end value.
  const Vec3 full = t.localScale() * size;
  t.setLocalScale(full * kStainGrowFrom);
  tw::localScale(t, full, kStainGrowTime);
}

void EntityVisuals::setWalkSpd(float vel) {
  if (anim) anim->setFloat(walkSpdHash_, walkSpdVelMul * vel);
}

void EntityVisuals::doAnimTrig(std::int32_t n, bool resetAllBools) {
  if (resetAllBools) resetAnimBools();
  if (anim) anim->setTrigger(n);
}

// The reset comes first, so `b` wins for parameter `n` even though the reset has just cleared it.
// The write is skipped when the value already matches.
void EntityVisuals::doAnimBool(std::int32_t n, bool b, bool resetAllBools) {
  if (resetAllBools) resetAnimBools();
  if (anim && anim->getBool(n) != b) anim->setBool(n, b);
}

// Walks the controller's own parameter list, so a newly added bool is cleared too; floats and
// triggers keep their state.
void EntityVisuals::resetAnimBools() {
  if (!anim) return;
  for (int i = 0, n = anim->parameterCount(); i < n; ++i)
    if (const auto* p = anim->parameter(i); p && p->kind == engine::anim::ParameterKind::Bool)
      anim->setBool(p->name, false);
}

}  // namespace project
