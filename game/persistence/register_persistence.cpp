// The stored variable types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/bindings/active_handler.hpp"
#include "game/bindings/animation_coroutine.hpp"
#include "game/bindings/animation_event_repeater.hpp"
#include "game/bindings/animator_parameter_controller.hpp"
#include "game/bindings/apply_random_string_to_tmp.hpp"
#include "game/bindings/bool_change_event.hpp"
#include "game/bindings/compare_variable_object.hpp"
#include "game/bindings/counter_reference_behaviour.hpp"
#include "game/bindings/event_object.hpp"
#include "game/bindings/event_subscriber.hpp"
#include "game/bindings/expose_collision_events.hpp"
#include "game/bindings/expose_lifecycle_events.hpp"
#include "game/bindings/image_reference_behaviour.hpp"
#include "game/bindings/int_input_field_setter.hpp"
#include "game/bindings/legacy_animation_controller.hpp"
#include "game/bindings/text_reference_behaviour.hpp"
#include "game/bindings/toggle_bool_reference.hpp"
#include "game/bindings/transform_variable_setter.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/displays/fill_bar.hpp"
#include "game/displays/int_display.hpp"
#include "game/displays/position_bar.hpp"
#include "game/displays/string_display.hpp"
#include "game/displays/time_display.hpp"
#include "game/displays/x_out_of_y_display.hpp"
#include "game/persistence/obscured_prefs_int_variable.hpp"
#include "game/persistence/player_prefs_bool_variable.hpp"
#include "game/utility/randomize_child_order.hpp"
#include "game/utility/randomize_transform.hpp"
#include "game/utility/utility_object.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/bool_reference_base.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/camera_reference.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/color_reference.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/empty_scriptable_object_reference.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/sprite_reference.hpp"
#include "game/variables/sprite_variable.hpp"
#include "game/variables/string_reference.hpp"
#include "game/variables/string_variable.hpp"
#include "game/variables/transform_reference.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/vector3_reference.hpp"
#include "game/variables/vector3_variable.hpp"

using engine::anim::Animator;
using engine::anim::ParameterKind;

namespace cv = common::variables;

namespace common::variables {

// Reset is the one entry added to those of IntVariable. It goes through `SetValue(0)`, so
// listeners hear of it unless 0 was already stored, and `_defaultValue` plays no part: with a
// default of 5 and 12 stored, the variable reads 0 afterwards, not 5.
void ObscuredPrefsIntVariable::reflect(engine::TypeInfo<ObscuredPrefsIntVariable>& t) {
  t.base<IntVariable>().method("Reset", &ObscuredPrefsIntVariable::Reset);
}

// The same method name acts differently here: this Reset deletes the entry and raises no change.
// With a default of true and -1 stored, the variable reads true afterwards, but displays that wait
// for a change keep showing the old state until something makes them read again.
void PlayerPrefsBoolVariable::reflect(engine::TypeInfo<PlayerPrefsBoolVariable>& t) {
  t.base<BoolVariable>().method("Reset", &PlayerPrefsBoolVariable::Reset);
}

}  // namespace common::variables

namespace project {

// These strings name the types in content files and have no part in the preference keys, which are
// built from the asset's name. Renaming an asset therefore makes it read its default, while the
// old entry stays under the old key; for the boolean type, a rename that only changes the case of
// ASCII letters keeps the entry.
void registerPersistenceTypes(engine::TypeRegistry& registry) {
  registry.add<cv::PlayerPrefsBoolVariable>("PlayerPrefsBoolVariable");
  // The integer type keeps the case of the name in its key, so here even a change of case leads to
  // another key.
  registry.add<cv::ObscuredPrefsIntVariable>("ObscuredPrefsIntVariable");
}

}  // namespace project
