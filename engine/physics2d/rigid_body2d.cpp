// Sections:
//   Lifecycle: onEnable(), onDisable(), ensureBody(), destroyBody(), refreshMass()
//   Transform sync: pushTransform(), pullTransform(), applyPendingMove(), finishPendingMove()
//   Properties: body type, position, rotation, velocities, drags, mass, sleeping
//   Forces: addImpulse(), addForce(), addTorque(), movePosition(), moveRotation()

#include "engine/physics2d/rigid_body2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace engine::physics2d {
namespace {
using detail::fromB2;
using detail::isFinite;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::toB2;

// Keeps a scene object's transform and its Box2D body in step. ensureBody() builds the body from
// the authored fields, and destroyBody() saves the velocities so that the next enable resumes with
// them. Before a physics step pushTransform() carries outside changes of the transform to the body
// and applyPendingMove() carries out queued moves; after it pullTransform() writes the result back
// and finishPendingMove() ends a sweep. Both directions share the synced pose, which lets each
// tell a new change from one already exchanged.
b2BodyType toB2(BodyType2D type) {
  switch (type) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// The finite test is what stops infinity, which d >= 0 alone would let through; 0 is valid and
// means no damping.
bool validDrag(float d) {
  return std::isfinite(d) && d >= 0;
}

/// The turn about z whose cosine and sine are (c, s), from the half-angle identities: no trig,
/// and exact at both ends (the branch keeps away from the cancelling side).
inline Quat zTurn(float c, float s) {
  const float w2 = (1 + c) * 0.5f;
  // Holds for turns of less than 120 degrees either way, where w is above 0.5 and the division is
  // harmless. A quarter turn (c = 0, s = 1) has w2 = 0.5 and gives z = w = 0.707.
  if (w2 > 0.25f) {
    const float w = std::sqrt(w2);
    return {0, 0, s / (2 * w), w};
  }
  // Near a half turn 1 + c loses its digits, so z comes from 1 - c and w from z. Taking the sign
  // of s keeps w at 0 or above; c = -1, s = 0 gives z = 1, w = 0.
  const float z = std::copysign(std::sqrt(std::max(0.f, (1 - c) * 0.5f)), s);
  return {0, 0, z, s / (2 * z)};
}
}  // namespace

RigidBody2D::~RigidBody2D() = default;

// --- Lifecycle -------------------------------------------------------------------------------

void RigidBody2D::onEnable() {
  physics_ = &app().subsystem<Physics2D>();
  // Does nothing if a collider enabled earlier has already asked for the body.
  ensureBody();
  // Colliders that stood on their own while this body was off move onto it.
  for (Collider2D* c : sceneObject().getComponentsInChildren<Collider2D>()) {
    if (c->rigidbody_ == this || !c->isActiveAndEnabled()) continue;
    // A collider whose parent lookup finds another body belongs to that one and stays there.
    if (c->sceneObject().getComponentInParent<RigidBody2D>() != this) continue;
    c->detach();
    c->attach();
  }
}

void RigidBody2D::onDisable() {
  if (!body_) return;
  // Makes acceptsColliders() answer false until the end of this method, so that a collider
  // attaching again below does not pick the body that is going away.
  tearingDown_ = true;
  // A copy, because detaching may change colliders_ during the loop, and the second loop still
  // needs the full list.
  const std::vector<Collider2D*> attached = colliders_;
  for (Collider2D* c : attached) c->detach();
  destroyBody();
  // Colliders that stay switched on stand on their own from now on.
  for (Collider2D* c : attached)
    if (c->isActiveAndEnabled() && c->sceneObject().activeInHierarchy()) c->attach();
  tearingDown_ = false;
}

bool RigidBody2D::acceptsColliders() const {
  return !tearingDown_ && enabled() && sceneObject().activeInHierarchy() && !isDestroying();
}

// Can be called repeatedly: an existing body is returned as it is. Bad authored values are
// replaced in the members themselves, so the getters report what the body really uses.
b2Body* RigidBody2D::ensureBody() {
  if (body_) return body_;
  // A collider may get here before onEnable() has set the pointer.
  if (!physics_) physics_ = &app().subsystem<Physics2D>();
  const std::string who = "RigidBody2D on \"" + sceneObject().name() + "\": ";
  // Box2D asserts on these; an authored bad value is reported and replaced.
  if (!validDrag(linearDrag_)) {
    Log::error(who + "linearDrag must be 0 or more, got " + std::to_string(linearDrag_));
    linearDrag_ = 0;
  }
  if (!validDrag(angularDrag_)) {
    Log::error(who + "angularDrag must be 0 or more, got " + std::to_string(angularDrag_));
    angularDrag_ = 0.05f;
  }
  if (!(std::isfinite(mass_) && mass_ > 0)) {
    Log::error(who + "mass must be above 0, got " + std::to_string(mass_));
    mass_ = 1;
  }
  // These three are replaced without an error line.
  if (!std::isfinite(gravityScale_)) gravityScale_ = 1;
  if (!isFinite(velocity_)) velocity_ = {};
  if (!std::isfinite(angularVelocity_)) angularVelocity_ = 0;

  Transform& t = transform();
  transform_ = &t;
  Vec3 position = t.position();
  Quat rotation = t.rotation();
  if (!isFinite(position)) {
    Log::error(who + "the object's position is not finite; the body starts at the origin");
    position = {};
  }
  b2BodyDef def;
  def.type = toB2(bodyType_);
  def.position = {position.x, position.y};
  // Box2D knows just the turn about z; the rest of the rotation is kept by takeTilt() below.
  def.angle = detail::zAngle(rotation);
  def.linearVelocity = toB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDegToRad;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.bullet = isBullet_;
  def.allowSleep = sleepingAllowed_;
  def.awake = true;
  // Leads from a b2Body handed out by Box2D back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics_->world().CreateBody(&def);
  // Recorded as already exchanged, so that the first sync does not take the start pose for a move.
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  syncedAngle_ = def.angle;
  syncedStamp_ = kNoStamp;  // the start pose may be a replaced one: compare once
  takeTilt(rotation);
  physics_->addBody(*this);
  refreshMass();
  return body_;
}

void RigidBody2D::destroyBody() {
  if (!body_) return;
  // Must be read before the body goes. From here on velocity() and angularVelocity() answer from
  // these members, in degrees for the turn.
  velocity_ = fromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
  if (physics_) {
    physics_->removeBody(*this);
    physics_->world().DestroyBody(body_);
  }
  body_ = nullptr;
  // A move queued for the old body must not run on the next one.
  hasMovePosition_ = hasMoveRotation_ = moveActive_ = false;
}

void RigidBody2D::refreshMass() {
  if (!body_ || bodyType_ != BodyType2D::Dynamic) return;
  // Starts again from the shapes, so that added or removed colliders count and an inertia zeroed
  // by freezeRotation comes back.
  body_->ResetMassData();
  if (useAutoMass_) return;
  // Keep the shapes' spread of mass (the inertia) but scale it to the set mass.
  b2MassData data;
  body_->GetMassData(&data);
  // Shapes weighing 4 kg with an inertia of 2, set to a mass of 1, give a scale of 0.25 and an
  // inertia of 0.5. Shapes without mass give an inertia of 0, and the set mass still applies.
  const float scale = data.mass > 0 ? mass_ / data.mass : 0;
  data.I = freezeRotation_ ? 0 : data.I * scale;
  data.mass = mass_;
  body_->SetMassData(&data);
}

// --- Transform sync --------------------------------------------------------------------------

void RigidBody2D::pushTransform() {
  if (!body_) return;
  const Transform& t = *transform_;
  // Untouched since the pose last matched (a root then, so a root still): nearly every body on
  // nearly every step.
  if (t.poseStamp() == syncedStamp_) return;
  // Roots (nearly every body) read their pose without composing the chain.
  const bool root = t.parent() == nullptr;
  const Vec3 position = root ? t.localPosition() : t.position();
  const Quat rotation = root ? t.localRotation() : t.rotation();
  const bool moved = position != syncedPosition_;
  const bool turned = rotation != syncedRotation_;
  if (!moved && !turned) {
    // Same pose under a new stamp: noting it lets the next call leave early. A child is compared
    // on each call instead, since its world pose also depends on its parents.
    if (root) syncedStamp_ = t.poseStamp();
    return;
  }
  if (!isFinite(position)) {
    syncedPosition_ = position;  // reported once, until the transform changes again
    Log::error("RigidBody2D on \"" + sceneObject().name() +
               "\": the object was moved to a position that is not finite; the body stays");
    return;
  }
  // Starts from the body's own pose, so that a change of position alone leaves the angle as it is,
  // and the reverse.
  b2Vec2 p = body_->GetPosition();
  float angle = body_->GetAngle();
  if (moved) p = {position.x, position.y};
  // In degrees: a body wound to 530 whose object turns from 170 to -170 gets the wrapped
  // difference of 20 and ends at 550, not at -170.
  if (turned) {
    // Added as a difference, so that the body keeps its winding (joint angles do not jump).
    angle += detail::wrapAngle(detail::zAngle(rotation) - detail::zAngle(syncedRotation_));
  }
  body_->SetTransform(p, angle);
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  syncedAngle_ = angle;
  if (turned) takeTilt(rotation);
  if (root) syncedStamp_ = t.poseStamp();
}

void RigidBody2D::takeTilt(const Quat& rotation) {
  const float a = detail::zAngle(rotation);
  // Turning back by the z angle from the left leaves the tilt, so that rotation = turn * tilt_,
  // the product pullTransform() builds again. An upright object turned by 30 degrees leaves the
  // identity.
  tilt_ = (zTurn(std::cos(a), -std::sin(a)) * rotation).normalized();
  tilted_ = std::abs(tilt_.x) > 1e-6f || std::abs(tilt_.y) > 1e-6f;
}

// Needs a body. The comparisons are exact, so a body at rest costs no transform write.
void RigidBody2D::pullTransform() {
  const b2Vec2& p = body_->GetPosition();
  const float angle = body_->GetAngle();
  const bool moved = p.x != syncedPosition_.x || p.y != syncedPosition_.y;
  const bool turned = angle != syncedAngle_;
  if (!moved && !turned) return;
  Transform& t = *transform_;
  const bool root = t.parent() == nullptr;
  // Our own writes keep a matching pose matching; a transform already out of step stays so.
  const bool matched = t.poseStamp() == syncedStamp_;
  if (moved) {
    const Vec3 position{p.x, p.y, syncedPosition_.z};
    if (root)
      t.setLocalPosition(position);
    else
      t.setPosition(position);
    // For a child the world position is read back, as the way through the parent may round it;
    // storing the unrounded value would look like an outside move to the next pushTransform().
    syncedPosition_ = root ? position : t.position();
  }
  if (turned) {
    // The body's turn about world z, over the object's own tilt.
    const b2Rot& q = body_->GetTransform().q;
    const Quat turn = zTurn(q.c, q.s);
    const Quat rotation = tilted_ ? turn * tilt_ : turn;
    if (root)
      t.setLocalRotation(rotation);
    else
      t.setRotation(rotation);
    // Read back for a root too, so that the later comparison uses what the transform really holds.
    syncedRotation_ = root ? t.localRotation() : t.rotation();
    syncedAngle_ = angle;
  }
  if (matched && root) syncedStamp_ = t.poseStamp();
}

void RigidBody2D::applyPendingMove(float step) {
  if (!hasMovePosition_ && !hasMoveRotation_) return;
  const b2Vec2 p = body_->GetPosition();
  const float angle = body_->GetAngle();
  const Vec2 target = hasMovePosition_ ? movePosition_ : fromB2(p);
  // The shorter way round, so that a body wound several turns does not spin back.
  const float targetAngle =
      hasMoveRotation_ ? angle + detail::wrapAngle(moveAngle_ - angle) : angle;
  // Each request serves one step; the targets have been read above.
  hasMovePosition_ = hasMoveRotation_ = false;
  if (bodyType_ == BodyType2D::Kinematic && step > 0) {
    // Swept at the matching speed, so that what lies in the way is pushed.
    velocityBeforeMove_ = fromB2(body_->GetLinearVelocity());
    angularVelocityBeforeMove_ = body_->GetAngularVelocity();
    // Going from x = 2 to x = 2.5 in a step of 0.02 s takes 25 units per second.
    body_->SetLinearVelocity(toB2((target - fromB2(p)) / step));
    body_->SetAngularVelocity((targetAngle - angle) / step);
    // Marks the velocity as borrowed: setVelocity() then also updates the value to be restored.
    moveActive_ = true;
  } else {
    body_->SetTransform(toB2(target), targetAngle);
  }
}

// For a body with moveActive_ set, once the step is done. Without it the body would coast on at
// the sweep speed; on another body it would bring back stale velocities.
void RigidBody2D::finishPendingMove() {
  moveActive_ = false;
  body_->SetLinearVelocity(toB2(velocityBeforeMove_));
  body_->SetAngularVelocity(angularVelocityBeforeMove_);
}

// --- Properties ------------------------------------------------------------------------------

void RigidBody2D::setBodyType(BodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  body_->SetType(toB2(type));
  body_->SetAwake(true);
  // Box2D recomputes the mass from the shapes on a change of type, so the set mass has to be put
  // back.
  refreshMass();
}

// False makes a static body dynamic as well.
void RigidBody2D::setIsKinematic(bool kinematic) {
  setBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
}

Vec2 RigidBody2D::position() const {
  if (body_) return fromB2(body_->GetPosition());
  return transform().position().xy();
}

void RigidBody2D::setPosition(Vec2 position) {
  if (!isFinite(position)) {
    Log::error("RigidBody2D on \"" + sceneObject().name() + "\": setPosition needs finite values");
    return;
  }
  Transform& t = transform();
  t.setPosition({position.x, position.y, t.position().z});
  if (!body_) return;
  body_->SetTransform(toB2(position), body_->GetAngle());
  body_->SetAwake(true);
  // Keeps the next pushTransform() from seeing this teleport as an outside move.
  syncedPosition_ = t.parent() ? t.position() : t.localPosition();
  // A move queued earlier would otherwise undo the teleport; a queued turn stays.
  hasMovePosition_ = false;
}

// With a body the winding is included, so the result can exceed a full turn.
float RigidBody2D::rotation() const {
  if (body_) return body_->GetAngle() * kRadToDeg;
  return detail::zAngle(transform().rotation()) * kRadToDeg;
}

void RigidBody2D::setRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  Transform& t = transform();
  const float current = rotation();
  // Turns by the difference about world z, which keeps the tilt: from 30 to 90 degrees the object
  // turns by 60.
  t.setRotation(Quat::angleAxis(degrees - current, {0, 0, 1}) * t.rotation());
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDegToRad);
  syncedRotation_ = t.parent() ? t.rotation() : t.localRotation();
  syncedAngle_ = degrees * kDegToRad;
  takeTilt(syncedRotation_);
  hasMoveRotation_ = false;
}

