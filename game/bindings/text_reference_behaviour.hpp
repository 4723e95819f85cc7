/// Shows a reference's value in a text label, alone or inside a template.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/detail/plain_text.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/string_reference.hpp"

namespace common::variables {

/// On each change (and on enable): with an empty or blank `_text` the label shows the value's
/// plain form; otherwise `_text` with every "{value}" replaced by it and every backslash-n (the
/// two characters) turned into a line break.
template <class T1, class T2, class T3>
class TextReferenceBehaviour : public ReferenceBehaviour<T1, T2, T3> {
 public:
  const std::string& Text() const { return _text; }
  /// Changes the template and redraws with the current value.
  void SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    const T1 current = this->Value();
    OnValueChanged(current, current);
  }
  void setTextComponent(engine::widgets::TextLabel* label) { _textComponent = label; }

  void OnValueChanged(const T1& /*oldValue*/, const T1& newValue) override {
    engine::widgets::TextLabel* label = _textComponent.get();
    if (!label) return;
    label->setText(Format(_text, detail::plainText(newValue)));
  }

  /// The text shown for `value` (already in its plain form) under `templateText`.
  static std::string Format(const std::string& templateText, const std::string& value) {
    if (templateText.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return value;
    std::string out = replaceAll(templateText, "{value}", value);
    return replaceAll(out, "\\n", "\n");
  }

  static void reflect(engine::TypeInfo<TextReferenceBehaviour>& t) {
    t.template base<ReferenceBehaviour<T1, T2, T3>>()
        .field("_textComponent", &TextReferenceBehaviour::_textComponent)
        .field("_text", &TextReferenceBehaviour::_text)
        .method("SetText", &TextReferenceBehaviour::SetText);
  }

 protected:
  engine::Ref<engine::widgets::TextLabel> _textComponent;
  std::string _text;

 private:
  static std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  }
};

class IntTextReferenceBehaviour
    : public TextReferenceBehaviour<std::int32_t, IntVariable, IntReference> {
 public:
  static void reflect(engine::TypeInfo<IntTextReferenceBehaviour>& t);
};

class FloatTextReferenceBehaviour
    : public TextReferenceBehaviour<float, FloatVariable, FloatReference> {
 public:
  static void reflect(engine::TypeInfo<FloatTextReferenceBehaviour>& t);
};

class StringTextReferenceBehaviour
    : public TextReferenceBehaviour<std::optional<std::string>, StringVariable, StringReference> {
 public:
  static void reflect(engine::TypeInfo<StringTextReferenceBehaviour>& t);
};

}  // namespace common::variables
