/// A loaded scene: it owns its scene objects and keeps the tick lists of their components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Application;
class Transform;

class Scene final : public Object {
 public:
  /// Made by the `SceneManager`. `buildIndex` is -1 for a scene outside the build list.
  Scene(Application& app, std::string name, int buildIndex);
  ~Scene() override;

  Application& app() const { return *app_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  /// A new active object at the origin, the last root (or the last child of `parent`).
  SceneObject& createObject(std::string name = "SceneObject", Transform* parent = nullptr);
  /// Root transforms in sibling order.
  const std::vector<Transform*>& rootTransforms() const { return roots_; }
  std::vector<SceneObject*> rootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  /// The first object named `name` in hierarchy order (active ones only unless `includeInactive`);
  /// a '/'-separated path names a descendant of a root.
  SceneObject* findObject(std::string_view name, bool includeInactive = false) const;
  /// Every object with `tag`, active ones only, in hierarchy order.
  std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;

  /// Moves on with every change that can alter what a walk of the loaded scenes meets: objects
  /// made, destroyed, switched, re-parented or reordered, layers, components going live or not,
  /// scenes loaded or unloaded. Per-frame caches of such walks (the draw list's renderers)
  /// compare it.
  static std::uint64_t structureVersion() { return structureVersion_; }
  static void touchStructure() { ++structureVersion_; }

  /// While held, new objects and components get no hooks; loaders hold while they read a file so
  /// that every field and reference is set before the first onCreate. The last release runs the
  /// hooks of `roots` (and their subtrees) in hierarchy order.
  void holdActivation() { ++activationHolds_; }
  void releaseActivation(const std::vector<SceneObject*>& roots);
  bool activationHeld() const { return activationHolds_ > 0; }

  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_)
      if (T* t = objectOf(root).getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_)
      for (T* t : objectOf(root).getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

 private:
  friend class Application;
  friend class SceneManager;
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  static SceneObject& objectOf(Transform* t);
  static inline std::uint64_t structureVersion_ = 1;
  void registerTicks(Component& c);
  void unregister(Component& c);
  void compactTickLists();
  /// Tears `object` and its subtree down at once: onDisable, onDestroy, then frees it.
  void destroyObjectNow(SceneObject& object);
  void destroyComponentNow(Component& component);
  void destroyAll();

  Application* app_;
  int buildIndex_;
  bool loaded_ = true;
  bool tickListsDirty_ = false;
  int activationHolds_ = 0;
  bool bulkDestroy_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> physicsTicks_, frameTicks_, lateTicks_;
};

}  // namespace engine
