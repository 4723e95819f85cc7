/// Binding clip curves to the objects under an animated root, sampling them, writing the pose,
/// and delivering clip events. Shared by `Animator` and `ClipPlayer`; private to engine/anim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animated_color.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/core/object.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::anim::detail {

class Pose {
 public:
  void clear();
  /// Binds the curves of `clip` under `root`. The result maps each curve to a channel, or to -1
  /// when its path names no object (or the object has no animated colour). Such a curve is
  /// reported as `owner` ("Animator on \"Enemy\"") unless `reported` already holds it, and then
  /// remembered there, so that binding again says nothing new.
  std::vector<int> bind(const AnimationClip& clip, Transform& root, const std::string& owner,
                        std::vector<std::string>& reported);
  std::size_t channelCount() const { return channels_.size(); }
  /// The channel's property as it stands (0 when its object is gone).
  float read(int channel) const;
  /// Writes `values[c]` for each channel with `animated[c]`, one write per property.
  void write(const float* values, const std::uint8_t* animated) const;

 private:
  enum class GroupKind : unsigned char { Position, Euler, Scale, Active, Color };
  struct Group {
    GroupKind kind = GroupKind::Position;
    ObjectHandle handle;  // the transform, the scene object or the colour's component
    void* object = nullptr;
    AnimatedColor* color = nullptr;
    int channels[4] = {-1, -1, -1, -1};  // by axis
  };
  struct Channel {
    int group = 0;
    int axis = 0;
  };
  int channelFor(GroupKind kind, ObjectHandle handle, void* object, AnimatedColor* color, int axis);

  std::vector<Group> groups_;
  std::vector<Channel> channels_;
};

/// Samples the curves of `clip` bound by `map` at `time` into `values`, flagging what it sets.
void sample(const AnimationClip& clip, const std::vector<int>& map, float time, float* values,
            std::uint8_t* animated);

/// Adds the events of `clip` whose time falls in (from, to] — [from, to] when `inclusive` — on
/// the clip's unwrapped time line: a looping clip repeats them every length, a clip that does not
/// loop has them once. At most 16 loops are gathered per call.
void collectEvents(const AnimationClip& clip, double from, double to, bool inclusive,
                   std::vector<const ClipEvent*>& out);

/// Calls the event's method on every component of `object` whose type has it (with the string
/// argument, or with none). An event that reaches no component is reported once per method name,
/// remembered in `reported`.
void dispatch(SceneObject& object, const ClipEvent& event, const AnimationClip& clip,
              const std::string& owner, std::vector<std::string>& reported);

}  // namespace engine::anim::detail
