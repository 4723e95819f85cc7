// Makes the level props nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/gameplay/bumper.hpp"
#include "game/gameplay/follow_target.hpp"
#include "game/gameplay/hinge_controller.hpp"
#include "game/gameplay/look_at_camera.hpp"
#include "game/gameplay/moving_object.hpp"
#include "game/gameplay/proximity_trigger.hpp"
#include "game/gameplay/screen_edge_colliders.hpp"

// Ties seven component classes to the type strings they are registered under, one macro use per
// class. The string is written apart from the C++ name, so renaming a class leaves its registered
// name unchanged until the string is edited too.
ENGINE_REGISTER(project::Bumper, "Bumper");
ENGINE_REGISTER(project::MovingObject, "MovingObject");
ENGINE_REGISTER(project::HingeController, "HingeController");
ENGINE_REGISTER(project::ScreenEdgeColliders, "ScreenEdgeColliders");
ENGINE_REGISTER(project::ProximityTrigger, "ProximityTrigger");
ENGINE_REGISTER(project::FollowTarget, "FollowTarget");
ENGINE_REGISTER(project::LookAtCamera, "LookAtCamera");
