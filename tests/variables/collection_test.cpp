/*
 * Checks a list type, Collection, for plain integers and for references to objects. Explicit
 * instantiations make the compiler build its members for both, and the tests then cover removal,
 * comparison and loading. Items are added and removed through the public calls, or read through
 * the reflected field, and copied into a vector to compare contents and order.
 */
#include "game/variables/collection.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/assets/reflect.hpp"
#include "game/variables/empty_scriptable_object.hpp"

// Every member, reflect included, must compile for a plain value and for an object ref.
template class common::variables::Collection<int>;
template class common::variables::Collection<engine::Ref<common::variables::EmptyScriptableObject>>;

namespace common::variables {
namespace {

using Token = EmptyScriptableObject;
using engine::Ref;

template <class T>
std::vector<T> items(const Collection<T>& c) {
  return {c.begin(), c.end()};
}

TEST(Collection, RemoveTakesOnlyTheFirstEqualItem) {
  Collection<int> c;
  c.Add(1);
  c.Add(2);
  c.Add(1);
  EXPECT_FALSE(c.Remove(3));
  EXPECT_EQ(items(c), (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(c.Remove(1));
  EXPECT_EQ(items(c), (std::vector<int>{2, 1}));
  EXPECT_EQ(c.Count(), 2u);
}

// The list starts as a, doomed, a. Once doomed is destroyed its entry matches nullptr; removing &a
// then takes one of the two, leaving a single a.
TEST(Collection, ObjectsCompareByIdentityAndDestroyedOnesAsNull) {
  Token a, b;
  auto doomed = std::make_unique<Token>();
  Collection<Ref<Token>> c;
  c.Add(&a);
  c.Add(doomed.get());
  c.Add(&a);
  EXPECT_FALSE(c.Remove(&b));
  doomed.reset();
  EXPECT_TRUE(c.Remove(nullptr));
  EXPECT_TRUE(c.Remove(&a));
  ASSERT_EQ(c.Count(), 1u);
  EXPECT_EQ(*c.begin(), Ref<Token>(&a));
}

TEST(Collection, ItemsAreReadFromContentInOrder) {
  Collection<int> c;
  const engine::TypeDescriptor& type = engine::TypeRegistry::instance().describe<Collection<int>>();
  const engine::FieldInfo* field = type.findField("_items");
  ASSERT_NE(field, nullptr);
  engine::ReadContext ctx("test.json", nullptr);
  // The repeated 3 must survive: reading neither sorts nor merges items.
  field->read(&c, engine::Json::array({3, 1, 3}), ctx);
  EXPECT_EQ(items(c), (std::vector<int>{3, 1, 3}));
}

}  // namespace
}  // namespace common::variables
