/// Publishes its object's transform in a transform variable, so that objects elsewhere (another
/// scene, a template instantiated later) find it: the coin counter that coins fly to.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/variables/transform_variable.hpp"

namespace common::variables {

/// While enabled, `_variable` holds its object's transform; on disable the variable is cleared
/// unless another setter has taken it over meanwhile.
class TransformVariableSetter final : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeInfo<TransformVariableSetter>& t);

 private:
  engine::Ref<TransformVariable> _variable;
  bool missingReported_ = false;
};

}  // namespace common::variables
