/*
 * Posts dialogue lines as bubbles under `_chatParent` and runs the timed endings. SendText looks
 * at the stored line: a player's line is stripped of its prefix and shown at once, while any other
 * goes to the OtherChatTyping routine, which waits, shows the typing indicator, waits again and
 * then reveals the message. Both paths build the bubble with MakeBubble and fill it with
 * ApplyText, which takes inline image markup out through parseChatLine. Because the routines are
 * suspended between steps, the stored line can change, or a bubble can be destroyed, before they
 * go on.
 */
#include "game/dialogue/chat_parser.hpp"

#include <cstddef>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/dialogue/chat_message_view.hpp"

namespace project::dialogue {
namespace {

constexpr std::string_view kPlayerPrefix = "Player:";
constexpr std::string_view kImageOpen = "_image_";
constexpr std::string_view kImageClose = "_/image_";
// The wait before the ending's own event, whatever the authored wait after it.
constexpr float kEndingDelay = 1.5f;
constexpr float kScrollDuration = 0.25f;

// Copies the stretches between matches in one pass, then moves the result in; text that only forms
// a match once the pieces are joined is left alone.
void eraseAll(std::string& text, std::string_view what) {
  if (what.empty()) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

/// Characters, not bytes: the typing time must not double for accented or non-Latin text.
float characterCount(std::string_view text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" as the two bytes C3 A9 counts
  // as 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return static_cast<float>(n);
}

}  // namespace

ChatLine parseChatLine(std::string_view line) {
  ChatLine out{std::string(line), std::nullopt};
  const std::size_t open = line.find(kImageOpen);
  const std::size_t close = line.rfind(kImageClose);
  if (open == std::string_view::npos || close == std::string_view::npos) return out;
  const std::size_t nameAt = open + kImageOpen.size();
  // A closing tag before the opening one is no markup: show the line as written.
  if (close < nameAt) return out;
  // For "Hi_image_cat_/image_" the opening tag is at 2, the name starts at 9 and the closing tag
  // is at 12, so the name is "cat" and the text left is "Hi".
  std::string name(line.substr(nameAt, close - nameAt));
  eraseAll(out.text, std::string(kImageOpen) + name + std::string(kImageClose));
  out.imageName = std::move(name);
  return out;
}

void ChatParser::onCreate() {
  const std::string where = "ChatParser on '" + sceneObject().name() + "': ";
  if (!_chatParent) engine::Log::error(where + "_chatParent is not set; no message is posted");
  if (!_scrollRect) engine::Log::error(where + "_scrollRect is not set; the chat does not scroll");
  // A missing template is reported when the first message of its kind would use it.
  reportedPlayerChat_ = reportedOtherChat_ = !_chatParent;
}

void ChatParser::SendText() {
  if (!Text) return;
  std::string& text = *Text;
  if (text.find(kPlayerPrefix) == std::string::npos) {
    startRoutine(OtherChatTyping(text));
    return;
  }
  // The form with the space goes first, or "Player: Hi" would keep a leading space.
  eraseAll(text, "Player: ");
  eraseAll(text, kPlayerPrefix);
  ChatMessageView* bubble = MakeBubble(_playerChat.get(), "_playerChat", reportedPlayerChat_);
  if (!bubble) return;
  ApplyText(*bubble, text);
  bubble->SetIsTyping(false);
  _onChatInstantiated.invoke();
}

// Taken by value: the routine outlives the call, and SetText may replace the stored line during
// the waits.
engine::Routine ChatParser::OtherChatTyping(std::string text) {
  co_await engine::seconds(_otherStartTypingDelay);
  ChatMessageView* made = MakeBubble(_otherChat.get(), "_otherChat", reportedOtherChat_);
  if (!made) co_return;
  // A line that came in meanwhile is the one shown; the typing time stays that of the first.
  ApplyText(*made, Text.value_or(std::string()));
  made->SetIsTyping(true);
  ScrollToBottom();
  // A reference that turns null when the bubble is destroyed; the raw pointer would dangle after
  // the wait.
  const engine::Ref<ChatMessageView> bubble(made);
  // The first line is measured with its image markup still in it, and the curve turns that count
  // into seconds.
  co_await engine::seconds(_typingDurationByTextLength.evaluate(characterCount(text)));
  // Cleared while it was typing: the message is gone, not posted.
  if (!bubble) co_return;
  bubble->SetIsTyping(false);
  ScrollToBottom();
  _onChatInstantiated.invoke();
}

void ChatParser::ParseCommand(std::string value) {
  if (value == "win")
    startRoutine(Win());
  else if (value == "lose")
    startRoutine(Lose());
}

// With the default wait, `_onWin` comes 1.5 seconds after the command and `_onComplete` at 3
// seconds.
engine::Routine ChatParser::Win() {
  co_await engine::seconds(kEndingDelay);
  _onWin.invoke();
  co_await engine::seconds(_winWaitTime);
  _onComplete.invoke();
}

engine::Routine ChatParser::Lose() {
  co_await engine::seconds(kEndingDelay);
  _onLose.invoke();
  co_await engine::seconds(_loseWaitTime);
  _onComplete.invoke();
}

void ChatParser::ClearChat() {
  engine::Transform* parent = _chatParent.get();
  if (!parent) return;
  // A copy: destroying detaches children from the list being walked.
  const std::vector<engine::Transform*> children = parent->children();
  for (engine::Transform* child : children) app().destroy(child->sceneObject());
}

ChatMessageView* ChatParser::MakeBubble(engine::Template* tmpl, const char* field, bool& reported) {
  engine::Transform* parent = _chatParent.get();
  if (!parent || !tmpl) {
    // A missing parent was already logged in onCreate, so only a missing template logs here; the
    // caller's flag keeps it to once per kind.
    if (!reported && !tmpl)
      engine::Log::error("ChatParser on '" + sceneObject().name() + "': " + field +
                         " is not set; those messages are not posted");
    reported = true;
    return nullptr;
  }
  engine::SceneObject* root = engine::instantiate(*tmpl, parent->position(), {}, *parent);
  if (!root) return nullptr;
  auto* bubble = root->getComponent<ChatMessageView>();
  if (!bubble) {
    if (!reported)
      engine::Log::error("ChatParser on '" + sceneObject().name() + "': " + field + " '" +
                         tmpl->name() +
                         "' has no ChatMessageView on its root; those messages "
                         "are not posted");
    reported = true;
    // The unusable copy is removed so that no stray row stays in the chat; the null `bubble`
    // returned below tells the caller to stop.
    app().destroy(*root);
  }
  return bubble;
}

void ChatParser::ApplyText(ChatMessageView& bubble, std::string_view text) {
  ChatLine line = parseChatLine(text);
  engine::render::Sprite* sprite = nullptr;
  // An empty name, as in "_image__/image_", loads nothing and hides the image.
  if (line.imageName && !line.imageName->empty())
    sprite = engine::Resources::load<engine::render::Sprite>(*line.imageName);
  bubble.SetImage(sprite);
  bubble.SetText(std::move(line.text));
}

void ChatParser::ScrollToBottom() {
  if (engine::widgets::ScrollView* scroll = _scrollRect.get())
    engine::tween::normalizedPosition(*scroll, {0, 0}, kScrollDuration);
}

}  // namespace project::dialogue
