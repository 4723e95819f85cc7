// The frame's draw list, as the null backend gets it: what each camera sees, in which order,
// with which look, and the post-processing values of the scene's volume.

#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/layers.hpp"
#include "engine/render/post_process_volume.hpp"
#include "render/scene_fixture.hpp"

namespace {

using engine::Color;
using engine::Vec3;
using engine::render::Material;
using engine::render::MaterialShader;
using engine::render::Mesh;
using engine::render::PostProcessProfile;
using engine::render::PostProcessVolume;

// Each test gets a fresh world, mesh and pair of materials. The glass has alpha 0.5, which is what
// puts its boxes among the blended meshes, while red is opaque.
class DrawListTest : public ::testing::Test {
 protected:
  test::RenderScene world;
  std::unique_ptr<Mesh> cube = Mesh::makeBox();
  Material red{Color::fromHex(0xff0000)};
  Material glass{Color(1, 1, 1, 0.5f)};
  // Builds from the scene as it stands at the call, so a test makes its changes first and calls
  // this again after later ones. It hands back a reference, not a copy.
  const engine::render::DrawList& build() { return world.renderer.buildDrawList(); }
};

TEST_F(DrawListTest, EachCameraSeesTheRenderersOfItsLayersOnly) {
  auto& visible = world.box({0, 0, 0}, *cube, &red, "visible");
  auto& hidden = world.box({1, 0, 0}, *cube, &red, "on layer 8");
  hidden.sceneObject().setLayer(8);
  auto& disabled = world.box({2, 0, 0}, *cube, &red, "disabled");
  disabled.setEnabled(false);
  auto& inactive = world.box({3, 0, 0}, *cube, &red, "inactive");
  inactive.sceneObject().setActive(false);
  // The two masks are complements, so no box can show up in both views. The boxes sit at x 0 to 3,
  // and that x identifies them in the list.
  world.camera->cullingMask = ~engine::Layers::mask(8);

  // A second camera that sees layer 8 only, drawn after the first (higher depth).
  engine::SceneObject& o = world.scene.createObject("overlay camera");
  o.transform().setPosition({0, 0, -10});
  auto& second = o.addComponent<engine::Camera>();
  second.depth = 1;
  second.cullingMask = engine::Layers::mask(8);

  const auto& list = build();
  ASSERT_EQ(list.views.size(), 2u);
  EXPECT_TRUE(list.views[0].clearColor);
  EXPECT_FALSE(list.views[1].clearColor);
  // The views share one mesh array, each owning a run of meshCount entries from firstMesh. The
  // assertion stops the test before an empty run is indexed. A count of 1 also shows that the
  // disabled and the inactive box were dropped.
  ASSERT_EQ(list.views[0].meshCount, 1u);
  EXPECT_EQ(list.meshes[list.views[0].firstMesh].model(0, 3), 0);  // the visible box, at x 0
  ASSERT_EQ(list.views[1].meshCount, 1u);
  EXPECT_EQ(list.meshes[list.views[1].firstMesh].model(0, 3), 1);  // the one on layer 8
  EXPECT_EQ(list.width, 270);
  EXPECT_EQ(list.height, 480);
  (void)visible;
}

TEST_F(DrawListTest, BlendedMeshesComeAfterOpaqueOnesFarthestFirst) {
  // Added out of order on purpose: the boxes are 9, 10, 12 and 11 units from the camera, so a list
  // that merely kept creation order would fail.
  world.box({0, 0, -1}, *cube, &glass, "near glass");
  world.box({0, 0, 0}, *cube, &red, "opaque");
  world.box({0, 0, 2}, *cube, &glass, "far glass");
  world.box({0, 0, 1}, *cube, &glass, "middle glass");
  const auto& list = build();
  const auto& v = list.views.at(0);
  ASSERT_EQ(v.meshCount, 4u);
  // Opaque meshes fill the front of the view's run, so with one of them the glass starts at
  // firstMesh + 1.
  EXPECT_EQ(v.opaqueMeshCount, 1u);
  EXPECT_EQ(list.meshes[v.firstMesh].color, red.color);
  // The camera looks along +z from z = -10: larger z is farther.
  EXPECT_FLOAT_EQ(list.meshes[v.firstMesh + 1].model(2, 3), 2);
  EXPECT_FLOAT_EQ(list.meshes[v.firstMesh + 2].model(2, 3), 1);
  EXPECT_FLOAT_EQ(list.meshes[v.firstMesh + 3].model(2, 3), -1);
}

TEST_F(DrawListTest, ARendererOwnsItsMaterialInstanceAndLeavesTheSharedOneAlone) {
  auto& a = world.box({0, 0, 0}, *cube, &red, "a");
  auto& b = world.box({1, 0, 0}, *cube, &red, "b");
  // The first call to material() copies the shared material for this renderer. From then on
  // sharedMaterial() returns that copy too, while b still points at red.
  Material* mine = a.material();
  ASSERT_NE(mine, &red);
  EXPECT_EQ(a.material(), mine) << "the instance is made once";
  EXPECT_EQ(a.sharedMaterial(), mine);
  mine->color = Color::fromHex(0x00ff00);
  mine->setFloat("dist", 2);
  EXPECT_EQ(red.color, Color::fromHex(0xff0000));
  EXPECT_FALSE(red.hasFloat("dist"));
  EXPECT_EQ(b.sharedMaterial(), &red);

  const auto& list = build();
  EXPECT_EQ(list.meshes[0].color, Color::fromHex(0x00ff00));
  EXPECT_EQ(list.meshes[1].color, Color::fromHex(0xff0000));

  // Putting another shared material on drops the instance at the next `material()`, which copies
  // the new one: the fade material of a dying accessory.
  engine::Ref<Material> old = mine;
  Material fade{Color(1, 1, 1, 1), MaterialShader::Unlit};
  a.setSharedMaterial(&fade);
  EXPECT_FALSE(a.hasMaterialInstance());
  // This call destroys the first instance, so mine dangles from here on and only old may be
  // checked.
  Material* second = a.material();
  // Unlit proves that the copy came from fade and not from red.
  EXPECT_EQ(second->shader, MaterialShader::Unlit);
  EXPECT_FALSE(old) << "the first instance is gone, so refs to it read null";
}

TEST_F(DrawListTest, AMissingMaterialShowsInMagentaAndAFadedOutOneIsSkipped) {
  world.box({0, 0, 0}, *cube, nullptr, "no material");
  Material faded{Color(1, 1, 1, 0)};
  world.box({1, 0, 0}, *cube, &faded, "faded");
  const auto& list = build();
  // Alpha 0 leaves the second box out altogether, so the one mesh left must be the box without a
  // material.
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].color, Color::fromHex(0xff00ff));
}

