// Sections:
//   Shape tests: closestOnBox(), projectedRadius(), overlap(), axisAngle()
//   The world: Contact3D::otherObject(), the constructor and destructor
//   The step: onPhysicsStep(), integrate(), collideWithGround()
//   Overlaps: findOverlaps()
//   Delivery: deliver(), deliverOne()
//   Rays: raycast(), pick(), sweep()

#include "engine/physics3d/physics3d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/contact3d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"

namespace engine::physics3d {
namespace {
// A body this slow on the ground for this long goes to sleep.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepTime = 0.5f;
// Callbacks can queue further messages while a delivery runs, so this limit is what ends a chain
// that keeps feeding itself.
constexpr std::size_t kMaxMessagesPerDelivery = 1u << 18;

// --- Shape tests -----------------------------------------------------------------------------

using Shape = Collider3D::WorldShape;

// Reads x, y or z for i from 0 to 2, relying on the three floats lying side by side in Vec3.
float component(Vec3 v, int i) {
  return (&v.x)[i];
}

/// The point of the box nearest to `p`.
Vec3 closestOnBox(const Shape& box, Vec3 p) {
  const Vec3 d = p - box.centre;
  Vec3 q = box.centre;
  for (int i = 0; i < 3; ++i) {
    const float h = component(box.halfExtents, i);
    q += box.axes[i] * std::clamp(Vec3::dot(d, box.axes[i]), -h, h);
  }
  return q;
}

/// Half the box's extent along `axis`.
float projectedRadius(const Shape& box, Vec3 axis) {
  // Sums what each half extent contributes along the axis. A cube with half extents of 0.5 reaches
  // 0.5 along its face axis and about 0.87 along its diagonal.
  float r = 0;
  for (int i = 0; i < 3; ++i)
    r += component(box.halfExtents, i) * std::abs(Vec3::dot(box.axes[i], axis));
  return r;
}

/// Whether two shapes overlap; `point` and `normal` (from a towards b) describe where.
bool overlap(const Shape& a, const Shape& b, Vec3& point, Vec3& normal) {
  if (!a.box && !b.box) {
    const Vec3 d = b.centre - a.centre;
    const float dist = d.length();
    if (dist >= a.radius + b.radius) return false;
    normal = dist > 1e-6f ? d / dist : Vec3{0, 0, -1};
    // The middle of the overlapping stretch. Two balls of radius 1 with centres 1.5 apart overlap
    // by 0.5, so the point lies 0.75 from a, halfway between them.
    point = a.centre + normal * (a.radius - (a.radius + b.radius - dist) * 0.5f);
    return true;
  }
  if (a.box != b.box) {
    const Shape& box = a.box ? a : b;
    const Shape& ball = a.box ? b : a;
    const Vec3 q = closestOnBox(box, ball.centre);
    const Vec3 d = ball.centre - q;
    if (d.sqrLength() >= ball.radius * ball.radius) return false;
    Vec3 n = d.normalized();  // from the box towards the ball
    // With the ball's centre inside the box, the nearest point is that centre and d has no
    // direction. The line between the centres stands in, then a fixed axis if those coincide too.
    if (n.sqrLength() == 0) n = (ball.centre - box.centre).normalized();
    if (n.sqrLength() == 0) n = {0, 0, -1};
    normal = a.box ? n : -n;
    point = q;
    return true;
  }
  // Two boxes: separating axes (the faces of each, and the cross products of their edges).
  const Vec3 t = b.centre - a.centre;
  float best = 1e30f;
  Vec3 bestAxis{0, 0, -1};
  // Returns false once an axis separates the boxes, which ends the whole test. Otherwise it
  // remembers the axis of least depth as the normal. Two boxes with half extents of 1 and centres
  // 1.5 apart along x have a gap of -0.5 there, a depth of 0.5.
  auto test = [&](Vec3 axis) {
    const float len = axis.length();
    if (len < 1e-6f) return true;  // parallel edges: covered by the face axes
    axis = axis / len;
    const float gap =
        std::abs(Vec3::dot(t, axis)) - projectedRadius(a, axis) - projectedRadius(b, axis);
    if (gap >= 0) return false;
    if (-gap < best) {
      best = -gap;
      // Flipped where needed so that the normal runs from a towards b.
      bestAxis = Vec3::dot(t, axis) >= 0 ? axis : -axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axes[i]) || !test(b.axes[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vec3::cross(a.axes[i], b.axes[j]))) return false;
  normal = bestAxis;
  point = (closestOnBox(a, b.centre) + closestOnBox(b, a.centre)) * 0.5f;
  return true;
}

/// A rotation of `angle` radians about the unit `axis`, as a quaternion.
Quat axisAngle(Vec3 axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}
}  // namespace

// --- The world -------------------------------------------------------------------------------

SceneObject* Contact3D::otherObject() const {
  Collider3D* other = otherCollider.get();
  return other ? &other->sceneObject() : nullptr;
}

std::size_t Physics3D::PairHash::operator()(const PairKey& k) const {
  // The two ids are mixed differently, so the order of a key matters; findOverlaps() puts the
  // lower id first.
  std::uint64_t x = k.a * 0x9e3779b97f4a7c15ull ^ (k.b + 0x632be59bd9b4e019ull);
  x ^= x >> 31;
  return static_cast<std::size_t>(x * 0xbf58476d1ce4e5b9ull);
}

Physics3D::Physics3D(Application& app) : Subsystem(app) {}

Physics3D::~Physics3D() {
  // Components may outlive the world. A null pointer makes their onDisable() return before it
  // touches these lists.
  for (Collider3D* c : colliders_) c->physics_ = nullptr;
  for (RigidBody3D* b : bodies_) b->physics_ = nullptr;
}

// --- The step --------------------------------------------------------------------------------

void Physics3D::onPhysicsStep(float step) {
  // Advanced before findOverlaps(), which stamps live pairs with this number and treats an older
  // stamp as an ended overlap. Messages go out last, after the loops over bodies and pairs are
  // done.
  ++stepIndex_;
  for (std::size_t i = 0; i < bodies_.size(); ++i) integrate(*bodies_[i], step);
  findOverlaps();
  deliver();
}

void Physics3D::integrate(RigidBody3D& body, float step) {
  Transform& t = body.transform();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (body.isKinematic_) {
    // It follows its transform; its speed is what the transform did.
    if (body.synced_ && step > 0) body.velocity_ = (position - body.syncedPosition_) / step;
    body.syncedPosition_ = position;
    body.syncedRotation_ = rotation;
    body.synced_ = true;
    return;
  }
  if (!body.synced_ || position != body.syncedPosition_ || rotation != body.syncedRotation_) {
    // Moved by code (or just let go): simulate from there.
    body.syncedPosition_ = position;
    body.syncedRotation_ = rotation;
    body.synced_ = true;
    body.wakeUp();
  }
  if (body.sleeping_) return;

  const float invMass = 1 / body.mass_;
  // Velocity is updated first and the position then moves with the new value, not the old one.
  Vec3 v = body.velocity_;
  if (body.useGravity) v += gravity * step;
  v += body.force_ * (invMass * step);
  // Dividing instead of subtracting keeps strong damping from reversing the motion: a drag of 100
  // over 0.02 s scales the speed by 1/3.
  v *= 1 / (1 + std::max(0.f, body.drag) * step);
  Vec3 w = body.angularVelocity_ + body.applyInverseInertia(body.torque_) * step;
  w *= 1 / (1 + std::max(0.f, body.angularDrag) * step);
  const float spin = w.length();
  if (spin > body.maxAngularVelocity && spin > 0) w *= body.maxAngularVelocity / spin;
  // Accumulated force and torque count for a single step, so they are cleared once v and w include
  // them.
  body.force_ = body.torque_ = {};
  body.velocity_ = v;
  body.angularVelocity_ = w;

  Vec3 p = position + v * step;
  Quat q = rotation;
  if (spin > 0) {
    const float turn = w.length() * step;
    q = (axisAngle(w / w.length(), turn) * rotation).normalized();
  }
  // Checked before the transform is written, so the object keeps its previous position when this
  // one overflows.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    Log::error("RigidBody3D on \"" + body.sceneObject().name() +
               "\": the motion is no longer finite; the body is stopped");
    body.velocity_ = body.angularVelocity_ = {};
    return;
  }
  t.setPosition(p);
  t.setRotation(q);
  const bool grounded = groundEnabled && collideWithGround(body);
  // Read back from the transform after the ground push. The next step compares against exactly
  // these values, so the body's own motion is not mistaken for a move by code.
  body.syncedPosition_ = t.position();
  body.syncedRotation_ = t.rotation();

