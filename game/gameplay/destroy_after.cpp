/*
 * Hands the wait to a WaitAndDo routine, whose callback destroys the component's own scene object.
 */
#include "game/gameplay/destroy_after.hpp"

#include "engine/core/application.hpp"
#include "game/gameplay/wait_and_do.hpp"

namespace project {

void DestroyAfter::onStart() {
  startRoutine(WaitAndDo(delay, [this] { app().destroy(sceneObject()); }));
}

}  // namespace project
