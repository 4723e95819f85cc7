// The bound components that drive interface widgets, nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/variables/apply_random_string_to_tmp.hpp"
#include "game/variables/int_input_field_setter.hpp"
#include "game/variables/text_reference_behaviour.hpp"
#include "game/variables/toggle_bool_reference.hpp"

namespace cv = common::variables;

// The int, float and string text behaviours have a name each, so the string in a content file
// settles which of the three classes it gets.
ENGINE_REGISTER(cv::IntTextReferenceBehaviour, "IntTextReferenceBehaviour");
ENGINE_REGISTER(cv::FloatTextReferenceBehaviour, "FloatTextReferenceBehaviour");
ENGINE_REGISTER(cv::StringTextReferenceBehaviour, "StringTextReferenceBehaviour");
ENGINE_REGISTER(cv::ToggleBoolReference, "ToggleBoolReference");
ENGINE_REGISTER(cv::ApplyRandomStringToTMP, "ApplyRandomStringToTMP");
// The string must stay unchanged for as long as content files name this component.
ENGINE_REGISTER(cv::IntInputFieldSetter, "IntInputFieldSetter");
