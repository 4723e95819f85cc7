/// Plays an authored list of lines into the chat screen on a timer, the way the dialogue's
/// presentation events will, so that the screen can be seen working without a script.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace project::dialogue {

/// Dev only. Every `interval` seconds of game time (the first after `startDelay`) it takes the
/// next line: "<<name>>" raises `onCommand` with the name; any other line raises `onLineUpdate`
/// with the line and then `onLineEnd`. It stops after the last line.
class ChatPreviewDriver final : public engine::Component {
 public:
  std::vector<std::string> lines;
  float startDelay = 0.5f;
  float interval = 1.5f;
  engine::AuthoredEvent<std::string> onLineUpdate;
  engine::AuthoredEvent<> onLineEnd;
  engine::AuthoredEvent<std::string> onCommand;

  void onStart() override;

  static void reflect(engine::TypeInfo<ChatPreviewDriver>& t);

 private:
  engine::Routine play();
};

}  // namespace project::dialogue
