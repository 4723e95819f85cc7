/// Draws the draw list with OpenGL 3.3 core: the world into an offscreen target, the
/// post-processing pass, the widgets on top, then the result into the window's letterboxed view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.hpp"

namespace engine::render {

class RenderWindow;

class GlBackend final : public RenderBackend {
 public:
  /// Compiles the shaders in the context of `window` (which must outlive the backend). Null, with
  /// `error` naming what failed, when a shader does not compile or link.
  static std::unique_ptr<GlBackend> create(RenderWindow& window, std::string& error);
  ~GlBackend() override;

  void draw(const DrawList& list) override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  bool drawsPixels() const override { return true; }

  /// The number of samples of the world target (1 when multisampling is unavailable).
  int samples() const;

 private:
  struct State;
  explicit GlBackend(RenderWindow& window);
  std::unique_ptr<State> s_;
};

}  // namespace engine::render
