/// Shows and hides a scene object from a boolean, with optional show and hide animations.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/bindings/animation_coroutine.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/bool_reference.hpp"

namespace common::variables {

/// On each change (and on enable) the routine running is stopped and a new one starts: true
/// activates `_target` and then plays `_showAnimation`; false plays `_hideAnimation` and then
/// deactivates `_target`. So a hide interrupted by a show leaves the target active, and a show
/// interrupted by a hide deactivates it once the hide animation is over. Disabling the component
/// stops the routine where it is.
class ActiveHandler : public ReferenceBehaviour<bool, BoolVariable, BoolReference> {
 public:
  void OnValueChanged(const bool& oldValue, const bool& newValue) override;

  // Set up in code (content files set the fields).
  void setTarget(engine::SceneObject* target) { _target = target; }
  AnimationCoroutine& showAnimation() { return _showAnimation; }
  AnimationCoroutine& hideAnimation() { return _hideAnimation; }

  static void reflect(engine::TypeInfo<ActiveHandler>& t);

 protected:
  engine::Ref<engine::SceneObject> _target;
  AnimationCoroutine _showAnimation;
  AnimationCoroutine _hideAnimation;
  engine::RoutineHandle _routine;  // the show or hide routine last started

 private:
  engine::Routine Show(std::uint64_t generation);
  engine::Routine Hide(std::uint64_t generation);
  std::string where(const char* field) const;

  // Counts the routines begun: one whose number is no longer the latest was superseded while it
  // ran (a target's enable that flips the value again) and must not go on.
  std::uint64_t generation_ = 0;
};

}  // namespace common::variables
