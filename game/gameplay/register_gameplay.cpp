// The gameplay and prop types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/feel/effect_manager.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/aim_preview.hpp"
#include "game/gameplay/bumper.hpp"
#include "game/gameplay/destroy_after.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/follow_target.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/hinge_controller.hpp"
#include "game/gameplay/look_at_camera.hpp"
#include "game/gameplay/moving_object.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/gameplay/proximity_trigger.hpp"
#include "game/gameplay/room.hpp"
#include "game/gameplay/screen_edge_colliders.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/ui/countdown_timer.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/utility/extensions.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/transform_variable.hpp"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace tw = engine::tween;

namespace project {

// In the `reflect` functions here, a field's string is the key used by content files and the
// pointer is the member that receives the value. The two are independent: a member can be renamed
// without touching the files, but changing a string cuts off those that still use the old one.
// Each call returns an object that takes the next call, hence the chains.
void Bumper::reflect(engine::TypeInfo<Bumper>& t) {
  t.field("bounceVel", &Bumper::bounceVel).field("visuals", &Bumper::visuals);
}

void DestroyAfter::reflect(engine::TypeInfo<DestroyAfter>& t) {
  t.field("delay", &DestroyAfter::delay);
}

// The chance keys are spelled `Likelyhood`, and content files have to use that spelling. `state`
// is listed beside the tuning values, so a file can set it too. `stopMoving` is the one entry that
// an authored event can call; the rest are data.
void EnemyAi::reflect(engine::TypeInfo<EnemyAi>& t) {
  t.field("behaviour", &EnemyAi::behaviour)
      .field("state", &EnemyAi::state)
      .field("idleToWanderLikelyhood", &EnemyAi::idleToWanderLikelyhood)
      .field("wanderToIdleLikelyhood", &EnemyAi::wanderToIdleLikelyhood)
      .field("chaseStartLikelyhood", &EnemyAi::chaseStartLikelyhood)
      .field("chaseStopLikelyhood", &EnemyAi::chaseStopLikelyhood)
      .field("touchedIgnoreDurRandMinMax", &EnemyAi::touchedIgnoreDurRandMinMax)
      .field("chaseStartRange", &EnemyAi::chaseStartRange)
      .field("chaseStopRange", &EnemyAi::chaseStopRange)
      .field("wanderSpeed", &EnemyAi::wanderSpeed)
      .field("wanderRotSpd", &EnemyAi::wanderRotSpd)
      .field("chaseSpeed", &EnemyAi::chaseSpeed)
      .field("overlapResolveSpd", &EnemyAi::overlapResolveSpd)
      .field("randStartRot", &EnemyAi::randStartRot)
      .method("stopMoving", &EnemyAi::stopMoving);
}

// A nested type with a key list of its own, so a key such as `health` cannot clash with one of the
// enemy that carries it. `registerGameplayTypes` does not add it, so that list gives it no name.
void EnemyController::Accessory::reflect(engine::TypeInfo<Accessory>& t) {
  t.field("go", &Accessory::go)
      .field("health", &Accessory::health)
      .field("loseable", &Accessory::loseable)
      .field("forwardAngle", &Accessory::forwardAngle)
      .field("hittableDotProd", &Accessory::hittableDotProd);
}

// Mind the spelling: `killeable` has an extra e that `killableDotProd` lacks. `accessories` is the
// one key that differs from its member, which is `accessories_`. The keys belong to this type
// alone, so `maxVelocity` is separate from the player's key of the same name.
void EnemyController::reflect(engine::TypeInfo<EnemyController>& t) {
  t.field("progressWeight", &EnemyController::progressWeight)
      .field("killeable", &EnemyController::killeable)
      .field("hurtsOnTouch", &EnemyController::hurtsOnTouch)
      .field("killMinReqSpd", &EnemyController::killMinReqSpd)
      .field("deathDelay", &EnemyController::deathDelay)
      .field("deathDelayExtraFade", &EnemyController::deathDelayExtraFade)
      .field("maxVelocity", &EnemyController::maxVelocity)
      .field("knockbackFeedbackMinReqSpd", &EnemyController::knockbackFeedbackMinReqSpd)
      .field("solid", &EnemyController::solid)
      .field("solidReflectVelMul", &EnemyController::solidReflectVelMul)
      .field("killableDotProd", &EnemyController::killableDotProd)
      .field("splittable", &EnemyController::splittable)
      .field("splitPrefab", &EnemyController::splitPrefab)
      .field("splitInvincibility", &EnemyController::splitInvincibility)
      .field("splitVelocity", &EnemyController::splitVelocity)
      .field("splitVelocityPlayerVelMul", &EnemyController::splitVelocityPlayerVelMul)
      .field("doSpawn", &EnemyController::doSpawn)
      .field("spawnPrefabs", &EnemyController::spawnPrefabs)
      .field("spawnDist", &EnemyController::spawnDist)
      .field("spawnVelocity", &EnemyController::spawnVelocity)
      .field("spawnInvincibilityDur", &EnemyController::spawnInvincibilityDur)
      .field("spawnDelayRandMinMax", &EnemyController::spawnDelayRandMinMax)
      .field("spawnCountRandMinMax", &EnemyController::spawnCountRandMinMax)
      .field("maxSpawns", &EnemyController::maxSpawns)
      .field("boss", &EnemyController::boss)
      .field("accessories", &EnemyController::accessories_)
      .field("haptic", &EnemyController::haptic);
}

void EnemyManager::reflect(engine::TypeInfo<EnemyManager>& t) {
  t.field("enemyPrefabs", &EnemyManager::enemyPrefabs);
}

// `accesoryMeshes` and `fadeAccesoryMaterial` are written with a single s, unlike `accessories` on
// `EnemyController`, and files must match each as it stands. When tuning the stretch values for
// the player, note that `PlayerVisuals` limits the speed to the controller's `maxVelocity` before
// passing it to `doStretch`.
void EntityVisuals::reflect(engine::TypeInfo<EntityVisuals>& t) {
  t.field("visuals", &EntityVisuals::visuals)
      .field("rotSpd", &EntityVisuals::rotSpd)
      .field("walkSpdVelMul", &EntityVisuals::walkSpdVelMul)
      .field("slashParticPrefab", &EntityVisuals::slashParticPrefab)
      .field("slashParticPrefab2", &EntityVisuals::slashParticPrefab2)
      .field("sparksParticPrefab", &EntityVisuals::sparksParticPrefab)
      .field("bloodPartic", &EntityVisuals::bloodPartic)
      .field("bloodStainPrefab", &EntityVisuals::bloodStainPrefab)
      .field("entityMesh", &EntityVisuals::entityMesh)
      .field("accesoryMeshes", &EntityVisuals::accesoryMeshes)
      .field("fadeAccesoryMaterial", &EntityVisuals::fadeAccesoryMaterial)
      .field("meshToSlice", &EntityVisuals::meshToSlice)
      .field("sliceInnerMat", &EntityVisuals::sliceInnerMat)
      .field("stretchVelMinMax", &EntityVisuals::stretchVelMinMax)
      .field("stretchVelMulti", &EntityVisuals::stretchVelMulti)
      .field("noticeImg", &EntityVisuals::noticeImg);
}

void FollowTarget::reflect(engine::TypeInfo<FollowTarget>& t) {
  t.field("target", &FollowTarget::target);
}

void AimPreview::reflect(engine::TypeInfo<AimPreview>& t) {
  t.field("slashMark", &AimPreview::slashMark)
      .field("warningMark", &AimPreview::warningMark)
      .field("mesh", &AimPreview::mesh)
      .field("markSize", &AimPreview::markSize)
      .field("markDepth", &AimPreview::markDepth);
}

// Like `Accessory`, this nested type has keys but no line in `registerGameplayTypes`.
void GameManager::Transition::reflect(engine::TypeInfo<Transition>& t) {
  t.field("runOutAt", &Transition::runOutAt)
      .field("runInAt", &Transition::runInAt)
      .field("cameraGlide", &Transition::cameraGlide)
      .field("clipBackAt", &Transition::clipBackAt);
}

// Most keys here drop the trailing underscore of their member, and `transition` goes to `timing_`,
// so searching the code for a key does not always lead to the member. `countdown` is written the
// same on both sides.
void GameManager::reflect(engine::TypeInfo<GameManager>& t) {
  t.field("rooms", &GameManager::rooms_)
      .field("hearts", &GameManager::hearts_)
      .field("timeLimit", &GameManager::timeLimit_)
      .field("parTime", &GameManager::parTime_)
      .field("transition", &GameManager::timing_)
      .field("loseSlowMo", &GameManager::loseSlowMo_)
      .field("loseBeat", &GameManager::loseBeat_)
      .field("countdown", &GameManager::countdown);
}

void HingeController::reflect(engine::TypeInfo<HingeController>& t) {
  t.field("tryToClose", &HingeController::tryToClose)
      .field("closeForce", &HingeController::closeForce)
      .field("closeDistMul", &HingeController::closeDistMul);
}

// The leading underscore is part of the key, as in `ProximityTrigger`; a file that writes `camera`
// does not name this field.
void LookAtCamera::reflect(engine::TypeInfo<LookAtCamera>& t) {
  t.field("_camera", &LookAtCamera::_camera);
}

void MovingObject::reflect(engine::TypeInfo<MovingObject>& t) {
  t.field("movement", &MovingObject::movement)
      .field("direction", &MovingObject::direction)
      .field("speed", &MovingObject::speed)
      .field("distance", &MovingObject::distance)
      .field("anim", &MovingObject::anim)
      .field("rotateSpeed", &MovingObject::rotateSpeed);
}

// `maxVelocity` also reaches the visuals: `PlayerVisuals` reads it each frame as the upper limit
// of the speed it passes on for stretching. With a limit of 20, a body moving at 25 stretches as
// if at 20, and a negative limit counts as 0.
void PlayerController::reflect(engine::TypeInfo<PlayerController>& t) {
  // Of the three methods at the end of this chain, `noClip` alone is registered with an explicit
  // argument type, `bool`, which has to stay in step with its signature.
  t.field("keptVelocity", &PlayerController::keptVelocity)
      .field("maxVelocity", &PlayerController::maxVelocity)
      .field("killVelocityGainFlat", &PlayerController::killVelocityGainFlat)
      .field("killVelocityKeepMinMax", &PlayerController::killVelocityKeepMinMax)
      .field("stopSlashVelocity", &PlayerController::stopSlashVelocity)
      .field("hearts", &PlayerController::hearts)
      .field("hurtGrace", &PlayerController::hurtGrace)
      .field("blinkPeriod", &PlayerController::blinkPeriod)
      .method("receiveKill", &PlayerController::receiveKill)
      .method("ignoreCollision", &PlayerController::ignoreCollision)
      .method<bool>("noClip", &PlayerController::noClip);
}

// As a static member this function can point at private members, so the tuning values stay hidden
// from other classes and are still open to content files. `type_` is not listed: a file supplies
// the variable `typePerm`, which stores the chosen type, not the type itself. The references to
// the controller, the visuals, the preview and the hit stop are not listed either, so files cannot
// set them.
void PlayerInput::reflect(engine::TypeInfo<PlayerInput>& t) {
  // Distances are in world units and timers count scaled time, so a limit of 0.25 takes half a
  // real second at half speed. `consecSwipeDotProd` is a cosine that a turn must stay below: the
  // default 0.75 asks for a turn of more than about 41 degrees. The HUD's slider also writes
  // `consecSwipeDelta`, so the authored value may not last.
  t.field("haptic", &PlayerInput::haptic)
      .field("typePerm", &PlayerInput::typePerm)
      .field("inputOnlyOnPlayer", &PlayerInput::inputOnlyOnPlayer)
      .field("playerRadius", &PlayerInput::playerRadius)
      .field("timeToQualifyAsDrag", &PlayerInput::timeToQualifyAsDrag)
      .field("moveSpeedAction", &PlayerInput::moveSpeedAction)
      .field("moveSpeedActionDistMul", &PlayerInput::moveSpeedActionDistMul)
      .field("moveSpeedActionMinMax", &PlayerInput::moveSpeedActionMinMax)
      .field("moveSpeedDeltaIdle", &PlayerInput::moveSpeedDeltaIdle)
      .field("moveSpeedDeltaSwipe", &PlayerInput::moveSpeedDeltaSwipe)
      .field("allowActionNonReleaseSwipe", &PlayerInput::allowActionNonReleaseSwipe)
      .field("swipeDelay", &PlayerInput::swipeDelay)
      .field("moveSpeedTacticalDistMul", &PlayerInput::moveSpeedTacticalDistMul)
      .field("moveSpeedTacticalAccurate", &PlayerInput::moveSpeedTacticalAccurate)
      .field("moveSpeedTacticalMinMax", &PlayerInput::moveSpeedTacticalMinMax)
      .field("abortTacticalIfLineLessThan", &PlayerInput::abortTacticalIfLineLessThan)
      .field("tacticalDragMul", &PlayerInput::tacticalDragMul)
      .field("tacticalIndicationMul", &PlayerInput::tacticalIndicationMul)
      .field("tacticalSlowMo", &PlayerInput::tacticalSlowMo)
      .field("moveSpeedMixedAction", &PlayerInput::moveSpeedMixedAction)
      .field("consecSwipeDelta", &PlayerInput::consecSwipeDelta)
      .field("consecSwipeDotProd", &PlayerInput::consecSwipeDotProd)
      .field("consecLineMinDist", &PlayerInput::consecLineMinDist)
      .field("consecCancelTimer", &PlayerInput::consecCancelTimer)
      .field("consecCancelVel", &PlayerInput::consecCancelVel)
      .field("consecCancelDist", &PlayerInput::consecCancelDist)
      .field("consecExtraSpdMul", &PlayerInput::consecExtraSpdMul)
      .method("swapInput", &PlayerInput::swapInput);
}

// `controller`, `visuals` and `lineMaterial_` are left out because `onStart` finds them by itself.
// The listed renderers and the spark prefab may be missing: `onStart` logs an error for each and
// the code then skips that effect.
void PlayerVisuals::reflect(engine::TypeInfo<PlayerVisuals>& t) {
  // `lineDepth` is the z of every point of the line. `verts` counts only the points between the
  // two ends, so 16 gives 18 points, and a negative count gives just the ends. `minColVel` is
  // compared with the relative speed of the two bodies, not with the player's own speed.
  t.field("line", &PlayerVisuals::line_)
      .field("lineDepth", &PlayerVisuals::lineDepth)
      .field("verts", &PlayerVisuals::verts)
      .field("lineFadeDist", &PlayerVisuals::lineFadeDist)
      .field("trailPlayer", &PlayerVisuals::trailPlayer)
      .field("trailSword", &PlayerVisuals::trailSword)
      .field("trailSwordTimeDash", &PlayerVisuals::trailSwordTimeDash)
      .field("trailSwordTimeKill", &PlayerVisuals::trailSwordTimeKill)
      .field("trailSwordTimeDecay", &PlayerVisuals::trailSwordTimeDecay)
      .field("trailSwordPartic", &PlayerVisuals::trailSwordPartic)
      .field("trailSwordIdle", &PlayerVisuals::trailSwordIdle)
      .field("trailSwordDash", &PlayerVisuals::trailSwordDash)
      .field("trailSwordSlash", &PlayerVisuals::trailSwordSlash)
      .field("collisionParticPrefab", &PlayerVisuals::collisionParticPrefab)
      .field("minColVel", &PlayerVisuals::minColVel)
      .field("particPosOffsetZ", &PlayerVisuals::particPosOffsetZ);
}

// Method names are keys just as field names are, capitals included: an authored event has to call
// `Activate`, not `activate`.
void ProximityTrigger::reflect(engine::TypeInfo<ProximityTrigger>& t) {
  // `_distance` and `_target` name variables, not a number and an object, so several triggers can
  // share one. The two state flags can be authored as well: with `_activated` true the object
  // watches without any call to `Activate`, and with `_triggered` true the distance check never
  // fires.
  t.field("_distance", &ProximityTrigger::_distance)
      .field("_target", &ProximityTrigger::_target)
      .field("_onTrigger", &ProximityTrigger::_onTrigger)
      .field("_triggerAutomatically", &ProximityTrigger::_triggerAutomatically)
      .field("_activated", &ProximityTrigger::_activated)
      .field("_triggered", &ProximityTrigger::_triggered)
      .method("Activate", &ProximityTrigger::Activate);
}

// `exitPos` and `startPos` fill members that end in an underscore; the other keys equal their
// member names.
void Room::reflect(engine::TypeInfo<Room>& t) {
  t.field("startRoom", &Room::startRoom)
      .field("enemyParent", &Room::enemyParent)
      .field("exitPos", &Room::exitPos_)
      .field("startPos", &Room::startPos_)
      .field("groundMats", &Room::groundMats)
      .field("wallMats", &Room::wallMats);
}

void ScreenEdgeColliders::reflect(engine::TypeInfo<ScreenEdgeColliders>& t) {
  t.field("doUpdate", &ScreenEdgeColliders::doUpdate);
}

}  // namespace project

