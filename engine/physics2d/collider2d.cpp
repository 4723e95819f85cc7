/*
 * Keeps Box2D fixtures in step with a collider component. Enabling registers it with Physics2D and
 * attaches it: the subclass supplies world-space shapes, and each becomes a fixture on the body of
 * a RigidBody2D that accepts colliders or, failing that, on a static body the collider owns. Later
 * shape changes edit the live fixtures when the pieces still match and otherwise detach and attach
 * again. A non-null body_ means attached; ownBody_ is set only in the static case and rigidbody_
 * only in the other.
 */
#include "engine/physics2d/collider2d.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"

namespace engine::physics2d {
namespace {
using detail::toB2;
}  // namespace

Collider2D::~Collider2D() = default;

void Collider2D::onEnable() {
  physics_ = &app().subsystem<Physics2D>();
  transform_ = &transform();
  // Registered even without a valid shape, so that a scale that makes it valid is noticed.
  physics_->addCollider(*this);
  // Must be set before attach, which returns at once for an unregistered collider.
  registered_ = true;
  attach();
}

// physics_ stays set afterwards, so it does not tell whether the collider is enabled; shapeChanged
// and attach test for that separately.
void Collider2D::onDisable() {
  detach();
  if (registered_ && physics_) physics_->removeCollider(*this);
  registered_ = false;
}

void Collider2D::onDestroy() {
  if (physics_) physics_->forgetCollider(*this);
}

void Collider2D::attach() {
  if (!physics_ || body_ || !registered_) return;
  RigidBody2D* rb = sceneObject().getComponentInParent<RigidBody2D>();
  if (rb && !rb->acceptsColliders()) rb = nullptr;
  // Recorded before the shapes are built, so it holds the scale last tried even when no shape
  // comes of it.
  syncedScale_ = transform().lossyScale();
  physics_->colliderChanged(*this);
  std::vector<Shape> shapes;
  buildShapes(shapes);
  // body_ is still null here, so a later attach can try again.
  if (shapes.empty()) return;  // reported by buildShapes; nothing joins the world

  if (rb) {
    body_ = rb->ensureBody();
    rb->pushTransform();  // the shapes are placed relative to where the body is now
    rigidbody_ = rb;
    rb->colliders_.push_back(this);
  } else {
    const Transform& t = transform();
    syncedPosition_ = t.position();
    syncedRotation_ = t.rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    // A non-finite position is kept from Box2D, and the body starts at the definition's default,
    // the origin.
    if (detail::isFinite(syncedPosition_)) def.position = {syncedPosition_.x, syncedPosition_.y};
    def.angle = detail::zAngle(syncedRotation_);
    ownBody_ = physics_->world().CreateBody(&def);
    body_ = ownBody_;
    physics_->colliderChanged(*this);
  }
  for (const Shape& shape : shapes) {
    // Declared outside the branches because def.shape points at one of them until CreateFixture
    // has cloned it, and anew for each shape because a chain can be created only once.
    b2CircleShape circle;
    b2ChainShape chain;
    b2EdgeShape edge;
    b2FixtureDef def;
    if (shape.segment) {
      edge.SetTwoSided(body_->GetLocalPoint(toB2(shape.points[0])),
                       body_->GetLocalPoint(toB2(shape.points[1])));
      edge.m_radius = b2_polygonRadius + shape.radius;
      def.shape = &edge;
    } else if (shape.chain) {
      std::vector<b2Vec2> local;
      for (Vec2 p : shape.points) local.push_back(body_->GetLocalPoint(toB2(p)));
      if (shape.loop) {
        // CreateLoop stores the first corner again at the end, so 4 points become 5 vertices;
        // reshape counts on this.
        chain.CreateLoop(local.data(), static_cast<int32>(local.size()));
      } else {
        // Ghost corners straight on from the ends: a body sliding off an end is not caught.
        const b2Vec2 before = local.front() + (local.front() - local[1]);
        // Needs at least two points. For (0, 0), (2, 0), (2, 1) the ghost corners are (-2, 0) and
        // (2, 2).
        const b2Vec2 after = local.back() + (local.back() - local[local.size() - 2]);
        chain.CreateChain(local.data(), static_cast<int32>(local.size()), before, after);
      }
      chain.m_radius = b2_polygonRadius + shape.radius;
      def.shape = &chain;
    } else {
      circle.m_p = body_->GetLocalPoint(toB2(shape.centre));
      circle.m_radius = shape.radius;
      def.shape = &circle;
    }
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // Leads from a fixture back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Fixture* fixture = body_->CreateFixture(&def);
    // Box2D's copy of a chain keeps its corners but not its radius: given again, the bounds
    // follow once every piece is made.
    if (shape.chain) fixture->GetShape()->m_radius = chain.m_radius;
    fixtures_.push_back(fixture);
  }
  // Setting the pose again refreshes the fixtures' bounds in the broad phase.
  if (std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return s.chain; }))
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  if (rigidbody_) rigidbody_->refreshMass();
}

