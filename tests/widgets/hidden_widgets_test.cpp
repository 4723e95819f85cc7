// What the draw list gets from widgets that cannot be seen, and from canvases that move in the
// hierarchy or in the world between frames.

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/text_label.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::widgets::Canvas;
using engine::widgets::CanvasGroup;
using engine::widgets::CanvasRenderMode;
using engine::widgets::Image;
using engine::widgets::TextLabel;

/// Triangles in the overlay part of the list.
std::uint32_t overlayTriangles(const engine::render::DrawList& list) {
  std::uint32_t n = 0;
  for (std::size_t b = list.firstOverlayBatch; b < list.uiBatches.size(); ++b)
    n += list.uiBatches[b].indexCount / 3;
  return n;
}

const engine::render::DrawList& draw(test::WidgetScene& ui) {
  return ui.app.subsystem<engine::render::RenderSystem>().buildDrawList();
}

TEST(HiddenWidgets, NothingIsPaintedAtZeroAlphaYetThePointerStillStopsThere) {
  struct Case {
    const char* what;
    float colorAlpha, groupAlpha;
    bool text;  // a label with an opaque outline instead of an image
    bool painted;
  };
  const Case cases[] = {
      {"opaque image", 1, 1, false, true},
      {"half faded image in a half faded group", 0.5f, 0.5f, false, true},
      {"image faded to nothing", 0, 1, false, false},
      {"image in a group faded to nothing", 1, 0, false, false},
      {"label faded to nothing, outline opaque", 0, 1, true, false},
      {"opaque label with an outline", 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WidgetScene ui;
    engine::SceneObject& panel = ui.rect("panel", {0, 0}, {400, 400});
    panel.addComponent<CanvasGroup>().alpha = c.groupAlpha;
    engine::widgets::Graphic* g = nullptr;
    if (c.text) {
      auto& label = ui.rect("label", {0, 0}, {400, 200}, &panel).addComponent<TextLabel>();
      label.setText("!");
      label.fontSize = 100;
      label.outlineWidth = 0.2f;
      label.outlineColor = engine::Color::black();
      g = &label;
    } else {
      g = &ui.image("badge", {0, 0}, {200, 200}, &panel);
    }
    g->setAlpha(c.colorAlpha);
    EXPECT_EQ(overlayTriangles(draw(ui)) > 0, c.painted);
    // A transparent widget is still in the way of the pointer, as it was before it faded.
    EXPECT_EQ(ui.widgets.hitTest(test::WidgetScene::px({0, 0})), g);
  }
}

TEST(HiddenWidgets, AFadedBadgeIsPaintedAgainWhereItsObjectNowIs) {
  test::WidgetScene ui;
  engine::SceneObject& cam = ui.scene.createObject("camera");
  cam.transform().setPosition({0, 0, -20});
  auto& camera = cam.addComponent<engine::Camera>();
  camera.orthographic = true;

  // An enemy with a world canvas over it and a badge offset above the canvas's middle.
  engine::SceneObject& enemy = ui.scene.createObject("enemy");
  engine::SceneObject& notice = ui.scene.createObject("notice", &enemy.transform());
  notice.transform().setLocalPosition({0, 1, 0});
  notice.transform().setLocalScale({0.01f, 0.01f, 1});
  notice.addComponent<engine::widgets::RectTransform>().sizeDelta = {100, 100};
  notice.addComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  engine::SceneObject& badgeObject = ui.scene.createObject("badge", &notice.transform());
  auto& badgeRect = badgeObject.addComponent<engine::widgets::RectTransform>();
  badgeRect.sizeDelta = {50, 50};
  badgeRect.setAnchoredPosition({0, 20});
  Image& badge = badgeObject.addComponent<Image>();

  auto worldCentre = [&](const engine::render::DrawList& list) {
    Vec3 sum;
    int n = 0;
    for (std::size_t b = 0; b < list.firstOverlayBatch; ++b) {
      const auto& batch = list.uiBatches[b];
      for (std::uint32_t i = 0; i < batch.indexCount; ++i, ++n)
        sum = sum + list.uiVertices[list.uiIndices[batch.firstIndex + i]].position;
    }
    return n ? sum * (1.f / static_cast<float>(n)) : Vec3{1e9f, 1e9f, 1e9f};
  };
  auto expectNear = [](Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  };

  expectNear(worldCentre(draw(ui)), {0, 1.2f, 0});
  // Hidden while the enemy walks off; shown again, it is over the enemy, not where it faded.
  badge.setAlpha(0);
  for (float x : {1.f, 2.f, 3.f}) {
    enemy.transform().setPosition({x, -x, 0});
    EXPECT_EQ(draw(ui).uiBatches.size(), 0u);
  }
  badge.setAlpha(1);
  expectNear(worldCentre(draw(ui)), {3, -1.8f, 0});
  enemy.transform().setPosition({-4, 0, 0});
  expectNear(worldCentre(draw(ui)), {-4, 1.2f, 0});
}

TEST(CanvasRoots, ACanvasMovedIntoAnotherIsDrawnOnceAsPartOfItAndAloneOnceMovedOut) {
  test::WidgetScene ui;
  engine::SceneObject& popup = ui.scene.createObject("popup canvas");
  popup.addComponent<Canvas>();
  ui.image("icon", {0, 0}, {100, 100}, &popup);
  EXPECT_EQ(overlayTriangles(draw(ui)), 2u);

  popup.transform().setParent(&ui.root.transform());
  EXPECT_EQ(overlayTriangles(draw(ui)), 2u) << "drawn with the canvas it is in, not twice";
  popup.transform().setParent(nullptr);
  EXPECT_EQ(overlayTriangles(draw(ui)), 2u);
  // The outer canvas switched off does not take the one that left it along.
  ui.canvas.setEnabled(false);
  EXPECT_EQ(overlayTriangles(draw(ui)), 2u);
  popup.transform().setParent(&ui.root.transform());
  EXPECT_EQ(overlayTriangles(draw(ui)), 0u) << "now inside a canvas that draws nothing";
}

}  // namespace
