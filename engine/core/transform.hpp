/// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include <cstdint>
#include <cstring>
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
  /// A world (or local) position, rotation and scale.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
  };

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { setLocal(localPosition_, p); }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { setLocal(localRotation_, q.normalized()); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocal(localRotation_, Quat::euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { setLocal(localScale_, s); }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  /// World scale, the product of the local scales up the chain.
  Vec3 lossyScale() const;
  /// Position, rotation and scale in the world at once: composed once and kept until any
  /// transform changes. The reference is good until the next change of a transform.
  const Pose& worldPose() const;
  /// Moves on, to a value no transform had before, whenever the local pose or the parent
  /// changes: code that keeps a copy of the pose can tell that it is still current.
  std::uint64_t poseStamp() const { return poseStamp_; }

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
  /// Writes a local value; the very same bits (code that sets the same pose every frame) keep
  /// the kept world poses.
  template <class V>
  void setLocal(V& field, const V& value) {
    if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
    field = value;
    touchPose();
  }
  /// This transform's local pose or parent changed.
  void touchPose() { poseStamp_ = ++poseEpoch_; }

  // Kept world poses. The epoch moves on with every change anywhere: a pose kept at the current
  // epoch is good as it is (drawing reads each chain once, not once per question). Otherwise it
  // is good while no transform up its chain has changed since: each change takes a new, larger
  // stamp, so the largest stamp of the chain tells. An enemy that moves then recomposes only its
  // own subtree, not the room above it.
  static inline std::uint64_t poseEpoch_ = 1;
  // What the physics sync reads and writes for every body on every step lies together, ahead of
  // the kept pose: a thousand bodies then take fewer cache lines from Box2D's own data.
  std::uint64_t poseStamp_ = 0;  // epoch of this transform's last change
  Transform* parent_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();

  mutable std::uint64_t cachedEpoch_ = 0;      // epoch at which `cached_` was last checked
  mutable std::uint64_t cachedStamp_ = ~0ull;  // largest stamp of the chain it was made from
  mutable Pose cached_;
  std::vector<Transform*> children_;
};

}  // namespace engine
