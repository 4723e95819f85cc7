/*
 * Draws a sprite, or a plain colour without one, as a full quad, a cropped quad or a radial fan.
 * `paint` first shrinks the rectangle to the sprite's proportions if asked, then picks the shape
 * from the image type and fill amount. Partial fills take their texture coordinates from the whole
 * rectangle, so the picture is cropped, not squeezed.
 */
#include "engine/widgets/image.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/widgets/widget_painter.hpp"

namespace engine::widgets {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

/// Where the ray from the centre of `r` at `angle` leaves it.
Vec2 boundaryPoint(const Rect& r, float angle) {
  const Vec2 c = r.center();
  const Vec2 d{std::cos(angle), std::sin(angle)};
  const float hw = r.width / 2, hh = r.height / 2;
  // A ray parallel to a pair of sides never meets them; the huge distance lets the other pair win
  // and avoids dividing by zero.
  const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

Vec2 uvAt(const Rect& r, Vec2 p) {
  // Texture rows run from the top: v = 0 is the picture's top edge.
  return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1 - (p.y - r.y) / r.height : 0};
}
}  // namespace

void Image::setFillAmount(float amount) {
  // NaN would pass through `clamp` unchanged, so it is caught first.
  fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.f, 1.f);
}

void Image::paint(WidgetPainter& painter) {
  Rect r = painter.rect();
  const render::Sprite* s = sprite.get();
  if (preserveAspect && s && s->width() > 0 && s->height() > 0 && r.width > 0 && r.height > 0) {
    const float aspect = static_cast<float>(s->width()) / static_cast<float>(s->height());
    if (r.width / r.height > aspect) {
      // A square sprite in a 200 × 100 rectangle becomes 100 wide, moved 50 to the right.
      const float w = r.height * aspect;
      r = {r.x + (r.width - w) / 2, r.y, w, r.height};
    } else {
      const float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
  }
  const render::TextureData* texture = s ? &s->texture() : nullptr;
  const Color c = drawColor();
  if (type == ImageType::Simple || fillAmount_ >= 1) {
    painter.quad(r.min(), r.max(), {0, 1}, {1, 0}, c, texture);
    return;
  }
  if (fillAmount_ <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * fillAmount_;
      if (fillOrigin == 1) part.x = r.x + r.width - part.width;
    } else {
      part.height = r.height * fillAmount_;
      if (fillOrigin == 1) part.y = r.y + r.height - part.height;
    }
    painter.quad(part.min(), part.max(), uvAt(r, part.min()), uvAt(r, part.max()), c, texture);
    return;
  }
  // Radial: a fan from the centre through the rectangle's edge, over the filled angle.
  const float starts[4] = {-kTau / 4, 0, kTau / 4, kTau / 2};
  // Origins 0 to 3 start at the bottom, right, top and left, with angles counter-clockwise from
  // the right.
  const float start = starts[std::clamp(fillOrigin, 0, 3)];
  const float sweep = (fillClockwise ? -1.f : 1.f) * fillAmount_ * kTau;
  // At most seven are used: the centre, both ends of the sweep and four corners.
  Vec2 points[8];
  Vec2 uvs[8];
  int n = 0;
  points[n++] = r.center();
  points[n++] = boundaryPoint(r, start);
  // Corners passed on the way, in the order of the sweep.
  const float cornerAngles[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                                 std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
  float found[4];
  int corners = 0;
  for (float a : cornerAngles) {
    float rel = (a - start) * (sweep < 0 ? -1.f : 1.f);
    // Wraps the angle into one turn from the start; the second `fmod` is needed because the first
    // keeps a negative sign.
    rel = std::fmod(std::fmod(rel, kTau) + kTau, kTau);
    // Starting at the top, clockwise, half filled, a square's right corners lie at 45 and 135
    // degrees and are kept; the left ones, at 225 and 315, are not.
    if (rel > 0 && rel < std::abs(sweep)) found[corners++] = rel;
  }
  // The fan needs its points in sweep order, but the corners were listed from the top right
  // whatever the start and direction.
  for (int i = 1; i < corners; ++i)  // at most four: insertion sort
    for (int j = i; j > 0 && found[j - 1] > found[j]; --j) std::swap(found[j - 1], found[j]);
  for (int i = 0; i < corners; ++i)
    points[n++] = boundaryPoint(r, start + found[i] * (sweep < 0 ? -1.f : 1.f));
  points[n++] = boundaryPoint(r, start + sweep);
  for (int i = 0; i < n; ++i) uvs[i] = uvAt(r, points[i]);
  painter.fan(points, uvs, n, c, texture);
}

}  // namespace engine::widgets
