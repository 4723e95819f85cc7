/// A picture in the interface: a sprite (or plain colour) over the widget's rectangle, whole or
/// filled part way (progress bars, radial timers).
#pragma once

#include <cstdint>

#include "engine/render/sprite.hpp"
#include "engine/widgets/graphic.hpp"

namespace engine::widgets {

enum class ImageType : std::uint8_t { Simple, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

/// Without a sprite it draws its colour over the rectangle. A sprite path that fails to load
/// leaves the magenta checkerboard in its place.
class Image final : public Graphic {
 public:
  Ref<render::Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< Radial360
  /// Keeps the sprite's width over height, centred in the rectangle.
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  /// 0..1 (values outside are clamped, NaN counts as 0).
  void setFillAmount(float amount);

  void paint(WidgetPainter& painter) override;

  static void reflect(TypeInfo<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine::widgets

ENGINE_ENUM_NAMES(engine::widgets::ImageType, {"Simple", engine::widgets::ImageType::Simple},
                  {"Filled", engine::widgets::ImageType::Filled});
ENGINE_ENUM_NAMES(engine::widgets::FillMethod,
                  {"Horizontal", engine::widgets::FillMethod::Horizontal},
                  {"Vertical", engine::widgets::FillMethod::Vertical},
                  {"Radial360", engine::widgets::FillMethod::Radial360});
