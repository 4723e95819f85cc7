/// Binds a toggle widget to a boolean reference.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/bool_reference.hpp"

namespace common::variables {

/// Enabling it sets the toggle's state to the reference's value (the toggle's own change event is
/// wired to `SetValue` in authoring). On each change `_image`, if set, shows `_isOnSprite` or
/// `_isOffSprite`; the toggle itself is not updated on later changes.
class ToggleBoolReference : public ReferenceBehaviour<bool, BoolVariable, BoolReference> {
 public:
  void onEnable() override;
  void OnValueChanged(const bool& oldValue, const bool& newValue) override;

  void setWidgets(engine::widgets::Toggle* toggle, engine::widgets::Image* image,
                  engine::render::Sprite* isOnSprite, engine::render::Sprite* isOffSprite) {
    _toggle = toggle;
    _image = image;
    _isOnSprite = isOnSprite;
    _isOffSprite = isOffSprite;
  }

  static void reflect(engine::TypeInfo<ToggleBoolReference>& t);

 protected:
  engine::Ref<engine::widgets::Toggle> _toggle;
  engine::Ref<engine::widgets::Image> _image;
  engine::Ref<engine::render::Sprite> _isOnSprite;
  engine::Ref<engine::render::Sprite> _isOffSprite;
};

}  // namespace common::variables
