/// Shows a sprite reference's sprite in an image.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/displays/detail/display_report.hpp"
#include "game/variables/sprite_reference.hpp"

namespace common::variables {

/// On every change (and on enable) `_image` shows the new sprite.
class ImageReferenceBehaviour : public ReferenceBehaviour<engine::Ref<engine::render::Sprite>,
                                                          SpriteVariable, SpriteReference> {
 public:
  using Base =
      ReferenceBehaviour<engine::Ref<engine::render::Sprite>, SpriteVariable, SpriteReference>;

  // An unset image is reported at creation, not on each change, so setImage has to run earlier to
  // avoid the report.
  void onCreate() override {
    if (!_image) detail::reportUnset(*this, "_image", "the sprite is not shown");
  }

  void OnValueChanged(const engine::Ref<engine::render::Sprite>& /*oldValue*/,
                      const engine::Ref<engine::render::Sprite>& newValue) override {
    // The image is looked up on each change, so one that is unset or gone by then is skipped
    // without a message.
    if (engine::widgets::Image* image = _image.get()) image->sprite = newValue;
  }

  // Only swaps the target: the new image keeps its own sprite until the next change or enable, and
  // the old one is not cleared.
  void setImage(engine::widgets::Image* image) { _image = image; }

  static void reflect(engine::TypeInfo<ImageReferenceBehaviour>& t);

 protected:
  engine::Ref<engine::widgets::Image> _image;
};

}  // namespace common::variables
