/// Emits, moves and draws particles: sparks, blood, confetti, coins.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/particle_value.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

enum class ParticleSpace : std::uint8_t {
  Local,  ///< particles move with the system's object
  World,  ///< particles stay where they were emitted
};

/// Where new particles start and which way they fly, in the object's local space.
enum class ParticleShape : std::uint8_t {
  Point,   ///< at the origin, in a random direction of the xy plane
  Circle,  ///< inside a disc of `shapeRadius` in the xy plane, flying outwards
  Sphere,  ///< inside a ball of `shapeRadius`, flying outwards
  Cone,    ///< along +y, spread by `shapeAngle` degrees either side, in the xy plane
};

/// A burst: `count` particles at `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  static void reflect(TypeInfo<ParticleBurst>& t);
};

/// Particles live on scaled game time (a freeze holds them) unless `useUnscaledTime`. Their
/// start values are drawn per particle; over their life they may shrink to `endSizeScale` and
/// fade out. With `collision`, particles strike the solid 2D colliders and the 3D colliders
/// (triggers included: a coin's target volume) of the layers in `collidesWith`, and the system's
/// object gets `onParticleCollision(other)` once per collider struck per frame. The material
/// (a `Blob` material draws soft round spots, others squares) tints every particle.
///
/// With a `target`, each particle emitted flies free for its `targetDelay`, then homes in on the
/// target (followed as it moves) and reaches it `targetFlightTime` later, unless its lifetime
/// ends first; it dies there and raises `targetReached`. Gravity, drag and collisions leave a
/// homing particle alone. A target that goes away sets its homing particles free again.
class ParticleSystem final : public Renderer {
 public:
  float duration = 5;  ///< seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;         ///< plays when enabled
  ParticleValue startLifetime{5};  ///< seconds
  ParticleValue startSpeed{5};     ///< world units per second
  ParticleValue startSize{1};      ///< world units
  ParticleValue startRotation{0};  ///< degrees
  ParticleColor startColor;
  float gravityModifier = 0;  ///< times (0, -9.81, 0) world units per second²
  float drag = 0;             ///< per second: speed lost in proportion to speed
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  float rateOverTime = 10;  ///< particles per second while playing
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Circle;
  float shapeRadius = 0.1f;
  float shapeAngle = 25;
  float endSizeScale = 1;  ///< size at the end of life, times the start size
  bool fadeOut = false;    ///< alpha runs to 0 over each particle's life
  bool collision = false;
  unsigned collidesWith = ~0u;        ///< layer mask
  float collisionBounce = 0.5f;       ///< 0..1 of the speed into the surface kept
  float collisionDampen = 0;          ///< 0..1 of the speed lost at each strike
  float collisionLifetimeLoss = 0;    ///< 0..1 of the particle's lifetime lost at a strike
  float collisionRadiusScale = 0.5f;  ///< particle radius = size × this, for strikes
  /// Once it has played or emitted and has nothing left to show, its object is destroyed
  /// (a burst detached from something that died must not linger for the rest of the scene).
  bool destroyWhenDone = false;
  Ref<Transform> target;                 ///< what the particles home in on; may be null
  ParticleValue targetDelay{0};          ///< seconds of a particle's life before it homes in
  ParticleValue targetFlightTime{0.5f};  ///< seconds from homing in to reaching the target
  /// The late tick advances it by unscaled time: it keeps moving through freezes and pauses
  /// (effects over the interface).
  bool useUnscaledTime = false;

  /// Raised once per particle that reaches `target`, after the step that brought it there (so a
  /// listener may emit again).
  Event<> targetReached;

  /// Starts (or resumes) emitting from the beginning of a cycle.
  void play();
  /// Stops emitting; with `clearParticles` the living ones go too, otherwise they live out.
  void stop(bool clearParticles = false);
  /// Removes every living particle.
  void clear() {
    particles_.clear();
    flights_.clear();
  }
  /// Emits `count` particles at once, playing or not (at most up to `maxParticles`).
  void emit(int count);
  /// Advances the simulation by `dt` seconds (the late tick calls it with the frame's game time).
  void simulate(float dt);

  bool isPlaying() const { return playing_; }
  /// Playing, or still showing particles.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// The world position of a living particle (for tests and tools); the origin past the end.
  Vec3 particlePosition(int index) const;
  /// A living particle as it is drawn: world position, size (world units), rotation and colour
  /// (the material's tint and the fade included). Nothing drawn past the end.
  ParticleInstance particleInstance(int index) const;
  /// Seconds the late tick advances the simulation by this frame (scaled or unscaled).
  float frameDeltaTime() const;

  /// While true, something else draws the particles (an interface widget), so the world views
  /// leave them out.
  void setDrawnElsewhere(bool elsewhere) { drawnElsewhere_ = elsewhere; }
  bool drawnElsewhere() const { return drawnElsewhere_; }

  void onEnable() override;
  void onLateTick() override;
  void draw(DrawContext& ctx) override;

  static void reflect(TypeInfo<ParticleSystem>& t);

 private:
  struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 1, rotation = 0;
    Color color;
  };
  // How a particle homes in: from age `homeAt` it reaches the target at `arriveAt`, along a
  // curve from where it was at `homeStart`, leaving with its velocity then; by default never.
  // Kept apart, so that systems without a target carry none of it.
  struct Flight {
    float homeAt = std::numeric_limits<float>::infinity();
    float arriveAt = std::numeric_limits<float>::infinity();
    float homeStart = 0;
    bool homing = false;
    Vec3 from, velocity;
  };
  void spawn(int count);
  void collide(Particle& p, Vec3 from);
  void deliverCollisions();
  /// Moves a particle due to home in on `goal` (simulation space; null: there is no target);
  /// false when it is not homing (free flight goes on).
  bool home(Particle& p, Flight& f, float dt, const Vec3* goal, bool& arrived);
  void removeParticle(std::size_t index);
  Vec3 toWorld(Vec3 p) const;

  std::vector<Particle> particles_;
  // Beside `particles_`, index for index, once a particle was emitted with a target; else empty.
  std::vector<Flight> flights_;
  std::vector<Ref<SceneObject>> struck_;  // this frame's colliders, reused
  Random random_;
  float time_ = 0;
  float emitCarry_ = 0;
  bool drawnElsewhere_ = false;
  bool playing_ = false;
  bool seeded_ = false;
  bool started_ = false;  // played or emitted at least once
};

}  // namespace engine::render

ENGINE_ENUM_NAMES(engine::render::ParticleSpace, {"Local", engine::render::ParticleSpace::Local},
                  {"World", engine::render::ParticleSpace::World});
ENGINE_ENUM_NAMES(engine::render::ParticleShape, {"Point", engine::render::ParticleShape::Point},
                  {"Circle", engine::render::ParticleShape::Circle},
                  {"Sphere", engine::render::ParticleShape::Sphere},
                  {"Cone", engine::render::ParticleShape::Cone});
