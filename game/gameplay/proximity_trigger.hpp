/// Fires an authored event once a watched object comes close, after it has been switched on.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace common::variables {
class FloatVariable;
class TransformVariable;
}  // namespace common::variables

namespace project {

/// Does nothing until `Activate` (an authored event's target). From then on it fires
/// `_onTrigger` the first frame the object held by `_target` is within `_distance` (3D
/// distance, inclusive) of this object, and only once that way.
class ProximityTrigger final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<ProximityTrigger>& t);

  /// Starts watching; with `_triggerAutomatically` it fires at once, even if it fired before.
  void Activate();

  bool Activated() const { return _activated; }
  bool Triggered() const { return _triggered; }
  /// The variables it reads, for wiring in code (content files name them as fields).
  void SetDistance(common::variables::FloatVariable* distance);
  void SetTarget(common::variables::TransformVariable* target);

  engine::AuthoredEvent<> _onTrigger;

  void onStart() override;
  void onFrameTick() override;

 private:
  void fire();

  engine::Ref<common::variables::FloatVariable> _distance;
  engine::Ref<common::variables::TransformVariable> _target;
  bool _triggerAutomatically = false;
  bool _activated = false;
  bool _triggered = false;
};

}  // namespace project
