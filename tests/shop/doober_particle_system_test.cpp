// Coins as particles: every coin emitted is reported exactly once, by its arrival or at the end
// of the flight, and the coins fly at the counter wherever it shows on the screen.

#include "game/shop/doober_particle_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/particle_image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/variables/transform_variable.hpp"
#include "support/paths.hpp"

namespace project::test {
namespace {

using engine::Vec3;

// One simulated frame. The tests advance the application in whole steps of this length, so the
// times they measure move in steps of it too.
constexpr double kFrameDt = 0.01;
// A report can only be noticed on a frame, so it may come up to one step off the ideal moment. The
// tiny extra absorbs rounding in the summed times.
constexpr double kSlack = kFrameDt + 1e-6;

// Runs an application over the shipped content folder with one empty scene, which each test fills
// from JSON. Log echo and screen size are static settings that outlive the application, so the
// constructor sets them and the destructor puts them back for the tests that follow.
class Doober : public ::testing::Test {
 protected:
  static engine::ApplicationConfig config() {
    engine::ApplicationConfig c;
    c.contentDir = testsupport::contentDir();
    return c;
  }
  Doober() {
    engine::Log::setEcho(false);
    // The line-of-sight test depends on this size: it expects 120 canvas units to cover 60 pixels.
    engine::Screen::setSize(540, 960);
  }
  ~Doober() override {
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  /// Reads `objects` into the scene (the content folder's assets can be named).
  void read(const std::string& objects) {
    // The context collects read errors instead of stopping, so the count is checked afterwards. A
    // failed ASSERT here leaves this helper but not the test that called it.
    engine::ReadContext ctx("doober.scene.json", &app.subsystem<engine::AssetDatabase>());
    engine::readSceneObjects(scene, engine::Json::parse(objects), ctx);
    ASSERT_EQ(ctx.errorCount(), 0u);
  }
  // The result is dereferenced unchecked, so the name must exist in the scene. Inactive objects
  // are found as well, which lets a test switch an object off and on again by name.
  engine::SceneObject& object(const char* name) { return *scene.findObject(name, true); }
  DooberParticleSystem& doober(const char* name = "Coins") {
    return *object(name).getComponent<DooberParticleSystem>();
  }
  common::variables::TransformVariable& counterVariable() {
    // This is the same asset that the scenes name in _targetFollowTransform, so a value set here
    // is the one the burst follows.
    return *app.subsystem<engine::AssetDatabase>().load<common::variables::TransformVariable>(
        "assets/shop/coin_counter");
  }
  double now() { return app.time().time(); }
  /// Steps whole frames for `seconds`, drawing each as the window does (the layout runs then).
  void run(double seconds, bool draw = false) {
    // Rounding keeps a quotient such as 29.9999 from losing a frame: 0.3 s gives 30 steps. Zero or
    // negative time gives none, so a step already due runs at once.
    for (long i = std::lround(seconds / kFrameDt); i > 0; --i) {
      app.step(kFrameDt);
      if (draw) app.subsystem<engine::render::RenderSystem>().buildDrawList();
    }
  }

  // Declared before the scene because the scene is created from it. Members are initialised in
  // this order.
  engine::Application app{config()};
  engine::Scene& scene = app.scenes().createScene("doober");
  engine::LogCapture log;
};

TEST_F(Doober, EveryEmittedCoinIsReportedOnceByItsMessageOrAtTheEndOfTheFlight) {
  struct Step {
    // Seconds since the start of the case, not since the previous step.
    double at;
    int emit = 0;
    int messages = 0;  // collision messages delivered then
  };
  struct Case {
    const char* name;
    float lifetime;
    std::vector<Step> steps;
    std::vector<double> reports;  // seconds after the start of each report
  };
  // The reports follow three rules. A message reports one coin if any is out and is otherwise
  // dropped: four messages for two coins give two reports, and early messages do not count against
  // a later emission. Coins without a message are reported at the end of the flight. A new
  // emission restarts that wait for all of them: two coins at 0 and three at 0.5 with a lifetime
  // of 1 are all reported at 1.5.
  const Case cases[] = {
      {"five out, two strike", 1, {{0, 5}, {0.3, 0, 2}}, {0.3, 0.3, 1, 1, 1}},
      {"two out, four messages", 1, {{0, 2}, {0.3, 0, 4}}, {0.3, 0.3}},
      {"no lifetime: all at once", 0, {{0, 3}}, {0, 0, 0}},
      {"a second emission half a lifetime on", 1, {{0, 2}, {0.5, 3}}, {1.5, 1.5, 1.5, 1.5, 1.5}},
      {"messages with nothing out", 1, {{0, 0, 2}, {0.2, 1}}, {1.2}},
      {"nothing to emit", 1, {{0, 0}, {0.1, -4}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one scene. The previous object has to be gone at once, or the lookup by name
    // could return it instead of the new one.
    if (engine::SceneObject* old = scene.findObject("Coins", true)) app.destroyImmediate(*old);
    // The system does not play by itself and its particles have no speed, so the coins come from
    // Emit and the messages are the ones the test sends.
    read(R"({"objects": [{"id": 1, "name": "Coins", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startLifetime": )" +
         std::to_string(c.lifetime) + R"(},
      {"type": "DooberParticleSystem", "_particleSystem": {"object": 1, "component": "ParticleSystem"}}
    ]}]})");
    // Lets the new components start before the first Emit. The clock for the case is read after
    // this frame.
    app.step(kFrameDt);
    DooberParticleSystem& d = doober();
    std::vector<double> reports;
    const double start = now();
    d.OnParticleReachedTarget().addListener([&] { reports.push_back(now() - start); });
    for (const Step& s : c.steps) {
      // Waits for what is left until the step's absolute time: with a step due at 0.3 and the
      // clock at 0, this runs 30 frames.
      run(s.at - (now() - start));
      const std::size_t before = reports.size();
      d.Emit(s.emit);
      // With no lifetime there is no flight to wait for, so the reports must arrive inside the
      // call. A negative amount counts as zero.
      if (c.lifetime == 0) {
        EXPECT_EQ(reports.size(), before + std::max(s.emit, 0)) << "before Emit returns";
      }
      // The handler is called by hand, which fixes the moment of arrival without any real
      // collision.
      for (int m = 0; m < s.messages; ++m) d.onParticleCollision(object("Coins"));
    }
    // The last steps come at 0.5 s or sooner and a flight lasts at most 1 s, so two more seconds
    // cover every report. A coin reported twice would show up as a wrong count.
    run(2);
    ASSERT_EQ(reports.size(), c.reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_NEAR(reports[i], c.reports[i], kSlack);
    EXPECT_EQ(d.DooberCount(), 0);
  }
  EXPECT_TRUE(log.errors().empty());
}

// One of the four coins is reported by its message and the other three by switching the object
// off, 0.2 s into a flight of 1 s. Running on past the flight's end after switching it on again
// shows that the old wait does not report them a second time.
TEST_F(Doober, CoinsStillOutWhenTheScreenGoesAreReportedThen) {
  read(R"({"objects": [{"id": 1, "name": "Coins", "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startLifetime": 1},
    {"type": "DooberParticleSystem", "_particleSystem": {"object": 1, "component": "ParticleSystem"}}
  ]}]})");
  app.step(kFrameDt);
  int reports = 0;
  doober().OnParticleReachedTarget().addListener([&] { ++reports; });
  doober().Emit(4);
  doober().onParticleCollision(object("Coins"));
  run(0.2);
  object("Coins").setActive(false);
  EXPECT_EQ(reports, 4);
  EXPECT_EQ(doober().DooberCount(), 0);
  object("Coins").setActive(true);
  run(2);
  EXPECT_EQ(reports, 4) << "and not again at the end of the flight";
}

