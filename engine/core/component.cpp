/*
 * Decides when a component's lifecycle hooks run. After attach has set the owner, which the
 * accessors rely on, setEnabled leads to refreshActivity, which compares the wanted state with
 * live_ and runs the hooks between them. Routines follow live_: they start only while it is true
 * and stop when it turns false.
 */
#include "engine/core/component.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
Application& Component::app() const {
  return object_->scene().app();
}

void Component::attach(SceneObject& object, TickMask mask) {
  object_ = &object;
  ticks_ = mask;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshActivity();
}

void Component::refreshActivity() {
  if (destroyed_ || !object_) return;
  // A dying component passes even while activation is held, so teardown still reaches onDisable.
  if (object_->scene().activationHeld() && !dying_) return;  // the loader refreshes us later
  const bool objectActive = object_->activeInHierarchy() && !dying_;
  LogSourceScope source(object_->logSource());
  if (objectActive && !created_) {
    // Set before the hook, so a refresh from inside onCreate cannot run it twice.
    created_ = true;
    onCreate();
    if (destroyed_ || dying_) return;
  }
  // Worked out after onCreate, which may have switched the component or its object off.
  const bool want = created_ && enabled_ && objectActive && object_->activeInHierarchy();
  if (want == live_) return;
  // Changed before the hooks run, so onDisable can no longer start a routine.
  live_ = want;
  Scene::touchStructure();
  if (want) {
    if (!started_ && !startQueued_) {
      if (ticks_.start || ticks_.physics || ticks_.frame || ticks_.late) {
        startQueued_ = true;
        app().queueStart(*this);
      } else {
        started_ = true;  // nothing to start and nothing to tick
      }
    }
    onEnable();
  } else {
    app().routines().stopAll(this);
    onDisable();
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!live_) {
    Log::error("cannot start a routine on \"" + object_->name() +
               "\": the component is not active and enabled");
    return {};
  }
  return app().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle handle) {
  app().routines().stop(handle);
}

void Component::stopAllRoutines() {
  app().routines().stopAll(this);
}

}  // namespace engine
