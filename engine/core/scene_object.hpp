/// A node of a scene: a name, a tag, a layer, an active switch, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class LogSource;
class Scene;
class Transform;
/// What a scene file said about a template instance beyond the template (engine/assets).
struct InstanceRecord;

class SceneObject final : public Object {
 public:
  /// Made by `Scene::createObject`; owned by the scene.
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer index, 0..31 (names in `Layers`).
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object; components of the subtree whose activity changes get onEnable /
  /// onDisable at once, in hierarchy order.
  void setActive(bool active);

  /// Adds a component of type `T` built from `args`; it gets onCreate / onEnable at once when the
  /// object is active.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(alignof(T) <= 64, "components are placed on cache lines (component_pool.hpp)");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    addComponent(std::move(owned), Component::tickMaskOf<T>());
    return component;
  }
  /// Adds an already built component (loaders use this, with the type's tick mask).
  Component& addComponent(std::unique_ptr<Component> component, TickMask mask);

  /// The first component of type `T` on this object, or null.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  /// The first `T` on this object or a descendant, in hierarchy order (depth first, self first);
  /// inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const SceneObject& o) {
      found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// The first `T` on this object or an ancestor.
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The template this object was instantiated from (null for objects made otherwise), so that
  /// a copy of it can be made again.
  const Ref<Object>& origin() const { return origin_; }
  void setOrigin(Object* origin) { origin_ = origin; }
  /// The overrides of the scene entry that placed this template instance (null when it had
  /// none), so that a replacement can be given them too (`replaceInstance`).
  const std::shared_ptr<const InstanceRecord>& instanceRecord() const { return instanceRecord_; }
  void setInstanceRecord(std::shared_ptr<const InstanceRecord> r) {
    instanceRecord_ = std::move(r);
  }

  /// The content file this object was read from, for the errors its components log (null for
  /// objects made in code).
  const std::shared_ptr<LogSource>& logSource() const { return logSource_; }
  void setLogSource(std::shared_ptr<LogSource> source) { logSource_ = std::move(source); }

  /// Walks this object and its descendants in hierarchy order while `fn` returns true.
  template <class Fn>
  bool visit(bool includeInactive, Fn&& fn) const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Application;

  void refreshActivity();  // recomputes activeInHierarchy here and below
  std::size_t childCount() const;
  SceneObject& childObject(std::size_t index) const;
  SceneObject* parentObject() const;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  Ref<Object> origin_;
  std::shared_ptr<const InstanceRecord> instanceRecord_;
  std::shared_ptr<LogSource> logSource_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
};

}  // namespace engine

template <class Fn>
bool engine::SceneObject::visit(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!fn(*this)) return false;
  for (std::size_t i = 0, n = childCount(); i < n; ++i)
    if (!childObject(i).visit(includeInactive, fn)) return false;
  return true;
}

template <class T>
T* engine::SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (T* found = o->getComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* engine::Component::getComponent() const {
  return object_->getComponent<T>();
}
