/*
 * Builds, searches and tears down the object tree of one scene. New objects go into objects_,
 * which owns them, and are then linked either under a parent's transform or into roots_, so the
 * owning list and the hierarchy must change together. Component tick lists are kept beside the
 * tree: removal leaves null entries, and compactTickLists drops them later. Destruction runs the
 * hooks while the tree is still whole, then unlinks the transform, clears the tick lists, retires
 * handles and finally frees memory.
 */
#include "engine/core/scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/core/application.hpp"
#include "engine/core/log_source.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Scene::Scene(Application& app, std::string name, int buildIndex)
    : Object(std::move(name)), app_(&app), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Finds nothing left to do when SceneManager::unload has already emptied the scene.
  destroyAll();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& object = *owned;
  objects_.push_back(std::move(owned));
  touchStructure();
  // A parent that belongs to another scene is ignored, and the object becomes a root of this one.
  if (parent && &parent->sceneObject().scene() == this) {
    object.transform_->parent_ = parent;
    object.transform_->touchPose();
    parent->children_.push_back(object.transform_);
  } else {
    roots_.push_back(object.transform_);
  }
  object.refreshActivity();
  return object;
}

void Scene::releaseActivation(const std::vector<SceneObject*>& roots) {
  // Holds nest: with two held, the first release only lowers the count to 1 and the second goes on
  // to the hooks. With none held, the roots are refreshed straight away.
  if (activationHolds_ > 0 && --activationHolds_ > 0) return;
  // Hooks of one root may destroy another, so the roots are kept as handles and looked up again
  // just before use.
  std::vector<ObjectHandle> handles;
  for (SceneObject* root : roots) handles.push_back(root->handle());
  for (ObjectHandle h : handles)
    if (auto* root = static_cast<SceneObject*>(Object::resolve(h))) root->refreshActivity();
}

std::vector<SceneObject*> Scene::rootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(&t->sceneObject());
  return out;
}

SceneObject& Scene::objectOf(Transform* t) {
  return t->sceneObject();
}

SceneObject* Scene::findObject(std::string_view name, bool includeInactive) const {
  // "a/b/c" is split at the first slash into the root "a" and the path "b/c" below it. Roots may
  // share a name, so a miss under one moves on to the next.
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    std::string_view rootName = name.substr(0, slash);
    for (Transform* root : roots_) {
      if (root->sceneObject().name() != rootName) continue;
      Transform* t = root->find(name.substr(slash + 1));
      if (t && (includeInactive || t->sceneObject().activeInHierarchy())) return &t->sceneObject();
    }
    return nullptr;
  }
  SceneObject* found = nullptr;
  for (Transform* root : roots_) {
    root->sceneObject().visit(includeInactive, [&](const SceneObject& o) {
      if (o.name() == name) found = const_cast<SceneObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

std::vector<SceneObject*> Scene::findObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (Transform* root : roots_)
    root->sceneObject().visit(false, [&](const SceneObject& o) {
      if (o.compareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
  return out;
}

namespace {
// Components tick in creation order, not in the order they happened to start: one made early on
// an object woken late still ticks before those made after it. Starts mostly come in creation
// order, so the search runs from the back.
void insertInCreationOrder(std::vector<Component*>& list, Component& c) {
  // A null entry has no id to compare and is stepped over. Inserting id 8 into 3, 7, null, 9
  // passes 9 and the null, stops at 7 and gives 3, 7, 8, null, 9.
  auto it = list.end();
  while (it != list.begin()) {
    const Component* before = *(it - 1);
    if (before && before->instanceId() < c.instanceId()) break;
    --it;
  }
  list.insert(it, &c);
}
}  // namespace

void Scene::registerTicks(Component& c) {
  // Only called between tick loops (pending starts), so inserting cannot shift a loop in progress.
  if (c.ticks_.physics) insertInCreationOrder(physicsTicks_, c);
  if (c.ticks_.frame) insertInCreationOrder(frameTicks_, c);
  if (c.ticks_.late) insertInCreationOrder(lateTicks_, c);
}

void Scene::unregister(Component& c) {
  // Entries are nulled, not erased, so that a tick loop in progress keeps its place.
  for (auto* list : {&physicsTicks_, &frameTicks_, &lateTicks_})
    for (Component*& entry : *list)
      if (entry == &c) {
        entry = nullptr;
        tickListsDirty_ = true;
      }
}

// Erasing shifts the entries, so this must not run while a tick loop is walking one of the lists.
void Scene::compactTickLists() {
  if (!tickListsDirty_) return;
  for (auto* list : {&physicsTicks_, &frameTicks_, &lateTicks_}) std::erase(*list, nullptr);
  tickListsDirty_ = false;
}

void Scene::destroyComponentNow(Component& component) {
  // The object's transform cannot be removed on its own. The dying_ test also turns away a hook
  // that asks again for the destruction already under way.
  if (component.dying_ || &component == component.object_->transform_) return;
  SceneObject& object = *component.object_;
  component.dying_ = true;
  component.refreshActivity();
  if (component.created_ && !component.destroyed_) {
    LogSourceScope source(object.logSource());
    component.onDestroy();
  }
  component.destroyed_ = true;
  unregister(component);
  component.retire();
  // The component is gone after this line, so its tick entries and handle have to be dealt with
  // before it.
  std::erase_if(object.components_, [&](const auto& c) { return c.get() == &component; });
  touchStructure();
}

void Scene::destroyObjectNow(SceneObject& object) {
  if (object.destroying_) return;
  touchStructure();
  // The whole subtree, inactive objects included, is listed and marked before any hook runs. A
  // hook that destroys something inside it then returns early, and the list stays good.
  std::vector<SceneObject*> doomed;
  object.visit(true, [&](const SceneObject& o) {
    doomed.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  for (SceneObject* o : doomed) {
    o->destroying_ = true;
    for (auto& c : o->components_) c->dying_ = true;
  }
  // First every disable, then every destroy, in hierarchy order.
  for (SceneObject* o : doomed)
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->refreshActivity();
  for (SceneObject* o : doomed)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && !c.destroyed_) {
        // Set before the call, so that onDestroy cannot be run a second time from within itself.
        c.destroyed_ = true;
        LogSourceScope source(o->logSource());
        c.onDestroy();
      }
      c.destroyed_ = true;
    }
  for (SceneObject* o : doomed) o->activeInHierarchy_ = false;
  // The transform is taken out of its list before parent_ is cleared, because the parent decides
  // whether that list is its children or the scene's roots.
  std::erase(object.transform_->siblings(), object.transform_);
  object.transform_->parent_ = nullptr;
  object.transform_->touchPose();
  touchStructure();
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) {
      unregister(*c);
      c->retire();
    }
    o->retireHandle();
  }
  // Unloading frees everything at the end in one go instead of scanning per root.
  if (!bulkDestroy_) {
    std::unordered_set<const SceneObject*> doomedSet(doomed.begin(), doomed.end());
    std::erase_if(objects_, [&](const auto& o) { return doomedSet.count(o.get()) != 0; });
  }
}

void Scene::destroyAll() {
  bulkDestroy_ = true;
  // Hooks may add or remove roots, so the front is read afresh each time until none is left. The
  // objects themselves stay allocated until objects_ is cleared below.
  while (!roots_.empty()) {
    SceneObject& root = roots_.front()->sceneObject();
    if (root.destroying_)
      roots_.erase(roots_.begin());  // torn down further up the stack
    else
      destroyObjectNow(root);
  }
  objects_.clear();
  bulkDestroy_ = false;
  physicsTicks_.clear();
  frameTicks_.clear();
  lateTicks_.clear();
}

}  // namespace engine
