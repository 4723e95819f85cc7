// A small world for render tests: an application, a scene and an orthographic camera looking
// down +z at the playfield, framing 9 × 16 units.
#pragma once

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace test {

struct RenderScene {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("render");
  engine::render::RenderSystem& renderer = app.subsystem<engine::render::RenderSystem>();
  engine::Camera* camera = nullptr;

  explicit RenderScene(int width = 270, int height = 480) {
    engine::Screen::setSize(width, height);
    engine::SceneObject& o = scene.createObject("Main Camera");
    o.setTag(engine::Camera::kMainCameraTag);
    o.transform().setPosition({0, 0, -10});
    camera = &o.addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8;
    camera->backgroundColor = engine::Color::fromHex(0x202830);
  }
  ~RenderScene() { engine::Screen::reset(); }

  /// A mesh renderer at `position` drawing `mesh` with `material` (both owned by the caller).
  engine::render::MeshRenderer& box(engine::Vec3 position, engine::render::Mesh& mesh,
                                    engine::render::Material* material, const char* name = "box") {
    engine::SceneObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    auto& r = o.addComponent<engine::render::MeshRenderer>();
    r.mesh = &mesh;
    r.setSharedMaterial(material);
    return r;
  }
};

/// Keeps quiet about the errors a test provokes, and collects them.
struct QuietLog {
  QuietLog() { engine::Log::setEcho(false); }
  ~QuietLog() { engine::Log::setEcho(true); }
  engine::LogCapture capture;
};

}  // namespace test
