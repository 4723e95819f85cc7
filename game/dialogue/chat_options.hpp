/// The player's replies when a script offers a choice: one button per option.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class SceneObject;
namespace yarn {
class DialogueRunner;
}
}  // namespace engine

namespace project::dialogue {

/// `Show` (wired to the runner's onOptionsShown) puts each offered option's text on one of
/// `_buttons` (its child text label) and activates it; the other buttons stay hidden. A button's
/// click calls `Choose(i)`, which hides them all, raises `_onChosen` with the reply as a player
/// line ("Player: " + its text, so the chat posts it as the player's message) and answers the
/// runner. Options past the
/// buttons are not offered (reported once); a disabled option's button stays hidden.
class ChatOptions final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<ChatOptions>& t);

  void Show();
  void Choose(std::int32_t index);
  void Hide();

  /// The text a reply button shows: the option's line without the player's speaker prefix.
  static std::string replyText(const std::string& line);

  void onCreate() override;

  engine::AuthoredEvent<std::string> _onChosen;

 private:
  engine::Ref<engine::yarn::DialogueRunner> _runner;
  std::vector<engine::Ref<engine::SceneObject>> _buttons;
  engine::Ref<engine::SceneObject> _panel;  ///< optional backing, shown with the buttons
  bool shown_ = false;
  bool reportedMissing_ = false;
  bool reportedTooMany_ = false;
};

}  // namespace project::dialogue
