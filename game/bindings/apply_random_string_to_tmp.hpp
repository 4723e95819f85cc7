/// Shows one of several strings, a different one from the last, on a set of text labels.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text_label.hpp"

namespace common::variables {

/// `ChangeText()` (also run on enable) draws an index of `_strings` uniformly, draws again while
/// it equals `_previousIndex` (when there are two strings or more), keeps it and shows that string
/// on every label of `_texts`. `_previousIndex` starts at 0, so with two strings or more the first
/// string is never the first shown. With no strings it is an authoring error: one error line,
/// nothing shown.
class ApplyRandomStringToTMP : public engine::Component {
 public:
  void onEnable() override { ChangeText(); }
  void ChangeText();

  void setTexts(std::vector<engine::Ref<engine::widgets::TextLabel>> texts,
                std::vector<std::string> strings) {
    _texts = std::move(texts);
    _strings = std::move(strings);
  }
  int previousIndex() const { return _previousIndex; }

  static void reflect(engine::TypeInfo<ApplyRandomStringToTMP>& t);

 protected:
  std::vector<engine::Ref<engine::widgets::TextLabel>> _texts;
  std::vector<std::string> _strings;
  int _previousIndex = 0;
};

}  // namespace common::variables
