// The state-driven camera rig: which virtual camera it looks through for each animator state,
// how it blends between them, and what it does with a rig authored wrongly.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/render/camera_blend.hpp"
#include "engine/render/state_driven_camera.hpp"
#include "engine/render/virtual_camera.hpp"
#include "render/scene_fixture.hpp"

namespace {

using engine::Quat;
using engine::Vec3;
using engine::render::CameraBlend;
using engine::render::CameraBlendStyle;
using engine::render::StateDrivenCamera;
using engine::render::VirtualCamera;

// Eight frames to a one-second blend, four to its half; both exact in binary.
constexpr double kDt = 0.125;

class CameraRig : public ::testing::Test {
 protected:
  CameraRig() {
    // "idle" has no instruction; "ghost" names a state the controller lacks.
    for (const char* state : {"wide", "close", "side", "idle"}) controller.addState(state, nullptr);
    controller.setDefaultState(0);
    auto& director = world.scene.createObject("Director");
    animator = &director.addComponent<engine::anim::Animator>();
    animator->setController(&controller);
    wide = &virtualCamera("Wide", {1, 1, -12}, Quat::identity(), 7, 60);
    close = &virtualCamera("Close", {5, 3, -8}, Quat::euler(0, 0, 40), 3, 30);
    side = &virtualCamera("Side", {-7, 1, -12}, Quat::euler(0, 0, -20), 9, 80);
    rig = &world.camera->sceneObject().addComponent<StateDrivenCamera>();
    rig->animatedTarget = animator;
    rig->instructions = {{"wide", wide}, {"close", close}, {"side", side}};
  }

  VirtualCamera& virtualCamera(const char* name, Vec3 at, Quat rotation, float size, float fov) {
    auto& o = world.scene.createObject(name);
    o.transform().setPosition(at);
    o.transform().setRotation(rotation);
    auto& v = o.addComponent<VirtualCamera>();
    v.orthographicSize = size;
    v.fieldOfView = fov;
    return v;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.app.step(kDt);
  }
  Vec3 position() const { return world.camera->transform().position(); }
  Quat rotation() const { return world.camera->transform().rotation(); }

  // The real camera is `fraction` of the way from `a` to `b` in position, rotation and lens.
  void expectBetween(const VirtualCamera& a, const VirtualCamera& b, float fraction,
                     const std::string& where) {
    SCOPED_TRACE(where);
    const Vec3 pa = a.transform().position(), pb = b.transform().position();
    const Vec3 want = pa + (pb - pa) * fraction;
    EXPECT_NEAR(Vec3::distance(position(), want), 0, 1e-4);
    EXPECT_NEAR(world.camera->orthographicSize,
                a.orthographicSize + (b.orthographicSize - a.orthographicSize) * fraction, 1e-4);
    EXPECT_NEAR(world.camera->fieldOfView,
                a.fieldOfView + (b.fieldOfView - a.fieldOfView) * fraction, 1e-3);
    const Quat ra = a.transform().rotation(), rb = b.transform().rotation();
    EXPECT_NEAR(Quat::angle(ra, rotation()), Quat::angle(ra, rb) * fraction, 0.05);
    EXPECT_NEAR(Quat::angle(rotation(), rb), Quat::angle(ra, rb) * (1 - fraction), 0.05);
  }

