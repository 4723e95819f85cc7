// Procedural meshes: every shape closes up with sound normals, and bad shapes draw nothing.

#include "engine/render/mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "render/scene_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::Mesh;

/// The area of the triangles seen from the camera (projected onto the xy plane), counting only
/// those that face it (normal.z < 0).
float facingArea(const Mesh& m) {
  // The cross product of two edges is twice as long as the triangle's area, so half of its z is
  // the area projected onto the xy plane. The 2 × 1 front of the box case gives two triangles with
  // |n.z| = 2, which add 1 each.
  float area = 0;
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    const Vec3 n = Vec3::cross(b - a, c - a);
    // Only the first vertex's normal decides whether a triangle counts, which is enough for flat
    // caps. The abs makes the sum blind to winding, so a triangle wound the wrong way still adds
    // its area.
    if (v[idx[i]].normal.z < -0.5f) area += std::abs(n.z) / 2;
  }
  return area;
}

TEST(Mesh, EveryShapeHasValidIndicesUnitNormalsAndItsExtent) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    Vec3 halfExtents;
    // Below 0 means not checked. On a sphere facingArea leaves out the rim, where normal.z lies
    // between -0.5 and 0, and would find about three quarters of the disc.
    float topArea;  // seen from the camera
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"box",
       [] {
         return Mesh::makeBox({2, 1, 0.5f});
       },
       {1, 0.5f, 0.25f},
       2},
      {"quad",
       [] {
         return Mesh::makeQuad({3, 2});
       },
       {1.5f, 1, 0},
       6},
      {"disc", [] { return Mesh::makeDisc(1, 64); }, {1, 1, 0}, pi},
      {"cylinder", [] { return Mesh::makeCylinder(0.5f, 2, 64); }, {0.5f, 0.5f, 1}, pi / 4},
      {"sphere", [] { return Mesh::makeSphere(1, 48); }, {1, 1, 1}, -1},
      {"capsule", [] { return Mesh::makeCapsule(0.5f, 3, 48); }, {0.5f, 0.5f, 1.5f}, -1},
      // An L: concave, so the caps need real triangulation.
      {"extrusion",
       [] {
         // Area 2 × 1 + 1 × 1 = 3. The outline runs from 0 to 2 and the expected half extent is 2,
         // not 1: extents are measured from the mesh's origin, not from the middle of the outline.
         return Mesh::makeExtrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f);
       },
       {2, 2, 0.25f},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Mesh> m = c.make();
    ASSERT_FALSE(m->indices().empty());
    ASSERT_EQ(m->indices().size() % 3, 0u);
    // Has to pass before facingArea runs, which looks vertices up by these indices without a
    // check.
    for (std::uint32_t i : m->indices()) ASSERT_LT(i, m->vertices().size());
    for (const auto& v : m->vertices()) EXPECT_NEAR(v.normal.length(), 1, 1e-3);
    EXPECT_NEAR(m->halfExtents().x, c.halfExtents.x, 1e-3);
    EXPECT_NEAR(m->halfExtents().y, c.halfExtents.y, 1e-3);
    EXPECT_NEAR(m->halfExtents().z, c.halfExtents.z, 1e-3);
    if (c.topArea > 0) {
      // The 1% leaves room for round shapes being polygons: 64 corners on the unit circle enclose
      // about 3.137 instead of 3.142.
      EXPECT_NEAR(facingArea(*m), c.topArea, c.topArea * 0.01f);
    }
  }
}

TEST(Mesh, NormalsPointOutwards) {
  // For convex shapes centred on the origin, every vertex normal leans away from the centre.
  std::unique_ptr<Mesh> meshes[] = {Mesh::makeBox(), Mesh::makeCylinder(), Mesh::makeSphere(),
                                    Mesh::makeCapsule()};
  // The flat shapes cannot join this list: their positions are at right angles to their normals,
  // so the dot product would be 0.
  for (const auto& m : meshes) {
    SCOPED_TRACE(m->name());
    for (const auto& v : m->vertices()) {
      if (v.position.sqrLength() > 1e-6f) {
        EXPECT_GT(Vec3::dot(v.normal, v.position), 0);
      }
    }
  }
}

TEST(Mesh, BadShapesLogOneLineAndDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> setup;
    const char* message;
  };
  const Case cases[] = {
      {"two points",
       [](Mesh& m) {
         m.shape = engine::render::MeshShape::Extrusion;
         m.points = {{0, 0}, {1, 0}};
       },
       "at least 3 points"},
      {"crossed outline",
       [](Mesh& m) {
         m.shape = engine::render::MeshShape::Extrusion;
         // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5).
         m.points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
       },
       "simple polygon"},
      {"flat capsule",
       [](Mesh& m) {
         m.shape = engine::render::MeshShape::Capsule;
         m.radius = 1;
         // The two round ends alone need a height of 2 at radius 1.
         m.height = 1;
       },
       "twice its radius"},
      {"zero radius",
       [](Mesh& m) {
         m.shape = engine::render::MeshShape::Sphere;
         m.radius = 0;
       },
       "radius must be above 0"},
      {"NaN size",
       [](Mesh& m) {
         // NaN compares false with everything, so a test written as size <= 0 would let it
         // through.
         m.size = {NAN, 1, 1};
       },
       "size must be above 0"},
      {"one segment",
       [](Mesh& m) {
         m.shape = engine::render::MeshShape::Cylinder;
         m.segments = 1;
       },
       "segments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, made before build(), so the count below holds this case's
    // errors alone.
    test::QuietLog log;
    Mesh m;
    m.setName("bad");
    c.setup(m);
    EXPECT_FALSE(m.build());
    EXPECT_TRUE(m.indices().empty());
    // Fatal, because the checks after it read errors()[0].
    ASSERT_EQ(log.capture.errors().size(), 1u);
    EXPECT_NE(log.capture.errors()[0].find("Mesh \"bad\""), std::string::npos);
    EXPECT_NE(log.capture.errors()[0].find(c.message), std::string::npos)
        << log.capture.errors()[0];
  }
}

}  // namespace
