// The content reader: the input is a scene file. It is read into a scene (its template instances
// built from the shipped templates), lives one frame and is unloaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/time.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Application& app = []() -> engine::Application& {
    engine::Application& a = fuzz::application();
    engine::installContent(a);
    return a;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json document;
  if (!engine::parseJson(text, "fuzz.scene.json", document)) return 0;
  engine::Scene& scene = app.scenes().createScene("fuzz");
  engine::ReadContext ctx("fuzz.scene.json", &app.subsystem<engine::AssetDatabase>());
  engine::readSceneObjects(scene, document, ctx);
  app.step(engine::Time::kDefaultFixedDeltaTime);
  app.scenes().unloadAll();
  return 0;
}
