/// Draws the draw list with OpenGL 3.3 core: the world into an offscreen target, the
/// post-processing pass, the widgets on top, then the result into the window's letterboxed view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.hpp"

namespace engine::render {
class RenderSystem;
}

namespace engine::platform {

class SdlWindow;

class GlBackend final : public render::RenderBackend {
 public:
  /// Compiles the shaders in the context of `window` (which must outlive the backend). Null, with
  /// `error` naming what failed, when a shader does not compile or link.
  static std::unique_ptr<GlBackend> create(SdlWindow& window, std::string& error);
  ~GlBackend() override;

  void draw(const render::DrawList& list) override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  bool drawsPixels() const override { return true; }
  bool viewSize(int& width, int& height) const override;

  /// The number of samples of the world target (1 when multisampling is unavailable).
  int samples() const;

 private:
  struct State;
  explicit GlBackend(SdlWindow& window);
  std::unique_ptr<State> s_;
};

/// Hands `renderer` a GL backend for `window`: it draws there from now on and keeps `Screen` at
/// the size of the window's game view. False (after one error line) when GL cannot start; the
/// null backend then stays and the game runs on. Call `renderer.releaseBackend()` before the
/// window closes, while its context still exists.
bool useWindow(render::RenderSystem& renderer, SdlWindow& window);

}  // namespace engine::platform
