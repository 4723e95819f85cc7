/*
 * Keeps a pool of particles: spawns them from a shape, ages and moves them, and appends them to
 * the draw list. Each late tick runs `simulate`, which steps the living particles through homing
 * or free flight and collision, then notifies listeners, and spawns last. `flights_` is either
 * empty or matches `particles_` index for index, so insertion and removal must treat both alike.
 * Events wait until the particle loop is over, because a listener may emit or clear and so change
 * those arrays. Positions stay in the simulation space; collision and drawing convert them to
 * world space.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/detail/particle_collision.hpp"
#include "engine/render/draw_context.hpp"

namespace engine::render {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kGravity = 9.81f;
// A hard bound whatever a file says, so that one typo cannot eat the memory.
constexpr int kParticleLimit = 100000;
// How fast a homing particle comes in, in times its average speed: it speeds up into the
// target rather than settling on it, as a coin drops into a purse.
constexpr float kArrivalPull = 1.5f;
}  // namespace

void ParticleSystem::onEnable() {
  // Seeds once per system, so enabling it again continues the random sequence instead of repeating
  // it.
  if (!seeded_) {
    // Effects draw from their own generator, so that how many sparks fly never changes what the
    // game's shared generator gives the rules.
    random_.seed(static_cast<std::uint32_t>(instanceId() * 2654435761u));
    seeded_ = true;
  }
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  // A call while already playing leaves the clock and the fractional emission alone.
  if (!playing_) {
    time_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
  started_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  time_ = 0;
  if (clearParticles) clear();
}

void ParticleSystem::emit(int count) {
  // Set even if the cap lets nothing through, so an idle `destroyWhenDone` system still goes at
  // its next late tick.
  started_ = true;
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  const int cap = std::clamp(maxParticles, 0, kParticleLimit);
  // Negative when `maxParticles` was lowered below the living count: nothing spawns, and the
  // surplus lives out.
  count = std::min(count, cap - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  if (particles_.capacity() < static_cast<std::size_t>(cap))
    particles_.reserve(static_cast<std::size_t>(cap));
  if (target && flights_.capacity() < static_cast<std::size_t>(cap))
    flights_.reserve(static_cast<std::size_t>(cap));
  const Transform& t = transform();
  const Quat rotation = t.rotation();
  for (int i = 0; i < count; ++i) {
    Vec3 local, dir;
    switch (shape) {
      case ParticleShape::Point:
        dir = Vec3(random_.onUnitCircle());
        break;
      case ParticleShape::Circle: {
        const Vec2 p = random_.insideUnitCircle();
        local = Vec3(p * shapeRadius);
        // A point almost at the centre has no usable outward direction, so it gets a random one.
        dir = p.sqrLength() > 1e-8f ? Vec3(p.normalized()) : Vec3(random_.onUnitCircle());
        break;
      }
      case ParticleShape::Sphere: {
        const Vec3 p = random_.insideUnitSphere();
        local = p * shapeRadius;
        dir = p.sqrLength() > 1e-8f ? p.normalized() : Vec3(random_.onUnitCircle());
        break;
      }
      case ParticleShape::Cone: {
        const float a = random_.range(-shapeAngle, shapeAngle) * kDegToRad;
        // The angle is measured from +y: 0 gives (0, 1, 0) and 90 degrees gives (1, 0, 0).
        dir = {std::sin(a), std::cos(a), 0};
        break;
      }
    }
    Particle p;
    const float speed = startSpeed.draw(random_);
    if (simulationSpace == ParticleSpace::World) {
      p.position = t.transformPoint(local);
      // Only rotated, so the object's scale does not change the launch speed.
      p.velocity = rotation * dir * speed;
    } else {
      p.position = local;
      p.velocity = dir * speed;
    }
    p.lifetime = std::max(startLifetime.draw(random_), 0.f);
    p.size = std::max(startSize.draw(random_), 0.f);
    p.rotation = startRotation.draw(random_) * kDegToRad;
    p.color = startColor.draw(random_);
    if (target) {
      Flight f;
      f.homeAt = std::max(targetDelay.draw(random_), 0.f);
      f.arriveAt = f.homeAt + std::max(targetFlightTime.draw(random_), 0.f);
      // Particles emitted before there was a target get a default flight, which never homes. This
      // must precede both pushes, or the indices would shift.
      flights_.resize(particles_.size(), Flight{});
      flights_.push_back(f);
    } else if (!flights_.empty()) {
      // The target is gone but older flights remain, so a placeholder keeps the arrays the same
      // length.
      flights_.push_back(Flight{});
    }
    particles_.push_back(p);
  }
}

float ParticleSystem::frameDeltaTime() const {
  const Time& time = app().time();
  return useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
}

void ParticleSystem::onLateTick() {
  simulate(frameDeltaTime());
  // `started_` spares a system that is waiting for its first play or emit.
  if (destroyWhenDone && started_ && !isAlive()) app().destroy(sceneObject());
}

void ParticleSystem::simulate(float dt) {
  // Written this way round so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0)) return;
  if (particles_.empty() && !playing_) return;  // at rest (most systems, most of the time)
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  // Turned into local axes, so particles of a rotated object still fall down the world's y axis.
  if (simulationSpace == ParticleSpace::Local)
    gravity = transform().inverseTransformDirection(gravity);
  // The share of velocity kept this step: drag 2 over 0.1 s keeps 0.8. The floor at 0 stops a long
  // step from reversing the motion.
  const float keep = std::max(0.f, 1 - std::max(drag, 0.f) * dt);
  struck_.clear();
  int arrivals = 0;
  // Where the target is, in the simulation space (once for all particles).
  Vec3 goal;
  const Transform* aim = target.get();
  if (aim)
    goal = simulationSpace == ParticleSpace::World
               ? aim->position()
               : transform().inverseTransformPoint(aim->position());
  // No increment here: a removal moves the last particle into slot `i`, which must then be stepped
  // too.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    bool arrived = false;
    // One that reaches the target on its last breath still counts as arrived.
    if (!flights_.empty() && home(p, flights_[i], dt, aim ? &goal : nullptr, arrived)) {
      if (arrived || p.age >= p.lifetime) {
        arrivals += arrived ? 1 : 0;
        removeParticle(i);
        continue;
      }
      ++i;
      continue;
    }
    if (p.age >= p.lifetime) {
      removeParticle(i);
      continue;
    }
    // Velocity changes first and the move uses the new value, so gravity already acts in a
    // particle's first step.
    p.velocity = (p.velocity + gravity * dt) * keep;
    const Vec3 from = p.position;
    p.position += p.velocity * dt;
    if (collision) {
      collide(p, from);
      if (p.age >= p.lifetime) {  // its strike took the rest of its life
        removeParticle(i);
        continue;
      }
    }
    ++i;
  }
  if (!struck_.empty()) deliverCollisions();
  for (int a = 0; a < arrivals; ++a) targetReached.invoke();

  // New particles start after the move, so that they begin their lives at age 0.
  if (playing_) {
    const float cycle = std::max(duration, 0.001f);
    const float prev = time_;
    float now = time_ + dt;
    // The interval includes its start but not its end, so adjoining steps fire a burst once. A
    // burst at 0 fires in the first step; one at or past the cycle's end does not fire.
    auto burstsIn = [this](float from, float to) {
      for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) spawn(b.count);
    };
    // Carries fractions between steps: at rate 10 and 0.016 s each adds 0.16, so the seventh
    // reaches 1.12, spawns one and keeps 0.12. Particles refused by the cap are not owed later.
    emitCarry_ += std::max(rateOverTime, 0.f) * dt;
    const int steady = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(steady);
    if (now >= cycle) {
      burstsIn(prev, cycle);
      if (looping) {
        // With a 5 s cycle, a 0.2 s step from 4.9 covers bursts in 4.9 to 5, wraps to 0.1, then
        // covers 0 to 0.1.
        now = std::fmod(now - cycle, cycle);
        burstsIn(0, now);
        spawn(steady);
      } else {
        spawn(steady);
        // Only emission ends here; later calls keep stepping the living particles until none are
        // left.
        playing_ = false;
        now = 0;
      }
    } else {
      burstsIn(prev, now);
      spawn(steady);
    }
    time_ = now;
  }
}

void ParticleSystem::removeParticle(std::size_t index) {
  // Fills the gap with the last particle, which is constant time but does not preserve order.
  particles_[index] = particles_.back();
  particles_.pop_back();
  if (!flights_.empty()) {
    flights_[index] = flights_.back();
    flights_.pop_back();
  }
}

bool ParticleSystem::home(Particle& p, Flight& f, float dt, const Vec3* goal, bool& arrived) {
  if (p.age < f.homeAt) return false;
  // Only particles already due get here; one still waiting keeps its flight and can home on a
  // target set later.
  if (!goal) {
    // The target went away: what was homing flies on as it was going, and never homes again.
    f = Flight{};
    return false;
  }
  if (!f.homing) {
    // Starts from where the last step left it.
    f.homing = true;
    // The age before this step, capped so that the flight time cannot be negative.
    f.homeStart = std::min(p.age - dt, f.arriveAt);
    f.from = p.position;
    f.velocity = p.velocity;
  }
  const Vec3 end = *goal;
  const float flight = f.arriveAt - f.homeStart;
  if (p.age >= f.arriveAt || flight <= 0) {
    p.position = end;
    arrived = true;
    return true;
  }
  // A cubic from where it began to home, leaving with its speed then, into the target.
  const float u = std::clamp((p.age - f.homeStart) / flight, 0.f, 1.f);
  const float u2 = u * u, u3 = u2 * u;
  const Vec3 from = f.from;
  // At u = 0 this gives `from`, at u = 1 `end`. Starting from rest, half the time covers only
  // 0.3125 of the way (0.5 - 1.5 * 0.125). `end` is the current goal, so the curve bends after a
  // moving target.
  const Vec3 next = from * (2 * u3 - 3 * u2 + 1) + f.velocity * (flight * (u3 - 2 * u2 + u)) +
                    end * (3 * u2 - 2 * u3) + (end - from) * (kArrivalPull * (u3 - u2));
  // Taken from the actual move, so a particle whose target vanishes flies on at the speed it
  // showed.
  if (dt > 0) p.velocity = (next - p.position) * (1 / dt);
  p.position = next;
  return true;
}

Vec3 ParticleSystem::toWorld(Vec3 p) const {
  return simulationSpace == ParticleSpace::World ? p : transform().transformPoint(p);
}

void ParticleSystem::collide(Particle& p, Vec3 from) {
  const Vec3 worldFrom = toWorld(from), worldTo = toWorld(p.position);
  const float radius = p.size * std::max(collisionRadiusScale, 0.f);
  const auto hit = detail::castParticle(worldFrom, worldTo, radius, collidesWith);
  if (!hit) return;
  Vec3 v = simulationSpace == ParticleSpace::World ? p.velocity
                                                   : transform().transformDirection(p.velocity);
  const float into = Vec3::dot(v, hit->normal);
  // Only motion against the normal is changed. With bounce 0.5, a normal speed of -4 gains 6 and
  // becomes +2; with bounce 0 the particle slides along the surface.
  if (into < 0) v -= hit->normal * (into * (1 + std::clamp(collisionBounce, 0.f, 1.f)));
  v *= 1 - std::clamp(collisionDampen, 0.f, 1.f);
  p.velocity =
      simulationSpace == ParticleSpace::World ? v : transform().inverseTransformDirection(v);
  p.position = simulationSpace == ParticleSpace::World
                   ? hit->point
                   : transform().inverseTransformPoint(hit->point);
  // The loss is a share of the whole lifetime, not of what remains; a loss of 1 makes `simulate`
  // remove the particle in this same step.
  p.age += p.lifetime * std::clamp(collisionLifetimeLoss, 0.f, 1.f);
  SceneObject* other = hit->object;
  // Many particles may hit one object in a step, but it is listed once.
  if (other && std::none_of(struck_.begin(), struck_.end(),
                            [other](const Ref<SceneObject>& s) { return s.get() == other; }))
    struck_.emplace_back(other);
}

void ParticleSystem::deliverCollisions() {
  // By index and through refs: a receiver may add components or destroy what was struck.
  for (std::size_t s = 0; s < struck_.size(); ++s) {
    for (std::size_t c = 0; c < sceneObject().components().size(); ++c) {
      // Looked up again for each component, since the previous receiver may have destroyed it.
      SceneObject* other = struck_[s].get();
      if (!other) break;
      Component* component = sceneObject().components()[c].get();
      if (component->isActiveAndEnabled()) component->onParticleCollision(*other);
    }
  }
  struck_.clear();
}

Vec3 ParticleSystem::particlePosition(int index) const {
  if (index < 0 || index >= particleCount()) return {};
  return toWorld(particles_[static_cast<std::size_t>(index)].position);
}

namespace {
/// What one particle draws as. Free of the system, so that the draw loop keeps its settings in
/// registers while it writes the list.
inline void lookOf(ParticleInstance& out, Vec3 position, float age, float lifetime, float size,
                   float rotation, Color color, Color tint, float scale, float endSizeScale,
                   bool fadeOut) {
  // A zero lifetime counts as fully aged, which also avoids dividing by zero.
  const float life = lifetime > 0 ? std::clamp(age / lifetime, 0.f, 1.f) : 1;
  out.position = position;
  // With `endSizeScale` 0, a particle a quarter through its life draws at 0.75 of its size.
  out.size = size * (1 + (endSizeScale - 1) * life) * scale;
  out.rotation = rotation;
  out.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (fadeOut) out.color.a *= 1 - life;
}
}  // namespace

ParticleInstance ParticleSystem::particleInstance(int index) const {
  if (index < 0 || index >= particleCount()) return {};
  const Material* mat = sharedMaterial();
  // World-space sizes are already in world units; local ones follow the object's x scale alone, as
  // a particle has a single size.
  const float scale = simulationSpace == ParticleSpace::Local ? transform().lossyScale().x : 1;
  const Particle& p = particles_[static_cast<std::size_t>(index)];
  ParticleInstance out;
  lookOf(out, toWorld(p.position), p.age, p.lifetime, p.size, p.rotation, p.color,
         mat ? mat->color : Color::white(), scale, endSizeScale, fadeOut);
  return out;
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  if (drawnElsewhere_) return;
  const Material* mat = sharedMaterial();
  const Color tint = mat ? mat->color : Color::white();
  ParticleBatch& batch = ctx.beginParticles(mat ? mat->shader : MaterialShader::Unlit);
  DrawList& list = ctx.list();
  const bool local = simulationSpace == ParticleSpace::Local;
  const Transform& t = transform();
  const float scale = local ? t.lossyScale().x : 1;
  const float endScale = endSizeScale;
  const bool fade = fadeOut;
  for (const Particle& p : particles_)
    lookOf(list.particles.emplace_back(), local ? t.transformPoint(p.position) : p.position, p.age,
           p.lifetime, p.size, p.rotation, p.color, tint, scale, endScale, fade);
  // Counts what the loop appended: a batch starting at 200 in a list now 350 long holds 150.
  batch.count = static_cast<std::uint32_t>(list.particles.size()) - batch.first;
}

}  // namespace engine::render
