/// Trauma-based shake of the main camera around a base position that the level flow may move.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/camera.hpp"

namespace project {

/// Every hit adds trauma; trauma decays linearly with game time, and each frame the camera's offset
/// and roll are a power of the trauma times a noise value. Position trauma is held per screen axis,
/// roll has its own. Nothing decays and the camera is not written while time is frozen, so a freeze
/// holds the last shaken pose.
class ScreenShake final : public engine::Component {
 public:
  /// Adds `strength` to the trauma of each axis on which `dir` is non-zero (its size does not
  /// matter) and `strengthAngle` to the roll trauma, unless the position trauma's length is
  /// already at least `dontAddCollShakeIfMoreThanTrauma`.
  void AddShake(engine::Vec2 dir, float strength, float strengthAngle,
                float dontAddCollShakeIfMoreThanTrauma);

  /// The base position of the camera; the shake is applied around it.
  engine::Vec3 origPos() const { return origPos_; }
  void setOrigPos(engine::Vec3 p) { origPos_ = p; }

  /// While set, the camera is left where it is.
  void setInTransition(bool b) { inTransition = b; }
  /// Clears all trauma and puts the camera back on `origPos` with no roll.
  void reset();

  engine::Vec2 currentTrauma() const { return trauma; }
  float currentTraumaAngle() const { return traumaAngle; }
  engine::Vec3 currentOffset() const { return offset; }
  float currentOffsetAngle() const { return offsetAngle; }
  bool isInTransition() const { return inTransition; }

  void onStart() override;
  void onFrameTick() override;
  void onLateTick() override;

  static void reflect(engine::TypeInfo<ScreenShake>& t);

 private:
  float noise(int channel, float t) const;

  engine::Vec3 origPos_;
  engine::Vec3 offset;
  float offsetAngle = 0;
  engine::Vec2 trauma;
  float traumaAngle = 0;
  engine::Ref<engine::Camera> cam;
  float maxoffset = 2;
  float traumaFallOff = 0.03333f;
  float powerOfAllShakes = 2;
  float maxAngle = 5;
  float traumaAngleFallOff = 1;
  float powerOfAllAngleShakes = 2;
  bool smooth = false;
  float speed = 10;
  float noiseMagnitude = 1;
  float seedPlusMul = 1;
  float seed = 0;
  // The test shake of the authoring tool; a phone build has no key for it.
  float testShakeStr = 0.25f;
  float testShakeStrAngle = 0.25f;
  bool randTestDir = false;
  engine::Vec2 testDir;
  engine::Ref<engine::SceneObject> player;
  bool inTransition = false;
};

}  // namespace project
