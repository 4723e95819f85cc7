/// The legacy clip player: plays clips by name on its object, one at a time, without a state
/// machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/detail/pose.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
template <class T>
class TypeInfo;
}

namespace engine::anim {

/// The playback state of one clip of a `ClipPlayer`. Change `speed` and `time` freely.
struct ClipState {
  std::string name;  ///< the clip asset's name
  Ref<AnimationClip> clip;
  float speed = 1;  ///< multiplies time; 0 holds the clip where it is
  float time = 0;   ///< seconds into the clip
  bool playing = false;

  /// Seconds; 0 when the clip is gone.
  float length() const { return clip ? clip->length() : 0.f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.f; }
};

/// Clips are named by their asset's name ("enemy_hit" for assets/anim/enemy_hit). `clip` is the
/// default clip; it belongs to the player's clips whether or not `clips` lists it. Playing a
/// clip stops the others (rewinding them); a clip that does not loop stops at its end, holding
/// its last pose, and rewinds. Clip events call methods on this object's components. Evaluated
/// with the animators, at frame step 9 after the tweens (see `AnimationSystem`).
class ClipPlayer final : public Component {
 public:
  Ref<AnimationClip> clip;                ///< "clip": the default clip
  std::vector<Ref<AnimationClip>> clips;  ///< "clips"
  bool playAutomatically = true;          ///< "playAutomatically": plays `clip` when enabled
  bool unscaledTime = false;              ///< "unscaledTime": plays on during freezes

  /// Plays the default clip (false when there is none).
  bool play();
  /// Plays the clip of that name from its current time (0 unless set). An unknown name logs an
  /// error and plays nothing (what was playing goes on).
  bool play(std::string_view name);
  /// Stops and rewinds every clip, or one.
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  /// The state of a clip by name, or of the default clip; null when there is no such clip. The
  /// pointers stay valid until the player's clips change.
  ClipState* state(std::string_view name);
  ClipState* defaultState();
  /// Seconds of the named clip; 0 for an unknown name.
  float length(std::string_view name);

  /// One evaluation by `dt` seconds. The animation system calls it; tests may too.
  void update(float dt);
  /// Binds the clips again (after children were added, renamed or removed).
  void rebind();

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeInfo<ClipPlayer>& t);

 private:
  void sync();
  void bindPose();
  void sampleState(const ClipState& s);
  std::string owner() const;

  std::vector<ClipState> states_;
  std::vector<std::vector<int>> maps_;  // per state: curve -> channel
  std::uint64_t version_ = 0;
  const AnimationClip* boundDefault_ = nullptr;
  std::vector<const AnimationClip*> boundClips_, wanted_;
  bool poseBound_ = false;
  detail::Pose pose_;
  std::vector<float> values_;
  std::vector<std::uint8_t> animated_;
  std::vector<bool> entered_;  // per state: events at its current time still to come
  struct Pending {
    const ClipEvent* event;
    const AnimationClip* clip;
  };
  std::vector<const ClipEvent*> scratch_;
  std::vector<Pending> pending_;
  std::vector<std::string> reported_;        // events without a receiver, said once
  std::vector<std::string> reportedCurves_;  // curves without an object, said once
  bool updating_ = false;
};

}  // namespace engine::anim
