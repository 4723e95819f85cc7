// Physics2D's queries: overlaps, casts and point tests over circles and segments.
#include <algorithm>
#include <cmath>

#include "engine/core/layers.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace engine::physics2d {
namespace {
using detail::fromB2;

/// A fixture's shape in world space: a circle (centre a) or a segment (a to b), with a radius.
struct WorldShape {
  bool segment = false;
  Vec2 a, b;
  float radius = 0;
};

/// The world shapes of a fixture: one circle, or each segment of a chain.
void worldShapesOf(b2Fixture* f, std::vector<WorldShape>& out) {
  // Clearing here lets callers reuse one vector across fixtures. A fixture that is not a chain,
  // edge or circle leaves it empty, so the queries' loops skip it.
  out.clear();
  const b2Transform& xf = f->GetBody()->GetTransform();
  if (f->GetType() == b2Shape::e_chain) {
    const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
    // A chain of n vertices gives n - 1 segments: 5 vertices make 4. Testing `i + 1` keeps the
    // second endpoint in range and gives nothing for fewer than two vertices.
    for (int32 i = 0; i + 1 < chain->m_count; ++i)
      out.push_back({true, fromB2(b2Mul(xf, chain->m_vertices[i])),
                     fromB2(b2Mul(xf, chain->m_vertices[i + 1])), chain->m_radius});
  } else if (f->GetType() == b2Shape::e_edge) {
    const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
    out.push_back({true, fromB2(b2Mul(xf, edge->m_vertex1)), fromB2(b2Mul(xf, edge->m_vertex2)),
                   edge->m_radius});
  } else if (f->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    out.push_back({false, fromB2(b2Mul(xf, circle->m_p)), {}, circle->m_radius});
  }
}

/// The point of the shape's core (centre or segment) nearest to `p`.
Vec2 closestCorePoint(const WorldShape& s, Vec2 p) {
  if (!s.segment) return s.a;
  const Vec2 ab = s.b - s.a;
  const float len2 = ab.sqrLength();
  // Coinciding endpoints would make the division below 0 / 0.
  if (len2 <= 0) return s.a;
  // The clamp keeps the projection on the segment. For a (0,0), b (4,0) and p (6,3), 24 / 16 = 1.5
  // becomes 1, so the nearest point is b.
  const float t = std::clamp(Vec2::dot(p - s.a, ab) / len2, 0.f, 1.f);
  return s.a + ab * t;
}

/// How far along the unit `dir` a ray from `o` enters the circle (c, r); 0 when it starts
/// inside; negative when it misses.
float rayCircle(Vec2 o, Vec2 dir, Vec2 c, float r) {
  const Vec2 m = o - c;
  // With `dir` of unit length, the entry is the smaller root of t² + 2bt + cc = 0. For o (0,0),
  // dir (1,0), c (5,0) and r 2: cc = 21, b = -5, disc = 4, so t = 5 - 2 = 3.
  const float cc = m.sqrLength() - r * r;
  if (cc <= 0) return 0;
  const float b = Vec2::dot(m, dir);
  if (b > 0) return -1;  // outside and heading away
  const float disc = b * b - cc;
  if (disc < 0) return -1;
  return -b - std::sqrt(disc);
}

/// The same for the capsule around the segment (a, b) with radius r.
float rayCapsule(Vec2 o, Vec2 dir, Vec2 a, Vec2 b, float r) {
  const Vec2 ab = b - a;
  const float len = ab.length();
  // Too short to give a direction: dividing by `len` below would be meaningless, so both caps
  // collapse into one circle.
  if (len <= 1e-6f) return rayCircle(o, dir, a, r);
  WorldShape seg{true, a, b, r};
  // This must come before the cap and side tests: from inside the capsule they could report a cap
  // or side line further along instead of 0.
  if (Vec2::distance(o, closestCorePoint(seg, o)) <= r) return 0;
  float best = -1;
  auto take = [&best](float t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  take(rayCircle(o, dir, a, r));
  take(rayCircle(o, dir, b, r));
  const Vec2 e = ab / len;
  const Vec2 n{-e.y, e.x};
  const float facing = Vec2::dot(dir, n);
  // A ray parallel to the segment cannot cross its sides, so only the caps can be hit, and the
  // division by `facing` is avoided.
  if (std::abs(facing) > 1e-9f) {
    for (float side : {1.f, -1.f}) {
      // Each side is the segment shifted by r along its normal. For a (0,0), b (4,0), r 1, o (2,5)
      // and dir (0,-1), the upper side gives t = 4 and the lower t = 6; `take` keeps 4.
      const Vec2 base = a + n * (side * r);
      const float t = Vec2::dot(base - o, n) / facing;
      if (t < 0) continue;
      const float along = Vec2::dot(o + dir * t - a, e);
      // Beyond the segment's ends the side line is no longer part of the outline; the caps cover
      // that region.
      if (along >= 0 && along <= len) take(t);
    }
  }
  return best;
}

class AabbQuery final : public b2QueryCallback {
 public:
  explicit AabbQuery(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    // Returning true continues the query. Box2D reports a chain once per overlapping child
    // segment, so a fixture may appear more than once in the list.
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

std::vector<b2Fixture*> candidates(b2World& world, Vec2 lower, Vec2 upper, unsigned mask) {
  std::vector<b2Fixture*> found;
  AabbQuery query(found);
  b2AABB box;
  box.lowerBound = {lower.x, lower.y};
  box.upperBound = {upper.x, upper.y};
  world.QueryAABB(&query, box);
  // The box test is only a coarse one, so callers still measure the exact shapes. Dropping
  // fixtures without a collider here lets them use `colliderOf` unchecked.
  std::erase_if(found, [mask](b2Fixture* f) {
    Collider2D* c = detail::colliderOf(f);
    return !c || (Layers::mask(c->sceneObject().layer()) & mask) == 0;
  });
  return found;
}

/// One result per collider: the nearest of its pieces.
template <class Hit, class Less>
void keepBestPerCollider(std::vector<Hit>& hits, Less less) {
  // Groups each collider's hits with its best first, because `std::unique` keeps the first of each
  // run. Hits (id 7, distance 3), (4, 2), (7, 1) become (4, 2), (7, 1), which the second sort
  // turns into nearest first.
  std::stable_sort(hits.begin(), hits.end(), [&](const Hit& x, const Hit& y) {
    if (x.collider != y.collider) return x.collider->instanceId() < y.collider->instanceId();
    return less(x, y);
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const Hit& x, const Hit& y) { return x.collider == y.collider; }),
             hits.end());
  std::stable_sort(hits.begin(), hits.end(), [&](const Hit& x, const Hit& y) {
    if (less(x, y)) return true;
    if (less(y, x)) return false;
    // Equal hits are ordered by instance id, so the result does not depend on the order Box2D
    // reports fixtures in.
    return x.collider->instanceId() < y.collider->instanceId();
  });
}
}  // namespace

std::vector<OverlapHit2D> Physics2D::overlapCircle(Vec2 centre, float radius,
                                                   unsigned layerMask) const {
  std::vector<OverlapHit2D> hits;
  // The negated comparison also rejects a NaN radius.
  if (!(radius > 0) || !std::isfinite(radius) || !detail::isFinite(centre)) return hits;
  std::vector<WorldShape> shapes;
  for (b2Fixture* f : candidates(*world_, centre - Vec2{radius, radius},
                                 centre + Vec2{radius, radius}, layerMask)) {
    worldShapesOf(f, shapes);
    for (const WorldShape& s : shapes) {
      const Vec2 core = closestCorePoint(s, centre);
      const Vec2 toCentre = centre - core;
      const float d = toCentre.length();
      // Shapes that merely touch the circle do not overlap it.
      if (d >= radius + s.radius) continue;
      // The shape's surface point facing the centre (its core point when the centre sits on it).
      const Vec2 point = d > 1e-6f ? core + toCentre * (s.radius / d) : core;
      // The distance runs to the surface, even from inside: 1 unit from the centre of a circle of
      // radius 3, it is 2.
      hits.push_back({detail::colliderOf(f), point, Vec2::distance(point, centre)});
    }
  }
  keepBestPerCollider(
      hits, [](const OverlapHit2D& x, const OverlapHit2D& y) { return x.distance < y.distance; });
  return hits;
}

std::vector<CastHit2D> Physics2D::circleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                float distance, unsigned layerMask) const {
  std::vector<CastHit2D> hits;
  // Unlike in `overlapCircle`, a radius of 0 is valid, since `raycast` relies on it.
  if (!(radius >= 0) || !std::isfinite(radius) || !detail::isFinite(origin)) return hits;
  const Vec2 dir = detail::isFinite(direction) ? direction.normalized() : Vec2{};
  if (!std::isfinite(distance) || distance < 0 || dir.sqrLength() == 0) distance = 0;
  const Vec2 end = origin + dir * distance;
  const Vec2 lower{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  const Vec2 upper{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  std::vector<WorldShape> shapes;
  for (b2Fixture* f : candidates(*world_, lower, upper, layerMask)) {
    worldShapesOf(f, shapes);
    for (const WorldShape& s : shapes) {
      // Casting a circle equals casting a ray at the shape grown by the circle's radius. A cast of
      // radius 1 towards a circle of radius 2 centred 10 away has reach 3: it stops at t = 7, with
      // the contact point at 8.
      const float reach = radius + s.radius;
      float t;
      if (distance == 0) {
        t = Vec2::distance(origin, closestCorePoint(s, origin)) < reach ? 0.f : -1.f;
      } else {
        t = s.segment ? rayCapsule(origin, dir, s.a, s.b, reach)
                      : rayCircle(origin, dir, s.a, reach);
      }
      // Drops misses (negative) and shapes that the ray would only reach past the cast's end.
      if (t < 0 || t > distance) continue;
      CastHit2D hit;
      hit.collider = detail::colliderOf(f);
      hit.centroid = origin + dir * t;
      const Vec2 core = closestCorePoint(s, hit.centroid);
      Vec2 n = (hit.centroid - core).normalized();
      // If there is no direction either, the normal stays zero and the hit point is the core
      // point.
      if (n.sqrLength() == 0) n = -dir;  // the cast starts on the shape's core
      hit.normal = n;
      hit.point = core + n * s.radius;
      hit.distance = t;
      hit.fraction = distance > 0 ? t / distance : 0;
      hits.push_back(hit);
    }
  }
  keepBestPerCollider(
      hits, [](const CastHit2D& x, const CastHit2D& y) { return x.distance < y.distance; });
  return hits;
}

std::optional<CastHit2D> Physics2D::circleCast(Vec2 origin, float radius, Vec2 direction,
                                               float distance, unsigned layerMask) const {
  auto hits = circleCastAll(origin, radius, direction, distance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<CastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance,
                                            unsigned layerMask) const {
  return circleCast(origin, 0, direction, distance, layerMask);
}

Collider2D* Physics2D::overlapPoint(Vec2 point, unsigned layerMask) const {
  if (!detail::isFinite(point)) return nullptr;
  Collider2D* best = nullptr;
  float bestDistance = 0;
  std::vector<WorldShape> shapes;
  for (b2Fixture* f : candidates(*world_, point, point, layerMask)) {
    worldShapesOf(f, shapes);
    for (const WorldShape& s : shapes) {
      const float d = Vec2::distance(point, closestCorePoint(s, point));
      if (d > s.radius) continue;
      Collider2D* c = detail::colliderOf(f);
      // Distances are to the core, not the surface, and equal ones go to the lower instance id,
      // whatever the report order.
      if (!best || d < bestDistance ||
          (d == bestDistance && c->instanceId() < best->instanceId())) {
        best = c;
        bestDistance = d;
      }
    }
  }
  return best;
}

std::optional<WorldHit> Physics2D::pick(const Ray& ray) const {
  static const Plane playfield({0, 0, 1}, 0);
  const std::optional<float> t = playfield.raycast(ray);
  if (!t) return std::nullopt;
  const Vec3 point = ray.getPoint(*t);
  Collider2D* collider = overlapPoint(point.xy());
  if (!collider) return std::nullopt;
  return WorldHit{&collider->sceneObject(), *t, point, {}};
}

std::optional<WorldHit> Physics2D::sweep(Vec3 from, Vec3 to, float radius, unsigned mask) const {
  const Vec3 move = to - from;
  const Vec2 flat = move.xy();
  const float flatLength = flat.length();
  // Also stops NaN moves and moves purely along z, and keeps the division by `flatLength` valid.
  if (!(flatLength > 1e-6f)) return std::nullopt;
  // A circle cast needs a width; a sphere of no size still strikes what it passes through.
  const float width = std::max(radius, 1e-3f);
  // The full list is needed because the nearest hit may be a trigger or a surface being left, with
  // a solid one behind it.
  for (const CastHit2D& hit :
       circleCastAll(from.xy(), width, flat / flatLength, flatLength, mask)) {
    if (!hit.collider || hit.collider->isTrigger()) continue;
    // Resting on a surface and leaving it (after a bounce) strikes nothing.
    if (Vec2::dot(flat, hit.normal) >= 0) continue;
    // The fraction found on the flattened move is applied to the full one. A move of (3,0,4) hit
    // halfway gives distance 2.5 and the point `from` + (1.5,0,2), which is the moving centre
    // rather than the contact point.
    return WorldHit{&hit.collider->sceneObject(), hit.fraction * move.length(),
                    from + move * hit.fraction, Vec3(hit.normal).normalized()};
  }
  return std::nullopt;
}

}  // namespace engine::physics2d
