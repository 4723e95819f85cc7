/*
 * Shows or hides the notice at each enable to match whether the preferences are read-only; a
 * missing notice is logged once at creation and then skipped.
 */
#include "game/ui/save_notice.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/prefs/preferences.hpp"

namespace project::ui {

void SaveNotice::onCreate() {
  if (!notice)
    engine::Log::error("SaveNotice on '" + sceneObject().name() +
                       "': notice is not set; the player is not told when saves are not kept");
}

void SaveNotice::onEnable() {
  if (engine::SceneObject* shown = notice.get())
    shown->setActive(app().subsystem<engine::Preferences>().isReadOnly());
}

}  // namespace project::ui
