/// Hides its object unless the game runs with `--dev` (tuning sliders, free coins, test texts).
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project::ui {

class DevOnly final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<DevOnly>&);
  void onCreate() override;
};

}  // namespace project::ui
