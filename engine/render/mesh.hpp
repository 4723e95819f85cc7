/// Procedural triangle meshes: boxes, quads, discs, cylinders, spheres, capsules and extruded
/// polygons, with normals for flat or Lambert shading.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/gpu_resource.hpp"

namespace engine::render {

/// Shapes sit centred on their origin. Round shapes and extrusions stand along z, the axis the
/// camera looks down, so that from above a cylinder reads as a disc and an extrusion as its
/// outline. Quads and discs lie in the xy plane and face -z (towards the camera).
enum class MeshShape : std::uint8_t { Box, Quad, Disc, Cylinder, Sphere, Capsule, Extrusion };

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

/// As an asset (content/assets/meshes/NAME.json, {"type": "Mesh", "shape": "Box", ...}) the
/// geometry is built from the fields when it loads; code makes meshes with the `make` functions.
class Mesh final : public Asset, public GpuResource {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};   ///< Box: edge lengths; Quad: x and y
  float radius = 0.5f;  ///< Disc, Cylinder, Sphere, Capsule
  float height = 1;     ///< Cylinder and Capsule: length along z (a capsule's includes its caps)
  int segments = 24;    ///< steps around round shapes, 3..256
  std::vector<Vec2> points;  ///< Extrusion: the outline in the xy plane (a simple polygon)
  float depth = 1;           ///< Extrusion: thickness along z

  /// Builds the geometry from the fields; on bad fields logs one error line naming the mesh and
  /// leaves it empty (it draws nothing). True when a shape came out.
  bool build();
  void onLoad() override { build(); }

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  /// Half the extent of the bounding box around the origin, for sorting and culling.
  Vec3 halfExtents() const { return halfExtents_; }

  static std::unique_ptr<Mesh> makeBox(Vec3 size = {1, 1, 1});
  static std::unique_ptr<Mesh> makeQuad(Vec2 size = {1, 1});
  static std::unique_ptr<Mesh> makeDisc(float radius = 0.5f, int segments = 32);
  static std::unique_ptr<Mesh> makeCylinder(float radius = 0.5f, float height = 1,
                                            int segments = 24);
  static std::unique_ptr<Mesh> makeSphere(float radius = 0.5f, int segments = 24);
  static std::unique_ptr<Mesh> makeCapsule(float radius = 0.5f, float height = 2,
                                           int segments = 24);
  static std::unique_ptr<Mesh> makeExtrusion(std::vector<Vec2> outline, float depth = 1);

  static void reflect(TypeInfo<Mesh>& t);

 private:
  void clearGeometry();
  void addVertex(Vec3 p, Vec3 n);
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void buildBox(Vec3 size);
  void buildQuad(Vec2 size);
  void buildDisc(float radius, int segments);
  void buildCylinder(float radius, float height, int segments);
  void buildRound(float radius, float straight, int segments);  // sphere (straight 0) or capsule
  bool buildExtrusion(const std::vector<Vec2>& outline, float depth);

  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Vec3 halfExtents_;
};

}  // namespace engine::render

ENGINE_ENUM_NAMES(engine::render::MeshShape, {"Box", engine::render::MeshShape::Box},
                  {"Quad", engine::render::MeshShape::Quad},
                  {"Disc", engine::render::MeshShape::Disc},
                  {"Cylinder", engine::render::MeshShape::Cylinder},
                  {"Sphere", engine::render::MeshShape::Sphere},
                  {"Capsule", engine::render::MeshShape::Capsule},
                  {"Extrusion", engine::render::MeshShape::Extrusion});