// Does nothing when not attached, so callers need not check. The loop walks a copy of fixtures_,
// which stays steady whatever the contact reports sent during DestroyFixture lead to. Only a body
// of its own is destroyed; a rigid body's stays and just has its mass worked out again without
// these fixtures.
void Collider2D::detach() {
  if (!body_) return;
  // Destroying the fixtures ends their contacts (Box2D reports them; we queue the messages).
  for (b2Fixture* f : std::vector<b2Fixture*>(fixtures_)) body_->DestroyFixture(f);
  fixtures_.clear();
  if (ownBody_ && physics_) physics_->world().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  body_ = nullptr;
  if (physics_) physics_->colliderChanged(*this);
  if (rigidbody_) {
    std::erase(rigidbody_->colliders_, this);
    rigidbody_->refreshMass();
    rigidbody_ = nullptr;
  }
}

// Needs physics_ set, which shapeChanged makes sure of before calling.
void Collider2D::reshape() {
  syncedScale_ = transform().lossyScale();
  physics_->colliderChanged(*this);
  std::vector<Shape> shapes;
  buildShapes(shapes);
  // In place needs the same number of pieces, each of the same kind, and for chains the same
  // vertex count. A loop of 4 points and an open chain of 5 both hold 5 vertices, so one can turn
  // into the other, as the ghost corners are rewritten below.
  bool inPlace = shapes.size() == fixtures_.size() && !shapes.empty();
  for (std::size_t i = 0; inPlace && i < shapes.size(); ++i) {
    const b2Shape* s = fixtures_[i]->GetShape();
    if (shapes[i].segment)
      inPlace = s->GetType() == b2Shape::e_edge;
    else if (shapes[i].chain)
      inPlace = s->GetType() == b2Shape::e_chain &&
                static_cast<const b2ChainShape*>(s)->m_count ==
                    static_cast<int32>(shapes[i].points.size() + (shapes[i].loop ? 1 : 0)) &&
                (static_cast<const b2ChainShape*>(s)->m_count > 0);
    else
      inPlace = s->GetType() == b2Shape::e_circle;
  }
  if (!inPlace) {
    // attach builds the shapes afresh, so the ones made here are dropped.
    detach();
    attach();
    return;
  }
  // Same pieces: change them where they are, so that live contacts carry on.
  if (rigidbody_) rigidbody_->pushTransform();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    b2Shape* s = fixtures_[i]->GetShape();
    const Shape& shape = shapes[i];
    if (shape.segment) {
      static_cast<b2EdgeShape*>(s)->SetTwoSided(body_->GetLocalPoint(toB2(shape.points[0])),
                                                body_->GetLocalPoint(toB2(shape.points[1])));
      s->m_radius = b2_polygonRadius + shape.radius;
    } else if (shape.chain) {
      auto* chain = static_cast<b2ChainShape*>(s);
      const std::size_t n = shape.points.size();
      // Writes into the array the chain already owns; the vertex count matched above keeps this,
      // and the closing corner of a loop, within its bounds.
      for (std::size_t k = 0; k < n; ++k)
        chain->m_vertices[k] = body_->GetLocalPoint(toB2(shape.points[k]));
      if (shape.loop) {
        // Same layout as CreateLoop: with 4 points, vertex 4 repeats vertex 0, the previous corner
        // is vertex 3 and the next is vertex 1.
        chain->m_vertices[n] = chain->m_vertices[0];
        chain->m_prevVertex = chain->m_vertices[n - 1];
        chain->m_nextVertex = chain->m_vertices[1];
      } else {
        // The same straight-on ghost corners as in attach, so an edited chain behaves at its ends
        // like a new one.
        chain->m_prevVertex = chain->m_vertices[0] + (chain->m_vertices[0] - chain->m_vertices[1]);
        chain->m_nextVertex =
            chain->m_vertices[n - 1] + (chain->m_vertices[n - 1] - chain->m_vertices[n - 2]);
      }
      s->m_radius = b2_polygonRadius + shape.radius;
    } else {
      static_cast<b2CircleShape*>(s)->m_p = body_->GetLocalPoint(toB2(shape.centre));
      s->m_radius = shape.radius;
    }
  }
  // Setting the pose again refreshes the fixtures' bounds in the broad phase.
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  // Box2D does not notice edits made directly to a shape, so the mass has to be worked out again
  // here.
  if (rigidbody_) rigidbody_->refreshMass();
}

