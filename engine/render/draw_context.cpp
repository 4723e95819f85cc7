/*
 * Gathers what one camera draws into the frame's shared `DrawList`. `beginView` records where each
 * list stands and `endView` turns the growth since then into counts, so whatever is added between
 * the two calls belongs to the last view. Opaque meshes go straight into the list, while blended
 * ones wait in a borrowed scratch vector until `endView` sorts them and appends them.
 */
#include "engine/render/draw_context.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/material.hpp"

namespace engine::render {
namespace {
// Points this close to the previous one add nothing but a direction that cannot be trusted.
constexpr float kMinStripStep = 1e-4f;
}  // namespace

void DrawContext::beginView() {
  // The caller must have pushed the view already, since `back()` on an empty vector is undefined.
  ViewDraw& v = list_.views.back();
  v.firstMesh = static_cast<std::uint32_t>(list_.meshes.size());
  v.firstStrip = static_cast<std::uint32_t>(list_.strips.size());
  v.firstParticleBatch = static_cast<std::uint32_t>(list_.particleBatches.size());
  v.firstUiBatch = static_cast<std::uint32_t>(list_.uiBatches.size());
  // The scratch vector belongs to the caller and outlives this object; anything left in it would
  // be drawn in this view too.
  blended_.clear();
}

void DrawContext::endView() {
  ViewDraw& v = list_.views.back();
  // Taken before the blended meshes are appended: with 4 opaque and 3 blended ones,
  // `opaqueMeshCount` is 4 and `meshCount` becomes 7.
  v.opaqueMeshCount = static_cast<std::uint32_t>(list_.meshes.size()) - v.firstMesh;
  std::sort(blended_.begin(), blended_.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
  list_.meshes.insert(list_.meshes.end(), blended_.begin(), blended_.end());
  blended_.clear();
  v.meshCount = static_cast<std::uint32_t>(list_.meshes.size()) - v.firstMesh;
  v.stripCount = static_cast<std::uint32_t>(list_.strips.size()) - v.firstStrip;
  v.particleBatchCount =
      static_cast<std::uint32_t>(list_.particleBatches.size()) - v.firstParticleBatch;
  v.uiBatchCount = static_cast<std::uint32_t>(list_.uiBatches.size()) - v.firstUiBatch;
}

void DrawContext::addMesh(const MeshDraw& draw, bool blended) {
  if (blended)
    blended_.push_back(draw);
  else
    list_.meshes.push_back(draw);
}

ParticleBatch& DrawContext::beginParticles(MaterialShader shader) {
  // The returned reference holds only until the next batch is added, which may move the vector.
  // `count` starts at 0 and is the caller's to fill in.
  ParticleBatch& b = list_.particleBatches.emplace_back();
  b.first = static_cast<std::uint32_t>(list_.particles.size());
  b.shader = shader;
  return b;
}

void DrawContext::addStrip(const Vec3* points, std::size_t count, float startWidth, float endWidth,
                           Color startColor, Color endColor, const Material* material) {
  if (count < 2) return;
  float total = 0;
  std::size_t kept = 1;
  // The whole length has to be known before the first vertex is written, because width and colour
  // depend on each point's share of it.
  for (std::size_t i = 1; i < count; ++i) {
    const float step = Vec3::distance(points[i], points[i - 1]);
    if (step > kMinStripStep) {
      total += step;
      ++kept;
    }
  }
  // Leaving before `emplace_back` keeps strips without vertices out of the list.
  if (kept < 2) return;

  const ViewDraw& v = view();
  StripDraw& strip = list_.strips.emplace_back();
  strip.firstVertex = static_cast<std::uint32_t>(list_.stripVertices.size());
  if (material) {
    strip.tint = material->color;
    strip.shader = material->shader;
    // A material without these floats starts fading at 0 and takes one world unit to do so.
    strip.fadeStart = material->getFloat("dist", 0);
    strip.fadeLength = material->getFloat("fade", 1);
  } else {
    strip.tint = Color::fromHex(0xff00ff);  // no material: plainly visible
  }

  float along = 0;
  std::size_t prev = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      const float step = Vec3::distance(points[i], points[prev]);
      if (step <= kMinStripStep) continue;
      along += step;
    }
    // The direction through this point: from the previous kept point to the next distinct one.
    std::size_t next = i + 1;
    while (next < count && Vec3::distance(points[next], points[i]) <= kMinStripStep) ++next;
    // Spanning both neighbours turns the ribbon evenly at a corner; the two ends use their single
    // neighbour. For x = 0, 1, 1, 3 the second point looks from 0 to 3, and the repeated 1 is
    // skipped.
    const Vec3 from = i > 0 ? points[prev] : points[i];
    const Vec3 to = next < count ? points[next] : points[i];
    Vec3 side = Vec3::cross(to - from, v.forward).normalized();
    // A stretch running straight at or away from the camera has no sideways direction of its own,
    // and without this the ribbon would collapse to zero width.
    if (side.sqrLength() == 0) side = v.right;
    const float t = total > 0 ? along / total : 0;
    // Half the width goes to either side: from 0.4 to 0.2 at t = 0.5 the width is 0.3, so `half`
    // is 0.15.
    const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    const Color c = Color::lerp(startColor, endColor, t);
    list_.stripVertices.push_back({points[i] + side * half, c, along});
    list_.stripVertices.push_back({points[i] - side * half, c, along});
    prev = i;
  }
  strip.vertexCount = static_cast<std::uint32_t>(list_.stripVertices.size()) - strip.firstVertex;
}

}  // namespace engine::render
