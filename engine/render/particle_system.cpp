#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/detail/particle_collision.hpp"
#include "engine/render/draw_context.hpp"

ENGINE_REGISTER(engine::render::ParticleSystem, "ParticleSystem")

namespace engine::render {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kGravity = 9.81f;
// A hard bound whatever a file says, so that one typo cannot eat the memory.
constexpr int kParticleLimit = 100000;
}  // namespace

void ParticleSystem::reflect(TypeInfo<ParticleSystem>& t) {
  t.base<Renderer>()
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("drag", &ParticleSystem::drag)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("endSizeScale", &ParticleSystem::endSizeScale)
      .field("fadeOut", &ParticleSystem::fadeOut)
      .field("collision", &ParticleSystem::collision)
      .field("collidesWith", &ParticleSystem::collidesWith)
      .field("collisionBounce", &ParticleSystem::collisionBounce)
      .field("collisionDampen", &ParticleSystem::collisionDampen)
      .field("collisionLifetimeLoss", &ParticleSystem::collisionLifetimeLoss)
      .field("collisionRadiusScale", &ParticleSystem::collisionRadiusScale)
      .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
}

void ParticleSystem::onEnable() {
  if (!seeded_) {
    // Effects draw from their own generator, so that how many sparks fly never changes what the
    // game's shared generator gives the rules.
    random_.seed(static_cast<std::uint32_t>(instanceId() * 2654435761u));
    seeded_ = true;
  }
  if (playOnAwake) play();
}

void ParticleSystem::play() {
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
  if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
  started_ = true;
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  const int cap = std::clamp(maxParticles, 0, kParticleLimit);
  count = std::min(count, cap - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  if (particles_.capacity() < static_cast<std::size_t>(cap))
    particles_.reserve(static_cast<std::size_t>(cap));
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
        dir = {std::sin(a), std::cos(a), 0};
        break;
      }
    }
    Particle p;
    const float speed = startSpeed.draw(random_);
    if (simulationSpace == ParticleSpace::World) {
      p.position = t.transformPoint(local);
      p.velocity = rotation * dir * speed;
    } else {
      p.position = local;
      p.velocity = dir * speed;
    }
    p.lifetime = std::max(startLifetime.draw(random_), 0.f);
    p.size = std::max(startSize.draw(random_), 0.f);
    p.rotation = startRotation.draw(random_) * kDegToRad;
    p.color = startColor.draw(random_);
    particles_.push_back(p);
  }
}

void ParticleSystem::onLateTick() {
  simulate(app().time().deltaTime());
  if (destroyWhenDone && started_ && !isAlive()) app().destroy(sceneObject());
}

void ParticleSystem::simulate(float dt) {
  if (!(dt > 0)) return;
  if (particles_.empty() && !playing_) return;  // at rest (most systems, most of the time)
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSpace::Local)
    gravity = transform().inverseTransformDirection(gravity);
  const float keep = std::max(0.f, 1 - std::max(drag, 0.f) * dt);
  struck_.clear();
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    const Vec3 from = p.position;
    p.position += p.velocity * dt;
    if (collision) {
      collide(p, from);
      if (p.age >= p.lifetime) {  // its strike took the rest of its life
        p = particles_.back();
        particles_.pop_back();
        continue;
      }
    }
    ++i;
  }
  if (!struck_.empty()) deliverCollisions();

  // New particles start after the move, so that they begin their lives at age 0.
  if (playing_) {
    const float cycle = std::max(duration, 0.001f);
    const float prev = time_;
    float now = time_ + dt;
    auto burstsIn = [this](float from, float to) {
      for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) spawn(b.count);
    };
    emitCarry_ += std::max(rateOverTime, 0.f) * dt;
    const int steady = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(steady);
    if (now >= cycle) {
      burstsIn(prev, cycle);
      if (looping) {
        now = std::fmod(now - cycle, cycle);
        burstsIn(0, now);
        spawn(steady);
      } else {
        spawn(steady);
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
  if (into < 0) v -= hit->normal * (into * (1 + std::clamp(collisionBounce, 0.f, 1.f)));
  v *= 1 - std::clamp(collisionDampen, 0.f, 1.f);
  p.velocity =
      simulationSpace == ParticleSpace::World ? v : transform().inverseTransformDirection(v);
  p.position = simulationSpace == ParticleSpace::World
                   ? hit->point
                   : transform().inverseTransformPoint(hit->point);
  p.age += p.lifetime * std::clamp(collisionLifetimeLoss, 0.f, 1.f);
  SceneObject* other = hit->object;
  if (other && std::none_of(struck_.begin(), struck_.end(),
                            [other](const Ref<SceneObject>& s) { return s.get() == other; }))
    struck_.emplace_back(other);
}

void ParticleSystem::deliverCollisions() {
  // By index and through refs: a receiver may add components or destroy what was struck.
  for (std::size_t s = 0; s < struck_.size(); ++s) {
    for (std::size_t c = 0; c < sceneObject().components().size(); ++c) {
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

void ParticleSystem::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Material* mat = sharedMaterial();
  const Color tint = mat ? mat->color : Color::white();
  ParticleBatch& batch = ctx.beginParticles(mat ? mat->shader : MaterialShader::Unlit);
  DrawList& list = ctx.list();
  const bool local = simulationSpace == ParticleSpace::Local;
  const Transform& t = transform();
  const float scale = local ? t.lossyScale().x : 1;
  for (const Particle& p : particles_) {
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1;
    ParticleInstance& out = list.particles.emplace_back();
    out.position = local ? t.transformPoint(p.position) : p.position;
    out.size = p.size * (1 + (endSizeScale - 1) * life) * scale;
    out.rotation = p.rotation;
    Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
    if (fadeOut) c.a *= 1 - life;
    out.color = c;
  }
  batch.count = static_cast<std::uint32_t>(list.particles.size()) - batch.first;
}

}  // namespace engine::render
