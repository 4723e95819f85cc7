/*
 * Draws a random entry of the string list and pushes it to the labels, remembering its index for
 * the next call.
 */
#include "game/bindings/apply_random_string_to_tmp.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables {

void ApplyRandomStringToTMP::ChangeText() {
  if (_strings.empty()) {
    engine::Log::error("ApplyRandomStringToTMP on \"" + sceneObject().name() +
                       "\": no strings to choose from");
    return;
  }
  const int count = static_cast<int>(_strings.size());
  engine::Random& random = engine::Random::shared();
  // With three strings and 1 shown last, draws repeat until 0 or 2; a lone string would loop
  // forever without the count check.
  int index = random.range(0, count);
  while (index == _previousIndex && count > 1) index = random.range(0, count);
  _previousIndex = index;
  for (const auto& label : _texts)
    if (engine::widgets::TextLabel* text = label.get()) text->setText(_strings[index]);
}

}  // namespace common::variables
