/// Gives scripts `<<set_outcome true>>`, which records how the conversation ended.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/dialogue/dialogue_runner_reference.hpp"

namespace common::variables {
class BoolVariable;
}

namespace project::dialogue {

/// Keeps its "set_outcome" handler on whichever runner the reference holds: off the old one and
/// onto the new one at each change, and off the runner when destroyed.
class YarnOutcomeController final
    : public common::variables::ReferenceBehaviour<engine::Ref<engine::yarn::DialogueRunner>,
                                                   DialogueRunnerVariable,
                                                   DialogueRunnerReference> {
 public:
  static constexpr const char* CommandHandlerName = "set_outcome";

  /// Writes the first word read as a boolean ("true"/"false" in any case, white space around
  /// allowed). Anything else is reported and writes nothing.
  void SetOutcome(std::vector<std::string> parameters);

  void OnValueChanged(const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
                      const engine::Ref<engine::yarn::DialogueRunner>& newValue) override;
  void onDestroy() override;

  static void reflect(engine::TypeInfo<YarnOutcomeController>& t);

 private:
  engine::Ref<common::variables::BoolVariable> _conversationOutcome;
  bool reportedMissing_ = false;
};

}  // namespace project::dialogue
