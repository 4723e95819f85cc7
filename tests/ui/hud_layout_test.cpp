// The shipped HUD on windows of other shapes: everything it draws stays on the screen, and out
// of what a phone covers (its notch, its home bar).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/matrix.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/widget_system.hpp"
#include "tests/ui/hud_fixture.hpp"

namespace {

using engine::widgets::Canvas;
using engine::widgets::Graphic;
using engine::widgets::Image;
using engine::widgets::Rect;
using engine::widgets::TextLabel;

/// The boxes a graphic draws, in its own local space: a text's glyphs, an image's rectangle.
std::vector<Rect> drawnBoxes(Graphic& g) {
  if (auto* label = dynamic_cast<TextLabel*>(&g)) {
    std::vector<Rect> boxes;
    for (const auto& glyph : label->glyphs()) boxes.push_back(glyph.box);
    return boxes;
  }
  return {g.rectTransform()->rect()};
}

/// Where the graphic's local origin sits in the canvas's space (the HUD has no scaling at rest).
engine::Vec2 inCanvas(engine::Transform& t, const engine::Transform& canvas) {
  engine::Vec2 p;
  for (engine::Transform* x = &t; x && x != &canvas; x = x->parent()) p += x->localPosition().xy();
  return p;
}

TEST(HudLayout, EverythingItDrawsStaysOnScreenAtAnyWindowShape) {
  struct Size {
    int w, h;
    engine::Screen::Insets safe{};
  };
  for (const Size s : {Size{540, 960}, Size{1080, 1920}, Size{720, 1600}, Size{400, 1200},
                       Size{600, 800}, Size{960, 540}, Size{768, 1024}, Size{1080, 2520},
                       Size{1080, 2340, {132, 102, 0, 0}}, Size{1170, 2532, {141, 102, 0, 0}}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " insets " +
                 std::to_string(s.safe.top) + "," + std::to_string(s.safe.bottom));
    test::HudOptions options;
    options.player = false;
    test::HudWorld w(options);
    engine::Screen::setSize(s.w, s.h);
    engine::Screen::setSafeArea(s.safe);
    w.load(0);
    w.ui().gameOver();  // the panel too
    auto& widgets = w.app.subsystem<engine::widgets::WidgetSystem>();
    widgets.layout();

    engine::SceneObject* hud = w.object("HUD");
    ASSERT_NE(hud, nullptr);
    const engine::render::Mat4 toPixels = hud->getComponent<Canvas>()->toTarget();
    int checked = 0;
    for (Graphic* g : w.app.scenes().findObjectsOfType<Graphic>()) {
      if (!g->transform().isChildOf(hud->transform())) continue;
      const engine::Vec2 origin = inCanvas(g->transform(), hud->transform());
      for (const Rect& r : drawnBoxes(*g)) {
        for (const engine::Vec2 corner : {r.min(), r.max()}) {
          const engine::Vec3 p =
              toPixels.transformPoint({origin.x + corner.x, origin.y + corner.y, 0});
          EXPECT_TRUE(p.x >= s.safe.left - 1 && p.y >= s.safe.bottom - 1 &&
                      p.x <= s.w - s.safe.right + 1 && p.y <= s.h - s.safe.top + 1)
              << g->sceneObject().name() << " reaches (" << p.x << ", " << p.y << ")";
        }
      }
      ++checked;
    }
    EXPECT_GT(checked, 10);
  }
}

}  // namespace
