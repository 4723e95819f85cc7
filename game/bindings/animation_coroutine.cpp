/*
 * Plays an authored animation as a routine between a start and a finish event. The setters choose
 * the type and fill in what it needs; Play then branches on it. A clip is waited out by its
 * length, an animator by an event name that its repeater passes on. The finish event comes after a
 * completed wait, or at once when the animator has nothing to wait for.
 */
#include "game/bindings/animation_coroutine.hpp"

#include <memory>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables {

void AnimationCoroutine::SetAnimation(engine::anim::ClipPlayer* player, std::string clipName) {
  _type = Type::Animation;
  _animation = player;
  _animationName = std::move(clipName);
}

void AnimationCoroutine::SetAnimator(engine::anim::Animator* animator, std::string boolName,
                                     bool boolValue, std::string trigger,
                                     std::string finishedEventName) {
  _type = Type::Animator;
  _animator = animator;
  _animatorBool = std::move(boolName);
  _animatorBoolValue = boolValue;
  _animatorTrigger = std::move(trigger);
  _animatorFinishedEventName = std::move(finishedEventName);
}

void AnimationCoroutine::report(Reported problem, const std::string& where,
                                const std::string& text) {
  // Each problem has its own bit: after kNoAnimation (1) and kNoAnimator (4) the field is 5, so a
  // first kNoClip (2) is still logged while the other two stay quiet.
  if (reported_ & problem) return;
  reported_ |= problem;
  engine::Log::error((where.empty() ? std::string("AnimationCoroutine") : where) + ": " + text);
}

engine::Routine AnimationCoroutine::Play(std::string where) {
  // Comes before the checks, so it is invoked even when a missing player or clip then ends the
  // routine.
  _onStart.invoke();

  if (_type == Type::Animation) {
    engine::anim::ClipPlayer* player = _animation.get();
    if (!player) {
      report(kNoAnimation, where, "no clip player (_animation) to play \"" + _animationName + "\"");
      co_return;
    }
    const engine::anim::ClipState* clip = player->state(_animationName);
    if (!clip) {
      report(kNoClip, where,
             "ClipPlayer on \"" + player->sceneObject().name() + "\" has no clip named \"" +
                 _animationName + "\"");
      co_return;
    }
    // Copied before play, so that the clip pointer is not needed once the player has been started.
    const float length = clip->length();
    player->play(_animationName);
    co_await engine::seconds(length);
  } else if (_type == Type::Animator) {
    engine::anim::Animator* animator = _animator.get();
    if (!animator) {
      report(kNoAnimator, where, "no animator (_animator) to play");
      co_return;
    }
    if (!_animatorBool.empty()) animator->setBool(_animatorBool, _animatorBoolValue);
    if (!_animatorTrigger.empty()) animator->setTrigger(_animatorTrigger);
    // Stored even when no event name is set, since GetAnimationEventRepeater answers from the last
    // play.
    _animationEventRepeater = animator->getComponent<AnimationEventRepeater>();
    AnimationEventRepeater* repeater = _animationEventRepeater.get();
    if (repeater && !_animatorFinishedEventName.empty()) {
      // Reset before listening: a true left by an earlier play would end the wait at once.
      _animatorIsDone = false;
      // Shared with the handler: a raise under way may still call it once this routine is gone
      // (stopped by its owner), and then it must leave the record alone.
      struct Watch {
        AnimationCoroutine* owner;
        engine::Ref<AnimationEventRepeater> repeater;
        engine::EventToken token;
        void stop() {
          owner = nullptr;
          if (AnimationEventRepeater* r = repeater.get()) r->onAnimationEvent.removeListener(token);
          token = {};
        }
      };
      // The destructor runs whether the routine returns or its frame is destroyed at the co_await,
      // so the listener is removed in both cases.
      struct StopOnExit {
        std::shared_ptr<Watch> watch;
        ~StopOnExit() { watch->stop(); }
      };
      // The watch is made before the listener, which shares it; its token can be filled in only
      // once addListener has returned.
      const StopOnExit guard{std::make_shared<Watch>(Watch{this, repeater, {}})};
      guard.watch->token = repeater->onAnimationEvent.addListener(
          [watch = guard.watch](const std::string& eventName) {
            AnimationCoroutine* self = watch->owner;
            if (!self || eventName != self->_animatorFinishedEventName) return;
            self->_animatorIsDone = true;
            // The first matching event settles the wait, so listening ends here. The flag is set
            // through self because stop() clears the owner.
            watch->stop();
          });
      // Named, not written inline in the co_await (see engine::until).
      const auto doneOrGone = [this, watched = guard.watch->repeater] {
        return _animatorIsDone || !watched.alive();
      };
      co_await engine::until(doneOrGone);
      if (!_animatorIsDone) co_return;  // the repeater went away: no end event can come
    }
  } else {
    co_return;
  }

  _onFinish.invoke();
}

}  // namespace common::variables
