/// An authored show or hide animation that a component plays and waits for.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/bindings/animation_event_repeater.hpp"

namespace common::variables {

/// A plain record stored in the component that owns it. `Play()` gives a routine for the owner to
/// run (or `co_await`) as one of its own, so the record outlives it:
/// 1. `_onStart` is invoked;
/// 2. `Animation`: the clip `_animationName` plays on `_animation` and the routine waits the
///    clip's length in scaled game time (slow motion and freezes stretch it).
///    `Animator`: `_animatorBool` (when named) is set to `_animatorBoolValue` and
///    `_animatorTrigger` (when named) is fired on `_animator`; when the animator's object has an
///    `AnimationEventRepeater` and `_animatorFinishedEventName` is named, the routine waits until
///    the repeater passes on that exact event name, otherwise it finishes at once.
///    `None`: the routine ends here and `_onFinish` is not invoked;
/// 3. `_onFinish` is invoked.
/// A missing `_animation` or `_animator`, or a clip name the player does not know, is an authoring
/// error: one error line (once per record), and the routine ends without `_onFinish`. A repeater
/// destroyed while it is awaited can no longer pass the end event: the routine ends there, without
/// `_onFinish`, instead of waiting for ever.
class AnimationCoroutine {
 public:
  enum class Type : std::int32_t { None = 0, Animation = 1, Animator = 2 };

  /// `where` names the record in error lines ("ActiveHandler on \"Panel\", _showAnimation").
  engine::Routine Play(std::string where = {});

  // Set up in code (content files set the fields).
  void SetNone() { _type = Type::None; }
  void SetAnimation(engine::anim::ClipPlayer* player, std::string clipName);
  void SetAnimator(engine::anim::Animator* animator, std::string boolName, bool boolValue,
                   std::string trigger, std::string finishedEventName);
  void SetType(Type type) { _type = type; }
  Type GetType() const { return _type; }
  engine::AuthoredEvent<>& OnStart() { return _onStart; }
  engine::AuthoredEvent<>& OnFinish() { return _onFinish; }
  bool AnimatorIsDone() const { return _animatorIsDone; }
  /// The repeater found by the last animator play (null when it had none).
  AnimationEventRepeater* GetAnimationEventRepeater() const {
    return _animationEventRepeater.get();
  }

  static void reflect(engine::TypeInfo<AnimationCoroutine>& t);

 private:
  // Problems already reported, so that a component played over and over says each once.
  enum Reported : std::uint8_t { kNoAnimation = 1, kNoClip = 2, kNoAnimator = 4 };

  void report(Reported problem, const std::string& where, const std::string& text);

  Type _type = Type::None;
  engine::Ref<engine::anim::ClipPlayer> _animation;
  std::string _animationName;
  engine::Ref<engine::anim::Animator> _animator;
  std::string _animatorBool;
  bool _animatorBoolValue = true;
  std::string _animatorTrigger;
  std::string _animatorFinishedEventName;
  engine::AuthoredEvent<> _onStart;
  engine::AuthoredEvent<> _onFinish;
  bool _animatorIsDone = false;
  engine::Ref<AnimationEventRepeater> _animationEventRepeater;

  std::uint8_t reported_ = 0;
};

}  // namespace common::variables

ENGINE_ENUM_NAMES(common::variables::AnimationCoroutine::Type,
                  {"None", common::variables::AnimationCoroutine::Type::None},
                  {"Animation", common::variables::AnimationCoroutine::Type::Animation},
                  {"Animator", common::variables::AnimationCoroutine::Type::Animator});
