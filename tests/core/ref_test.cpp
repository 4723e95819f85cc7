// Weak references between objects, and the equality the game's rules count on.

#include "engine/core/ref.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"

namespace {

using engine::Ref;
using engine::SceneObject;

struct Enemy : engine::Component {};
struct Boss : Enemy {};
struct Token : engine::Component {};

class Refs : public ::testing::Test {
 protected:
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("test");
};

TEST_F(Refs, ReadNullOnceTheObjectIsDestroyed) {
  SceneObject& object = scene.createObject("enemy");
  Enemy& enemy = object.addComponent<Enemy>();
  Ref<SceneObject> objectRef = &object;
  Ref<Enemy> enemyRef = &enemy;
  Ref<Enemy> copy = enemyRef;
  ASSERT_TRUE(objectRef);
  EXPECT_EQ(enemyRef.get(), &enemy);
  EXPECT_EQ(&*enemyRef, &enemy);

  app.destroy(object);
  EXPECT_TRUE(enemyRef.alive());  // dies at the end of the frame
  app.step(0.02);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(enemyRef.get(), nullptr);
  EXPECT_EQ(enemyRef.operator->(), nullptr);
  EXPECT_FALSE(copy.alive());
  EXPECT_TRUE(enemyRef == nullptr);
  // The identity is kept, so two dead refs can still be told apart by those who must.
  EXPECT_EQ(enemyRef.handle(), copy.handle());

  // A new object never revives an old ref, even where it reuses the old one's slot.
  for (int i = 0; i < 8; ++i) scene.createObject("newcomer").addComponent<Enemy>();
  EXPECT_FALSE(enemyRef);
  EXPECT_FALSE(objectRef);
}

TEST_F(Refs, EqualityTable) {
  Enemy& a = scene.createObject("a").addComponent<Enemy>();
  Enemy& b = scene.createObject("b").addComponent<Enemy>();
  Enemy& doomed1 = scene.createObject("doomed1").addComponent<Enemy>();
  Enemy& doomed2 = scene.createObject("doomed2").addComponent<Enemy>();
  Ref<Enemy> dead1 = &doomed1, dead2 = &doomed2;
  app.destroyImmediate(doomed1.sceneObject());
  app.destroyImmediate(doomed2.sceneObject());

  struct Case {
    const char* name;
    Ref<Enemy> left, right;
    bool equal;
  };
  const Case cases[] = {
      {"same live object", &a, &a, true},
      {"two live objects", &a, &b, false},
      {"two nulls", nullptr, Ref<Enemy>(), true},
      {"null and destroyed", nullptr, dead1, true},
      {"two different destroyed objects", dead1, dead2, true},
      {"destroyed and live", dead1, &a, false},
      {"live and null", &a, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
  }
  // Against raw pointers and refs of another static type.
  EXPECT_TRUE(Ref<Enemy>(&a) == &a);
  EXPECT_FALSE(dead1 == &a);
  EXPECT_TRUE(Ref<engine::Component>(&a) == Ref<Enemy>(&a));
  EXPECT_TRUE(Ref<engine::Object>(nullptr) == dead1);
}

TEST_F(Refs, ConvertToABaseAndCastBack) {
  SceneObject& object = scene.createObject("boss");
  Boss& boss = object.addComponent<Boss>();
  Token& token = object.addComponent<Token>();
  Ref<Boss> bossRef = &boss;
  Ref<Enemy> asEnemy = bossRef;
  Ref<engine::Component> asComponent = asEnemy;
  EXPECT_EQ(asEnemy.get(), &boss);
  EXPECT_TRUE(asComponent == bossRef);

  EXPECT_EQ(asComponent.as<Boss>().get(), &boss);
  EXPECT_EQ(asComponent.as<Enemy>().get(), &boss);
  EXPECT_FALSE(asComponent.as<Token>());
  EXPECT_EQ(Ref<engine::Component>(&token).as<Token>().get(), &token);

  app.destroyImmediate(boss);
  EXPECT_FALSE(asComponent.as<Boss>());
  EXPECT_FALSE(Ref<Enemy>(bossRef));  // converting a dead ref gives a dead (null) one
}

}  // namespace
