/// A short notice that this run's progress will not be saved, shown while the preference stores
/// are read-only (a key that cannot be read, a save folder that cannot be written).
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class SceneObject;
}

namespace project::ui {

/// Shows `notice` (a child holding the text) while `engine::Preferences::isReadOnly()`, and hides
/// it otherwise. The state is settled when the stores open, so it is read each time this
/// component is enabled.
class SaveNotice final : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> notice;

  static void reflect(engine::TypeInfo<SaveNotice>& t);

  void onCreate() override;
  void onEnable() override;
};

}  // namespace project::ui
