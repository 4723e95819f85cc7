/// Emits, moves and draws particles: sparks, blood, confetti, coins.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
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
  static void reflect(TypeInfo<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
  }
};

/// Particles live on scaled game time (a freeze holds them). Their start values are drawn per
/// particle; over their life they may shrink to `endSizeScale` and fade out. With `collision`,
/// particles strike the solid 2D colliders and the 3D colliders (triggers included: a coin's
/// target volume) of the layers in `collidesWith`, and the system's
/// object gets `onParticleCollision(other)` once per collider struck per frame. The material
/// (a `Blob` material draws soft round spots, others squares) tints every particle.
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

  /// Starts (or resumes) emitting from the beginning of a cycle.
  void play();
  /// Stops emitting; with `clearParticles` the living ones go too, otherwise they live out.
  void stop(bool clearParticles = false);
  /// Removes every living particle.
  void clear() { particles_.clear(); }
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
  void spawn(int count);
  void collide(Particle& p, Vec3 from);
  void deliverCollisions();
  Vec3 toWorld(Vec3 p) const;

  std::vector<Particle> particles_;
  std::vector<Ref<SceneObject>> struck_;  // this frame's colliders, reused
  Random random_;
  float time_ = 0;
  float emitCarry_ = 0;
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
