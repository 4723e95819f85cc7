/*
 * Builds a scene object around its transform and carries changes of activity down the hierarchy.
 * The transform is both the first component and the link to parent and children, so tree questions
 * go through it. Switching, adding a component or reparenting ends in refreshActivity, which reads
 * the parent's result and so must run from the top down.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : Object(std::move(name)), scene_(&scene) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->attach(*this, {});
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  const int old = layer_;
  // The clamped value is what gets compared: asking for 40 on layer 31 notifies nobody.
  layer_ = std::clamp(layer, 0, 31);
  if (layer_ == old) return;
  Scene::touchStructure();
  scene_->app().notifyLayerChanged(*this, old);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActivity();
}

void SceneObject::refreshActivity() {
  Scene::touchStructure();
  const SceneObject* parent = parentObject();
  activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_) && !destroying_;
  // Hooks may add or destroy components and children; walk by index and identity.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Taken before the hooks run, since the component may be gone afterwards.
    ObjectHandle handle = components_[i]->handle();
    components_[i]->refreshActivity();
    // The next component has slid into this slot; at index 0 the unsigned wrap is undone by ++i.
    if (!Object::isAlive(handle)) --i;  // destroyed at once by its own hook
  }
  std::vector<ObjectHandle> children;
  children.reserve(transform_->children().size());
  for (Transform* child : transform_->children()) children.push_back(child->sceneObject().handle());
  for (ObjectHandle h : children)
    if (auto* child = static_cast<SceneObject*>(Object::resolve(h))) child->refreshActivity();
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, TickMask mask) {
  Component& c = *component;
  c.attach(*this, mask);
  // Stored before its activity is refreshed, so hooks that run there already find it on the
  // object.
  components_.push_back(std::move(component));
  Scene::touchStructure();
  c.refreshActivity();
  return c;
}

std::size_t SceneObject::childCount() const {
  return transform_->children().size();
}

SceneObject& SceneObject::childObject(std::size_t index) const {
  return transform_->children()[index]->sceneObject();
}

SceneObject* SceneObject::parentObject() const {
  Transform* parent = transform_->parent();
  return parent ? &parent->sceneObject() : nullptr;
}

}  // namespace engine
