// Makes the references, bound components, event objects and persistent variables nameable from
// content files under their class names.
#include "engine/assets/type_registry.hpp"
#include "game/variables/animation_event_repeater.hpp"
#include "game/variables/bool_change_event.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/camera_reference.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/color_reference.hpp"
#include "game/variables/compare_variable_object.hpp"
#include "game/variables/empty_scriptable_object_reference.hpp"
#include "game/variables/event_object.hpp"
#include "game/variables/event_subscriber.hpp"
#include "game/variables/expose_lifecycle_events.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/obscured_prefs_int_variable.hpp"
#include "game/variables/player_prefs_bool_variable.hpp"
#include "game/variables/randomize_child_order.hpp"
#include "game/variables/randomize_transform.hpp"
#include "game/variables/sprite_reference.hpp"
#include "game/variables/sprite_variable.hpp"
#include "game/variables/string_reference.hpp"
#include "game/variables/transform_reference.hpp"
#include "game/variables/transform_variable_setter.hpp"
#include "game/variables/utility_object.hpp"
#include "game/variables/variable_change_event.hpp"
#include "game/variables/vector3_reference.hpp"

namespace cv = common::variables;

// Records: named so that error lines can name them.
ENGINE_REGISTER(cv::BoolReference, "BoolReference");
// DepthOne, DepthTwo and DepthSealed are the nested levels of BoolReference. Its reflection goes
// through BoolReferenceLevel<DepthOne>, that of DepthOne through BoolReferenceLevel<DepthTwo> and
// that of DepthTwo through BoolReferenceLevel<DepthSealed>. Each level is a C++ type of its own,
// so each needs its own name to appear in an error line.
ENGINE_REGISTER(cv::DepthOne, "DepthOne");
ENGINE_REGISTER(cv::DepthTwo, "DepthTwo");
ENGINE_REGISTER(cv::DepthSealed, "DepthSealed");
// The derived class is registered, not its Reference<std::int32_t, IntVariable> base. The
// preprocessor splits macro arguments at commas that are not inside parentheses, so the template
// spelled out here would arrive as two arguments.
ENGINE_REGISTER(cv::IntReference, "IntReference");
ENGINE_REGISTER(cv::FloatReference, "FloatReference");
// The value behind this record is an optional string, so it can hold null as well as text.
ENGINE_REGISTER(cv::StringReference, "StringReference");
ENGINE_REGISTER(cv::ColorReference, "ColorReference");
ENGINE_REGISTER(cv::Vector3Reference, "Vector3Reference");
ENGINE_REGISTER(cv::TransformReference, "TransformReference");
ENGINE_REGISTER(cv::EmptyScriptableObjectReference, "EmptyScriptableObjectReference");
ENGINE_REGISTER(cv::CameraReference, "CameraReference");
ENGINE_REGISTER(cv::SpriteReference, "SpriteReference");

// Assets.
ENGINE_REGISTER(cv::CameraVariable, "CameraVariable");
// Unlike the SpriteReference record, which is stored inside its owner, a variable is one object
// that many references can point at. A write to it reaches the listeners of all references
// subscribed to it.
ENGINE_REGISTER(cv::SpriteVariable, "SpriteVariable");
ENGINE_REGISTER(cv::EventObject, "EventObject");
ENGINE_REGISTER(cv::UtilityObject, "UtilityObject");
ENGINE_REGISTER(cv::PlayerPrefsBoolVariable, "PlayerPrefsBoolVariable");
ENGINE_REGISTER(cv::ObscuredPrefsIntVariable, "ObscuredPrefsIntVariable");

// Components.
ENGINE_REGISTER(cv::EventSubscriber, "EventSubscriber");
// A content file picks a component by a plain string, so every value type has a name of its own
// here and the string alone settles which class is meant.
ENGINE_REGISTER(cv::IntVariableChangeEvent, "IntVariableChangeEvent");
ENGINE_REGISTER(cv::FloatVariableChangeEvent, "FloatVariableChangeEvent");
ENGINE_REGISTER(cv::StringVariableChangeEvent, "StringVariableChangeEvent");
ENGINE_REGISTER(cv::BoolVariableChangeEvent, "BoolVariableChangeEvent");
ENGINE_REGISTER(cv::ColorVariableChangeEvent, "ColorVariableChangeEvent");
ENGINE_REGISTER(cv::Vector3VariableChangeEvent, "Vector3VariableChangeEvent");
ENGINE_REGISTER(cv::TransformVariableChangeEvent, "TransformVariableChangeEvent");
ENGINE_REGISTER(cv::CameraVariableChangeEvent, "CameraVariableChangeEvent");
ENGINE_REGISTER(cv::SpriteVariableChangeEvent, "SpriteVariableChangeEvent");
ENGINE_REGISTER(cv::EmptyScriptableObjectVariableChangeEvent,
                "EmptyScriptableObjectVariableChangeEvent");
ENGINE_REGISTER(cv::BoolChangeEvent, "BoolChangeEvent");
ENGINE_REGISTER(cv::CompareVariableObject, "CompareVariableObject");
ENGINE_REGISTER(cv::ExposeLifecycleEvents, "ExposeLifecycleEvents");
ENGINE_REGISTER(cv::AnimationEventRepeater, "AnimationEventRepeater");
ENGINE_REGISTER(cv::RandomizeChildOrder, "RandomizeChildOrder");
ENGINE_REGISTER(cv::RandomizeTransform, "RandomizeTransform");
// A further type in this list needs its header included above as well as a line here.
ENGINE_REGISTER(cv::TransformVariableSetter, "TransformVariableSetter");
