/// Two integer variables as a fraction with a smaller denominator ("3/10", the "/10" at 70 %).
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/variables/int_variable.hpp"

namespace common::variables {

/// From its first frame until it is destroyed the label shows "{x}<size={p}%>/{y}" with p =
/// `sizePercentOfLastPart`, redrawn from both variables whenever either changes. A missing
/// variable is an authoring error (one line); the display then shows nothing.
class XOutOfYDisplay : public engine::Component {
 public:
  std::int32_t sizePercentOfLastPart = 70;

  void onStart() override;
  void onDestroy() override;

  /// The text for x out of y with the last part at `sizePercent` percent.
  static std::string Format(std::int32_t x, std::int32_t y, std::int32_t sizePercent);

  void setup(IntVariable* x, IntVariable* y, engine::widgets::TextLabel* textfield) {
    _x = x;
    _y = y;
    _textfield = textfield;
  }

  static void reflect(engine::TypeInfo<XOutOfYDisplay>& t);

 protected:
  engine::Ref<IntVariable> _x;
  engine::Ref<IntVariable> _y;
  engine::Ref<engine::widgets::TextLabel> _textfield;

 private:
  void refresh();

  engine::Ref<IntVariable> subscribedX_, subscribedY_;
  engine::EventToken tokenX_, tokenY_;
};

}  // namespace common::variables
