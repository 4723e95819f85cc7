/// An animation clip: keyframed curves on the objects under an animated root, and timed events.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/core/curve.hpp"

namespace engine {
template <class T>
class TypeInfo;
class ReadContext;
}  // namespace engine

namespace engine::anim {

/// What a curve drives. Rotations are local Euler angles in degrees; "active" is on above 0.5.
enum class ClipProperty : unsigned char {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  Active,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
};

/// How the keys of a curve in a file are joined.
enum class Interpolation : unsigned char {
  Linear,    ///< straight lines between keys (the file's tangents are ignored)
  Smooth,    ///< the tangents as written (0 when omitted: flat at every key)
  Constant,  ///< each key holds until the next
};

struct ClipCurve {
  /// Names from the animated root down, '/'-separated; empty for the root itself.
  std::string path;
  ClipProperty property = ClipProperty::LocalPositionX;
  Curve curve;
};

/// At `time` seconds into the clip, every component of the animated object that has a method
/// `function` (through the type registry) is called, with `stringParameter` if the method takes a
/// string and with nothing if it takes nothing.
struct ClipEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
};

/// A content asset (type "AnimationClip"):
///   {"type": "AnimationClip", "length": 0.5, "loop": false,
///    "curves": [{"path": "Blade", "property": "localPosition.x", "keys": [[0, 0], [0.5, 1]],
///                "interpolation": "Linear"}],
///    "events": [{"time": 0.25, "function": "RepeatAnimationEvent", "stringParameter": "hit"}]}
/// Properties: localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z, active,
/// materialColor.r|g|b|a. Without "length" the clip lasts until its last key or event. A bad
/// curve or event is reported (file and JSON path) and left out; the rest loads.
class AnimationClip final : public Asset {
 public:
  /// Seconds; 0 for a clip with nothing in it.
  float length() const { return length_ >= 0 ? length_ : naturalLength_; }
  void setLength(float seconds) { length_ = seconds; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  const std::vector<ClipCurve>& curves() const { return curves_; }
  /// In time order.
  const std::vector<ClipEvent>& events() const { return events_; }

  /// For clips made in code. Keys keep their tangents.
  void addCurve(std::string path, ClipProperty property, Curve curve);
  void addEvent(float time, std::string function, std::string stringParameter = {});

  /// Changes whenever any clip or controller loads, so that animators know to bind again.
  static std::uint64_t contentVersion();
  static void bumpContentVersion();

  /// The name files use ("localPosition.x"), and back; false for an unknown name.
  static std::string_view propertyName(ClipProperty property);
  static bool propertyFromName(std::string_view name, ClipProperty& out);

  void onLoad() override;
  static void reflect(TypeInfo<AnimationClip>& t);

 private:
  void readCurves(const nlohmann::json& json, ReadContext& ctx);
  void readEvents(const nlohmann::json& json, ReadContext& ctx);
  void updateNaturalLength();

  float length_ = -1;  // below 0: until the last key or event
  float naturalLength_ = 0;
  bool loop_ = false;
  std::vector<ClipCurve> curves_;
  std::vector<ClipEvent> events_;
};

}  // namespace engine::anim
