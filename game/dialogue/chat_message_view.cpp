/*
 * Fills one chat bubble and switches its parts on and off. Creation only checks that the four
 * references are set; each setter then looks its own reference up and skips a part that is absent,
 * so a partly wired template still shows the parts it has.
 */
#include "game/dialogue/chat_message_view.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/audio/sound_cue.hpp"

namespace project::dialogue {

void ChatMessageView::onCreate() {
  // Every bubble of a chat comes from the same two templates: one line per template and field,
  // not one per message.
  static std::set<std::string> reported;
  // Bubbles with the same origin share one key in the set; without an origin the object's own name
  // is the key.
  const engine::Object* origin = sceneObject().origin().get();
  const std::string where = origin ? origin->name() : sceneObject().name();
  auto check = [&](const char* field, bool missing) {
    if (missing && reported.insert(where + "." + field).second)
      engine::Log::error("ChatMessageView on '" + where + "': " + field +
                         " is not set; that part of the bubble is not shown");
  };
  check("_isTyping", !_isTyping);
  check("_speechBubble", !_speechBubble);
  check("_text", !_text);
  check("_image", !_image);
}

void ChatMessageView::SetIsTyping(bool isTyping) {
  if (engine::SceneObject* typing = _isTyping.get()) typing->setActive(isTyping);
  // The cue plays even when both parts are missing.
  project::audio::cue(isTyping ? "chat_typing" : "chat_message");
  if (engine::SceneObject* bubble = _speechBubble.get()) bubble->setActive(!isTyping);
}

void ChatMessageView::SetImage(engine::render::Sprite* sprite) {
  engine::widgets::Image* image = _image.get();
  if (!image) return;
  image->sprite = sprite;
  image->sceneObject().setActive(sprite != nullptr);
}

void ChatMessageView::SetText(std::string text) {
  engine::widgets::TextLabel* label = _text.get();
  if (!label) return;
  // The emptiness test comes before the move below, which leaves `text` unspecified.
  label->sceneObject().setActive(!text.empty());
  label->setText(std::move(text));
}

}  // namespace project::dialogue
