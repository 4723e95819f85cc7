/*
 * Keeps the parent and child links of scene objects and turns local poses into world poses on
 * demand. Setters that take world values convert them into the parent's space and store only local
 * ones; worldPose composes them back, parent first, reusing what it kept. A transform without a
 * parent is listed in its scene's roots, so sibling order works the same at every level.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {
float safeDivide(float a, float b) {
  return b == 0 ? 0 : a / b;
}
}  // namespace

const Transform::Pose& Transform::worldPose() const {
  if (cachedEpoch_ == poseEpoch_) return cached_;
  if (!parent_) {
    if (cachedStamp_ != poseStamp_) cached_ = {localPosition_, localRotation_, localScale_};
    cachedStamp_ = poseStamp_;
  } else {
    const Pose& p = parent_->worldPose();
    // The parent's cachedStamp_ is current only after its worldPose call above. With own stamp 4
    // and parent's 7 the result is 7; a change elsewhere moves the epoch but not this, so the kept
    // pose stays.
    const std::uint64_t stamp = std::max(poseStamp_, parent_->cachedStamp_);
    if (cachedStamp_ != stamp)
      cached_ = {p.position + p.rotation * Vec3::scale(p.scale, localPosition_),
                 p.rotation * localRotation_, Vec3::scale(p.scale, localScale_)};
    cachedStamp_ = stamp;
  }
  cachedEpoch_ = poseEpoch_;
  return cached_;
}

Vec3 Transform::position() const {
  return worldPose().position;
}

void Transform::setPosition(Vec3 p) {
  setLocal(localPosition_, parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  return worldPose().rotation;
}

void Transform::setRotation(Quat q) {
  setLocal(localRotation_, (parent_ ? parent_->rotation().inverse() * q : q).normalized());
}

Vec3 Transform::lossyScale() const {
  return worldPose().scale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  const Pose& p = worldPose();
  return p.position + p.rotation * Vec3::scale(p.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Pose& p = worldPose();
  Vec3 v = p.rotation.inverse() * (world - p.position);
  // Undoes transformPoint in reverse: offset, rotation, then scale. An axis of zero scale gives 0,
  // as its original coordinate is lost.
  return {safeDivide(v.x, p.scale.x), safeDivide(v.y, p.scale.y), safeDivide(v.z, p.scale.z)};
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

std::vector<Transform*>& Transform::siblings() const {
  return parent_ ? parent_->children_ : sceneObject().scene().roots_;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) {
    Log::error("cannot parent \"" + sceneObject().name() + "\" under its own descendant \"" +
               parent->sceneObject().name() + "\"");
    return;
  }
  if (parent && &parent->sceneObject().scene() != &sceneObject().scene()) {
    Log::error("cannot parent \"" + sceneObject().name() + "\" under an object of another scene");
    return;
  }
  const Pose old = worldPose();
  // siblings() follows parent_, so the removal must come before parent_ changes and the push_back
  // after it.
  std::erase(siblings(), this);
  parent_ = parent;
  touchPose();
  Scene::touchStructure();
  siblings().push_back(this);
  if (worldPositionStays) {
    setPosition(old.position);
    setRotation(old.rotation);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 2 under a parent of scale 4 becomes local 0.5. No touchPose is needed here: the
    // one above made the kept pose stale, and nothing has read it since.
    localScale_ = {safeDivide(old.scale.x, ps.x), safeDivide(old.scale.y, ps.y),
                   safeDivide(old.scale.z, ps.z)};
  }
  // Runs last because hooks may look at the hierarchy, which is complete by now.
  sceneObject().refreshActivity();
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    // The first child of that name is taken for good; a later namesake is not tried if the rest of
    // the path fails.
    for (Transform* child : current->children_)
      if (child->sceneObject().name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

std::size_t Transform::siblingIndex() const {
  auto& list = siblings();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
  auto& list = siblings();
  std::erase(list, this);
  // Clamped after the removal: in A, B, C, moving A to 3 leaves two entries, so it goes in at 2,
  // the end.
  index = std::min(index, list.size());
  Scene::touchStructure();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::setAsLastSibling() {
  setSiblingIndex(siblings().size());
}

}  // namespace engine