  const bool slow =
      body.velocity_.length() < kSleepSpeed && body.angularVelocity_.length() < kSleepSpeed;
  // Only what rests on the floor (or floats free of gravity) settles.
  body.restTime_ = slow && (grounded || !body.useGravity) ? body.restTime_ + step : 0;
  // At a step of 0.02 s this takes about 25 slow steps in a row, as a single fast one sets
  // restTime_ back to 0.
  if (body.restTime_ >= kSleepTime) {
    body.sleeping_ = true;
    body.velocity_ = body.angularVelocity_ = {};
  }
}

bool Physics3D::collideWithGround(RigidBody3D& body) {
  Transform& t = body.transform();
  const Vec3 n = ground.normal;
  const Vec3 centre = t.position();
  std::vector<Collider3D*> shapes = body.sceneObject().getComponentsInChildren<Collider3D>();
  float deepest = 0;
  std::vector<Vec3> touching;
  float bounce = groundBounciness, friction = groundFriction;
  for (Collider3D* c : shapes) {
    // The search through children also finds shapes that belong to another body further down;
    // those are left to that body. Triggers do not rest on the floor.
    if (c->isTrigger || !c->isActiveAndEnabled() || c->attachedRigidbody() != &body) continue;
    const Shape s = c->worldShape();
    bounce = std::max(bounce, c->bounciness);
    // Friction is blended as a geometric mean: 0.9 for the ground and 0.4 for the collider give
    // 0.6. Each further solid collider is folded into the running value, while bounce keeps the
    // largest.
    friction = std::sqrt(std::max(0.f, friction * c->friction));
    if (!s.box) {
      const Vec3 low = s.centre - n * s.radius;
      // Positive when the point is below the floor, and then equal to its depth.
      const float d = -ground.getDistanceToPoint(low);
      if (d > 0) {
        touching.push_back(low);
        deepest = std::max(deepest, d);
      }
      continue;
    }
    // Bit i of the corner number picks the side on axis i: corner 5, binary 101, is plus on axes 0
    // and 2 and minus on axis 1.
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p = s.centre;
      for (int i = 0; i < 3; ++i)
        p += s.axes[i] * (component(s.halfExtents, i) * ((corner >> i) & 1 ? 1.f : -1.f));
      const float d = -ground.getDistanceToPoint(p);
      if (d > 0) {
        touching.push_back(p);
        deepest = std::max(deepest, d);
      }
    }
  }
  if (touching.empty()) return false;
  t.setPosition(centre + n * deepest);
  // One contact at the middle of the touching points: a box landing flat takes no spin from it,
  // one landing on an edge or a corner does. A bounce along the normal, Coulomb friction along
  // the slide.
  Vec3 point;
  for (Vec3 p : touching) point += p;
  point = point / static_cast<float>(touching.size());
  const float invMass = 1 / body.mass_;
  // Both the contact point and the centre date from before the push out of the floor, so the lever
  // arm between them is still right.
  const Vec3 r = point - centre;
  Vec3 vp = body.velocity_ + Vec3::cross(body.angularVelocity_, r);
  const float vn = Vec3::dot(vp, n);
  // The contact point is already leaving the floor or still. No impulse is due, but the body
  // counts as grounded.
  if (vn >= 0) return true;
  const Vec3 rn = Vec3::cross(r, n);
  // The normal speed that a unit impulse gives the contact point, from both push and spin. With
  // the point straight below the centre, rn is zero and only the inverse mass remains.
  const float kn = invMass + Vec3::dot(Vec3::cross(body.applyInverseInertia(rn), r), n);
  // Slow impacts do not bounce, so that a resting piece comes to rest.
  const float restitution = -vn > 0.5f ? bounce : 0.f;
  // For a 2 kg body falling straight at 3 units/s with bounce 0.3 and no lever arm, j is 1.3 * 3 *
  // 2 = 7.8. That adds 3.9 to the velocity, so it leaves at 0.9.
  const float j = -(1 + restitution) * vn / kn;
  body.velocity_ += n * (j * invMass);
  body.angularVelocity_ += body.applyInverseInertia(rn * j);

  // Taken again after the normal impulse, which may have changed the spin and with it the slide.
  vp = body.velocity_ + Vec3::cross(body.angularVelocity_, r);
  const Vec3 slide = vp - n * Vec3::dot(vp, n);
  const float speed = slide.length();
  if (speed < 1e-6f) return true;
  const Vec3 dir = slide / speed;
  const Vec3 rt = Vec3::cross(r, dir);
  const float kt = invMass + Vec3::dot(Vec3::cross(body.applyInverseInertia(rt), r), dir);
  // The first term would stop the slide exactly; the second limits friction by how hard the floor
  // pushed. Taking the smaller one keeps friction from driving the body backwards.
  const float jt = std::min(speed / kt, friction * j);
  body.velocity_ -= dir * (jt * invMass);
  body.angularVelocity_ -= body.applyInverseInertia(rt * jt);
  return true;
}

