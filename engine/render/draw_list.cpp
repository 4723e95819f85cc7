/*
 * Resets the frame's lists and packs UI quads into as few batches as their order allows. A batch
 * is one unbroken range of `uiIndices`, and `addUiQuad` extends the last one, so `beginUiBatch`
 * has to come first.
 */
#include "engine/render/draw_list.hpp"

#include <cstring>

namespace engine::render {

void DrawList::clear() {
  views.clear();
  meshes.clear();
  stripVertices.clear();
  strips.clear();
  particles.clear();
  particleBatches.clear();
  uiVertices.clear();
  uiIndices.clear();
  uiBatches.clear();
  // The view's size and the background colour are not reset and carry over to the next frame.
  firstOverlayBatch = 0;
  post = {};
}

void DrawList::addUiQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                         const UiVertex& d) {
  const auto base = static_cast<std::uint32_t>(uiVertices.size());
  uiVertices.push_back(a);
  uiVertices.push_back(b);
  uiVertices.push_back(c);
  uiVertices.push_back(d);
  // Two triangles share the diagonal a-c: with 8 vertices already present the indices are 8, 9, 10
  // and 8, 10, 11.
  const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  uiIndices.insert(uiIndices.end(), quad, quad + 6);
  uiBatches.back().indexCount += 6;
}

UiBatch& DrawList::beginUiBatch(const UiBatch& state) {
  if (!uiBatches.empty()) {
    UiBatch& last = uiBatches.back();
    const bool same = last.texture == state.texture && last.mode == state.mode &&
                      last.outlineWidth == state.outlineWidth &&
                      last.outlineColor == state.outlineColor && last.clipped == state.clipped &&
                      std::memcmp(last.clip, state.clip, sizeof last.clip) == 0;
    // Matching state is not enough: indices appended outside this batch would otherwise fall into
    // its range.
    if (same && last.firstIndex + last.indexCount == uiIndices.size()) return last;
  }
  UiBatch& batch = uiBatches.emplace_back(state);
  // Whatever range `state` carried is replaced, so callers need only fill in the look.
  batch.firstIndex = static_cast<std::uint32_t>(uiIndices.size());
  batch.indexCount = 0;
  return batch;
}

}  // namespace engine::render
