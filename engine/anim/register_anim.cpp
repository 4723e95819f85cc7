// The animation types content files can name.
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/assets/reflect.hpp"

ENGINE_REGISTER(engine::anim::AnimationClip, "AnimationClip");
ENGINE_REGISTER(engine::anim::AnimatorController, "AnimatorController");
ENGINE_REGISTER(engine::anim::Animator, "Animator");
ENGINE_REGISTER(engine::anim::ClipPlayer, "ClipPlayer");