TEST_F(DrawListTest, TheStrongestVolumeSetsThePostEffectsWeighted) {
  PostProcessProfile calm, strong;
  calm.add<engine::render::Vignette>().intensity = 0.2f;
  strong.add<engine::render::Vignette>().intensity = 0.8f;
  strong.add<engine::render::ColorAdjustments>().saturation = 50;
  EXPECT_EQ(strong.bloom(), nullptr) << "only the overrides it carries exist";

  auto volume = [&](PostProcessProfile& p, float priority, float weight) -> PostProcessVolume& {
    auto& v = world.scene.createObject("volume").addComponent<PostProcessVolume>();
    v.setSharedProfile(&p);
    v.priority = priority;
    v.weight = weight;
    return v;
  };
  volume(calm, 0, 1);
  PostProcessVolume& winner = volume(strong, 5, 0.5f);
  const auto& post = build().post;
  EXPECT_TRUE(post.enabled);
  // The winner's value is scaled by its weight, 0.8 * 0.5 = 0.4. The weaker volume adds nothing:
  // mixing from its 0.2 would give 0.5.
  EXPECT_FLOAT_EQ(post.vignetteIntensity, 0.4f);
  EXPECT_FLOAT_EQ(post.saturation, 25);
  EXPECT_FLOAT_EQ(post.bloomIntensity, 0);

  // The volume's own profile: changing it leaves the asset alone (the slow-motion look).
  winner.profile()->vignette()->intensity = 1;
  EXPECT_FLOAT_EQ(strong.vignette()->intensity, 0.8f);
  // The new list reads the volume's own copy, 1 * 0.5 = 0.5.
  EXPECT_FLOAT_EQ(build().post.vignetteIntensity, 0.5f);

  // With the winner inactive the calm volume takes over at full weight, 0.2 * 1.
  winner.sceneObject().setActive(false);
  EXPECT_FLOAT_EQ(build().post.vignetteIntensity, 0.2f);
}

}  // namespace
