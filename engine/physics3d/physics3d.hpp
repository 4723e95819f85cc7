/// The 3D debris world: integration, the ground plane, overlap messages between 3D colliders,
/// and rays for pointer picking.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/plane.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/vector.hpp"
#include "engine/core/world_query.hpp"

namespace engine::physics3d {

class Collider3D;
class RigidBody3D;

struct RaycastHit3D {
  Collider3D* collider = nullptr;
  float distance = 0;  ///< along the ray
  Vec3 point;
};

/// Created on first use. Stepped at the fixed step after the 2D world; messages go out after the
/// step to the active and enabled components of both objects (and of a body's object when it is
/// a parent of the collider); a message whose collider was destroyed before its turn is dropped.
class Physics3D final : public Subsystem, public WorldQuery {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Physics3D;
  explicit Physics3D(Application& app);
  ~Physics3D() override;

  /// Units per second squared. The playfield's up is -z (towards the camera), so gravity pulls
  /// along +z by default.
  Vec3 gravity{0, 0, 9.81f};
  /// The floor: bodies stay on the side its normal points to (default z <= 0).
  Plane ground{{0, 0, -1}, 0};
  float groundBounciness = 0.3f;
  float groundFriction = 0.6f;
  bool groundEnabled = true;

  /// The nearest collider on `layerMask` hit by `ray` within `maxDistance` (triggers included).
  std::optional<RaycastHit3D> raycast(const Ray& ray, float maxDistance = 1e30f,
                                      unsigned layerMask = ~(1u << 2)) const;

  /// The nearest collider under `ray` on the default layers, triggers included.
  std::optional<WorldHit> pick(const Ray& ray) const override;
  /// The nearest collider on `mask` within reach of a sphere of `radius` sent along `from` to
  /// `to` (a ray cast stopped `radius` short), triggers included.
  std::optional<WorldHit> sweep(Vec3 from, Vec3 to, float radius, unsigned mask) const override;

  void onPhysicsStep(float step) override;

 private:
  friend class Collider3D;
  friend class RigidBody3D;

  struct PairKey {
    std::uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& k) const;
  };
  struct Pair {
    Ref<Collider3D> a, b;
    bool trigger = false;
    std::uint64_t seen = 0;  // the step that last found them overlapping
  };
  struct Message {
    bool begin = true;
    bool trigger = false;
    Ref<Collider3D> a, b;
    Vec3 point, normal;  // normal from a towards b
    Vec3 velocityA, velocityB;
  };

  void integrate(RigidBody3D& body, float step);
  /// Pushes the body out of the floor and answers the impact; true when it touches it.
  bool collideWithGround(RigidBody3D& body);
  void findOverlaps();
  void deliver();
  void deliverOne(const Message& m);

  std::vector<RigidBody3D*> bodies_;
  std::vector<Collider3D*> colliders_;
  std::unordered_map<PairKey, Pair, PairHash> pairs_;
  std::vector<Message> events_;
  std::vector<ObjectHandle> targets_;
  std::uint64_t stepIndex_ = 0;
  bool delivering_ = false;
};

}  // namespace engine::physics3d
