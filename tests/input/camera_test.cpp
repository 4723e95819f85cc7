// Cameras: rays through the screen onto the playfield, the conversions both ways, the main camera.

#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Camera;
using engine::Vec3;

constexpr float kEps = 1e-3f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::reset(); }
  void TearDown() override { engine::Screen::reset(); }

  Camera& makeCamera(bool orthographic, Vec3 position = {0, 0, -10}) {
    engine::SceneObject& object = scene.createObject("Camera");
    object.setTag(Camera::kMainCameraTag);
    object.transform().setPosition(position);
    Camera& camera = object.addComponent<Camera>();
    camera.orthographic = orthographic;
    return camera;
  }

  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("cameras");
};

TEST_F(CameraTest, OrthographicScreenCornersLandOnThePlayfield) {
  Camera& camera = makeCamera(true, {2, 3, -10});
  camera.orthographicSize = 8;
  const float halfWidth = 8.f * 1080.f / 1920.f;
  struct Case {
    Vec3 pixel;
    Vec3 world;
  } cases[] = {
      {{540, 960, 0}, {2, 3, 0}},
      {{0, 0, 0}, {2 - halfWidth, 3 - 8, 0}},  // bottom left: origin of the pixels
      {{1080, 1920, 0}, {2 + halfWidth, 3 + 8, 0}},
      {{1080, 960, 0}, {2 + halfWidth, 3, 0}},
  };
  for (const Case& c : cases) {
    auto hit = camera.screenPointToPlane(c.pixel);
    ASSERT_TRUE(hit.has_value());
    expectNear(*hit, c.world);
    // Orthographic rays are parallel to the forward and start on the near plane.
    engine::Ray ray = camera.screenPointToRay(c.pixel);
    expectNear(ray.direction, {0, 0, 1});
    EXPECT_NEAR(ray.origin.z, -10 + camera.nearClipPlane, kEps);
  }
}

TEST_F(CameraTest, PerspectiveRaysSpreadByTheFieldOfView) {
  Camera& camera = makeCamera(false);
  camera.fieldOfView = 60;
  const float halfHeight = 10 * std::tan(30.f * 3.14159265f / 180.f);
  const float halfWidth = halfHeight * 1080.f / 1920.f;
  struct Case {
    Vec3 pixel;
    Vec3 world;
  } cases[] = {
      {{540, 960, 0}, {0, 0, 0}},
      {{540, 1920, 0}, {0, halfHeight, 0}},
      {{0, 0, 0}, {-halfWidth, -halfHeight, 0}},
      {{810, 480, 0}, {halfWidth / 2, -halfHeight / 2, 0}},
  };
  for (const Case& c : cases) {
    auto hit = camera.screenPointToPlane(c.pixel);
    ASSERT_TRUE(hit.has_value());
    expectNear(*hit, c.world);
    // Every ray starts on the near plane and passes through the camera's position.
    engine::Ray ray = camera.screenPointToRay(c.pixel);
    EXPECT_NEAR(ray.origin.z, -10 + camera.nearClipPlane, kEps);
    Vec3 back = ray.origin - ray.direction * (camera.nearClipPlane / ray.direction.z);
    expectNear(back, {0, 0, -10});
  }
}

TEST_F(CameraTest, ARayThatMissesThePlayfieldGivesNothing) {
  Camera& away = makeCamera(false);
  away.transform().setEulerAngles({0, 180, 0});  // looks along -z, away from z = 0
  EXPECT_FALSE(away.screenPointToPlane({540, 960, 0}).has_value());
  Camera& edgeOn = makeCamera(true);
  edgeOn.transform().setEulerAngles({90, 0, 0});  // looks straight down -y, parallel to z = 0
  EXPECT_FALSE(edgeOn.screenPointToPlane({540, 960, 0}).has_value());
}

