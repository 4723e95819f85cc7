// Particles in the interface: painted among the widgets where the particles are, left out of the
// world views; and the way between a point under a canvas and the view pixel it shows at.

#include "engine/widgets/particle_image.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::render::ParticleSystem;
using engine::render::ParticleValue;
using engine::widgets::Canvas;
using engine::widgets::CanvasRenderMode;
using engine::widgets::ParticleImage;

/// The centre of each overlay quad (four vertices, one fan) in view pixels.
std::vector<Vec2> overlayQuadCentres(const engine::render::DrawList& list) {
  std::vector<Vec2> centres;
  for (std::size_t b = list.firstOverlayBatch; b < list.uiBatches.size(); ++b) {
    const auto& batch = list.uiBatches[b];
    for (std::uint32_t i = 0; i < batch.indexCount; i += 6) {
      // A fan of four: triangles (0 1 2) and (0 2 3); 0 and 2 are opposite corners.
      const Vec3 a = list.uiVertices[list.uiIndices[batch.firstIndex + i]].position;
      const Vec3 c = list.uiVertices[list.uiIndices[batch.firstIndex + i + 2]].position;
      centres.push_back({(a.x + c.x) / 2, (a.y + c.y) / 2});
    }
  }
  return centres;
}

TEST(ParticleImage, PaintsEachParticleWhereItIsInTheCanvasAndNotInTheWorld) {
  test::WidgetScene ui;
  engine::SceneObject& cam = ui.scene.createObject("Main Camera");
  cam.setTag(engine::Camera::kMainCameraTag);
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().orthographic = true;

  // A panel off centre holding the emitter; particles live in the canvas's units.
  engine::SceneObject& panel = ui.rect("Panel", {200, -300}, {400, 400});
  engine::SceneObject& burst = ui.rect("Burst", {0, 0}, {0, 0}, &panel);
  auto& ps = burst.addComponent<ParticleSystem>();
  ps.stop(true);
  ps.simulationSpace = engine::render::ParticleSpace::World;
  ps.shape = engine::render::ParticleShape::Cone;
  ps.shapeAngle = 0;
  ps.startSpeed = ParticleValue(100);
  ps.startSize = ParticleValue(60);
  auto& painted = burst.addComponent<ParticleImage>();
  EXPECT_FALSE(painted.raycastTarget);
  ui.app.step(1.0 / 60);
  ui.widgets.layout();  // the burst sits at the panel's centre

  ps.emit(2);
  ps.simulate(0.5f);  // 50 units up from the burst
  const auto& list = ui.app.subsystem<engine::render::RenderSystem>().buildDrawList();
  EXPECT_TRUE(list.particles.empty()) << "the camera's view leaves them out";
  const std::vector<Vec2> centres = overlayQuadCentres(list);
  ASSERT_EQ(centres.size(), 2u);
  for (const Vec2& c : centres) {
    EXPECT_NEAR(c.x, test::WidgetScene::px({200, -250}).x, 0.01f);
    EXPECT_NEAR(c.y, test::WidgetScene::px({200, -250}).y, 0.01f);
  }
  const auto& v = list.uiVertices;
  EXPECT_NEAR((v[v.size() - 1].position - v[v.size() - 3].position).length(), 60 * 1.41421f, 0.1f)
      << "a square of the particle's size";

  // Out of every canvas the particles are the world's again.
  burst.transform().setParent(nullptr);
  ui.app.step(1.0 / 60);
  EXPECT_EQ(ui.app.subsystem<engine::render::RenderSystem>().buildDrawList().particles.size(), 2u);
  painted.setEnabled(false);
  EXPECT_FALSE(ps.drawnElsewhere());
}

TEST(CanvasPoints, APointUnderAScreenCanvasAndItsViewPixelMapBothWays) {
  struct Case {
    const char* name;
    CanvasRenderMode mode;
    bool camera;
  };
  const Case cases[] = {{"overlay", CanvasRenderMode::ScreenSpaceOverlay, false},
                        {"camera canvas", CanvasRenderMode::ScreenSpaceCamera, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WidgetScene ui;
    engine::Screen::setSize(540, 960);  // half the reference: two canvas units per pixel
    engine::SceneObject& cam = ui.scene.createObject("Camera");
    cam.transform().setPosition({3, 1, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    ui.canvas.renderMode = c.mode;
    if (c.camera) ui.canvas.setWorldCamera(&camera);
    engine::SceneObject& counter = ui.rect("Counter", {-400, 800}, {100, 100});
    ui.widgets.layout();

    EXPECT_EQ(Canvas::screenCanvasOf(counter.transform()), &ui.canvas);
    const Vec3 pixel = ui.canvas.worldToScreenPoint(counter.transform().position());
    EXPECT_NEAR(pixel.x, 270 - 200, 0.01f);
    EXPECT_NEAR(pixel.y, 480 + 400, 0.01f);
    const Vec3 back = ui.canvas.screenToWorldPoint(pixel.xy());
    EXPECT_NEAR((back - counter.transform().position()).length(), 0, 0.01f);
  }
  test::WidgetScene ui;
  EXPECT_EQ(Canvas::screenCanvasOf(ui.scene.createObject("in the world").transform()), nullptr);
  ui.canvas.renderMode = CanvasRenderMode::WorldSpace;
  EXPECT_EQ(Canvas::screenCanvasOf(ui.rect("on a world canvas", {0, 0}, {1, 1}).transform()),
            nullptr);
}

}  // namespace