// --- Overlaps --------------------------------------------------------------------------------

void Physics3D::findOverlaps() {
  struct Entry {
    Collider3D* collider;
    RigidBody3D* body;
    Shape shape;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  // Bodies and shapes are looked up once per step here, so the pair loop below does not recompute
  // them for each test.
  for (Collider3D* c : colliders_) entries.push_back({c, c->attachedRigidbody(), c->worldShape()});
  // Debris counts are small; every pair is tested.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      Entry& x = entries[i];
      Entry& y = entries[j];
      if (!x.body && !y.body) continue;  // two static volumes never meet
      if (x.body && x.body == y.body) continue;
      Vec3 point, normal;
      if (!overlap(x.shape, y.shape, point, normal)) continue;
      // Ordering by id gives a pair the same key in every step, even when removals have reshuffled
      // the collider list. The normal is flipped along with it.
      const bool aFirst = x.collider->instanceId() < y.collider->instanceId();
      Entry& a = aFirst ? x : y;
      Entry& b = aFirst ? y : x;
      if (!aFirst) normal = -normal;
      auto [it, inserted] =
          pairs_.try_emplace(PairKey{a.collider->instanceId(), b.collider->instanceId()});
      it->second.seen = stepIndex_;
      // A known pair only gets its stamp renewed, so a lasting overlap sends one begin message.
      // The trigger flag is kept from that moment, so the end message is of the same kind as the
      // begin.
      if (!inserted) continue;
      it->second.a = a.collider;
      it->second.b = b.collider;
      it->second.trigger = a.collider->isTrigger || b.collider->isTrigger;
      events_.push_back({true, it->second.trigger, a.collider, b.collider, point, normal,
                         a.body ? a.body->velocity_ : Vec3{}, b.body ? b.body->velocity_ : Vec3{}});
    }
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    // Pairs without this step's stamp no longer overlap, or have lost a collider. They are
    // reported as ended and removed.
    if (it->second.seen == stepIndex_) {
      ++it;
      continue;
    }
    Collider3D* a = it->second.a.get();
    Collider3D* b = it->second.b.get();
    RigidBody3D* ra = a ? a->attachedRigidbody() : nullptr;
    RigidBody3D* rb = b ? b->attachedRigidbody() : nullptr;
    events_.push_back({false,
                       it->second.trigger,
                       it->second.a,
                       it->second.b,
                       {},
                       {},
                       ra ? ra->velocity_ : Vec3{},
                       rb ? rb->velocity_ : Vec3{}});
    it = pairs_.erase(it);
  }
}

