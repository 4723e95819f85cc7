/// The game's first screen: title, Play (on to the next level), Levels, Shop, Settings and the
/// coin balance.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::render {
class Sprite;
}
namespace engine::widgets {
class Button;
class TextLabel;
}  // namespace engine::widgets
namespace common::variables {
class IntVariable;
}

namespace project::ui {

/// On the home scene's canvas; builds its widgets when created.
class HomeScreen final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<HomeScreen>& t);

  engine::widgets::Button* playButton() const { return play_.get(); }
  engine::widgets::Button* levelsButton() const { return levels_.get(); }
  engine::widgets::Button* shopButton() const { return shop_.get(); }
  engine::widgets::Button* settingsButton() const { return settings_.get(); }

  void onCreate() override;
  void onFrameTick() override;

 private:
  void refresh();

  engine::Ref<common::variables::IntVariable> coins;
  engine::Ref<engine::render::Sprite> coinSprite;
  engine::Ref<engine::widgets::Button> play_, levels_, shop_, settings_;
  engine::Ref<engine::widgets::TextLabel> balance_, playCaption_;
};

}  // namespace project::ui
