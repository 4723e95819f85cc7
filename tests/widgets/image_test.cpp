// Images: the area they cover when filled part way, horizontally or radially.

#include "engine/widgets/image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "widgets/widget_fixture.hpp"

namespace {

using engine::widgets::FillMethod;
using engine::widgets::Image;
using engine::widgets::ImageType;

/// The area (view pixels) of the overlay triangles in the draw list.
float drawnArea(const engine::render::DrawList& list) {
  // Sums half the absolute cross product of two edges per triangle, so winding does not matter.
  // Corners (0, 0), (4, 0) and (0, 4) give 16 / 2 = 8. Overlapping triangles count twice, so a
  // fill that painted a region double would show as too large.
  float area = 0;
  for (std::size_t b = list.firstOverlayBatch; b < list.uiBatches.size(); ++b) {
    const auto& batch = list.uiBatches[b];
    // Indices come in threes, counted from the batch's own first index.
    for (std::uint32_t i = 0; i < batch.indexCount; i += 3) {
      const auto& a = list.uiVertices[list.uiIndices[batch.firstIndex + i]].position;
      const auto& p = list.uiVertices[list.uiIndices[batch.firstIndex + i + 1]].position;
      const auto& c = list.uiVertices[list.uiIndices[batch.firstIndex + i + 2]].position;
      area += std::abs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / 2;
    }
  }
  return area;
}

TEST(ImageFill, TheFilledAreaFollowsTheFillAmount) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  };
  // The origin moves the filled part without changing its size, so it plays no part in the
  // expected area. An amount of 0 must leave an area of about 0.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Horizontal, 1, 0.6f},
      {FillMethod::Vertical, 0, 0.5f},    {FillMethod::Radial360, 0, 0.125f},
      {FillMethod::Radial360, 2, 0.5f},   {FillMethod::Radial360, 3, 0.75f},
      {FillMethod::Radial360, 1, 1.0f},   {FillMethod::Horizontal, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount);
    test::WidgetScene ui;
    // A square: from the middle of an edge, every eighth of a turn covers an eighth of it.
    Image& img = ui.image("bar", {0, 0}, {400, 400});
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.setFillAmount(c.amount);
    const auto& list = ui.app.subsystem<engine::render::RenderSystem>().buildDrawList();
    // An amount of 0.125 should cover 20000 of the 160000 square pixels, with 320 allowed either
    // way for rounding.
    EXPECT_NEAR(drawnArea(list), 400 * 400 * c.amount, 400 * 400 * 0.002f);
  }
}

TEST(ImageFill, TheFillAmountStaysWithinZeroAndOne) {
  test::WidgetScene ui;
  Image& img = ui.image("bar", {0, 0}, {10, 10});
  img.setFillAmount(3);
  EXPECT_EQ(img.fillAmount(), 1);
  img.setFillAmount(-1);
  EXPECT_EQ(img.fillAmount(), 0);
  // NaN fails each ordered comparison, so a clamp built only from < and > could let it through; it
  // has to end up as 0.
  img.setFillAmount(NAN);
  EXPECT_EQ(img.fillAmount(), 0);
}

}  // namespace
