// The bindings of 3D physics messages to authored events.
#include "game/variables/expose_collision_events.hpp"

ENGINE_REGISTER(common::variables::ExposeCollisionEvents, "ExposeCollisionEvents");
ENGINE_REGISTER(common::variables::ExposeTriggerEvents, "ExposeTriggerEvents");
