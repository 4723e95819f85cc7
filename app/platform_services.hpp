/// What the game asks of the operating system, wired to the platform's implementations: the
/// user's data folder, rumble and opening addresses.
#pragma once

namespace engine {
class Application;
struct ApplicationConfig;
}  // namespace engine

namespace app {

/// Before the application is made: saves go to the user's data folder unless `dataDir` is set.
void usePlatform(engine::ApplicationConfig& config);
/// Once it is made: addresses open in the system's browser, and a run with a window (not
/// headless) rumbles the first game controller and, with `speakers`, plays its sound.
void usePlatform(engine::Application& application, bool speakers = true);

}  // namespace app
