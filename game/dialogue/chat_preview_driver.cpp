/*
 * Plays the lines from one routine, so each wait and event follows the one before it in order.
 */
#include "game/dialogue/chat_preview_driver.hpp"

namespace project::dialogue {

void ChatPreviewDriver::onStart() {
  startRoutine(play());
}

engine::Routine ChatPreviewDriver::play() {
  co_await engine::seconds(startDelay);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) co_await engine::seconds(interval);
    const std::string line = lines[i];
    // "<<win>>" has 7 characters, so substr(2, 3) leaves "win".
    if (line.size() >= 4 && line.starts_with("<<") && line.ends_with(">>")) {
      onCommand.invoke(line.substr(2, line.size() - 4));
    } else {
      onLineUpdate.invoke(line);
      onLineEnd.invoke();
    }
  }
}

}  // namespace project::dialogue
