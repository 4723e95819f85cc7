/// One message bubble of the chat: the typing indicator, the speech bubble, its text and image.
#pragma once

#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class SceneObject;
}
namespace engine::render {
class Sprite;
}
namespace engine::widgets {
class Image;
class TextLabel;
}  // namespace engine::widgets

namespace project::dialogue {

/// On the root of a bubble template. The four parts are authored references inside the
/// template; a missing one is reported once per template and its part of the bubble is skipped.
class ChatMessageView final : public engine::Component {
 public:
  /// True shows the typing indicator instead of the speech bubble; false the reverse.
  void SetIsTyping(bool isTyping);
  /// The image shows exactly when a sprite is given.
  void SetImage(engine::render::Sprite* sprite);
  /// The text shows exactly when it is not empty.
  void SetText(std::string text);

  void onCreate() override;

  static void reflect(engine::TypeInfo<ChatMessageView>& t);

 private:
  engine::Ref<engine::SceneObject> _isTyping;
  engine::Ref<engine::SceneObject> _speechBubble;
  engine::Ref<engine::widgets::TextLabel> _text;
  engine::Ref<engine::widgets::Image> _image;
};

}  // namespace project::dialogue
