/// How a camera rig moves from one virtual camera to the next: a style of curve and a duration.
#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/curve.hpp"

namespace engine::render {

/// The numbers are the ones scripts and files may use ("camera_state intro 1 1.5").
enum class CameraBlendStyle : unsigned char {
  Cut = 0,        ///< at once, whatever the duration
  EaseInOut = 1,  ///< slow, fast, slow
  EaseIn = 2,     ///< starts slowly, arrives at speed
  EaseOut = 3,    ///< leaves at speed, settles slowly
  HardIn = 4,     ///< as EaseIn, steeper
  HardOut = 5,    ///< as EaseOut, steeper
  Linear = 6,     ///< constant speed
  Custom = 7,     ///< `CameraBlend::customCurve`
};

/// A blend style and its duration. The content key of each field is its name here.
struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float seconds = 2;  ///< of scaled game time; 0 (or less) cuts
  /// For `Custom`: blend fraction (0..1) over time fraction (0..1). Without keys it reads as
  /// `Linear`, so an unfinished curve still arrives.
  Curve customCurve;

  /// True when the blend takes no time: a `Cut`, or no positive, finite duration.
  bool isCut() const;
  /// The blend fraction at time fraction `t` (clamped to 0..1). 0 maps to 0 and 1 to 1 for every
  /// style but `Custom`, which gives what its curve says.
  float evaluate(float t) const;

  static void reflect(TypeInfo<CameraBlend>& t);
};

/// The style of that exact name ("EaseInOut"; case counts, so "easeinout" is none).
std::optional<CameraBlendStyle> parseCameraBlendStyle(std::string_view name);
/// The name of `style` as files write it; empty for a value outside the enum.
std::string_view cameraBlendStyleName(CameraBlendStyle style);

}  // namespace engine::render

ENGINE_ENUM_NAMES(engine::render::CameraBlendStyle, {"Cut", engine::render::CameraBlendStyle::Cut},
                  {"EaseInOut", engine::render::CameraBlendStyle::EaseInOut},
                  {"EaseIn", engine::render::CameraBlendStyle::EaseIn},
                  {"EaseOut", engine::render::CameraBlendStyle::EaseOut},
                  {"HardIn", engine::render::CameraBlendStyle::HardIn},
                  {"HardOut", engine::render::CameraBlendStyle::HardOut},
                  {"Linear", engine::render::CameraBlendStyle::Linear},
                  {"Custom", engine::render::CameraBlendStyle::Custom});