TEST_F(Doober, TheTargetSitsOnTheLineOfSightToTheCounter) {
  // A camera 20 in front of the playfield; two overlay canvases (the HUD with the counter, a
  // panel); one burst whose target is in the world, one whose target is on the panel.
  read(R"({"objects": [
    {"id": 1, "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"id": 2, "name": "World Counter", "transform": {"position": [3, 4, 0]}},
    {"id": 10, "name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 2}]},
    {"id": 11, "name": "UI Counter", "parent": 10, "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [120, -90]}]},
    {"id": 20, "name": "Panel", "components": [{"type": "Canvas"}]},
    {"id": 21, "name": "Panel Target", "parent": 20},
    {"id": 30, "name": "World Target"},
    {"id": 40, "name": "World Coins", "components": [
      {"type": "DooberParticleSystem", "_targetFollowTransform": "assets/shop/coin_counter",
       "_target": {"object": 30, "component": "Transform"}, "_cameraDistance": 10}]},
    {"id": 41, "name": "Panel Coins", "parent": 20, "components": [
      {"type": "DooberParticleSystem", "_targetFollowTransform": "assets/shop/coin_counter",
       "_target": {"object": 21, "component": "Transform"}, "_cameraDistance": 10}]}
  ]})");
  app.step(kFrameDt);
  // No frame is drawn in this test, so the layout is run by hand. The positions of the interface
  // objects are needed below.
  app.subsystem<engine::widgets::WidgetSystem>().layout();
  auto& camera = *object("Camera").getComponent<engine::Camera>();
  auto& hud = *object("HUD").getComponent<engine::widgets::Canvas>();
  auto& panel = *object("Panel").getComponent<engine::widgets::Canvas>();
  EXPECT_NEAR(hud.worldToScreenPoint(object("UI Counter").transform().position()).x, 60, 0.01f)
      << "120 reference units in, at half scale";

  struct Case {
    const char* name;
    const char* counter;
    const char* coins;
    bool orthographic;
  };
  const Case cases[] = {
      {"world counter, world target", "World Counter", "World Coins", false},
      {"interface counter, world target", "UI Counter", "World Coins", false},
      {"interface counter, world target, flat camera", "UI Counter", "World Coins", true},
      {"interface counter, target on another canvas", "UI Counter", "Panel Coins", false},
  };
  const Vec3 eye{0, 0, -20};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each case because the camera is shared. Otherwise the flat projection of the third
    // case would carry over into the fourth.
    camera.orthographic = c.orthographic;
    engine::Transform& counter = object(c.counter).transform();
    counterVariable().SetValue(&counter);
    DooberParticleSystem& d = doober(c.coins);
    // Aims without emitting, so the target's new position can be checked on its own.
    d.AimTarget();
    const engine::Transform& target = *d.Target();

    // Counter and target can live in different spaces, so they are compared in screen pixels. Each
    // is projected by what shows it: the HUD or the panel for interface objects, the camera for
    // objects in the world.
    const Vec3 want = engine::widgets::Canvas::screenCanvasOf(counter)
                          ? hud.worldToScreenPoint(counter.position())
                          : camera.worldToScreenPoint(counter.position());
    const bool onPanel = engine::widgets::Canvas::screenCanvasOf(target) != nullptr;
    const Vec3 got = onPanel ? panel.worldToScreenPoint(target.position())
                             : camera.worldToScreenPoint(target.position());
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
    // The camera distance is checked for targets in the world; on a panel the matching pixel is
    // enough.
    if (onPanel) continue;
    // A flat camera has parallel lines of sight, so the distance is depth along the view. In
    // perspective it is measured along the ray from the eye.
    if (c.orthographic) {
      EXPECT_NEAR(got.z, 10, 1e-3f) << "the distance in front of the camera";
    } else {
      EXPECT_NEAR((target.position() - eye).length(), 10, 1e-3f) << "the distance from it";
    }
    // Here the exact point is known too. The ray from (0, 0, -20) to (3, 4, 0) is about 20.62
    // long, so ten units along it lie near (1.46, 1.94, -10.30).
    if (&counter == &object("World Counter").transform()) {
      EXPECT_NEAR((target.position() - (eye + (Vec3{3, 4, 0} - eye).normalized() * 10)).length(), 0,
                  1e-4f);
    }
  }

  // With nothing to follow the target stays put, and the coins still count.
  counterVariable().SetValue(nullptr);
  object("World Target").transform().setPosition({7, 7, 7});
  int reports = 0;
  doober("World Coins").OnParticleReachedTarget().addListener([&] { ++reports; });
  doober("World Coins").Emit(2);
  EXPECT_EQ(object("World Target").transform().position().x, 7);
  EXPECT_EQ(reports, 2) << "no particle system: all at once";
}

