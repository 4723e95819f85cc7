// Offscreen renders of the fixture scene (content/scenes/render_fixture), checked by pixels.
// Each runs on an OpenGL 3.3 core and on an OpenGL ES 3.0 context (Mesa's EGL gives both without
// any display); where one cannot be made the test is skipped with the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/post_process_volume.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Vec3;
using engine::platform::SdlWindow;
using engine::render::RenderSystem;

// 9:16, and exactly a quarter of the 1080 × 1920 reference that the text test lays out in.
constexpr int kWidth = 270, kHeight = 480;

struct Frame {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  /// The pixel at view pixel (x, y), y from the bottom.
  const std::uint8_t* at(int x, int y) const {
    // The buffer starts with the top row, so y is flipped: at(0, 0) reads row 479, byte 479 × 270
    // × 4 = 517320. Nothing is clamped; x and y must lie inside the frame.
    return &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
  float luma(int x, int y) const {
    // Rec. 709 weights on the stored bytes. They add up to 1, so the result runs from 0 to 255 and
    // the thresholds in the tests are in those units.
    const std::uint8_t* p = at(x, y);
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  }
};

/// The context a test draws with.
std::string contextName(bool gles) {
  return gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
}

class Screenshot : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<SdlWindow> window;
  engine::Scene* scene = nullptr;

  // Kept apart from open() so that a test can close one context and open the other within its own
  // body.
  void SetUp() override { open(GetParam()); }

  /// Opens the fixture scene in a hidden window with the context asked for.
  void open(bool gles) {
    engine::ApplicationConfig config;
    config.contentDir = testsupport::contentDir();
    config.headless = false;
    app = std::make_unique<engine::Application>(config);
    engine::platform::WindowConfig w;
    w.width = kWidth;
    w.height = kHeight;
    w.visible = false;
    w.gles = gles;
    std::string error;
    window = SdlWindow::open(w, error);
    // The skip returns from open() alone, with app set, window empty and scene null. After SetUp,
    // GoogleTest then leaves the test body out; a body that calls open() itself has to ask
    // IsSkipped().
    if (!window) GTEST_SKIP() << "no " << contextName(w.gles) << " context here: " << error;
    ASSERT_TRUE(engine::platform::useWindow(app->subsystem<RenderSystem>(), *window));
    ASSERT_TRUE(engine::installContent(*app));
    std::vector<std::string> list = app->scenes().buildList();
    list.push_back("render_fixture");
    app->scenes().setBuildList(list);
    ASSERT_TRUE(app->scenes().loadScene("render_fixture"));
    scene = app->scenes().activeScene();
    // Frames compared with each other must not differ by what moves on its own (sparks).
    app->time().setTimeScale(0);
  }

  void TearDown() override { close(); }
  void close() {
    // The backend goes first, while the window's GL context still exists to free its objects in.
    // The window and the application follow. A second call does no harm, which TearDown relies on
    // after a test has closed by itself.
    if (app) app->subsystem<RenderSystem>().releaseBackend();
    window.reset();
    app.reset();
    engine::Screen::reset();
  }

  Frame render() {
    // With the time scale at 0 the step draws a frame without moving the game clock, so two
    // renders differ by what the test changed in between.
    app->step(1.0 / 60);
    Frame f;
    // EXPECT rather than ASSERT, since a function that returns a value cannot hold a fatal
    // assertion.
    EXPECT_TRUE(app->subsystem<RenderSystem>().readPixels(f.rgba, f.width, f.height));
    return f;
  }

  /// Where a world point lands, in view pixels.
  static void pixelOf(Vec3 world, int& x, int& y) {
    const Vec3 p = engine::Camera::main()->worldToScreenPoint(world);
    // The casts cut the fraction off, so a result can be one pixel below the nearest; the test of
    // the centre allows for that.
    x = static_cast<int>(p.x);
    y = static_cast<int>(p.y);
  }

