/// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// Every scene object has exactly one, created with it. World values compose the parents'
/// position, rotation and scale (scale is taken per axis, so keep non-uniform scales on leaves).
class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  /// World scale, the product of the local scales up the chain.
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  Transform* parent() const { return parent_; }
  Transform& root();
  /// Moves under `parent` (null: to the scene's roots), as the last child. With
  /// `worldPositionStays` the world pose is kept, otherwise the local one. A parent inside this
  /// object's own subtree, or in another scene, is refused with an error line.
  void setParent(Transform* parent, bool worldPositionStays = true);

  std::size_t childCount() const { return children_.size(); }
  Transform& child(std::size_t index) const { return *children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  /// A descendant by name or by a '/'-separated path of names, or null.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  /// Position among the siblings (children of the parent, or the scene's roots).
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

 private:
  friend class SceneObject;
  friend class Scene;
  std::vector<Transform*>& siblings() const;

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
