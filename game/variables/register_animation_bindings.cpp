// The bound components that drive animations, nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/variables/active_handler.hpp"
#include "game/variables/animation_coroutine.hpp"
#include "game/variables/animator_parameter_controller.hpp"
#include "game/variables/legacy_animation_controller.hpp"

namespace cv = common::variables;

// Records: named so that error lines can name them.
ENGINE_REGISTER(cv::AnimationCoroutine, "AnimationCoroutine");
ENGINE_REGISTER(cv::AnimatorParameterController::Parameter,
                "AnimatorParameterController.Parameter");

// Components.
ENGINE_REGISTER(cv::ActiveHandler, "ActiveHandler");
ENGINE_REGISTER(cv::AnimatorParameterController, "AnimatorParameterController");
ENGINE_REGISTER(cv::LegacyAnimationController, "LegacyAnimationController");
