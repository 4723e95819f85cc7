/// Keeps a world-space effect of the HUD (the confetti) at a fixed place in the main camera's
/// view, wherever the camera has travelled in the level.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace project::ui {

class StayInView final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<StayInView>& t);

  /// From the main camera's position to this object's.
  engine::Vec3 offset;

  void onEnable() override { follow(); }
  void onLateTick() override { follow(); }

 private:
  void follow();
};

}  // namespace project::ui