Vec2 RigidBody2D::velocity() const {
  return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void RigidBody2D::setVelocity(Vec2 velocity) {
  if (!isFinite(velocity)) {
    Log::error("RigidBody2D on \"" + sceneObject().name() + "\": setVelocity needs finite values");
    return;
  }
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(toB2(velocity));
  // During a sweep the new velocity must also replace the saved one, or finishPendingMove() would
  // bring back the old.
  if (moveActive_) velocityBeforeMove_ = velocity;
}

float RigidBody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void RigidBody2D::setLinearDrag(float drag) {
  if (!validDrag(drag)) {
    Log::error("RigidBody2D on \"" + sceneObject().name() + "\": linearDrag must be 0 or more");
    return;
  }
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void RigidBody2D::setAngularDrag(float drag) {
  if (!validDrag(drag)) {
    Log::error("RigidBody2D on \"" + sceneObject().name() + "\": angularDrag must be 0 or more");
    return;
  }
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void RigidBody2D::setGravityScale(float scale) {
  if (!std::isfinite(scale)) return;
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

float RigidBody2D::mass() const {
  if (body_ && useAutoMass_ && bodyType_ == BodyType2D::Dynamic) return body_->GetMass();
  return mass_;
}

// With useAutoMass on, the value is stored but has no effect until that is switched off.
void RigidBody2D::setMass(float mass) {
  if (!(std::isfinite(mass) && mass > 0)) {
    Log::error("RigidBody2D on \"" + sceneObject().name() + "\": mass must be above 0, got " +
               std::to_string(mass));
    return;
  }
  mass_ = mass;
  refreshMass();
}

void RigidBody2D::setUseAutoMass(bool automatic) {
  useAutoMass_ = automatic;
  refreshMass();
}

void RigidBody2D::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // Box2D resets the mass data when this flag changes, which would lose the set mass.
  refreshMass();
}

void RigidBody2D::setIsBullet(bool bullet) {
  isBullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

void RigidBody2D::setSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  // Forbidding sleep also wakes a sleeping body.
  if (body_) body_->SetSleepingAllowed(allowed);
}

bool RigidBody2D::isAwake() const {
  return body_ && body_->IsAwake();
}

void RigidBody2D::wakeUp() {
  if (body_) body_->SetAwake(true);
}

// --- Forces ----------------------------------------------------------------------------------

void RigidBody2D::addImpulse(Vec2 impulse) {
  // Without a body the impulse is dropped, not kept for later; true wakes a sleeping body.
  if (body_ && isFinite(impulse)) body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

void RigidBody2D::addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
  if (body_ && isFinite(impulse) && isFinite(worldPoint))
    body_->ApplyLinearImpulse(toB2(impulse), toB2(worldPoint), true);
}

void RigidBody2D::addForce(Vec2 force) {
  if (body_ && isFinite(force)) body_->ApplyForceToCenter(toB2(force), true);
}

void RigidBody2D::addTorque(float torque) {
  if (body_ && std::isfinite(torque)) body_->ApplyTorque(torque, true);
}

void RigidBody2D::addAngularImpulse(float impulse) {
  if (body_ && std::isfinite(impulse)) body_->ApplyAngularImpulse(impulse, true);
}

// Records the target, even without a body; applyPendingMove() carries it out.
void RigidBody2D::movePosition(Vec2 position) {
  if (!isFinite(position)) return;
  movePosition_ = position;
  hasMovePosition_ = true;
}

// Whole turns do not count, as the step takes the shorter way: 370 asked of a body at 0 turns it
// by 10.
void RigidBody2D::moveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  moveAngle_ = degrees * kDegToRad;
  hasMoveRotation_ = true;
}

}  // namespace engine::physics2d
