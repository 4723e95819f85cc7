/*
 * Moves a real camera between virtual ones as an animator changes state. `onStart` reports bad
 * settings and snaps to the first choice; from then on `onLateTick` compares the choice of
 * `chosen()` with `live_`, starts or advances a blend, and writes the pose through `apply`. A
 * blend runs from the snapshot `from_` to the live camera's present shot, with `elapsed_` and the
 * private copy `blend_` as its clock and settings.
 */
#include "engine/render/state_driven_camera.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine::render {
namespace {
// Infinite or NaN seconds would leave the camera stuck part-way; negative ones mean nothing.
bool isDuration(float seconds) {
  return std::isfinite(seconds) && seconds >= 0;
}
}  // namespace

std::string StateDrivenCamera::who() const {
  return "StateDrivenCamera on \"" + sceneObject().name() + "\"";
}

void StateDrivenCamera::SetDefaultBlend(const CameraBlend& blend) {
  defaultBlend = blend;
  if (!isDuration(defaultBlend.seconds)) {
    Log::error(who() + ": a blend of " + std::to_string(defaultBlend.seconds) +
               " seconds cuts instead");
    defaultBlend.seconds = 0;
  }
}

void StateDrivenCamera::SetDefaultBlend(CameraBlendStyle style, float seconds) {
  // Starting from the present settings carries the custom curve over, and the other overload then
  // checks the duration.
  CameraBlend blend = defaultBlend;
  blend.style = style;
  blend.seconds = seconds;
  SetDefaultBlend(blend);
}

Camera* StateDrivenCamera::target() const {
  if (Camera* c = camera.get()) return c;
  return getComponent<Camera>();
}

VirtualCamera* StateDrivenCamera::chosen() const {
  const anim::Animator* animator = animatedTarget.get();
  if (!animator) return nullptr;
  const std::string_view state = animator->currentStateName();
  // Several instructions may name one state: the first whose camera still exists wins, so a later
  // one serves as a fallback once an earlier camera is gone.
  for (const CameraInstruction& i : instructions)
    if (i.state == state)
      if (VirtualCamera* v = i.camera.get()) return v;
  return nullptr;
}

CameraShot StateDrivenCamera::current(const Camera& real) const {
  const Transform& t = real.transform();
  return {t.position(), t.rotation(), real.orthographicSize, real.fieldOfView};
}

void StateDrivenCamera::apply(Camera& real, const CameraShot& shot) const {
  Transform& t = real.transform();
  t.setPosition(shot.position);
  t.setRotation(shot.rotation);
  real.orthographicSize = shot.orthographicSize;
  real.fieldOfView = shot.fieldOfView;
}

void StateDrivenCamera::onStart() {
  const std::string self = who();
  if (!target()) Log::error(self + ": camera: none set and no Camera on this object");
  const anim::Animator* animator = animatedTarget.get();
  const anim::AnimatorController* controller = animator ? animator->controller.get() : nullptr;
  if (!animator)
    Log::error(self + ": animatedTarget: no Animator; the rig stays where it is");
  else if (!controller)
    Log::error(self + ": animatedTarget: the Animator on \"" + animator->sceneObject().name() +
               "\" has no controller");
  for (std::size_t n = 0; n < instructions.size(); ++n) {
    const CameraInstruction& i = instructions[n];
    const std::string field = self + ": instructions[" + std::to_string(n) + "].";
    if (!i.camera)
      Log::error(field + "camera: no VirtualCamera for state \"" + i.state + "\"; skipped");
    if (controller && controller->findState(i.state) < 0)
      Log::error(field + "state: the controller \"" + controller->name() + "\" has no state \"" +
                 i.state + "\"; skipped");
  }
  // `defaultBlend` is a public field, so a value may have got here without passing through
  // `SetDefaultBlend`.
  if (!isDuration(defaultBlend.seconds)) {
    Log::error(self + ": defaultBlend.seconds: " + std::to_string(defaultBlend.seconds) +
               " is not a duration; the rig cuts");
    defaultBlend.seconds = 0;
  }
  if (defaultBlend.style == CameraBlendStyle::Custom && defaultBlend.customCurve.keys.empty()) {
    Log::error(self + ": defaultBlend.customCurve: no keys; the rig blends linearly");
    // Shared with `onLateTick`, which would otherwise log the same missing curve again at the
    // first blend.
    reportedCurve_ = true;
  }

  Camera* real = target();
  VirtualCamera* first = chosen();
  // May be null when no instruction fits; the first choice made later then blends from the real
  // camera's own pose instead of snapping.
  live_ = first;
  if (real && first) apply(*real, first->shot());
}

void StateDrivenCamera::onLateTick() {
  Camera* real = target();
  if (!real) return;
  VirtualCamera* next = chosen();
  // With no choice for the state, `next` is null and a running blend carries on towards `live_`.
  // Two states that share a camera start no new blend between them.
  if (next && next != live_.get()) {
    // Must be taken before `apply` below overwrites the real camera. In mid-blend this is the
    // half-way pose, so turning back does not jump.
    from_ = current(*real);
    live_ = next;
    blend_ = defaultBlend;
    elapsed_ = 0;
    blending_ = !blend_.isCut();
    if (blending_ && blend_.style == CameraBlendStyle::Custom && blend_.customCurve.keys.empty() &&
        !reportedCurve_) {
      Log::error(who() + ": the default blend is Custom without a curve; blending linearly");
      reportedCurve_ = true;
    }
  } else if (blending_) {
    // Scaled game time: a freeze holds the camera where it is, as it holds the rest of the game.
    elapsed_ += app().time().deltaTime();
    // Once the time is up the rig follows the live camera exactly; before that, 0.5 of 2 seconds
    // evaluates the blend at 0.25.
    if (elapsed_ >= blend_.seconds) blending_ = false;
  }
  VirtualCamera* live = live_.get();
  if (!live) {
    // Its virtual camera was destroyed: stay put until the state picks another.
    blending_ = false;
    return;
  }
  // Read anew each tick, so a virtual camera that moves during the blend is still met at its end.
  const CameraShot to = live->shot();
  apply(*real,
        blending_ ? CameraShot::blend(from_, to, blend_.evaluate(elapsed_ / blend_.seconds)) : to);
}

}  // namespace engine::render