namespace project {

// A content file can use these names only after this has run on the registry, so call it before
// loading scenes that contain them. A new type needs both a `reflect` for its keys and a line here
// for its name. The strings equal the class names but are separate from them, so renaming a class
// must leave its string alone.
void registerGameplayTypes(engine::TypeRegistry& registry) {
  // The variable types behind `typePerm` here and behind `_distance` and `_target` of
  // `ProximityTrigger` are not in this list, so this call alone does not make them known by name.
  registry.add<project::PlayerInput>("PlayerInput");
  registry.add<project::PlayerController>("PlayerController");
  // It looks for `PlayerController` and `EntityVisuals` on its own object. Without either one the
  // stretching stops, but the aim line, the trails and the sparks still work.
  registry.add<project::PlayerVisuals>("PlayerVisuals");
  registry.add<project::EntityVisuals>("EntityVisuals");
  registry.add<project::EnemyController>("EnemyController");
  registry.add<project::EnemyAi>("EnemyAi");
  registry.add<project::EnemyManager>("EnemyManager");
  registry.add<project::DestroyAfter>("DestroyAfter");
  registry.add<project::GameManager>("GameManager");
  registry.add<project::AimPreview>("AimPreview");
  registry.add<project::Room>("Room");
  registry.add<project::Bumper>("Bumper");
  registry.add<project::MovingObject>("MovingObject");
  registry.add<project::HingeController>("HingeController");
  registry.add<project::ScreenEdgeColliders>("ScreenEdgeColliders");
  // `Activate` is the only method it offers to authored events, so `SetDistance` and `SetTarget`
  // can be called from code alone; content sets the same two members as fields.
  registry.add<project::ProximityTrigger>("ProximityTrigger");
  registry.add<project::FollowTarget>("FollowTarget");
  registry.add<project::LookAtCamera>("LookAtCamera");
}

}  // namespace project
