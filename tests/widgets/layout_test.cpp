// Rectangles with anchors and pivots, the canvas's scale from the reference resolution, and the
// pivot position shared between a rectangle and its transform.

#include <gtest/gtest.h>

#include "engine/widgets/rect_transform.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::Vec2;
using engine::widgets::Rect;
using engine::widgets::RectTransform;

TEST(RectLayout, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
  // The parent: 400 × 200 with its pivot in the middle, so its rectangle runs from (-200, -100).
  const Rect parent{-200, -100, 400, 200};
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;     // in its own space
    Vec2 pivotAt;  // in the parent's space
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {-50, -25, 100, 50},
       {0, 0}},
      {"offset",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {30, -10},
       {-50, -25, 100, 50},
       {30, -10}},
      {"pinned top left, pivot at its top left",
       {0, 1},
       {0, 1},
       {0, 1},
       {80, 40},
       {10, -10},
       {0, -40, 80, 40},
       {-190, 90}},
      {"pinned bottom right",
       {1, 0},
       {1, 0},
       {1, 0},
       {80, 40},
       {0, 0},
       {-80, 0, 80, 40},
       {200, -100}},
      {"stretched over the parent",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {-200, -100, 400, 200},
       {0, 0}},
      {"stretched with a margin of 20",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -40},
       {0, 0},
       {-180, -80, 360, 160},
       {0, 0}},
      {"a top bar stretched across, 30 high",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 30},
       {0, 0},
       {-200, -30, 400, 30},
       {0, 100}},
      {"the left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 200}, {-200, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WidgetScene ui;
    auto& rt = *ui.rect("r", {}, {}).getComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.setAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt.rectIn(parent), c.rect);
    EXPECT_EQ(rt.pivotPositionIn(parent), c.pivotAt);
  }
}

TEST(RectLayout, TheCanvasScalesTheReferenceResolutionOntoTheView) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.5f, 1},   // the reference itself
      {540, 960, 0.5f, 0.5f},  // the desktop window: the same picture at half size
      {2160, 3840, 0, 2},        {1080, 1080, 0, 1},  // matching the width
      {1080, 1080, 1, 0.5625f},                       // matching the height
      {1080, 1080, 0.5f, 0.75f},                      // halfway, in log space: sqrt(1 × 0.5625)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " match " << c.match);
    test::WidgetScene ui;
    engine::Screen::setSize(c.width, c.height);
    ui.canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas.scaleFactor(), c.scale, 1e-5);
    const Rect root = ui.canvas.rootRect();
    EXPECT_NEAR(root.width, c.width / c.scale, 1e-2);
    EXPECT_NEAR(root.x, -root.width / 2, 1e-2);
  }
}

TEST(RectLayout, AScreenCanvasLaysOutInsideTheSafeArea) {
  struct Case {
    const char* what;
    int width, height;
    engine::Screen::Insets insets, applied;
  };
  const Case cases[] = {
      {"a notch and a home bar", 1080, 2340, {132, 102, 0, 0}, {132, 102, 0, 0}},
      {"turned sideways", 2340, 1080, {0, 63, 132, 132}, {0, 63, 132, 132}},
      {"negative insets", 1080, 1920, {-5, 0, -1, 0}, {0, 0, 0, 0}},
      // Insets that would leave nothing keep a quarter of the view.
      {"too large", 1000, 2000, {3000, 1000, 1000, 0}, {1125, 375, 750, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WidgetScene ui;
    engine::Screen::setSize(c.width, c.height);
    engine::Screen::setSafeArea(c.insets);
    EXPECT_EQ(engine::Screen::safeArea(), c.applied);
    const float s = ui.canvas.scaleFactor();
    const Rect root = ui.canvas.rootRect();
    // In pixels from the view's bottom left.
    EXPECT_NEAR(root.x * s + c.width / 2.f, c.applied.left, 0.05f);
    EXPECT_NEAR(root.y * s + c.height / 2.f, c.applied.bottom, 0.05f);
    EXPECT_NEAR((root.x + root.width) * s + c.width / 2.f, c.width - c.applied.right, 0.05f);
    EXPECT_NEAR((root.y + root.height) * s + c.height / 2.f, c.height - c.applied.top, 0.05f);
    engine::Screen::reset();
  }
}

TEST(RectLayout, NestedRectanglesFollowTheirParentsAndTheTransformSharesThePivot) {
  test::WidgetScene ui;
  // A panel on the top half of the screen, and a button pinned to the panel's bottom right.
  engine::SceneObject& panel = ui.rect("panel", {}, {});
  auto& p = *panel.getComponent<RectTransform>();
  p.anchorMin = {0, 0.5f};
  p.anchorMax = {1, 1};
  p.sizeDelta = {0, 0};
  engine::SceneObject& button = ui.rect("button", {}, {200, 100}, &panel);
  auto& b = *button.getComponent<RectTransform>();
  b.anchorMin = b.anchorMax = b.pivot = {1, 0};
  b.setAnchoredPosition({-20, 20});
  ui.widgets.layout();

  EXPECT_EQ(p.rect(), (Rect{-540, -480, 1080, 960}));
  EXPECT_EQ(panel.transform().localPosition().xy(), Vec2(0, 480));
  EXPECT_EQ(button.transform().localPosition().xy(), Vec2(520, -460));
  EXPECT_EQ(b.rect(), (Rect{-200, 0, 200, 100}));

  // A tween of the transform's local position moves the rectangle with it...
  button.transform().setLocalPosition({500, -400, 0});
  ui.widgets.layout();
  EXPECT_EQ(b.anchoredPosition(), Vec2(-40, 80));
  // ...and a new anchored position wins over the transform again.
  b.setAnchoredPosition({0, 0});
  ui.widgets.layout();
  EXPECT_EQ(button.transform().localPosition().xy(), Vec2(540, -480));
  // A resized screen moves what is pinned to its edges.
  engine::Screen::setSize(540, 960);
  ui.widgets.layout();
  EXPECT_EQ(button.transform().localPosition().xy(), Vec2(540, -480))
      << "same units, half the pixels";
}

}  // namespace
