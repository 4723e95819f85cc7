/// A bar whose image fills part way, eased or at once.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"
#include "engine/widgets/image.hpp"

namespace common::variables {

/// Starts empty on its first frame. `SetFill` eases the fill amount (0..1) there over 0.3 s of
/// game time; `SetFillImmediate` sets it at once. Either one replaces an ease still running, so
/// the last call decides where the bar ends.
class FillBar : public engine::Component {
 public:
  /// Seconds of the eased fill.
  static constexpr float kFillDuration = 0.3f;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void SetFill(float fillAmount);
  void SetFillImmediate(float fillAmount);

  void setFillImage(engine::widgets::Image* image) { _fillImage = image; }

  static void reflect(engine::TypeInfo<FillBar>& t);

 protected:
  engine::Ref<engine::widgets::Image> _fillImage;

 private:
  engine::tween::Tween fill_;
};

}  // namespace common::variables
