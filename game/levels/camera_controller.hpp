/// Lets dialogue scripts move the camera: `<<camera_state intro EaseInOut 1.5>>`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/state_driven_camera.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/dialogue/dialogue_runner_reference.hpp"

namespace project {

/// Keeps the blocking command "camera_state" on whichever runner the reference holds. The words
/// are the rig state (compared in lower case), a blend style by its exact name or number (Cut
/// when missing) and a duration in seconds with a point as separator (0 when missing). The rig's
/// default blend keeps what the command last wrote. The conversation goes on once the blend's
/// time has passed, or at once for a cut or a duration of 0, or when the controller is switched
/// off before the blend ends. A command out of that format is reported and leaves the rig as it
/// was; the conversation goes on at once.
class CameraController final
    : public common::variables::ReferenceBehaviour<engine::Ref<engine::yarn::DialogueRunner>,
                                                   project::dialogue::DialogueRunnerVariable,
                                                   project::dialogue::DialogueRunnerReference> {
 public:
  static constexpr const char* kCommandName = "camera_state";

  /// The runner's blocking handler: switches the rig and calls `onComplete` when done.
  void CameraTransitionTo(std::vector<std::string> parameters, std::function<void()> onComplete);

  void OnValueChanged(const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
                      const engine::Ref<engine::yarn::DialogueRunner>& newValue) override;
  /// A command still blending completes: the conversation goes on without this controller.
  void onDisable() override;

  static void reflect(engine::TypeInfo<CameraController>& t);

 private:
  engine::Routine DoCameraTransitionTo(std::vector<std::string> parameters,
                                       std::function<void()> onComplete);
  std::string where() const;

  engine::Ref<engine::render::StateDrivenCamera> _stateDrivenCamera;

  /// A command waiting for its blend to end.
  struct Blend {
    std::uint64_t id;
    std::function<void()> onComplete;
  };
  std::vector<Blend> blending_;
  std::uint64_t lastBlend_ = 0;
};

}  // namespace project
