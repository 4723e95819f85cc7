// The draw list keeps what it found in the scenes from frame to frame: every change of what a
// walk would meet (renderers switched, moved to another layer, destroyed, added, a scene gone)
// must show in the next frame's list.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/layers.hpp"
#include "render/scene_fixture.hpp"

namespace {

using engine::Color;
using engine::render::Material;
using engine::render::Mesh;

TEST(DrawListWalk, EachChangeOfTheScenesShowsInTheNextList) {
  test::RenderScene world;
  std::unique_ptr<Mesh> cube = Mesh::makeBox();
  Material red{Color::fromHex(0xff0000)};
  auto meshes = [&] { return world.renderer.buildDrawList().meshes.size(); };

  auto& a = world.box({0, 0, 0}, *cube, &red, "a");
  auto& b = world.box({1, 0, 0}, *cube, &red, "b");
  ASSERT_EQ(meshes(), 2u);
  EXPECT_EQ(meshes(), 2u);  // nothing changed

  a.setEnabled(false);
  EXPECT_EQ(meshes(), 1u);
  a.setEnabled(true);
  b.sceneObject().setActive(false);
  EXPECT_EQ(meshes(), 1u);
  b.sceneObject().setActive(true);
  EXPECT_EQ(meshes(), 2u);

  world.camera->cullingMask = ~engine::Layers::mask(8);
  b.sceneObject().setLayer(8);
  EXPECT_EQ(meshes(), 1u);
  b.sceneObject().setLayer(0);

  auto& c = world.box({2, 0, 0}, *cube, &red, "c");
  EXPECT_EQ(meshes(), 3u);
  world.app.destroyImmediate(c.sceneObject());
  EXPECT_EQ(meshes(), 2u);
  // Moved under an inactive parent, a renderer is out; the order follows the hierarchy.
  engine::SceneObject& shelf = world.scene.createObject("shelf");
  shelf.setActive(false);
  a.transform().setParent(&shelf.transform());
  EXPECT_EQ(meshes(), 1u);
  EXPECT_EQ(world.renderer.buildDrawList().meshes[0].model(0, 3), 1);  // b, at x 1
}

}  // namespace
