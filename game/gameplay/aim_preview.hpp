/// While the player aims, what the dash would do: a mark under each enemy it would slash, a
/// warning mark under what would stop it (a shield from the front, a hazard), and the aim line
/// along the way it would take, bending where it would bounce and ending where it would stop.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "game/gameplay/dash_forecast.hpp"

namespace engine {
class SceneObject;
}
namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace project {

/// On the player's root object, beside `PlayerController` and `PlayerInput`, which calls it
/// while aiming. The marks are objects of the player's scene, made on first use and kept.
class AimPreview final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<AimPreview>& t);

  /// Forecasts a dash along `dir` at `speed`, places the marks, draws the aim line of the
  /// player's `PlayerVisuals` along the forecast's path and returns where the line ends.
  engine::Vec2 show(engine::Vec2 dir, float speed);
  /// Hides every mark (the touch ended or was cancelled).
  void hide();
  const DashForecast& forecast() const { return forecast_; }
  /// Marks shown now, slash and warning marks together.
  int marksShown() const { return shown_; }

  void onDisable() override;
  void onDestroy() override;

 private:
  engine::SceneObject* mark(std::size_t i);
  void place(engine::SceneObject& mark, const EnemyController& enemy, bool warning);

  engine::Ref<engine::render::Material> slashMark;
  engine::Ref<engine::render::Material> warningMark;
  engine::Ref<engine::render::Mesh> mesh;
  float markSize = 2.2f;
  float markDepth = -0.03f;  ///< above the floor, below the bodies
  std::vector<engine::Ref<engine::SceneObject>> marks_;
  DashForecast forecast_;
  int shown_ = 0;
};

}  // namespace project
