/*
 * Turns the first press into one round of events, then a punch tween whose completion destroys the
 * object. `_triggered` is the shared state: Trigger() sets it and onPointerDown() tests it.
 */
#include "game/ui/click_receiver.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/shortcuts.hpp"

namespace project {

namespace tw = engine::tween;

namespace {
constexpr int kBumpVibrato = 2;
constexpr float kBumpElasticity = 1;
}  // namespace

void ClickReceiver::Trigger() {
  _triggered = true;
  _callback.invoke();
  // Copied: a listener may rewire the list while it runs.
  const auto events = _eventsToTrigger;
  for (const auto& e : events)
    if (e) e->Invoke();
}

void ClickReceiver::onPointerDown() {
  // A direct Trigger() sets the flag too, so a press after one neither punches nor destroys the
  // object.
  if (_triggered) return;
  Trigger();
  const float s = _bumpScale;
  engine::SceneObject& object = sceneObject();
  tw::Sequence seq = tw::TweenManager::of(app()).sequence();
  // The object must outlive the punch, so its destruction waits for the sequence to complete.
  seq.append(tw::punchScale(transform(), {s, s, s}, kBumpTime, kBumpVibrato, kBumpElasticity))
      .setTarget(&object)
      .onComplete([this, &object] { app().destroy(object); });
}

}  // namespace project