// --- Delivery --------------------------------------------------------------------------------

void Physics3D::deliver() {
  // A nested call returns at once. Messages queued by callbacks are still reached, because the
  // running loop reads the size anew each time.
  if (delivering_ || events_.empty()) return;
  delivering_ = true;
  std::size_t i = 0;
  for (; i < events_.size() && i < kMaxMessagesPerDelivery; ++i) {
    // Copied, since a callback may add to events_ and move its storage.
    const Message m = events_[i];
    deliverOne(m);
  }
  if (i < events_.size())
    Log::error("Physics3D: contact callbacks keep making new messages; " +
               std::to_string(events_.size() - i) + " dropped");
  events_.clear();
  delivering_ = false;
}

void Physics3D::deliverOne(const Message& m) {
  if (!m.a.get() || !m.b.get()) return;
  // Both views are filled before any callback runs, so the first side's reactions do not change
  // which bodies the second side is shown.
  Contact3D views[2];
  for (int side = 0; side < 2; ++side) {
    Collider3D* self = side == 0 ? m.a.get() : m.b.get();
    Collider3D* other = side == 0 ? m.b.get() : m.a.get();
    views[side].collider = self;
    views[side].otherCollider = other;
    views[side].rigidbody = self->attachedRigidbody();
    views[side].otherRigidbody = other->attachedRigidbody();
    views[side].relativeVelocity =
        side == 0 ? m.velocityA - m.velocityB : m.velocityB - m.velocityA;
    views[side].point = m.point;
    // The message's normal runs from a to b, while a receiver expects it from the other collider
    // towards itself, so side a gets it negated.
    views[side].normal = side == 0 ? -m.normal : m.normal;
  }
  for (int side = 0; side < 2; ++side) {
    Collider3D* self = side == 0 ? m.a.get() : m.b.get();
    if (!self || !(side == 0 ? m.b.get() : m.a.get())) return;
    // Handles are kept instead of pointers because a callback may destroy components that are
    // still waiting their turn. The buffer is shared between messages, which works because
    // deliver() does not nest.
    targets_.clear();
    for (const auto& c : self->sceneObject().components()) targets_.push_back(c->handle());
    RigidBody3D* body = self->attachedRigidbody();
    // A body on a parent object hears of it too. When both are the same object, this test prevents
    // a second call.
    if (body && &body->sceneObject() != &self->sceneObject())
      for (const auto& c : body->sceneObject().components()) targets_.push_back(c->handle());
    for (std::size_t k = 0; k < targets_.size(); ++k) {
      // Looked up again before each call, since the previous callback may have destroyed either
      // collider.
      Collider3D* a = m.a.get();
      Collider3D* b = m.b.get();
      if (!a || !b) return;
      auto* c = static_cast<Component*>(Object::resolve(targets_[k]));
      if (!c || !c->isActiveAndEnabled()) continue;
      Collider3D& other = side == 0 ? *b : *a;
      if (m.trigger) {
        if (m.begin)
          c->onTriggerBegin3D(other);
        else
          c->onTriggerEnd3D(other);
      } else {
        if (m.begin)
          c->onContactBegin3D(views[side]);
        else
          c->onContactEnd3D(views[side]);
      }
    }
  }
}

