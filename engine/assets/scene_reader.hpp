/// Turns the "objects" of a scene or template file into scene objects with their components.
#pragma once

#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Template;
class Transform;

/// Reads `document["objects"]` into `scene`. Every object, component and field is in place (and
/// every reference resolved) before any component gets its onCreate. Returns the root objects
/// created, in file order. Bad entries are reported through `ctx` and skipped.
std::vector<SceneObject*> readSceneObjects(Scene& scene, const Json& document, ReadContext& ctx);

/// A new instance of `tmpl` spawned by `spawner`: in the spawner's scene at its roots (so it goes
/// when that scene unloads, whichever scene is active), placed at the world `position` and
/// `rotation`. Null (after an error line) when nothing could be made.
SceneObject* instantiate(Template& tmpl, const Component& spawner, Vec3 position = {},
                         Quat rotation = {});
/// The same under `parent`, in the parent's scene.
SceneObject* instantiate(Template& tmpl, Vec3 position, Quat rotation, Transform& parent);
/// Instantiates into `scene` at its roots: for a scene other than the spawner's.
SceneObject* instantiateInto(Scene& scene, Template& tmpl, Vec3 position = {}, Quat rotation = {});

/// Puts a new instance of `tmpl` where `instance` is: same scene, parent, local position and
/// rotation (the scale stays the template's), name, tag and layer, and the overrides the scene
/// file gave `instance` that apply to its root (those aimed at objects inside the old template
/// are left out: the new one has other objects). `instance` is switched off at once, before the
/// new instance's hooks run, and destroyed at the end of the frame. References that other
/// objects hold to `instance` are not moved over. Null (after an error line) when nothing could
/// be made; `instance` is then left alone.
SceneObject* replaceInstance(SceneObject& instance, Template& tmpl);

}  // namespace engine
