/*
 * Toggles two bubble frames so that the one matching the speaker of the current line is active.
 * onCreate only logs missing references; OnLineUpdated copes with each of them being null and
 * still switches the frame that is there.
 */
#include "game/dialogue/bubble_switcher.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/variables/string_variable.hpp"

namespace project::dialogue {

void BubbleSwitcher::onCreate() {
  const std::string where = "BubbleSwitcher on '" + sceneObject().name() + "': ";
  if (!_playerName)
    engine::Log::error(where + "_playerName is not set; every line shows as the other's");
  if (!_playerBubble) engine::Log::error(where + "_playerBubble is not set");
  if (!_otherBubble) engine::Log::error(where + "_otherBubble is not set");
}

void BubbleSwitcher::OnLineUpdated(std::string line) {
  // Without a name (no variable, or a null value) no line can be told to be the player's.
  const common::variables::StringVariable* variable = _playerName.get();
  const std::optional<std::string> name =
      variable ? variable->Value() : std::optional<std::string>();
  // The test on name guards the dereference; the comparison is case-sensitive, so with the name
  // "Ann" a line starting "ann" goes to the other bubble.
  const bool isPlayer = name && line.starts_with(*name);
  if (engine::SceneObject* player = _playerBubble.get()) player->setActive(isPlayer);
  if (engine::SceneObject* other = _otherBubble.get()) other->setActive(!isPlayer);
}

}  // namespace project::dialogue
