/// Shows a variable's value in a text label, formatted by the concrete display.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/displays/detail/display_report.hpp"
#include "game/variables/detail/plain_text.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

/// From its first frame until it is destroyed the label shows `FormatValueString` of `_data`'s
/// value, so it keeps following the variable while disabled. An absent value (a null string)
/// leaves the label's text as it was.
template <class T>
class VariableDisplay : public engine::Component {
 public:
  /// The text shown for `newVal`; the value's plain form unless a display says otherwise.
  virtual std::string FormatValueString(const T& newVal) const { return detail::plainText(newVal); }

  void setup(Variable<T>* data, engine::widgets::TextLabel* textfield) {
    _data = data;
    _textfield = textfield;
  }

  void onStart() override {
    Variable<T>* data = _data.get();
    if (!_textfield) detail::reportUnset(*this, "_textfield", "the value is not shown");
    if (!data) {
      detail::reportUnset(*this, "_data", "nothing is shown");
      return;
    }
    show(data->Value());
    token_ = data->EventValueChanged.add([this, self = handle()](const T&, const T& newVal) {
      if (engine::Object::isAlive(self)) show(newVal);
    });
    subscribedTo_ = data;
  }

  void onDestroy() override {
    if (Variable<T>* data = subscribedTo_.get()) data->EventValueChanged.remove(token_);
    subscribedTo_ = nullptr;
  }

  static void reflect(engine::TypeInfo<VariableDisplay>& t) {
    t.field("_data", &VariableDisplay::_data).field("_textfield", &VariableDisplay::_textfield);
  }

 protected:
  engine::Ref<Variable<T>> _data;
  engine::Ref<engine::widgets::TextLabel> _textfield;

 private:
  void show(const T& value) {
    engine::widgets::TextLabel* label = _textfield.get();
    if (!label) return;
    if constexpr (requires { value.has_value(); })
      if (!value.has_value()) return;
    label->setText(FormatValueString(value));
  }

  engine::Ref<Variable<T>> subscribedTo_;
  engine::EventToken token_;
};

}  // namespace common::variables