TEST_F(Doober, TheShippedBurstFliesOverAPanelIntoACounterOnTheHud) {
  // The HUD's counter publishes itself; the burst sits on a win panel, another overlay.
  read(R"({"objects": [
    {"id": 1, "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8.8}]},
    {"id": 10, "name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 1}]},
    {"id": 11, "name": "Counter", "parent": 10, "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [120, -90]},
      {"type": "TransformVariableSetter", "_variable": "assets/shop/coin_counter"}]},
    {"id": 20, "name": "Win Panel", "components": [{"type": "Canvas", "sortingOrder": 5}]},
    {"id": 21, "name": "Backdrop", "parent": 20, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#000000c0"}]}
  ]})");
  auto* burstTemplate = engine::Resources::load<engine::Template>("coin_burst");
  ASSERT_NE(burstTemplate, nullptr);
  engine::SceneObject* burst =
      engine::instantiate(*burstTemplate, {}, {}, object("Win Panel").transform());
  ASSERT_NE(burst, nullptr);
  burst->getComponent<engine::widgets::RectTransform>()->setAnchoredPosition({0, -300});
  // One drawn frame lets the counter publish its transform and the layout place both canvases
  // before any position is read.
  run(kFrameDt, true);
  ASSERT_EQ(counterVariable().Value(), &object("Counter").transform());

  auto& hud = *object("HUD").getComponent<engine::widgets::Canvas>();
  auto& panel = *object("Win Panel").getComponent<engine::widgets::Canvas>();
  const Vec3 counterPixel = hud.worldToScreenPoint(object("Counter").transform().position());
  DooberParticleSystem& d = *burst->getComponent<DooberParticleSystem>();
  std::vector<double> reports;
  // Measured in unscaled time because the time scale is set to zero below, where scaled time would
  // stand still.
  const double start = app.time().unscaledTime();
  d.OnParticleReachedTarget().addListener(
      [&] { reports.push_back(app.time().unscaledTime() - start); });
  app.time().setTimeScale(0);  // a frozen game does not hold the coins
  d.Emit(12);
  // Nothing called AimTarget here, so a matching pixel shows that Emit aims the target itself.
  const Vec3 targetPixel = panel.worldToScreenPoint(d.Target()->position());
  EXPECT_NEAR(targetPixel.x, counterPixel.x, 0.01f);
  EXPECT_NEAR(targetPixel.y, counterPixel.y, 0.01f);

  // Returns how many coins are drawn and their mean distance in pixels from the counter. The
  // untextured backdrop is skipped, and a batch whose index count is not a multiple of six cannot
  // be made up of whole quads.
  auto meanDistance = [&](const engine::render::DrawList& list) {
    // The coins are the quads drawn with the coin's texture, above the backdrop.
    float sum = 0;
    int n = 0;
    for (std::size_t b = list.firstOverlayBatch; b < list.uiBatches.size(); ++b) {
      const auto& batch = list.uiBatches[b];
      if (!batch.texture || batch.indexCount % 6 != 0) continue;
      for (std::uint32_t i = 0; i < batch.indexCount; i += 6) {
        // The first and third index of a quad are taken as opposite corners, so their midpoint is
        // its centre: (100, 200) and (120, 220) give (110, 210).
        const Vec3 a = list.uiVertices[list.uiIndices[batch.firstIndex + i]].position;
        const Vec3 c = list.uiVertices[list.uiIndices[batch.firstIndex + i + 2]].position;
        sum += ((a + c) * 0.5f - Vec3{counterPixel.x, counterPixel.y, 0}).length();
        ++n;
      }
    }
    // With no coins the mean is given as 0, which avoids dividing by zero.
    return std::pair(n, n ? sum / static_cast<float>(n) : 0.f);
  };
  run(0.2, true);
  const auto& early = app.subsystem<engine::render::RenderSystem>().buildDrawList();
  EXPECT_TRUE(early.particles.empty()) << "not in the world, under the panel";
  const auto [shown, farAway] = meanDistance(early);
  EXPECT_EQ(shown, 12);
  run(0.4, true);
  const auto [stillShown, closer] =
      meanDistance(app.subsystem<engine::render::RenderSystem>().buildDrawList());
  // By 0.6 s some coins may have landed, so at least one is required rather than all twelve.
  EXPECT_GT(stillShown, 0);
  // The mean must shrink by more than a fifth: from 500 pixels to under 400, for example.
  EXPECT_LT(closer, farAway * 0.8f) << "on their way to the counter";
  EXPECT_TRUE(reports.empty() || reports.front() > 0.55) << "none lands before it has flown";

  run(0.6, true);  // 1.2 s: every coin has landed, before the flight's end would make up any
  ASSERT_EQ(reports.size(), 12u);
  EXPECT_LT(reports.back(), 1.15);
  EXPECT_EQ(burst->getComponent<engine::render::ParticleSystem>()->particleCount(), 0);
  // Passes the end of the flight, where coins that had already landed must not be reported again.
  run(1);
  EXPECT_EQ(reports.size(), 12u);
  object("Counter").setActive(false);  // the HUD goes: nothing to fly to
  EXPECT_EQ(counterVariable().Value(), nullptr);
  // The message is evaluated only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
}  // namespace project::test
