// Rendering costs.
//
// Workloads:
//   BM_DrawList         the frame's draw list with the null backend: 500 mesh renderers (cubes,
//                       5 materials, one in ten see-through), 20 lines of 10 points, 2,000
//                       particles (4 systems of 500, world space) and 100 widgets (50 images,
//                       50 text labels of 2-6 characters) under one screen canvas. Target: at
//                       most 0.5 ms per frame and no heap allocation per frame once steady
//                       (counter allocs/frame).
//   BM_FixtureFrameGl/0 one whole frame (step, draw, present) of content/scenes/render_fixture
//                       in a hidden 540 x 960 window with OpenGL (SDL's offscreen driver when
//                       there is no display); /1 the same in a visible window, for which it needs
//                       a display: run it under xvfb-run. Informative.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/bench_main.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "support/paths.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace render = engine::render;
namespace widgets = engine::widgets;

struct DrawListWorld {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bench");
  std::unique_ptr<render::Mesh> cube = render::Mesh::makeBox();
  std::vector<std::unique_ptr<render::Material>> materials;

  DrawListWorld() {
    engine::Screen::setSize(1080, 1920);
    engine::SceneObject& cam = scene.createObject("camera");
    cam.setTag(engine::Camera::kMainCameraTag);
    cam.transform().setPosition({0, 0, -20});
    cam.addComponent<engine::Camera>().orthographic = true;

    const Color colors[5] = {Color::fromHex(0x3b4a5c), Color::fromHex(0xe8322b),
                             Color::fromHex(0xff9a1f), Color::fromHex(0xf2f2f2),
                             Color(0.2f, 0.6f, 1, 0.5f)};
    for (const Color& c : colors) materials.push_back(std::make_unique<render::Material>(c));
    for (int i = 0; i < 500; ++i) {
      engine::SceneObject& o = scene.createObject("mesh");
      o.transform().setPosition(
          {static_cast<float>(i % 25) * 0.4f - 5, static_cast<float>(i / 25) * 0.7f - 7, -0.5f});
      auto& r = o.addComponent<render::MeshRenderer>();
      r.mesh = cube.get();
      r.setSharedMaterial(materials[i % 10 == 0 ? 4 : static_cast<std::size_t>(i % 4)].get());
    }
    for (int i = 0; i < 20; ++i) {
      auto& line = scene.createObject("line").addComponent<render::LineRenderer>();
      std::vector<Vec3> points;
      for (int k = 0; k < 10; ++k)
        points.push_back({static_cast<float>(k) * 0.5f - 2, static_cast<float>(i) * 0.5f - 5, -1});
      line.setPositions(points);
    }
    for (int i = 0; i < 4; ++i) {
      auto& ps = scene.createObject("particles").addComponent<render::ParticleSystem>();
      ps.stop(true);
      ps.simulationSpace = render::ParticleSpace::World;
      ps.startLifetime = render::ParticleValue(1e6f);
      ps.maxParticles = 500;
      ps.emit(500);
    }
    engine::SceneObject& canvas = scene.createObject("canvas");
    canvas.addComponent<widgets::Canvas>();
    for (int i = 0; i < 100; ++i) {
      engine::SceneObject& o = scene.createObject("widget", &canvas.transform());
      auto& rt = o.addComponent<widgets::RectTransform>();
      rt.sizeDelta = {200, 80};
      rt.setAnchoredPosition(
          {static_cast<float>(i % 5) * 210 - 420, static_cast<float>(i / 5) * 90 - 900});
      if (i % 2 == 0) {
        o.addComponent<widgets::Image>().color = Color(0, 0, 0, 0.5f);
      } else {
        auto& label = o.addComponent<widgets::TextLabel>();
        label.setText("x" + std::to_string(i * 97));
        label.outlineWidth = 3;
      }
    }
  }
  ~DrawListWorld() { engine::Screen::reset(); }
};

void BM_DrawList(benchmark::State& state) {
  DrawListWorld world;
  auto& renderer = world.app.subsystem<render::RenderSystem>();
  // Warm up: glyphs into the atlas, lists to their steady capacity.
  for (int i = 0; i < 3; ++i) renderer.buildDrawList();
  const std::uint64_t before = bench::allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.buildDrawList().meshes.data());
    ++frames;
  }
  const auto& list = renderer.drawList();
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
  state.counters["meshes"] = static_cast<double>(list.meshes.size());
  state.counters["strips"] = static_cast<double>(list.strips.size());
  state.counters["particles"] = static_cast<double>(list.particles.size());
  state.counters["uiBatches"] = static_cast<double>(list.uiBatches.size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_FixtureFrameGl(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  config.headless = false;
  engine::Application app(config);
  engine::platform::WindowConfig w;
  w.visible = state.range(0) == 1;
  w.vsync = false;
  if (w.visible && !engine::platform::SdlWindow::displayAvailable()) {
    state.SkipWithError("no display for a visible window (run under xvfb-run)");
    return;
  }
  std::string error;
  auto window = engine::platform::SdlWindow::open(w, error);
  auto& renderer = app.subsystem<render::RenderSystem>();
  if (!window || !engine::platform::useWindow(renderer, *window)) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  engine::installContent(app);
  std::vector<std::string> list = app.scenes().buildList();
  list.push_back("render_fixture");
  app.scenes().setBuildList(list);
  if (!app.scenes().loadScene("render_fixture")) {
    state.SkipWithError("render_fixture does not load");
    return;
  }
  for (int i = 0; i < 5; ++i) app.step(1.0 / 60);
  for (auto _ : state) {
    app.step(1.0 / 60);
    glFinish();  // count the GPU's work too, not only queueing it
  }
  state.SetLabel(window->driver());
  renderer.releaseBackend();
  engine::Log::setEcho(true);
}
// 0: a hidden window (frames end in the offscreen targets); 1: a visible one (each frame is also
// shown, which under Xvfb means copying it to the X server).
BENCHMARK(BM_FixtureFrameGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

SLASH_BENCHMARK_MAIN()