  engine::SceneObject& object(const char* name) {
    engine::SceneObject* o = scene->findObject(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  /// Keeps only the vignette of the fixture's look, at `intensity`.
  void vignetteOnly(float intensity) {
    auto* volume = object("Post Processing").getComponent<engine::render::PostProcessVolume>();
    engine::render::PostProcessProfile* p = volume->profile();
    // These three spread or shift light between pixels, which would blur a comparison made at
    // single pixels.
    p->bloom()->intensity = 0;
    p->lensDistortion()->intensity = 0;
    p->chromaticAberration()->intensity = 0;
    p->vignette()->intensity = intensity;
  }
};

TEST_P(Screenshot, TheFrameHasTheViewsSizeAndTheRedBoxInTheCentreIsRed) {
  const Frame f = render();
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);
  int x = 0, y = 0;
  // A point on the view's axis, expected at pixel (135, 240). Post-processing is still fully on
  // here, so the colour bounds are wide.
  pixelOf({0, 0, -1.2f}, x, y);
  EXPECT_NEAR(x, kWidth / 2, 1);
  EXPECT_NEAR(y, kHeight / 2, 1);
  const std::uint8_t* p = f.at(x, y);
  EXPECT_GT(p[0], 180) << "red " << int(p[0]) << " green " << int(p[1]) << " blue " << int(p[2]);
  EXPECT_LT(p[1], 100);
  EXPECT_LT(p[2], 100);
}

TEST_P(Screenshot, TheVignetteDarkensTheCornersAndLeavesTheCentre) {
  vignetteOnly(0.6f);
  const Frame with = render();
  // The other effects are already at 0, so switching the whole volume off removes the vignette and
  // nothing else that shows.
  object("Post Processing").setActive(false);
  const Frame without = render();
  const int corners[4][2] = {{3, 3}, {kWidth - 4, 3}, {3, kHeight - 4}, {kWidth - 4, kHeight - 4}};
  for (const auto& c : corners) {
    SCOPED_TRACE(::testing::Message() << "corner " << c[0] << ", " << c[1]);
    // Each corner, 3 pixels in from the edges, must lose over a quarter of its brightness. The
    // background there must not be black, as 0 is not below 0.
    EXPECT_LT(with.luma(c[0], c[1]), without.luma(c[0], c[1]) * 0.75f);
  }
  for (int dx : {-20, 0, 20})
    EXPECT_NEAR(with.luma(kWidth / 2 + dx, kHeight / 2 + 60),
                without.luma(kWidth / 2 + dx, kHeight / 2 + 60), 2.f);
}

TEST_P(Screenshot, TextPutsInkInsideItsRectangle) {
  vignetteOnly(0);
  engine::SceneObject& canvasObject = scene->createObject("test canvas");
  canvasObject.addComponent<engine::widgets::Canvas>().sortingOrder = 10;
  engine::SceneObject& o = scene->createObject("label", &canvasObject.transform());
  auto& rt = o.addComponent<engine::widgets::RectTransform>();
  rt.sizeDelta = {600, 200};
  // 400 reference units are 100 pixels, so the label's centre lies at 240 - 100 = 140 from the
  // bottom.
  rt.setAnchoredPosition({0, -400});
  auto& label = o.addComponent<engine::widgets::TextLabel>();
  label.fontSize = 120;
  label.alignment = engine::widgets::TextAlignment::Center;
  label.color = engine::Color::fromHex(0xffe040);
  label.setText("Slash");
  const Frame with = render();
  // The label stays in place with no text, so the glyphs are the only difference between the two
  // frames.
  label.setText("");
  const Frame without = render();

  // The reference 1080 × 1920 shows at a quarter: the rectangle is 150 × 50 pixels around
  // (135, 140).
  const int x0 = 135 - 75, x1 = 135 + 75, y0 = 140 - 25, y1 = 140 + 25;
  int ink = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Changes under 24 levels count as neither ink nor spill.
      if (std::abs(with.luma(x, y) - without.luma(x, y)) < 24) continue;
      if (x >= x0 && x < x1 && y >= y0 && y < y1) {
        ++ink;
      } else {
        ++outside;
      }
    }
  // 250 of the rectangle's 150 × 50 = 7500 pixels, about 3%: enough to show that glyphs were
  // drawn, without depending on the font's exact shapes.
  EXPECT_GT(ink, 250) << "the word leaves ink";
  EXPECT_EQ(outside, 0) << "and only inside its rectangle";
}

