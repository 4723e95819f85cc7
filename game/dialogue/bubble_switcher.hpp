/// Shows the player's or the other character's bubble frame for the line being shown.
#pragma once

#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class SceneObject;
}
namespace common::variables {
class StringVariable;
}

namespace project::dialogue {

/// Wired to the dialogue's line event. A line that begins with the player's name (an empty
/// name begins every line) is the player's.
class BubbleSwitcher final : public engine::Component {
 public:
  void OnLineUpdated(std::string line);

  void onCreate() override;

  static void reflect(engine::TypeInfo<BubbleSwitcher>& t);

 private:
  engine::Ref<common::variables::StringVariable> _playerName;
  engine::Ref<engine::SceneObject> _playerBubble;
  engine::Ref<engine::SceneObject> _otherBubble;
};

}  // namespace project::dialogue