TEST_F(CameraTest, ConversionsRoundTripAndAgreeWithTheRenderMatrices) {
  for (bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = makeCamera(orthographic, {1, -2, -12});
    camera.transform().setEulerAngles({-20, 10, 15});  // tilted and rolled
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3, 4, 0}, Vec3{-2, 1, 2.5f}}) {
      Vec3 screen = camera.worldToScreenPoint(world);
      EXPECT_GT(screen.z, 0);
      expectNear(camera.screenToWorldPoint(screen), world);
      // The renderer's clip space puts the point at the same place of the view.
      Camera::Matrix v = camera.viewMatrix(), p = camera.projectionMatrix();
      float eye[4], clip[4];
      for (int r = 0; r < 4; ++r)
        eye[r] = v[r] * world.x + v[4 + r] * world.y + v[8 + r] * world.z + v[12 + r];
      for (int r = 0; r < 4; ++r)
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
      Vec3 viewport = camera.worldToViewportPoint(world);
      EXPECT_NEAR(clip[0] / clip[3] * 0.5f + 0.5f, viewport.x, kEps);
      EXPECT_NEAR(clip[1] / clip[3] * 0.5f + 0.5f, viewport.y, kEps);
      EXPECT_NEAR(-eye[2], viewport.z, kEps);
      EXPECT_LT(std::abs(clip[2] / clip[3]), 1.f);  // between the near and far planes
    }
  }
}

TEST_F(CameraTest, TheScreenSizeSetsAspectAndPixels) {
  Camera& camera = makeCamera(true);
  engine::Screen::setSize(600, 300);
  EXPECT_EQ(camera.pixelWidth(), 600);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.f);
  expectNear(*camera.screenPointToPlane({600, 150, 0}), {10, 0, 0});
  engine::Screen::setSize(0, -5);  // a minimised window must not divide by zero
  EXPECT_EQ(camera.pixelWidth(), 1);
  EXPECT_EQ(camera.pixelHeight(), 1);
}

TEST_F(CameraTest, AViewNarrowerThanNineBySixteenSeesTheSameWidthAndMoreHeight) {
  // The playfield is made for 9:16: at that shape or wider the authored size is the height seen;
  // a taller phone keeps the 9:16 width instead of cropping it.
  struct Case {
    int width, height;
    float halfWidth, halfHeight;  // seen at depth 10 (orthographic size 5, or 53.13 degrees)
  };
  const Case cases[] = {
      {1080, 1920, 5 * 9.f / 16, 5},
      {768, 1024, 3.75f, 5},                // a tablet: wider, same height
      {1080, 2520, 5 * 9.f / 16, 6.5625f},  // 9:21: same width, taller
      {1080, 2340, 5 * 9.f / 16, 6.09375f},
  };
  for (bool orthographic : {true, false}) {
    Camera& camera = makeCamera(orthographic);
    camera.fieldOfView = 53.130102f;  // tan(half) = 0.5: half the depth up and down
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (orthographic ? "orthographic " : "perspective ")
                                        << c.width << " x " << c.height);
      engine::Screen::setSize(c.width, c.height);
      const Vec3 corner = camera.viewportToWorldPoint({1, 1, 10});
      EXPECT_NEAR(corner.x, c.halfWidth, 1e-3f);
      EXPECT_NEAR(corner.y, c.halfHeight, 1e-3f);
      // And the way back.
      expectNear(camera.worldToViewportPoint(corner), {1, 1, 10});
    }
  }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  engine::SceneObject& untagged = scene.createObject("Other");
  untagged.addComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = makeCamera(true);
  Camera& second = makeCamera(false);
  EXPECT_EQ(Camera::main(), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.setEnabled(true);
  first.sceneObject().setActive(false);
  EXPECT_EQ(Camera::main(), &second);
  app.destroyImmediate(second.sceneObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ReadFromContentWithBadValuesReportedAndTamed) {
  engine::LogCapture log;
  engine::Log::setEcho(false);
  engine::ReadContext ctx("content/scenes/test.scene.json", nullptr);
  auto doc = engine::Json::parse(R"({"objects": [{"id": 1, "name": "Cam", "tag": "MainCamera",
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": -3,
                      "farClipPlane": 50, "backgroundColor": "#102030"}]}]})");
  engine::readSceneObjects(scene, doc, ctx);
  engine::Log::setEcho(true);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 50);
  EXPECT_NEAR(camera->backgroundColor.g, 0x20 / 255.f, 1e-6f);
  EXPECT_TRUE(log.contains("Camera on \"Cam\": orthographicSize must be above 0"));
  // A bad size must not poison the conversions with NaN.
  Vec3 p = camera->screenToWorldPoint({100, 100, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