TEST_P(Screenshot, ALineRendererDrawsThroughItsPoints) {
  vignetteOnly(0);
  auto* line = object("Aim Line").getComponent<engine::render::LineRenderer>();
  ASSERT_NE(line, nullptr);
  const Frame with = render();
  // Disabling the renderer gives the reference frame; its points can still be read afterwards.
  line->setEnabled(false);
  const Frame without = render();
  const Vec3 a = line->getPosition(0), b = line->getPosition(1);
  for (float t : {0.25f, 0.4f, 0.55f}) {
    int x = 0, y = 0;
    pixelOf(a + (b - a) * t, x, y);
    SCOPED_TRACE(::testing::Message() << "at " << t << " of the line, pixel " << x << ", " << y);
    // Compared with the same pixel without the line, so whatever lies behind it cancels out.
    EXPECT_GT(with.luma(x, y), without.luma(x, y) + 80);
  }
  // Well off the line nothing changed.
  int x = 0, y = 0;
  pixelOf({-2.5f, -2, 0}, x, y);
  EXPECT_NEAR(with.luma(x, y), without.luma(x, y), 2.f);
}

TEST_P(Screenshot, TheScreenshotFileHoldsTheLastFrame) {
  const Frame f = render();
  const testsupport::TempDir folder("shot");
  const std::string file = (folder / "shot.png").string();
  // No step comes between readPixels and this call, so both see the same frame.
  ASSERT_TRUE(app->subsystem<RenderSystem>().saveScreenshot(file));
  engine::ReadContext ctx(file, nullptr);
  auto sprite = engine::render::Sprite::loadPng(file, ctx);
  ASSERT_FALSE(sprite->isPlaceholder());
  ASSERT_EQ(sprite->width(), kWidth);
  ASSERT_EQ(sprite->height(), kHeight);
  // PNG is lossless, so the bytes must match exactly, alpha and row order included.
  EXPECT_EQ(sprite->texture().pixels(), f.rgba);
}

TEST_P(Screenshot, BothContextsDrawTheFixtureAlike) {
  // Once is enough: from the ES run, against the desktop one. The post-processing stays on.
  if (!GetParam()) return;
  // The frame owns its pixels, so it outlives the close() that takes its context away.
  const Frame es = render();
  close();
  open(false);
  // Without a desktop context open() has returned early and there is no window to render to.
  if (IsSkipped()) return;
  const Frame desktop = render();
  ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
  double sum = 0;
  int worst = 0;
  for (std::size_t i = 0; i < es.rgba.size(); ++i) {
    const int d = std::abs(int{es.rgba[i]} - int{desktop.rgba[i]});
    sum += d;
    worst = std::max(worst, d);
  }
  const double mean = sum / static_cast<double>(es.rgba.size());
  RecordProperty("meanDifference", std::to_string(mean));
  RecordProperty("largestDifference", worst);
  // The mean runs over 270 × 480 × 4 = 518400 values, alpha included, and catches a slight shift
  // of the whole picture.
  EXPECT_LT(mean, 0.5) << "mean difference per channel (largest " << worst << ")";
  // Catches what the mean hides: a 10 × 10 patch off by 200 in three channels moves the mean by
  // only 0.12.
  EXPECT_LE(worst, 16);
}

INSTANTIATE_TEST_SUITE_P(Contexts, Screenshot, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Es" : "Desktop"; });

TEST(Letterbox, TheGameViewKeepsItsAspectInsideAnyWindow) {
  engine::platform::WindowConfig w;
  w.width = 400;
  w.height = 400;
  w.visible = false;
  std::string error;
  auto window = SdlWindow::open(w, error);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << error;
  // In a 400 × 400 drawable the view is 400 high and 225 wide, with x = (400 - 225) / 2 = 87. The
  // checks use the drawable's size, which need not equal the size asked for.
  const engine::platform::PixelRect r = window->viewRect();
  EXPECT_EQ(r.height, window->drawableHeight());
  EXPECT_NEAR(static_cast<float>(r.width) / static_cast<float>(r.height), 9.f / 16, 0.01f);
  EXPECT_EQ(r.x, (window->drawableWidth() - r.width) / 2);
  const engine::platform::WindowGeometry g = window->geometry();
  engine::Vec2 v = g.windowToView(200, 200);  // the window's centre is the view's
  EXPECT_NEAR(v.x, r.width / 2.f, 1);
  EXPECT_NEAR(v.y, r.height / 2.f, 1);
  v = g.windowToView(0, 0);  // the top-left corner lies on the bar, left of the view
  EXPECT_LT(v.x, 0);
  // Window y runs down from the top and view y up from the bottom, so the window's top row lands
  // at the view's full height.
  EXPECT_NEAR(v.y, r.height, 1);
}

}  // namespace
