/*
 * Generates vertices and triangle indices from a mesh's shape settings. `build` empties the old
 * geometry, checks the settings that the chosen shape uses and calls the matching builder, which
 * adds everything through `addVertex` and `addTriangle`. The builders mostly rely on those checks,
 * though an extrusion's outline is judged while it is being built. The `make` functions fill in
 * the settings of a new mesh and run the same `build`.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.hpp"

namespace engine::render {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 256;

// The finiteness test matters for infinity, which would pass `v > 0`.
bool finitePositive(float v) {
  return std::isfinite(v) && v > 0;
}

// The z part of the 3D cross product: positive when `b` lies counter-clockwise from `a`, 0 when
// they are parallel.
float cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// The corners must run counter-clockwise. A point on an edge counts as inside, so a vertex that
// merely touches a candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon; empty when it finds no ear (the outline
/// crosses itself).
std::vector<std::uint32_t> triangulate(const std::vector<Vec2>& poly) {
  // `left` holds the corners not yet cut off, in outline order. Each round removes one, so n
  // corners give n - 2 triangles: a square 0, 1, 2, 3 gives 3, 0, 1 and then 1, 2, 3.
  std::vector<std::uint32_t> out;
  std::vector<std::uint32_t> left(poly.size());
  for (std::uint32_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0; with
      // 5 corners left it gives 4.
      const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                          ic = left[(i + 1) % left.size()];
      const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (std::uint32_t j : left)
        if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase has shifted the later corners, so the search starts afresh from the first one.
      break;
    }
    // The triangles found so far are dropped, since the caller takes an empty result as failure.
    if (!clipped) return {};
  }
  out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}
}  // namespace

// Runs at the start of every build, so the version moves on even when the build then fails and
// leaves the mesh empty.
void Mesh::clearGeometry() {
  vertices_.clear();
  indices_.clear();
  halfExtents_ = {};
  markChanged();
}

// The half extents are measured from the origin and not from the middle of the shape: a lone
// vertex at x = -3 gives 3. They only grow, which is why `clearGeometry` resets them.
void Mesh::addVertex(Vec3 p, Vec3 n) {
  vertices_.push_back({p, n});
  halfExtents_ = {std::max(halfExtents_.x, std::abs(p.x)), std::max(halfExtents_.y, std::abs(p.y)),
                  std::max(halfExtents_.z, std::abs(p.z))};
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

// On false the reason has been logged and the mesh has no geometry; the previous shape is not
// kept.
bool Mesh::build() {
  clearGeometry();
  const std::string who = "Mesh \"" + name() + "\": ";
  const bool round = shape == MeshShape::Disc || shape == MeshShape::Cylinder ||
                     shape == MeshShape::Sphere || shape == MeshShape::Capsule;
  if (round && (segments < kMinSegments || segments > kMaxSegments)) {
    Log::error(who + "segments must lie in 3..256, got " + std::to_string(segments));
    return false;
  }
  if (round && !finitePositive(radius)) {
    Log::error(who + "radius must be above 0, got " + std::to_string(radius));
    return false;
  }
  switch (shape) {
    case MeshShape::Box:
    case MeshShape::Quad:
      // A quad ignores `size.z`, so only a box has it checked.
      if (!finitePositive(size.x) || !finitePositive(size.y) ||
          (shape == MeshShape::Box && !finitePositive(size.z))) {
        Log::error(who + "every edge of size must be above 0");
        return false;
      }
      if (shape == MeshShape::Box)
        buildBox(size);
      else
        buildQuad(size.xy());
      return true;
    case MeshShape::Disc:
      buildDisc(radius, segments);
      return true;
    case MeshShape::Cylinder:
      if (!finitePositive(height)) {
        Log::error(who + "height must be above 0, got " + std::to_string(height));
        return false;
      }
      buildCylinder(radius, height, segments);
      return true;
    case MeshShape::Sphere:
      buildRound(radius, 0, segments);
      return true;
    case MeshShape::Capsule:
      // The negated comparison also catches NaN. A height of exactly twice the radius is accepted
      // and leaves no straight part, which makes a sphere.
      if (!(height >= 2 * radius) || !std::isfinite(height)) {
        Log::error(who + "a capsule's height must be at least twice its radius, got " +
                   std::to_string(height));
        return false;
      }
      buildRound(radius, height - 2 * radius, segments);
      return true;
    case MeshShape::Extrusion:
      if (points.size() < 3) {
        Log::error(who + "an extrusion needs at least 3 points, got " +
                   std::to_string(points.size()));
        return false;
      }
      if (!finitePositive(depth)) {
        Log::error(who + "depth must be above 0, got " + std::to_string(depth));
        return false;
      }
      if (!buildExtrusion(points, depth)) {
        clearGeometry();
        Log::error(who + "the outline must be a simple polygon (its edges must not cross)");
        return false;
      }
      return true;
  }
  return false;
}

void Mesh::buildBox(Vec3 s) {
  const Vec3 h = s * 0.5f;
  // One quad per face with its own normal, so that shading stays flat.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Any axis at right angles to the normal will do for `u`: x for the top and bottom faces, y
    // for the others. `v` completes the pair, so that the corners run counter-clockwise around
    // `n`.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 v = Vec3::cross(n, u);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
      // The corner is found on a cube reaching from -1 to 1 and then stretched. For a size of (2,
      // 4, 6) the first corner of the +x face goes from (1, -1, -1) to (1, -2, -3).
      const Vec3 p = n + u * a + v * b;
      addVertex(Vec3::scale(p, h), n);
    }
    addTriangle(base, base + 1, base + 2);
    addTriangle(base, base + 2, base + 3);
  }
}

// Lies in the plane z = 0 with its normal towards -z. The fixed indices rely on the vertex list
// being empty, as `build` leaves it.
void Mesh::buildQuad(Vec2 s) {
  const Vec2 h = s * 0.5f;
  const Vec3 n{0, 0, -1};
  addVertex({-h.x, -h.y, 0}, n);
  addVertex({h.x, -h.y, 0}, n);
  addVertex({h.x, h.y, 0}, n);
  addVertex({-h.x, h.y, 0}, n);
  addTriangle(0, 1, 2);
  addTriangle(0, 2, 3);
}

void Mesh::buildDisc(float r, int n) {
  const Vec3 normal{0, 0, -1};
  addVertex({0, 0, 0}, normal);
  for (int i = 0; i < n; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    addVertex({std::cos(a) * r, std::sin(a) * r, 0}, normal);
  }
  // Vertex 0 is the centre and the rim is 1 to n. The modulo closes the fan: with n = 3 the last
  // triangle is 0, 3, 1.
  for (int i = 0; i < n; ++i)
    addTriangle(0, static_cast<std::uint32_t>(1 + i), static_cast<std::uint32_t>(1 + (i + 1) % n));
}

// The axis runs along z, centred on the origin. The side and the caps have separate vertices
// because their normals differ at the rim; sharing them would round off the edge in the shading.
void Mesh::buildCylinder(float r, float h, int n) {
  const float z0 = -h / 2, z1 = h / 2;
  // The last pair repeats the first position, so the side triangles need no wrap-around. Pair i
  // has its low vertex at 2i and its high one at 2i + 1.
  for (int i = 0; i <= n; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    const Vec3 d{std::cos(a), std::sin(a), 0};
    addVertex({d.x * r, d.y * r, z0}, d);
    addVertex({d.x * r, d.y * r, z1}, d);
  }
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<std::uint32_t>(i * 2);
    addTriangle(b, b + 2, b + 1);
    addTriangle(b + 1, b + 2, b + 3);
  }
  for (float z : {z0, z1}) {
    const Vec3 normal{0, 0, z < 0 ? -1.f : 1.f};
    const auto centre = static_cast<std::uint32_t>(vertices_.size());
    addVertex({0, 0, z}, normal);
    for (int i = 0; i < n; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
      addVertex({std::cos(a) * r, std::sin(a) * r, z}, normal);
    }
    for (int i = 0; i < n; ++i)
      addTriangle(centre, centre + 1 + static_cast<std::uint32_t>(i),
                  centre + 1 + static_cast<std::uint32_t>((i + 1) % n));
  }
}

// Builds spheres (`straight` 0) and capsules about the z axis, where `straight` is the length of
// the wall between the two half spheres.
void Mesh::buildRound(float r, float straight, int n) {
  // Latitude rings from the -z pole to the +z pole; a capsule pulls its two halves apart.
  int rings = std::max(2, n / 2);
  // For n = 10 the 5 bands become 6, with the equator at ring 3.
  rings += rings % 2;  // an even count puts a ring on the equator, where a capsule splits
  const int half = rings / 2;
  // A capsule has one ring more because the equator is written twice, once for each half. With 6
  // bands, rings 3 and 4 both have k = 3 but move by -straight / 2 and +straight / 2; the band
  // between them is the wall.
  for (int ring = 0; ring <= rings + (straight > 0 ? 1 : 0); ++ring) {
    const int k = straight > 0 && ring > half ? ring - 1 : ring;
    const float phi = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(rings);
    const float z = -std::cos(phi), rr = std::sin(phi);
    const float offset = straight > 0 ? (ring <= half ? -straight / 2 : straight / 2) : 0;
    for (int i = 0; i <= n; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
      // On a unit sphere the position is also the normal. The shift along z is added to the
      // position only, so the capsule's wall gets level normals.
      const Vec3 normal{std::cos(a) * rr, std::sin(a) * rr, z};
      addVertex({normal.x * r, normal.y * r, normal.z * r + offset}, normal);
    }
  }
  const int ringCount = rings + (straight > 0 ? 1 : 0);
  for (int ring = 0; ring < ringCount; ++ring)
    for (int i = 0; i < n; ++i) {
      // Rings are n + 1 vertices apart because each repeats its first position at the end. This
      // stride must match the loop above. Next to a pole, one of the two triangles shrinks to
      // practically nothing.
      const auto a = static_cast<std::uint32_t>(ring * (n + 1) + i);
      const auto b = a + static_cast<std::uint32_t>(n + 1);
      addTriangle(a, a + 1, b);
      addTriangle(a + 1, b + 1, b);
    }
}

// Works on a copy, because the outline may have to be reversed while the caller's points keep
// their order.
bool Mesh::buildExtrusion(const std::vector<Vec2>& outline, float d) {
  std::vector<Vec2> poly = outline;
  float area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i)
    area += cross2(poly[i], poly[(i + 1) % poly.size()]);
  // The sum is twice the signed area, 4 for a 2 by 1 rectangle. Outlines with next to no area, or
  // with NaN in them, are refused here.
  if (!(std::abs(area) > 1e-8f)) return false;
  // Clockwise outlines are turned round, as both the ear clipping and the wall normals need
  // counter-clockwise order.
  if (area < 0) std::reverse(poly.begin(), poly.end());
  const std::vector<std::uint32_t> caps = triangulate(poly);
  if (caps.empty()) return false;
  const float z0 = -d / 2, z1 = d / 2;
  // Both caps use the same triangulation, offset by `base`; only z and the normal differ.
  for (float z : {z0, z1}) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (Vec2 p : poly) addVertex({p.x, p.y, z}, {0, 0, z < 0 ? -1.f : 1.f});
    for (std::size_t i = 0; i < caps.size(); i += 3)
      addTriangle(base + caps[i], base + caps[i + 1], base + caps[i + 2]);
  }
  // Every edge gets four vertices of its own, so that walls meet in hard corners. The edge from
  // (0, 0) to (1, 0) has e = (1, 0) and the normal (0, -1, 0), away from the polygon above it.
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const Vec2 e = (b - a).normalized();
    const Vec3 n{e.y, -e.x, 0};  // outward for a counter-clockwise outline
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    addVertex({a.x, a.y, z0}, n);
    addVertex({b.x, b.y, z0}, n);
    addVertex({b.x, b.y, z1}, n);
    addVertex({a.x, a.y, z1}, n);
    addTriangle(base, base + 1, base + 2);
    addTriangle(base, base + 2, base + 3);
  }
  return true;
}

namespace {
// The name is set first because `build` puts it in its error messages. With unusable settings the
// caller still gets a mesh, not null, but one without geometry.
std::unique_ptr<Mesh> made(std::unique_ptr<Mesh> mesh, const char* name) {
  mesh->setName(name);
  mesh->build();
  return mesh;
}
}  // namespace

std::unique_ptr<Mesh> Mesh::makeBox(Vec3 s) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Box;
  m->size = s;
  return made(std::move(m), "Box");
}

std::unique_ptr<Mesh> Mesh::makeQuad(Vec2 s) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Quad;
  // The 1 is a filler; building a quad uses x and y alone.
  m->size = {s.x, s.y, 1};
  return made(std::move(m), "Quad");
}

std::unique_ptr<Mesh> Mesh::makeDisc(float r, int n) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Disc;
  m->radius = r;
  m->segments = n;
  return made(std::move(m), "Disc");
}

std::unique_ptr<Mesh> Mesh::makeCylinder(float r, float h, int n) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Cylinder;
  m->radius = r;
  m->height = h;
  m->segments = n;
  return made(std::move(m), "Cylinder");
}

std::unique_ptr<Mesh> Mesh::makeSphere(float r, int n) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Sphere;
  m->radius = r;
  m->segments = n;
  return made(std::move(m), "Sphere");
}

// `h` is the full height including both round ends: r = 0.5 and h = 2 leave a straight part of 1.
std::unique_ptr<Mesh> Mesh::makeCapsule(float r, float h, int n) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Capsule;
  m->radius = r;
  m->height = h;
  m->segments = n;
  return made(std::move(m), "Capsule");
}

// The outline may run either way round and need not repeat its first point at the end, since the
// last edge is closed by wrap-around.
std::unique_ptr<Mesh> Mesh::makeExtrusion(std::vector<Vec2> outline, float d) {
  auto m = std::make_unique<Mesh>();
  m->shape = MeshShape::Extrusion;
  m->points = std::move(outline);
  m->depth = d;
  return made(std::move(m), "Extrusion");
}

}  // namespace engine::render
