// The animation types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::anim {

void AnimationClip::reflect(TypeInfo<AnimationClip>& t) {
  t.custom("length",
           [](AnimationClip& c, const Json& j, ReadContext& ctx) {
             float length = 0;
             // Comparing counts shows whether this very read failed; errors from earlier fields
             // may already be in the context.
             const std::size_t before = ctx.errorCount();
             FieldCodec<float>::read(length, j, ctx);
             // The read has already reported the problem, and the clip keeps the length it had.
             if (ctx.errorCount() != before) return;
             // Written as a negation so that NaN, which fails every ordered comparison, is refused
             // along with negative numbers. Zero passes; collectEvents then treats the clip as not
             // looping.
             if (!(length >= 0))
               ctx.expected("a length of 0 or more seconds", j);
             else
               c.length_ = length;
           })
      .custom("loop", [](AnimationClip& c, const Json& j,
                         ReadContext& ctx) { FieldCodec<bool>::read(c.loop_, j, ctx); })
      .custom("curves",
              [](AnimationClip& c, const Json& j, ReadContext& ctx) { c.readCurves(j, ctx); })
      .custom("events",
              [](AnimationClip& c, const Json& j, ReadContext& ctx) { c.readEvents(j, ctx); });
}

// The strings given to method are the names that authored events use, so changing one cuts off
// content that calls it. The casts fix which overload is registered, the one that takes a name.
void Animator::reflect(TypeInfo<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .field("unscaledTime", &Animator::unscaledTime)
      .method("Play", static_cast<bool (Animator::*)(std::string_view)>(&Animator::play))
      .method("SetTrigger",
              static_cast<void (Animator::*)(std::string_view)>(&Animator::setTrigger))
      .method("ResetTrigger",
              static_cast<void (Animator::*)(std::string_view)>(&Animator::resetTrigger));
}

// Parses nothing here: each section is stored as JSON and schedule is told about it, so the order
// in which sections appear in the file does not matter at this stage.
void AnimatorController::reflect(TypeInfo<AnimatorController>& t) {
  // Makes the reader for one section. The member pointer is captured by value because the reader
  // outlives this call.
  const auto keep = [](Pending AnimatorController::*slot) {
    return [slot](AnimatorController& c, const Json& j, ReadContext& ctx) {
      // The JSON is copied, so the stored section does not depend on the life of the document
      // being read. The path is kept with it because the context will have moved on by the time
      // the section is used.
      c.*slot = Pending{std::make_shared<const Json>(j), ctx.path(), true};
      // Runs once for each section present, so a file with four sections calls schedule four times
      // on the same controller.
      c.schedule(ctx);
    };
  };
  t.custom("parameters", keep(&AnimatorController::parametersJson_))
      .custom("states", keep(&AnimatorController::statesJson_))
      .custom("defaultState", keep(&AnimatorController::defaultJson_))
      .custom("transitions", keep(&AnimatorController::transitionsJson_))
      .custom("anyStateTransitions", keep(&AnimatorController::anyJson_));
}

// Play takes a string and Stop takes nothing, the two shapes of method that dispatch can call for
// a clip event.
void ClipPlayer::reflect(TypeInfo<ClipPlayer>& t) {
  t.field("clip", &ClipPlayer::clip)
      .field("clips", &ClipPlayer::clips)
      .field("playAutomatically", &ClipPlayer::playAutomatically)
      .field("unscaledTime", &ClipPlayer::unscaledTime)
      .method("Play", static_cast<bool (ClipPlayer::*)(std::string_view)>(&ClipPlayer::play))
      .method("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::stop));
}

}  // namespace engine::anim

namespace engine {

// These strings are what a "type" entry in a content file is matched against. Renaming one makes
// files that still use the old name fail as an unknown type.
void registerAnimationTypes(TypeRegistry& registry) {
  registry.add<engine::anim::AnimationClip>("AnimationClip");
  registry.add<engine::anim::AnimatorController>("AnimatorController");
  registry.add<engine::anim::Animator>("Animator");
  registry.add<engine::anim::ClipPlayer>("ClipPlayer");
}

}  // namespace engine
