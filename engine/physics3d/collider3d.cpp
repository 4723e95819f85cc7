/*
 * Enters colliders into the physics world and answers questions about their volume: support point,
 * ray distance and inertia. These go through computeShape(), which the sphere and the box build
 * fresh from the transform on each call, so they follow the object without a cache. Enabling
 * stores the collider's slot in the world's list, and disabling uses that slot to leave without a
 * search. Disabling also closes the collider's open pairs and queues their end messages.
 */
#include "engine/physics3d/collider3d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"

namespace engine::physics3d {

void Collider3D::onEnable() {
  physics_ = &app().subsystem<Physics3D>();
  index_ = physics_->colliders_.size();
  physics_->colliders_.push_back(this);
}

void Collider3D::onDisable() {
  if (!physics_) return;
  auto& list = physics_->colliders_;
  if (index_ < list.size() && list[index_] == this) {
    // The last collider takes the freed slot, so its stored index must follow. When this collider
    // is itself the last, both assignments change nothing and the pop removes it.
    list[index_] = list.back();
    list[index_]->index_ = index_;
    list.pop_back();
  }
  // Its overlaps end: the other side hears of it with the next delivery.
  for (auto it = physics_->pairs_.begin(); it != physics_->pairs_.end();) {
    if (it->second.a.get() == this || it->second.b.get() == this) {
      physics_->events_.push_back(
          {false, it->second.trigger, it->second.a, it->second.b, {}, {}, {}, {}});
      it = physics_->pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

RigidBody3D* Collider3D::attachedRigidbody() const {
  return sceneObject().getComponentInParent<RigidBody3D>();
}

Collider3D::WorldShape Collider3D::worldShape() const {
  return computeShape();
}

Vec3 Collider3D::support(Vec3 d) const {
  const WorldShape s = computeShape();
  // The direction must be unit length here: a length of 2 would land at twice the radius.
  if (!s.box) return s.centre + d * s.radius;
  Vec3 p = s.centre;
  for (int i = 0; i < 3; ++i) {
    const float h = (&s.halfExtents.x)[i];
    p += s.axes[i] * (Vec3::dot(s.axes[i], d) >= 0 ? h : -h);
  }
  return p;
}

std::optional<float> Collider3D::raycast(const Ray& ray) const {
  const WorldShape s = computeShape();
  const Vec3 m = ray.origin - s.centre;
  if (!s.box) {
    const float c = m.sqrLength() - s.radius * s.radius;
    if (c <= 0) return 0.f;
    const float b = Vec3::dot(m, ray.direction);
    if (b > 0) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // The nearer root, for a unit direction. With the centre 5 ahead and radius 1, b is -5, c is
    // 24 and disc is 1, which gives 4.
    return -b - std::sqrt(disc);
  }
  // Slabs along the box's own axes.
  float enter = 0, leave = 1e30f;
  for (int i = 0; i < 3; ++i) {
    const float h = (&s.halfExtents.x)[i];
    const float o = Vec3::dot(m, s.axes[i]);
    const float d = Vec3::dot(ray.direction, s.axes[i]);
    if (std::abs(d) < 1e-9f) {
      if (std::abs(o) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - o) / d, t2 = (h - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

namespace {
Vec3 absScale(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}
}  // namespace

Collider3D::WorldShape SphereCollider3D::computeShape() const {
  const Transform& t = transform();
  const Vec3 s = absScale(t);
  WorldShape shape;
  shape.centre = t.transformPoint(center);
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  shape.radius = std::max(0.f, radius) * std::max({s.x, s.y, s.z});
  return shape;
}

Vec3 SphereCollider3D::inertia(float mass) const {
  const float r = std::max(computeShape().radius, 1e-3f);
  const float i = 0.4f * mass * r * r;
  return {i, i, i};
}

Collider3D::WorldShape BoxCollider3D::computeShape() const {
  const Transform& t = transform();
  const Vec3 s = absScale(t);
  const Quat q = t.rotation();
  WorldShape shape;
  shape.box = true;
  shape.centre = t.transformPoint(center);
  shape.axes[0] = q * Vec3{1, 0, 0};
  shape.axes[1] = q * Vec3{0, 1, 0};
  shape.axes[2] = q * Vec3{0, 0, 1};
  shape.halfExtents = {std::max(0.f, size.x) * s.x * 0.5f, std::max(0.f, size.y) * s.y * 0.5f,
                       std::max(0.f, size.z) * s.z * 0.5f};
  return shape;
}

Vec3 BoxCollider3D::inertia(float mass) const {
  const Vec3 h = computeShape().halfExtents * 2;
  const float k = mass / 12;
  // A floor for flat or empty boxes, because the body later divides by each of these components.
  const auto at = [](float v) { return std::max(v, 1e-6f); };
  return {at(k * (h.y * h.y + h.z * h.z)), at(k * (h.x * h.x + h.z * h.z)),
          at(k * (h.x * h.x + h.y * h.y))};
}

}  // namespace engine::physics3d
