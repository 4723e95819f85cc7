// The rendering types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/read_context.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_blend.hpp"
#include "engine/render/detail/particle_collision.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/matrix.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/particle_value.hpp"
#include "engine/render/post_process_profile.hpp"
#include "engine/render/post_process_volume.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/state_driven_camera.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/render/virtual_camera.hpp"

namespace engine {

// The strings are the keys used in content files, so they must stay even if a member is renamed.
// RenderSystem draws cameras in order of depth, lowest first, and tests cullingMask against each
// renderer's layer bit.
void Camera::reflect(TypeInfo<Camera>& t) {
  t.field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine

namespace engine::render {
namespace {
// Fills one optional override from its JSON object. The key's presence creates the override:
// "bloom": {} yields a Bloom with its defaults, active with intensity 0 and threshold 0.9, whereas
// without the key the optional stays empty and apply() does not touch the bloom outputs.
template <class T>
void readOverride(std::optional<T>& out, const Json& j, ReadContext& ctx) {
  // Checked before emplace(), so a value such as null or 0.4 is reported and neither creates an
  // override nor alters one already there.
  if (!j.is_object()) {
    ctx.expected("an object of fields", j);
    return;
  }
  T& value = out ? *out : out.emplace();
  engine::detail::readRecord(&value, TypeRegistry::instance().describe<T>(), j, ctx);
}
}  // namespace

void CameraBlend::reflect(TypeInfo<CameraBlend>& t) {
  t.field("style", &CameraBlend::style)
      .field("seconds", &CameraBlend::seconds)
      .field("customCurve", &CameraBlend::customCurve);
}

void LineRenderer::reflect(TypeInfo<LineRenderer>& t) {
  t.base<Renderer>()
      .field("positions", &LineRenderer::positions_)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
}

// No single member stands behind "floats": each entry becomes a setFloat call, so {"dist": 1} ends
// in setFloat("dist", 1). Names absent from the object are not touched.
void Material::reflect(TypeInfo<Material>& t) {
  t.field("color", &Material::color)
      .field("shader", &Material::shader)
      .field("transparent", &Material::transparent)
      .custom("floats", [](Material& m, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) {
          ctx.expected("an object of named numbers {\"dist\": 1}", j);
          return;
        }
        // A bad entry is reported and the loop goes on: {"a": 1, "b": "x", "c": 2} sets a and c
        // and reports b.
        for (auto it = j.begin(); it != j.end(); ++it) {
          // Has to live until the end of the iteration, so that ctx is still at this key when a
          // wrong value is reported.
          auto scope = ctx.at(it.key());
          float value = 0;
          if (engine::detail::toFloat(it.value(), value))
            m.setFloat(it.key(), value);
          else
            ctx.expected("a number", it.value());
        }
      });
}

void Mesh::reflect(TypeInfo<Mesh>& t) {
  t.field("shape", &Mesh::shape)
      .field("size", &Mesh::size)
      .field("radius", &Mesh::radius)
      .field("height", &Mesh::height)
      .field("segments", &Mesh::segments)
      .field("points", &Mesh::points)
      .field("depth", &Mesh::depth);
}

void MeshRenderer::reflect(TypeInfo<MeshRenderer>& t) {
  t.base<Renderer>().field("mesh", &MeshRenderer::mesh);
}

// Adds no key of its own: "mesh" comes from MeshRenderer and, through it, "material" from
// Renderer.
void SkinnedMeshRenderer::reflect(TypeInfo<SkinnedMeshRenderer>& t) {
  t.base<MeshRenderer>();
}

// Members of type ParticleValue or ParticleColor are read by the FieldCodec functions below, which
// is why they accept a bare number or colour as well as an object.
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
      .field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
      .field("target", &ParticleSystem::target)
      .field("targetDelay", &ParticleSystem::targetDelay)
      .field("targetFlightTime", &ParticleSystem::targetFlightTime)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

void ParticleBurst::reflect(TypeInfo<ParticleBurst>& t) {
  t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleValue::reflect(TypeInfo<ParticleValue>& t) {
  t.field("mode", &ParticleValue::mode)
      .field("constant", &ParticleValue::constant)
      .field("constantMin", &ParticleValue::constantMin)
      .field("constantMax", &ParticleValue::constantMax);
}

// Used for the object form only. A random colour needs "mode" as well as both ends, since draw()
// ignores colorMin and colorMax while the mode is Constant.
void ParticleColor::reflect(TypeInfo<ParticleColor>& t) {
  t.field("mode", &ParticleColor::mode)
      .field("color", &ParticleColor::color)
      .field("colorMin", &ParticleColor::colorMin)
      .field("colorMax", &ParticleColor::colorMax);
}

// The members are optionals whose presence carries meaning, so each key goes through readOverride
// instead of field(). The lambdas may touch the private members because they sit inside a member
// function.
void PostProcessProfile::reflect(TypeInfo<PostProcessProfile>& t) {
  t.custom("lensDistortion", [](PostProcessProfile& p, const Json& j,
                                ReadContext& c) { readOverride(p.lens_, j, c); })
      .custom("vignette", [](PostProcessProfile& p, const Json& j,
                             ReadContext& c) { readOverride(p.vignette_, j, c); })
      .custom("bloom", [](PostProcessProfile& p, const Json& j,
                          ReadContext& c) { readOverride(p.bloom_, j, c); })
      .custom("chromaticAberration", [](PostProcessProfile& p, const Json& j,
                                        ReadContext& c) { readOverride(p.chromatic_, j, c); })
      .custom("colorAdjustments", [](PostProcessProfile& p, const Json& j, ReadContext& c) {
        readOverride(p.color_, j, c);
      });
}

// With "active" false the override stays in the profile, where get() still finds it, but apply()
// skips it and writes none of its values.
void LensDistortion::reflect(TypeInfo<LensDistortion>& t) {
  t.field("active", &LensDistortion::active).field("intensity", &LensDistortion::intensity);
}

void Vignette::reflect(TypeInfo<Vignette>& t) {
  t.field("active", &Vignette::active)
      .field("intensity", &Vignette::intensity)
      .field("smoothness", &Vignette::smoothness)
      .field("color", &Vignette::color);
}

void Bloom::reflect(TypeInfo<Bloom>& t) {
  t.field("active", &Bloom::active)
      .field("intensity", &Bloom::intensity)
      .field("threshold", &Bloom::threshold);
}

void ChromaticAberration::reflect(TypeInfo<ChromaticAberration>& t) {
  t.field("active", &ChromaticAberration::active)
      .field("intensity", &ChromaticAberration::intensity);
}

// apply() multiplies all four numbers by the weight, so 0 is the neutral value of each: a contrast
// of 40 at weight 0.25 comes out as 10.
void ColorAdjustments::reflect(TypeInfo<ColorAdjustments>& t) {
  t.field("active", &ColorAdjustments::active)
      .field("postExposure", &ColorAdjustments::postExposure)
      .field("contrast", &ColorAdjustments::contrast)
      .field("hueShift", &ColorAdjustments::hueShift)
      .field("saturation", &ColorAdjustments::saturation);
}

// "profile" sets the shared profile. The volume's own copy is not a field; profile() makes it at
// run time from whatever is set here.
void PostProcessVolume::reflect(TypeInfo<PostProcessVolume>& t) {
  t.field("profile", &PostProcessVolume::shared_)
      .field("weight", &PostProcessVolume::weight)
      .field("priority", &PostProcessVolume::priority);
}

// Renderers that name this base take "material" from here, so a key added here reaches all of
// them.
void Renderer::reflect(TypeInfo<Renderer>& t) {
  t.field("material", &Renderer::shared_);
}

// Names no base, so this list has no "material" key, unlike those of the mesh, line, trail and
// particle renderers.
void SpriteRenderer::reflect(TypeInfo<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

void StateDrivenCamera::reflect(TypeInfo<StateDrivenCamera>& t) {
  t.field("camera", &StateDrivenCamera::camera)
      .field("animatedTarget", &StateDrivenCamera::animatedTarget)
      .field("instructions", &StateDrivenCamera::instructions)
      .field("defaultBlend", &StateDrivenCamera::defaultBlend);
}

void CameraInstruction::reflect(TypeInfo<CameraInstruction>& t) {
  t.field("state", &CameraInstruction::state).field("camera", &CameraInstruction::camera);
}

void TrailRenderer::reflect(TypeInfo<TrailRenderer>& t) {
  t.base<Renderer>()
      .field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting);
}

void VirtualCamera::reflect(TypeInfo<VirtualCamera>& t) {
  t.field("orthographicSize", &VirtualCamera::orthographicSize)
      .field("fieldOfView", &VirtualCamera::fieldOfView);
}

}  // namespace engine::render

namespace engine {

// The strings are the type names content uses, as in "type": "PostProcessProfile", so changing one
// breaks the files that use it. Renderer, a base for others, gets no name here, nor do nested
// records such as ParticleBurst and Bloom.
void registerRenderTypes(TypeRegistry& registry) {
  registry.add<engine::Camera>("Camera");
  registry.add<engine::render::LineRenderer>("LineRenderer");
  registry.add<engine::render::Material>("Material");
  registry.add<engine::render::Mesh>("Mesh");
  registry.add<engine::render::MeshRenderer>("MeshRenderer");
  registry.add<engine::render::SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.add<engine::render::ParticleSystem>("ParticleSystem");
  registry.add<engine::render::PostProcessProfile>("PostProcessProfile");
  registry.add<engine::render::PostProcessVolume>("PostProcessVolume");
  registry.add<engine::render::SpriteRenderer>("SpriteRenderer");
  registry.add<engine::render::StateDrivenCamera>("StateDrivenCamera");
  registry.add<engine::render::TrailRenderer>("TrailRenderer");
  registry.add<engine::render::VirtualCamera>("VirtualCamera");
  // Sprite comes in through a loader of its own instead of a field list described above.
  render::Sprite::registerLoader();
}

}  // namespace engine

// A bare 0.5 becomes a constant with constant, constantMin and constantMax all 0.5, replacing an
// earlier random mode. An object is read into the value as it stands, and other kinds of JSON are
// reported and leave it unchanged.
void engine::FieldCodec<engine::render::ParticleValue>::read(render::ParticleValue& out,
                                                             const Json& j, ReadContext& ctx) {
  float v = 0;
  if (j.is_number()) {
    // A JSON number can still be refused, for example 1e300, which no float can hold; out then
    // keeps its old value.
    if (detail::toFloat(j, v))
      out = render::ParticleValue(v);
    else
      ctx.expected("a number within the range of a float", j);
  } else if (j.is_object()) {
    // The mode is not worked out from the keys: a default value given only constantMin 0.1 and
    // constantMax 0.2 stays Constant and draws 0.
    detail::readRecord(&out, TypeRegistry::instance().describe<render::ParticleValue>(), j, ctx);
  } else {
    ctx.expected("a number or {\"mode\", \"constant\", \"constantMin\", \"constantMax\"}", j);
  }
}

// An object is taken as the record with "mode" and the colours, so a bare colour has to be written
// in a form that is not an object.
void engine::FieldCodec<engine::render::ParticleColor>::read(render::ParticleColor& out,
                                                             const Json& j, ReadContext& ctx) {
  if (j.is_object()) {
    detail::readRecord(&out, TypeRegistry::instance().describe<render::ParticleColor>(), j, ctx);
  } else {
    // Kept apart from out, because the reset below would wipe the colour.
    Color c = out.color;
    FieldCodec<Color>::read(c, j, ctx);
    // A bare colour means a constant, so this drops an earlier random mode. colorMin and colorMax
    // return to white, which draw() ignores in Constant mode.
    out = {};
    out.color = c;
  }
}
