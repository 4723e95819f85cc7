/// What draws a frame's draw list: a window's backend (the platform's GL one), or the null one of
/// headless runs.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

class DrawList;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws `list` (and presents it, for a window).
  virtual void draw(const DrawList& list) = 0;
  /// The last frame's final image as RGBA bytes, rows from the top. False when the backend
  /// draws no pixels.
  virtual bool readPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
    return false;
  }
  /// False for the null backend.
  virtual bool drawsPixels() const { return false; }
  /// The size in pixels of the view it draws into; false when it draws into none.
  virtual bool viewSize(int& /*width*/, int& /*height*/) const { return false; }
};

/// Headless: nothing is drawn and no draw list is built for it (`RenderSystem::buildDrawList`
/// still makes one on request, to check what would be drawn).
class NullBackend final : public RenderBackend {
 public:
  void draw(const DrawList&) override;
  std::uint64_t frames() const { return frames_; }

 private:
  std::uint64_t frames_ = 0;
  std::vector<std::uint64_t> released_;
};

}  // namespace engine::render
