/*
 * Connects the engine's hooks for the save folder, links, rumble and sound to the platform's
 * implementations, in two calls made on either side of the Application's construction.
 */
#include "app/platform_services.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/platform/os_folders.hpp"
#include "engine/platform/sdl_audio_device.hpp"
#include "engine/platform/sdl_rumble.hpp"
#include "engine/platform/url_opener.hpp"
#include "game/utility/utility_object.hpp"

namespace app {

void usePlatform(engine::ApplicationConfig& config) {
  // Main skips this call when a run keeps no saves, which leaves the field unset.
  config.userDataFolder = engine::platform::userDataFolder;
}

void usePlatform(engine::Application& application, bool speakers) {
  // Set before the headless check, so headless runs get it too; the lambda captures nothing and so
  // does not depend on this application's lifetime.
  common::variables::UtilityObject::SetUrlOpener([](const std::string& url) {
    std::string error;
    if (engine::platform::openUrl(url, error)) return true;
    engine::Log::error("UtilityObject: the platform could not open \"" + url + "\" (" + error +
                       ")");
    return false;
  });
  // Headless runs (bots, scripts) never touch the controllers.
  if (!application.config().headless) {
    // A --headless run with --screenshot still gets here, because main renders it in a hidden
    // window, but with speakers false.
    application.subsystem<engine::haptics::Haptics>().setRumble(
        std::make_unique<engine::platform::SdlRumble>());
    // Headless runs stay silent (a capture for --audio-dump is installed by main).
    if (speakers)
      application.subsystem<engine::audio::Audio>().setDevice(
          std::make_unique<engine::platform::SdlAudioDevice>());
  }
}

}  // namespace app
