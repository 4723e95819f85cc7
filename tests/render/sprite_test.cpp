// Sprites from PNG files, the placeholder for the ones that cannot be read, and the content
// reader's forms for materials, meshes and post-processing profiles.

#include "engine/render/sprite.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/render/post_process_profile.hpp"
#include "engine/widgets/image.hpp"
#include "render/scene_fixture.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using engine::render::Material;
using engine::render::Mesh;
using engine::render::PostProcessProfile;
using engine::render::Sprite;

// One real PNG and one text file with a .png name go through the same load by path, written
// without the extension. The load does not return null for the unreadable file: it returns a
// sprite marked as a placeholder and logs one error.
TEST(Sprite, APngLoadsAsASpriteAndABrokenOneAsThePlaceholder) {
  const testsupport::TempDir content("render");
  fs::create_directories(content / "sprites");
  // Two RGBA pixels: opaque red, then blue at alpha 128. The second pixel starts at byte 4.
  const unsigned char pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
  // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
  ASSERT_TRUE(stbi_write_png((content / "sprites/pair.png").c_str(), 2, 1, 4, pixels, 8));
  content.write("sprites/broken.png", "not a png");

  test::QuietLog log;
  engine::ApplicationConfig config;
  config.contentDir = content.string();
  engine::Application app(config);
  auto& assets = app.subsystem<engine::AssetDatabase>();

  auto* pair = assets.load<Sprite>("sprites/pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->name(), "pair");
  EXPECT_EQ(pair->width(), 2);
  EXPECT_EQ(pair->height(), 1);
  // Byte 4 + 2 is the second pixel's blue and 4 + 3 its alpha. Blue stays 255 beside alpha 128, so
  // colours are kept as the file has them and not multiplied by alpha, which would give 128.
  EXPECT_EQ(pair->texture().pixels()[4 + 2], 255);
  EXPECT_EQ(pair->texture().pixels()[4 + 3], 128);
  EXPECT_FALSE(pair->isPlaceholder());
  // Checked before the broken load, so that the single error counted below can only come from that
  // one.
  EXPECT_TRUE(log.capture.errors().empty());

  auto* broken = assets.load<Sprite>("sprites/broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->isPlaceholder());
  ASSERT_EQ(log.capture.errors().size(), 1u);
  EXPECT_NE(log.capture.errors()[0].find("sprites/broken.png"), std::string::npos);
  EXPECT_NE(log.capture.errors()[0].find("cannot read the image"), std::string::npos);
}

// Tells a path that leads nowhere from an explicit null. The first falls back to the placeholder
// and logs an error, the second stays empty without a word.
TEST(Sprite, AnImageWhoseSpriteIsMissingShowsThePlaceholder) {
  const testsupport::TempDir content("render");
  content.write("scenes/ui.scene.json", R"({"objects": [
    {"id": 1, "components": [{"type": "Image", "sprite": "sprites/nowhere"}]},
    {"id": 2, "components": [{"type": "Image", "sprite": null}]}]})");
  content.write("build.json", R"({"scenes": ["ui"]})");
  test::QuietLog log;
  engine::ApplicationConfig config;
  config.contentDir = content.string();
  engine::Application app(config);
  ASSERT_TRUE(engine::installContent(app));
  ASSERT_TRUE(app.scenes().loadScene("ui"));
  auto images = app.scenes().findObjectsOfType<engine::widgets::Image>();
  ASSERT_EQ(images.size(), 2u);
  // Addresses are compared, so the image must point at the one shared placeholder and not at a
  // copy that looks like it.
  EXPECT_EQ(images[0]->sprite.get(), &Sprite::placeholder());
  EXPECT_EQ(images[1]->sprite.get(), nullptr);
  ASSERT_EQ(log.capture.errors().size(), 1u);
  EXPECT_NE(log.capture.errors()[0].find("sprites/nowhere"), std::string::npos);
}

// One asset of each kind, told apart by the "type" in its JSON. Only the profile has a bad field,
// so the single error at the end also shows that the material and the mesh read without complaint.
TEST(RenderAssets, MaterialsMeshesAndProfilesReadFromContent) {
  const testsupport::TempDir content("render");
  content.write(
      "assets/line.json",
      R"({"type": "Material", "color": "#ff8000", "shader": "FadeLine", "floats": {"dist": 2.5}})");
  content.write(
      "assets/shield.json",
      R"({"type": "Mesh", "shape": "Extrusion", "points": [[0, 0], [1, 0], [0, 1]], "depth": 0.2})");
  content.write(
      "assets/look.json",
      R"({"type": "PostProcessProfile", "vignette": {"intensity": 0.45}, "bloom": {"intensity": "high"}})");
  test::QuietLog log;
  engine::ApplicationConfig config;
  config.contentDir = content.string();
  engine::Application app(config);
  auto& assets = app.subsystem<engine::AssetDatabase>();

  auto* line = assets.load<Material>("assets/line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->shader, engine::render::MaterialShader::FadeLine);
  EXPECT_FLOAT_EQ(line->getFloat("dist"), 2.5f);
  EXPECT_TRUE(line->blends());

  auto* shield = assets.load<Mesh>("assets/shield");
  ASSERT_NE(shield, nullptr);
  EXPECT_FALSE(shield->indices().empty()) << "built when it loaded";

  auto* look = assets.load<PostProcessProfile>("assets/look");
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->vignette(), nullptr);
  EXPECT_FLOAT_EQ(look->vignette()->intensity, 0.45f);
  ASSERT_NE(look->bloom(), nullptr) << "present, with its bad field left at the default";
  // The string "high" is refused and intensity keeps its default of 0. The bloom section itself
  // survives, so one bad field does not cost the whole block.
  EXPECT_FLOAT_EQ(look->bloom()->intensity, 0);
  // A section the file leaves out stays null, which is how it differs from one present with
  // default values.
  EXPECT_EQ(look->lensDistortion(), nullptr);
  ASSERT_EQ(log.capture.errors().size(), 1u);
  EXPECT_NE(log.capture.errors()[0].find("assets/look.json: bloom.intensity: expected a number"),
            std::string::npos)
      << log.capture.errors()[0];
}

}  // namespace
