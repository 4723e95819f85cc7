/// Binds the game's haptics setting to the global haptics switch.
#pragma once

#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/bool_variable.hpp"

namespace common::feedbacks::haptics {

/// Each reported value switches haptics on or off; switching on (or coming alive with haptics
/// on) plays one success pulse straight through the haptics service, so the player feels it.
class SetHapticsEnabled final
    : public common::variables::ReferenceBehaviour<bool, common::variables::BoolVariable,
                                                   common::variables::BoolReference> {
 public:
  void onStart() override;
  void OnValueChanged(const bool& oldValue, const bool& newValue) override;

  static void reflect(engine::TypeInfo<SetHapticsEnabled>& t);
};

}  // namespace common::feedbacks::haptics
