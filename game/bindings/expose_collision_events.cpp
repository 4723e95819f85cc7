/*
 * Forwards 3D contact and trigger callbacks to authored events when the other object's layer
 * passes the mask, keeping no state between calls.
 */
#include "game/bindings/expose_collision_events.hpp"

#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/contact3d.hpp"

namespace common::variables {

void ExposeCollisionEvents::onContactBegin3D(const engine::physics3d::Contact3D& contact) {
  engine::SceneObject* other = contact.otherObject();
  if (layerInMask(_layerMask, other)) _onCollisionEnter.invoke(other);
}

// The layer is tested again here, so an exit pairs with its enter only if layer and mask stay
// unchanged meanwhile.
void ExposeCollisionEvents::onContactEnd3D(const engine::physics3d::Contact3D& contact) {
  engine::SceneObject* other = contact.otherObject();
  if (layerInMask(_layerMask, other)) _onCollisionExit.invoke(other);
}

void ExposeTriggerEvents::onTriggerBegin3D(engine::physics3d::Collider3D& other) {
  // A mask of 5 (bits 0 and 2) passes layers 0 and 2.
  if (layerInMask(_layerMask, &other.sceneObject())) _onTriggerEnter.invoke(&other.sceneObject());
}

void ExposeTriggerEvents::onTriggerEnd3D(engine::physics3d::Collider3D& other) {
  if (layerInMask(_layerMask, &other.sceneObject())) _onTriggerExit.invoke(&other.sceneObject());
}

}  // namespace common::variables
