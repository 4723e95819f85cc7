/// Sizes a chat bubble to its message: the speech bubble hugs its text and image, and the row
/// is as tall as what it shows, so that the scroll view stacks the rows without gaps.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/widgets/widget.hpp"

namespace engine::widgets {
class Image;
class TextLabel;
}  // namespace engine::widgets

namespace project::dialogue {

/// On the bubble's root (the row). The speech bubble and the typing indicator are placed by
/// their own anchors (left for the other character, right for the player); this only sizes
/// them. The image sits above the text, both from the bubble's top left corner.
class ChatBubbleLayout final : public engine::widgets::Widget {
 public:
  engine::Ref<engine::widgets::RectTransform> bubble;
  engine::Ref<engine::widgets::RectTransform> typing;
  engine::Ref<engine::widgets::TextLabel> text;
  engine::Ref<engine::widgets::Image> image;
  /// The widest a speech bubble gets, as a fraction of the row's width.
  float maxWidthFraction = 0.74f;
  /// Canvas units between the bubble's edge and its text or image.
  engine::Vec2 padding{34, 22};
  /// The height an inline image is shown at (less when its width would not fit).
  float imageHeight = 300;
  /// Canvas units between the image and the text below it.
  float gap = 14;

  void onLateTick() override;
  void updateLayout(const engine::widgets::Rect& rect) override { fit(rect.width); }

  static void reflect(engine::TypeInfo<ChatBubbleLayout>& t);

 private:
  void fit(float rowWidth);
};

}  // namespace project::dialogue
