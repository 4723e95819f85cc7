#include "game/audio/sound_cue.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/sound_asset.hpp"
#include "engine/core/application.hpp"

namespace project::audio {

void cue(std::string_view name, float pitch) {
  engine::Application* app = engine::Application::currentOrNull();
  if (!app) return;
  // A missing or broken file is logged once by the database; the cue stays silent.
  auto* sound = app->subsystem<engine::AssetDatabase>().load<engine::audio::SoundAsset>(
      "assets/audio/" + std::string(name));
  if (!sound) return;
  app->subsystem<engine::audio::Audio>().play(*sound, pitch);
}

float comboPitch(int combo) {
  return std::exp2(static_cast<float>(std::clamp(combo - 1, 0, 12)) / 12.f);
}

}  // namespace project::audio