  test::QuietLog log;
  test::RenderScene world;
  engine::anim::AnimatorController controller;
  engine::anim::Animator* animator = nullptr;
  VirtualCamera* wide = nullptr;
  VirtualCamera* close = nullptr;
  VirtualCamera* side = nullptr;
  StateDrivenCamera* rig = nullptr;
};

TEST_F(CameraRig, EachStyleBlendsThePoseAndLensByItsCurve) {
  CameraBlend custom{CameraBlendStyle::Custom, 1, {}};
  custom.customCurve.addKey({0, 0, 0, 0});
  custom.customCurve.addKey({0.5f, 0.9f, 0, 0});
  custom.customCurve.addKey({1, 1, 0, 0});
  struct Case {
    CameraBlend blend;
    float atStart, atHalf;  // blend fractions on the first frame and half-way
  };
  // HardIn and HardOut are one power steeper than EaseIn and EaseOut.
  const Case cases[] = {
      {{CameraBlendStyle::Cut, 1, {}}, 1, 1},
      {{CameraBlendStyle::EaseInOut, 0, {}}, 1, 1},  // no time: a cut too
      {{CameraBlendStyle::EaseInOut, 1, {}}, 0, 0.5f},
      {{CameraBlendStyle::EaseIn, 1, {}}, 0, 0.25f},
      {{CameraBlendStyle::EaseOut, 1, {}}, 0, 0.75f},
      {{CameraBlendStyle::HardIn, 1, {}}, 0, 0.125f},
      {{CameraBlendStyle::HardOut, 1, {}}, 0, 0.875f},
      {{CameraBlendStyle::Linear, 1, {}}, 0, 0.5f},
      {custom, 0, 0.9f},
  };
  frames(1);  // start: snapped to the default state's camera
  expectBetween(*wide, *wide, 0, "snapped at start");
  VirtualCamera* from = wide;
  for (const Case& c : cases) {
    const std::string name(engine::render::cameraBlendStyleName(c.blend.style));
    VirtualCamera* to = from == wide ? close : wide;
    rig->SetDefaultBlend(c.blend);
    ASSERT_TRUE(animator->play(to == wide ? "wide" : "close"));
    frames(1);
    EXPECT_EQ(rig->LiveCamera(), to) << name;
    EXPECT_EQ(rig->IsBlending(), c.atStart < 1) << name;
    expectBetween(*from, *to, c.atStart, name + " on the first frame");
    frames(4);
    expectBetween(*from, *to, c.atHalf, name + " half-way");
    frames(4);
    EXPECT_FALSE(rig->IsBlending()) << name;
    expectBetween(*from, *to, 1, name + " at the end");
    from = to;
  }
  EXPECT_TRUE(log.capture.errors().empty());
}

TEST_F(CameraRig, ABlendInterruptedHalfWayTurnsFromWhereTheCameraIs) {
  rig->SetDefaultBlend(CameraBlendStyle::Linear, 1);
  frames(1);
  animator->play("close");
  frames(5);
  const Vec3 midway = position();
  const float midSize = world.camera->orthographicSize;
  expectBetween(*wide, *close, 0.5f, "half-way to close");

  animator->play("side");
  frames(1);
  EXPECT_EQ(rig->LiveCamera(), side);
  EXPECT_TRUE(rig->IsBlending());
  EXPECT_NEAR(Vec3::distance(position(), midway), 0, 1e-4) << "no jump when interrupted";
  frames(4);
  const Vec3 want = midway + (side->transform().position() - midway) * 0.5f;
  EXPECT_NEAR(Vec3::distance(position(), want), 0, 1e-4);
  EXPECT_NEAR(world.camera->orthographicSize, midSize + (9 - midSize) * 0.5f, 1e-4);
  frames(4);
  EXPECT_FALSE(rig->IsBlending());
  expectBetween(*side, *side, 0, "arrived at side");
}

TEST_F(CameraRig, AStateWithoutAnInstructionKeepsTheLiveCameraWhichIsFollowed) {
  rig->SetDefaultBlend(CameraBlendStyle::Cut, 0);
  frames(1);
  animator->play("close");
  frames(1);
  ASSERT_EQ(rig->LiveCamera(), close);

  animator->play("idle");
  frames(3);
  EXPECT_EQ(rig->LiveCamera(), close);
  EXPECT_FALSE(rig->IsBlending());
  // The live camera moves: the real one goes with it.
  close->transform().setPosition({2, -4, -9});
  close->transform().setRotation(Quat::euler(0, 0, 10));
  frames(1);
  expectBetween(*close, *close, 0, "following close");

  // Blending towards a moving camera arrives where it is by then.
  rig->SetDefaultBlend(CameraBlendStyle::EaseOut, 1);
  animator->play("side");
  frames(5);
  side->transform().setPosition({-3, 5, -11});
  frames(4);
  expectBetween(*side, *side, 0, "arrived where side went");
  EXPECT_TRUE(log.capture.errors().empty());
}

TEST_F(CameraRig, AFreezeHoldsABlend) {
  rig->SetDefaultBlend(CameraBlendStyle::Linear, 1);
  frames(1);
  animator->play("close");
  frames(5);
  world.app.time().setTimeScale(0);
  frames(20);
  EXPECT_TRUE(rig->IsBlending());
  expectBetween(*wide, *close, 0.5f, "frozen half-way");
  world.app.time().setTimeScale(1);
  frames(4);
  EXPECT_FALSE(rig->IsBlending());
  expectBetween(*wide, *close, 1, "done after the freeze");
}

TEST(CameraBlendStyleNames, AreExactAndCaseSensitive) {
  using engine::render::parseCameraBlendStyle;
  struct Case {
    std::string_view name;
    std::optional<CameraBlendStyle> style;
  };
  const Case cases[] = {
      {"Cut", CameraBlendStyle::Cut},
      {"EaseInOut", CameraBlendStyle::EaseInOut},
      {"EaseIn", CameraBlendStyle::EaseIn},
      {"EaseOut", CameraBlendStyle::EaseOut},
      {"HardIn", CameraBlendStyle::HardIn},
      {"HardOut", CameraBlendStyle::HardOut},
      {"Linear", CameraBlendStyle::Linear},
      {"Custom", CameraBlendStyle::Custom},
      {"easeinout", std::nullopt},
      {"EASEINOUT", std::nullopt},
      {"linear", std::nullopt},
      {" Linear", std::nullopt},
      {"EaseInOut ", std::nullopt},
      {"", std::nullopt},
      {"1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCameraBlendStyle(c.name), c.style) << c.name;
  // Scripts and files may give the number instead: the order is fixed.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(static_cast<int>(*cases[n].style), n) << cases[n].name;
}

TEST_F(CameraRig, AuthoringFaultsAreLoggedOnceAndSkipped) {
  rig->instructions = {{"ghost", close}, {"close", nullptr}, {"close", side}, {"wide", wide}};
  // Neither a camera on its object nor an animator.
  auto& lost = world.scene.createObject("Lost Rig").addComponent<StateDrivenCamera>();
  lost.instructions = {{"wide", close}};
  frames(3);
  animator->play("close");
  frames(3);
  // The faulty entries are passed over: "close" falls through to the entry with a camera.
  EXPECT_EQ(rig->LiveCamera(), side);
  EXPECT_EQ(lost.LiveCamera(), nullptr);

  // Each line names the object and the field.
  const char* expected[] = {
      "StateDrivenCamera on \"Main Camera\": instructions[0].state",
      "StateDrivenCamera on \"Main Camera\": instructions[1].camera",
      "StateDrivenCamera on \"Lost Rig\": camera",
      "StateDrivenCamera on \"Lost Rig\": animatedTarget",
  };
  const auto errors = log.capture.errors();
  for (const char* line : expected) {
    int seen = 0;
    for (const std::string& e : errors) seen += e.find(line) != std::string::npos;
    EXPECT_EQ(seen, 1) << line;
  }
  EXPECT_EQ(errors.size(), std::size(expected));

  // A duration that is no number cuts rather than leaving the camera stuck or lost.
  rig->SetDefaultBlend(CameraBlendStyle::EaseInOut, std::nanf(""));
  EXPECT_TRUE(log.capture.contains("cuts instead"));
  animator->play("wide");
  frames(1);
  EXPECT_FALSE(rig->IsBlending());
  expectBetween(*wide, *wide, 0, "cut to wide");
}

}  // namespace