// Call only while ownBody_ exists; it is used without a check. An unchanged pose returns early and
// leaves the body alone.
void Collider2D::syncStaticBody() {
  const Transform& t = transform();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (position == syncedPosition_ && rotation == syncedRotation_) return;
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  // The body stays at its last finite place. The bad pose is already recorded, so the next finite
  // one differs from it and goes through.
  if (!detail::isFinite(position)) return;
  ownBody_->SetTransform({position.x, position.y}, detail::zAngle(rotation));
}

// While disabled only the subclass's or base's fields change; the attach in onEnable picks them
// up.
void Collider2D::shapeChanged() {
  if (!physics_ || !isActiveAndEnabled()) return;
  // No fixtures means the last shapes were invalid, so there is nothing to edit and a fresh attach
  // is tried.
  if (fixtures_.empty()) {
    detach();
    attach();
  } else {
    reshape();
  }
}

void Collider2D::refresh() {
  shapeChanged();
}

void Collider2D::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // A fixture turned sensor keeps its contact; rebuild so that contacts end and begin as the
  // new kind.
  if (body_) {
    detach();
    attach();
  }
}

void Collider2D::setOffset(Vec2 offset) {
  if (!detail::isFinite(offset) || offset == offset_) return;
  offset_ = offset;
  shapeChanged();
}

void Collider2D::setDensity(float density) {
  if (!(std::isfinite(density) && density >= 0)) {
    Log::error("Collider2D on \"" + sceneObject().name() + "\": density must be 0 or more");
    return;
  }
  density_ = density;
  // SetDensity alone leaves the body's mass as it was, hence the refresh that follows.
  for (b2Fixture* f : fixtures_) f->SetDensity(density);
  if (rigidbody_) rigidbody_->refreshMass();
}

void Collider2D::setFriction(float friction) {
  if (!(std::isfinite(friction) && friction >= 0)) return;
  friction_ = friction;
  // Box2D mixes friction into a contact when it begins, so bodies already touching keep the
  // earlier value.
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
  if (!(std::isfinite(bounciness) && bounciness >= 0)) return;
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

// `point` is in world space. Box2D's edge and chain shapes have no inside and fail the test, so
// only circles can match; a detached collider has no fixtures and gives false.
bool Collider2D::overlapPoint(Vec2 point) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(toB2(point))) return true;
  return false;
}

}  // namespace engine::physics2d
