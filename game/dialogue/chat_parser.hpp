/// The chat screen's presenter: turns the dialogue's lines into message bubbles and its "win"
/// and "lose" commands into timed endings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/variables/int_reference.hpp"

namespace engine {
class Template;
class Transform;
}  // namespace engine
namespace engine::widgets {
class ScrollView;
}

namespace project::dialogue {

class ChatMessageView;

/// The text and sprite name of a line once its inline image markup is taken out.
struct ChatLine {
  std::string text;
  std::optional<std::string> imageName;
};

/// Splits "_image_" name "_/image_" off `line` (the first opening tag and the last closing one).
/// With either tag missing, or the closing tag not after the opening one, the line stays as it
/// is and has no image.
ChatLine parseChatLine(std::string_view line);

/// The operations are called by the dialogue's presentation events through the authored wiring:
/// `SetText` with each line, then `SendText`; `ParseCommand` with each command. A line holding
/// "Player:" is posted at once as the player's; any other line appears after
/// `_otherStartTypingDelay` seconds and a typing indicator that lasts
/// `_typingDurationByTextLength` at its length. The bubbles are the children of `_chatParent`.
class ChatParser final : public engine::Component {
 public:
  /// The line to post next. Before the first one nothing is posted.
  void SetText(std::string text) { Text = std::move(text); }
  /// Posts the current line.
  void SendText();
  /// "win" and "lose" (exactly) start the timed endings; anything else is ignored.
  void ParseCommand(std::string value);
  /// Destroys every bubble (every child of `_chatParent`) at the end of the frame.
  void ClearChat();

  void onCreate() override;

  static void reflect(engine::TypeInfo<ChatParser>& t);

 private:
  engine::Routine OtherChatTyping(std::string text);
  engine::Routine Win();
  engine::Routine Lose();
  /// A new bubble from `tmpl` as the last child of `_chatParent`, or null.
  ChatMessageView* MakeBubble(engine::Template* tmpl, const char* field, bool& reported);
  void ApplyText(ChatMessageView& bubble, std::string_view text);
  void ScrollToBottom();

  common::variables::IntReference _levelIndex;
  engine::Ref<engine::Template> _playerChat;
  engine::Ref<engine::Template> _otherChat;
  engine::Ref<engine::Transform> _chatParent;
  engine::AuthoredEvent<> _onChatInstantiated;
  engine::Curve _typingDurationByTextLength;
  float _otherStartTypingDelay = 0.3f;
  engine::Ref<engine::widgets::ScrollView> _scrollRect;
  float _winWaitTime = 1.5f;
  float _loseWaitTime = 1.5f;
  engine::AuthoredEvent<> _onWin;
  engine::AuthoredEvent<> _onLose;
  engine::AuthoredEvent<> _onComplete;
  std::optional<std::string> Text;

  bool reportedPlayerChat_ = false;
  bool reportedOtherChat_ = false;
};

}  // namespace project::dialogue
