/// Keeps an object at the offset it started with from another object (a shadow, a marker).
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class Transform;
}

namespace project {

/// Follows the position of `target` every frame and never turns. A missing target is reported
/// once and the object stays where it is.
class FollowTarget final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<FollowTarget>& t);

  void onStart() override;
  void onFrameTick() override;

 private:
  engine::Ref<engine::Transform> target;
  /// Target position minus own position, taken before the first frame.
  engine::Vec3 _offset;
  bool started_ = false;
};

}  // namespace project
