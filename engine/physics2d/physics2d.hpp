/// The 2D physics world: Box2D stepped at the fixed step, layers and their collision matrix,
/// contact messages delivered after each step, and queries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/vector.hpp"
#include "engine/core/world_query.hpp"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Joint;

namespace engine {
class ReadContext;
class Transform;
}  // namespace engine

namespace engine::physics2d {

class Collider2D;
class HingeJoint2D;
class RigidBody2D;
namespace detail {
class WorldHooks;
}

/// A collider met by an overlap query.
struct OverlapHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          ///< the collider's point closest to the query centre
  float distance = 0;  ///< from the query centre to `point`
};

/// A collider met by a cast.
struct CastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          ///< where the cast shape first touches the collider
  Vec2 normal;         ///< the collider's surface normal there, facing the cast
  float distance = 0;  ///< how far the cast travelled, world units
  float fraction = 0;  ///< distance over the cast's length (0 when it starts touching)
  Vec2 centroid;       ///< the cast circle's centre at the hit (the point itself for rays)
};

/// Created on first use (`app.subsystem<Physics2D>()`); colliders and bodies find it themselves.
/// The world is changed only outside Box2D's step: its callbacks only record, and the game
/// reacts after the step, where a callback may move, stop, destroy or spawn bodies.
///
/// Contact messages go to every active and enabled component of the collider's object (and of
/// its body's object when that is a parent), for both sides, in the order the contacts began or
/// ended. One begin and one end per pair of colliders, however many of their segments touch. A
/// message whose collider (or other collider) has been destroyed before it is delivered is
/// dropped.
class Physics2D final : public Subsystem, public WorldQuery {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Physics2D;
  /// Every layer but "Ignore Raycast" (2): what queries look at by default.
  static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);
  static constexpr unsigned kAllLayers = ~0u;

  explicit Physics2D(Application& app);
  ~Physics2D() override;

  /// Reads layer names, the collision matrix and world settings from a physics.json document:
  /// {"gravity": [x, y], "velocityIterations": 8, "positionIterations": 3,
  ///  "layers": {"Name": index, ...}, "ignore": [["LayerA", "LayerB"], ...]}.
  /// Errors go through `ctx` (naming the file and the field) and leave the value as it was.
  /// Layer names are process-wide (`Layers::define`).
  void readSettings(const nlohmann::json& document, ReadContext& ctx);
  /// Reads the file; false (after an error line) when it is missing or not JSON.
  bool loadSettings(const std::string& file, const std::string& shownName);
  /// Reads each application's `physics.json` (layers, collision matrix) along with its content.
  static void registerContentInstaller();

  /// World units per second squared (default none: the playfield is seen from above).
  Vec2 gravity() const;
  void setGravity(Vec2 gravity);
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }

  /// Whether layers `a` and `b` collide; refilters every contact when it changes.
  bool getIgnoreLayerCollision(int a, int b) const;
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  /// The layers that `layer` collides with, one bit per layer.
  unsigned collisionMask(int layer) const;

  /// Stops (or restarts) collisions between two colliders. A contact between them ends at once:
  /// its end message comes with the next delivery and the solver no longer answers it.
  void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  bool getIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

  /// Every collider on `layerMask` overlapping the circle (triggers included), each once, with
  /// its point closest to the centre; nearest first. A radius of 0 or less finds nothing.
  std::vector<OverlapHit2D> overlapCircle(Vec2 centre, float radius,
                                          unsigned layerMask = kDefaultRaycastLayers) const;
  /// The first collider met by a circle of `radius` moved from `origin` along `direction` for
  /// `distance` units; with no direction or distance it is an overlap test at `origin`.
  std::optional<CastHit2D> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      unsigned layerMask = kDefaultRaycastLayers) const;
  /// Every collider met by the cast, each once, nearest first.
  std::vector<CastHit2D> circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                       unsigned layerMask = kDefaultRaycastLayers) const;
  /// A ray: a cast of radius 0.
  std::optional<CastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                   unsigned layerMask = kDefaultRaycastLayers) const;
  /// A collider whose shape contains `point` (the one whose centre is nearest), or null.
  Collider2D* overlapPoint(Vec2 point, unsigned layerMask = kDefaultRaycastLayers) const;

  /// The collider at the point where `ray` meets the playfield (z = 0), on the default layers.
  std::optional<WorldHit> pick(const Ray& ray) const override;
  /// The first solid collider (triggers are not surfaces) that a circle of `radius` moving in
  /// the playfield along `from` to `to`, flattened, strikes while moving into it.
  std::optional<WorldHit> sweep(Vec3 from, Vec3 to, float radius, unsigned mask) const override;

  /// Steps the world, writes the poses back and delivers what the step recorded.
  void onPhysicsStep(float step) override;
  void onLayerChanged(SceneObject& object, int oldLayer) override;

  /// The Box2D world (for tools and benchmarks; never change it from a Box2D callback).
  b2World& world() { return *world_; }
  /// Contact messages waiting for delivery.
  std::size_t pendingMessages() const { return events_.size(); }

 private:
  friend class Collider2D;
  friend class RigidBody2D;
  friend class HingeJoint2D;
  friend class detail::WorldHooks;

  struct PairKey {
    std::uint64_t a = 0, b = 0;  // instance ids, a < b
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& k) const;
  };
  struct PairRecord {
    int touching = 0;  // touching Box2D contacts between the two colliders' fixtures
    bool endPending = false;
    Ref<Collider2D> a, b;
  };
  struct Message {
    bool begin = true;
    bool trigger = false;
    Ref<Collider2D> a, b;
    Vec2 velocityA, velocityB;
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    std::array<float, 2> separations{};
    Vec2 normal;  // from a towards b
  };

  static PairKey keyOf(const Collider2D& a, const Collider2D& b);
  bool shouldCollide(const Collider2D& a, const Collider2D& b) const;

  // Called by the components.
  void addBody(RigidBody2D& body);
  void removeBody(RigidBody2D& body);
  void addCollider(Collider2D& collider);
  void removeCollider(Collider2D& collider);
  /// Copies what the per-step check reads (its scale, whether it has a body of its own).
  void colliderChanged(const Collider2D& collider);
  void addJoint(HingeJoint2D& joint);
  void removeJoint(HingeJoint2D& joint);
  void forgetCollider(Collider2D& collider);
  b2Body* groundBody();
  void jointDestroyed(b2Joint* joint);
  void fixtureDestroyed(b2Fixture* fixture);
  /// Re-evaluates the filter for every contact of `collider`'s fixtures: contacts it now refuses
  /// end at once, touching ones it accepts again begin again.
  void refilter(Collider2D& collider);
  void refilterAll();

  // Called from Box2D's callbacks (record only).
  void beginTouch(b2Contact* contact);
  void endTouch(b2Contact* contact);
  void queueBegin(b2Contact* contact, Collider2D& a, Collider2D& b);
  void queueEnd(const PairRecord& record);
  Vec2 stepStartVelocity(const RigidBody2D* body) const;

  void beforeStep(float step);
  void afterStep();
  void deliver();
  void deliverOne(const Message& message);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<detail::WorldHooks> hooks_;
  b2Body* ground_ = nullptr;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  std::array<unsigned, 32> collisionMasks_;

  std::vector<RigidBody2D*> bodies_;
  // Each body's velocity before the solver (for Contact2D::relativeVelocity), by its place in
  // bodies_: written for every body on every step, so kept dense.
  std::vector<Vec2> stepStartVelocities_;
  std::vector<Collider2D*> colliders_;
  // What the per-step check of each collider reads, by its place in colliders_: dense, so that
  // the check does not fetch a thousand colliders that did not change.
  struct ColliderCheck {
    const Transform* transform = nullptr;
    Vec3 scale;  // the scale the shapes were made for
    bool ownBody = false;
  };
  std::vector<ColliderCheck> colliderChecks_;
  std::vector<HingeJoint2D*> joints_;

  std::unordered_set<PairKey, PairHash> ignoredPairs_;
  std::unordered_map<PairKey, PairRecord, PairHash> pairs_;
  std::unordered_set<b2Contact*> endedEarly_;  // touching contacts ended by refilter
  std::vector<PairKey> endCandidates_;         // pairs that stopped touching during this step
  std::vector<Message> events_;
  std::vector<ObjectHandle> targets_;  // scratch for delivery
  bool stepping_ = false;
  bool delivering_ = false;
};

}  // namespace engine::physics2d
