/// Turns 3D contacts and trigger overlaps into authored events, filtered by the other's layer.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables {

/// True when `mask` holds the layer of `other` (bit 1 << layer); a vanished object never passes.
inline bool layerInMask(std::uint32_t mask, const engine::SceneObject* other) {
  return other && (mask & (1u << static_cast<unsigned>(other->layer()))) != 0;
}

/// Invokes `_onCollisionEnter` / `_onCollisionExit` with the other object when a 3D contact with
/// this object begins or ends and the other object's layer is in `_layerMask`.
class ExposeCollisionEvents : public engine::Component {
 public:
  void onContactBegin3D(const engine::physics3d::Contact3D& contact) override;
  void onContactEnd3D(const engine::physics3d::Contact3D& contact) override;

  static void reflect(engine::TypeInfo<ExposeCollisionEvents>& t);

  std::uint32_t _layerMask = 0xffffffffu;  ///< every layer
  engine::AuthoredEvent<engine::SceneObject*> _onCollisionEnter;
  engine::AuthoredEvent<engine::SceneObject*> _onCollisionExit;
};

/// The same for 3D trigger overlaps being entered and left.
class ExposeTriggerEvents : public engine::Component {
 public:
  void onTriggerBegin3D(engine::physics3d::Collider3D& other) override;
  void onTriggerEnd3D(engine::physics3d::Collider3D& other) override;

  static void reflect(engine::TypeInfo<ExposeTriggerEvents>& t);

  std::uint32_t _layerMask = 0xffffffffu;  ///< every layer
  engine::AuthoredEvent<engine::SceneObject*> _onTriggerEnter;
  engine::AuthoredEvent<engine::SceneObject*> _onTriggerExit;
};

}  // namespace common::variables