// --- Rays ------------------------------------------------------------------------------------

std::optional<RaycastHit3D> Physics3D::raycast(const Ray& ray, float maxDistance,
                                               unsigned layerMask) const {
  std::optional<RaycastHit3D> best;
  if (ray.direction.sqrLength() == 0) return best;
  for (Collider3D* c : colliders_) {
    if ((Layers::mask(c->sceneObject().layer()) & layerMask) == 0) continue;
    auto t = c->raycast(ray);
    if (!t || *t > maxDistance) continue;
    // Equal distances go to the lower id, so the result does not depend on the order of the list.
    if (!best || *t < best->distance ||
        (*t == best->distance && c->instanceId() < best->collider->instanceId()))
      best = RaycastHit3D{c, *t, ray.getPoint(*t)};
  }
  return best;
}

std::optional<WorldHit> Physics3D::pick(const Ray& ray) const {
  const std::optional<RaycastHit3D> hit = raycast(ray);
  if (!hit || !hit->collider) return std::nullopt;
  return WorldHit{&hit->collider->sceneObject(), hit->distance, hit->point, {}};
}

std::optional<WorldHit> Physics3D::sweep(Vec3 from, Vec3 to, float radius, unsigned mask) const {
  const Vec3 move = to - from;
  const float length = move.length();
  const Ray ray(from, move);
  // The ray may run one radius past the end, because the sphere's surface leads its centre. For a
  // length of 10 and radius 1, a hit at 10.5 is within the limit of 11 and the centre stops at
  // 9.5.
  const std::optional<RaycastHit3D> hit = raycast(ray, length + radius, mask);
  if (!hit || !hit->collider) return std::nullopt;
  // A hit closer than the radius means the sphere starts in contact, so it does not move at all.
  const float reached = std::max(0.f, hit->distance - radius);
  return WorldHit{&hit->collider->sceneObject(), reached, ray.getPoint(reached), -ray.direction};
}

}  // namespace engine::physics3d
