/*
 * Draws a rounded rectangle as one triangle fan around its centre. The rim is worked out afresh at
 * each paint from four quarter arcs, and the straight sides are the edges between one arc's last
 * point and the next arc's first.
 */
#include "game/dialogue/rounded_box.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/widgets/widget_painter.hpp"

namespace project::dialogue {
namespace {
// Eight steps give nine points per corner, both ends included, so the fan has 2 + 4 * 9 = 38
// points.
constexpr int kCornerSteps = 8;
constexpr int kPoints = 2 + 4 * (kCornerSteps + 1);  // the centre, the rim, the rim's first again
}  // namespace

void RoundedBox::paint(engine::widgets::WidgetPainter& painter) {
  const engine::widgets::Rect r = painter.rect();
  if (r.width <= 0 || r.height <= 0) return;
  // A 200 by 40 box with radius 36 gets 20.
  const float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
  // Corner centres counter-clockwise from the bottom right, each arc a quarter turn on.
  const std::array<engine::Vec2, 4> centres{{{r.x + r.width - rad, r.y + rad},
                                             {r.x + r.width - rad, r.y + r.height - rad},
                                             {r.x + rad, r.y + r.height - rad},
                                             {r.x + rad, r.y + rad}}};
  std::array<engine::Vec2, kPoints> points;
  std::array<engine::Vec2, kPoints> uvs{};
  int n = 0;
  points[n++] = r.center();
  constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on.
    const float start = kQuarter * static_cast<float>(corner - 1);
    for (int i = 0; i <= kCornerSteps; ++i) {
      const float a = start + kQuarter * static_cast<float>(i) / kCornerSteps;
      points[n++] = centres[corner] + engine::Vec2{std::cos(a), std::sin(a)} * rad;
    }
  }
  // Closes the fan; without it the wedge along the bottom side stays unfilled.
  points[n++] = points[1];
  painter.fan(points.data(), uvs.data(), n, drawColor(), nullptr);
}

}  // namespace project::dialogue
