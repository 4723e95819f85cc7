// The 3D physics types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"

namespace engine::physics3d {

void Collider3D::reflect(TypeInfo<Collider3D>& t) {
  // The strings are the names content files use, so changing one breaks the files that set it.
  // These four are shared by both collider shapes.
  t.field("isTrigger", &Collider3D::isTrigger)
      .field("center", &Collider3D::center)
      .field("bounciness", &Collider3D::bounciness)
      .field("friction", &Collider3D::friction);
}

void SphereCollider3D::reflect(TypeInfo<SphereCollider3D>& t) {
  // The base call brings in the fields listed for Collider3D, so only the radius is added here.
  t.base<Collider3D>().field("radius", &SphereCollider3D::radius);
}

void BoxCollider3D::reflect(TypeInfo<BoxCollider3D>& t) {
  t.base<Collider3D>().field("size", &BoxCollider3D::size);
}

void RigidBody3D::reflect(TypeInfo<RigidBody3D>& t) {
  // Bound straight to the members, so loading does not pass through setMass() or setIsKinematic().
  // A bad mass is therefore caught in onEnable(), which also works out the inertia.
  t.field("mass", &RigidBody3D::mass_)
      .field("isKinematic", &RigidBody3D::isKinematic_)
      .field("useGravity", &RigidBody3D::useGravity)
      .field("drag", &RigidBody3D::drag)
      .field("angularDrag", &RigidBody3D::angularDrag)
      .field("maxAngularVelocity", &RigidBody3D::maxAngularVelocity)
      .field("velocity", &RigidBody3D::velocity_)
      .field("angularVelocity", &RigidBody3D::angularVelocity_);
}

}  // namespace engine::physics3d

namespace engine {

void registerPhysics3DTypes(TypeRegistry& registry) {
  // Only concrete types are registered. Collider3D is abstract and cannot be created by name; its
  // fields reach content through the two shapes.
  registry.add<engine::physics3d::SphereCollider3D>("SphereCollider3D");
  registry.add<engine::physics3d::BoxCollider3D>("BoxCollider3D");
  registry.add<engine::physics3d::RigidBody3D>("RigidBody3D");
}

}  // namespace engine
