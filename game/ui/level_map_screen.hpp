/// The level map: every level by chapter, won, next or locked; won levels and played chats can
/// be played again.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::widgets {
class Button;
}

namespace project::ui {

/// On the map scene's canvas; builds a scroll view of the level list when created.
class LevelMapScreen final : public engine::Component {
 public:
  enum class LevelState { Won, Next, Locked };

  static void reflect(engine::TypeInfo<LevelMapScreen>&);

  /// The button of level `number` (from 1), null past the map.
  engine::widgets::Button* levelButton(int number) const;
  engine::widgets::Button* backButton() const { return back_.get(); }
  LevelState stateOf(int number) const;

  void onCreate() override;

 private:
  std::vector<engine::Ref<engine::widgets::Button>> levels_;
  engine::Ref<engine::widgets::Button> back_;
};

}  // namespace project::ui
