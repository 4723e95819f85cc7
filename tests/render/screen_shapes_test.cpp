// The first level drawn on phones and tablets of other shapes, through OpenGL ES as a phone
// draws: the view fills the window (no bars), the whole room is in it, and the frames are kept as
// PNGs for a look (SLASH_SHAPES_DIR names the folder; by default they go away with the test).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Screen;
using engine::render::RenderSystem;

struct Shape {
  const char* name;
  int width, height;  // small sizes of the phone's shape: the test pays for every pixel
  Screen::Insets safe;
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, TheViewFillsTheWindowAndShowsTheWholeRoom) {
  const Shape& shape = GetParam();
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  config.headless = false;
  const testsupport::TempDir data("shapes");
  config.dataDir = data.string();
  auto app = std::make_unique<engine::Application>(config);
  engine::platform::WindowConfig w;
  w.width = shape.width;
  w.height = shape.height;
  w.visible = false;
  w.gles = true;
  w.viewAspect = 0;
  std::string error;
  auto window = engine::platform::SdlWindow::open(w, error);
  if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
  auto& renderer = app->subsystem<RenderSystem>();
  ASSERT_TRUE(engine::platform::useWindow(renderer, *window));
  Screen::setSafeArea(shape.safe);
  ASSERT_TRUE(engine::installContent(*app));
  ASSERT_TRUE(app->scenes().loadScene("level_01"));
  for (int i = 0; i < 3; ++i) app->step(1.0 / 60);

  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(renderer.readPixels(rgba, width, height));
  EXPECT_EQ(width, shape.width);
  EXPECT_EQ(height, shape.height);
  // A letterbox bar would be pure black; the world's background reaches every edge.
  const auto black = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  EXPECT_FALSE(black(0, height / 2)) << "a bar on the left";
  EXPECT_FALSE(black(width - 1, height / 2)) << "on the right";
  EXPECT_FALSE(black(width / 2, 0)) << "at the top";
  EXPECT_FALSE(black(width / 2, height - 1)) << "at the bottom";

  // The outer corners of the first room's walls.
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  for (const float x : {-4.9f, 4.9f})
    for (const float y : {-6.9f, 6.9f}) {
      const engine::Vec3 p = camera->worldToScreenPoint({x, y, 0});
      EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)
          << "the wall's corner (" << x << ", " << y << ") shows at (" << p.x << ", " << p.y << ")";
    }

  if (const char* folder = std::getenv("SLASH_SHAPES_DIR")) {
    EXPECT_TRUE(renderer.saveScreenshot(std::string(folder) + "/" + shape.name + ".png"));
  }
  renderer.releaseBackend();
  window.reset();
  app.reset();
  Screen::reset();
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(Shape{"tablet_3x4", 270, 360, {}},
                                           Shape{"phone_9x16", 270, 480, {}},
                                           Shape{"notch_9x19_5", 270, 585, {33, 26, 0, 0}},
                                           Shape{"tall_9x21", 270, 630, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
