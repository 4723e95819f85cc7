// A screen canvas on a 1080 × 1920 view (one canvas unit per pixel) and helpers to put widgets
// on it.
#pragma once

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_system.hpp"

namespace test {

struct WidgetScene {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("ui");
  engine::SceneObject& root = scene.createObject("Canvas");
  engine::widgets::Canvas& canvas = root.addComponent<engine::widgets::Canvas>();
  engine::widgets::WidgetSystem& widgets = app.subsystem<engine::widgets::WidgetSystem>();

  WidgetScene() { engine::Screen::setSize(1080, 1920); }
  ~WidgetScene() { engine::Screen::reset(); }

  /// An object under `parent` (the canvas by default) with a rectangle of `size` whose centre
  /// sits at `centre` in the parent's space (pivot and anchors in the middle).
  engine::SceneObject& rect(const char* name, engine::Vec2 centre, engine::Vec2 size,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = scene.createObject(name, &(parent ? parent : &root)->transform());
    auto& rt = o.addComponent<engine::widgets::RectTransform>();
    rt.sizeDelta = size;
    rt.setAnchoredPosition(centre);
    return o;
  }
  /// The same with an image on it (a pointer target).
  engine::widgets::Image& image(const char* name, engine::Vec2 centre, engine::Vec2 size,
                                engine::SceneObject* parent = nullptr) {
    return rect(name, centre, size, parent).addComponent<engine::widgets::Image>();
  }

  /// A view pixel from canvas units around the screen's centre (1 unit = 1 pixel here).
  static engine::Vec2 px(engine::Vec2 centred) { return {540 + centred.x, 960 + centred.y}; }

  void press(engine::Vec2 at) { widgets.routePointer({px(at), true, true, false}); }
  void hold(engine::Vec2 at) { widgets.routePointer({px(at), false, true, false}); }
  void release(engine::Vec2 at) { widgets.routePointer({px(at), false, false, true}); }
  void tap(engine::Vec2 at) {
    press(at);
    release(at);
  }
};

struct QuietLog {
  QuietLog() { engine::Log::setEcho(false); }
  ~QuietLog() { engine::Log::setEcho(true); }
  engine::LogCapture capture;
};

}  // namespace test
