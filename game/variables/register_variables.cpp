// Makes the variable assets creatable from content files under their class names.
#include "engine/assets/type_registry.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/string_variable.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/vector3_variable.hpp"

ENGINE_REGISTER(common::variables::BoolVariable, "BoolVariable");
ENGINE_REGISTER(common::variables::IntVariable, "IntVariable");
ENGINE_REGISTER(common::variables::FloatVariable, "FloatVariable");
ENGINE_REGISTER(common::variables::StringVariable, "StringVariable");
ENGINE_REGISTER(common::variables::ColorVariable, "ColorVariable");
ENGINE_REGISTER(common::variables::Vector3Variable, "Vector3Variable");
ENGINE_REGISTER(common::variables::TransformVariable, "TransformVariable");
ENGINE_REGISTER(common::variables::EmptyScriptableObject, "EmptyScriptableObject");
ENGINE_REGISTER(common::variables::EmptyScriptableObjectVariable, "EmptyScriptableObjectVariable");
