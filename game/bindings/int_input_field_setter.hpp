/// Lets the player type an integer variable's value into an input field.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "game/variables/int_variable.hpp"

namespace common::variables {

/// While enabled it listens to the field's end of edit: the text, read as a 32-bit decimal
/// integer, is raised to `_minValue`, then lowered to `_maxValue`, and written to `_intVariable`.
/// Text that is no such integer (empty, out of range) is rejected: the variable keeps its value
/// and the field its text. Enabling it puts the variable's value into the field.
class IntInputFieldSetter : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

  /// The end-of-edit handler.
  void OnEndEdit(const std::string& text);
  /// `text` as a 32-bit decimal integer (blanks around it and a leading '+' allowed).
  static std::optional<std::int32_t> ParseInt(std::string_view text);

  void setup(IntVariable* variable, engine::widgets::IntInputField* field,
             std::int32_t minValue = 0,
             std::int32_t maxValue = std::numeric_limits<std::int32_t>::max()) {
    _intVariable = variable;
    _inputField = field;
    _minValue = minValue;
    _maxValue = maxValue;
  }

  static void reflect(engine::TypeInfo<IntInputFieldSetter>& t);

 protected:
  engine::Ref<IntVariable> _intVariable;
  engine::Ref<engine::widgets::IntInputField> _inputField;
  std::int32_t _minValue = 0;
  std::int32_t _maxValue = std::numeric_limits<std::int32_t>::max();

 private:
  engine::Ref<engine::widgets::IntInputField> subscribedTo_;
  engine::EventToken token_;
};

}  // namespace common::variables
