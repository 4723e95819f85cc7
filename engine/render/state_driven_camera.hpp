/// A camera rig that picks a virtual camera by the state an animator is in, and blends to it.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_blend.hpp"
#include "engine/render/virtual_camera.hpp"

namespace engine::render {

/// "While the animator is in `state`, look through `camera`."
struct CameraInstruction {
  std::string state;
  Ref<VirtualCamera> camera;

  static void reflect(TypeInfo<CameraInstruction>& t);
};

/// Drives a real `Camera` (the one in `camera`, or else the one on its own object) from
/// `instructions`. Each late tick, after the animators have run, it reads the state
/// `animatedTarget` is in: the first instruction for that state with a live virtual camera is
/// the choice, and a state without one keeps the camera that is live. A new choice starts a blend
/// from wherever the real camera is (so an interrupted blend turns smoothly) to the new virtual
/// camera, in the style and over the seconds of `defaultBlend` at that moment. The frame that sees
/// the change shows the blend's first pose. At start the rig snaps to the current state's camera.
///
/// Authoring faults (no camera or animator, an instruction for a state the controller lacks or
/// without a virtual camera) are logged once at start, naming the object and field, and skipped.
class StateDrivenCamera final : public Component {
 public:
  Ref<Camera> camera;                  ///< the real camera; empty: the one on this object
  Ref<anim::Animator> animatedTarget;  ///< whose current state picks the virtual camera
  std::vector<CameraInstruction> instructions;
  CameraBlend defaultBlend;  ///< how every change of camera blends

  const CameraBlend& DefaultBlend() const { return defaultBlend; }
  /// Applies to the next change of camera; a blend under way keeps the style it started with.
  /// A duration that is not a finite number of seconds is logged and cuts.
  void SetDefaultBlend(const CameraBlend& blend);
  /// Keeps the custom curve.
  void SetDefaultBlend(CameraBlendStyle style, float seconds);

  /// The virtual camera chosen last (during a blend, the one being blended to); null before any.
  VirtualCamera* LiveCamera() const { return live_.get(); }
  bool IsBlending() const { return blending_; }

  void onStart() override;
  void onLateTick() override;
  static void reflect(TypeInfo<StateDrivenCamera>& t);

 private:
  Camera* target() const;
  VirtualCamera* chosen() const;
  CameraShot current(const Camera& real) const;
  void apply(Camera& real, const CameraShot& shot) const;
  std::string who() const;

  Ref<VirtualCamera> live_;
  bool blending_ = false;
  CameraBlend blend_;  // the running blend's own copy
  CameraShot from_;
  float elapsed_ = 0;
  bool reportedCurve_ = false;
};

}  // namespace engine::render
