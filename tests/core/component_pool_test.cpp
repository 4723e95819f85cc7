// Components come from pools of cache-line blocks: made in a row they lie side by side, a freed
// block serves the next component of its size, and what no pool holds still works.

#include "engine/core/component_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // AddressSanitizer must see every block
#else
constexpr bool kPooled = true;
#endif

struct Small final : engine::Component {
  std::uint8_t bytes[40] = {};
};
struct Wide final : engine::Component {
  std::uint8_t bytes[3000] = {};  // past the largest pool
};

std::uintptr_t address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

TEST(ComponentPool, BlocksAreWholeAlignedLinesSideBySideAndReused) {
  engine::Application app;
  engine::SceneObject& o = app.scenes().createScene("pool").createObject("Holder");
  std::vector<Small*> row;
  for (int i = 0; i < 8; ++i) row.push_back(&o.addComponent<Small>());
  Wide& wide = o.addComponent<Wide>();
  wide.bytes[2999] = 7;
  for (const Small* s : row) EXPECT_EQ(address(s) % 64, 0u);
  EXPECT_EQ(address(&wide) % 64, 0u);
  if (!kPooled) GTEST_SKIP() << "a sanitizer build takes every block from the heap";

  // sizeof(Small) is under two lines: one block of 128 bytes after the other.
  int adjacent = 0;
  for (std::size_t i = 1; i < row.size(); ++i)
    adjacent += address(row[i]) - address(row[i - 1]) == 128;
  EXPECT_GE(adjacent, 6) << "a new chunk may split the row once";

  void* freed = row[3];
  app.destroyImmediate(*row[3]);
  EXPECT_EQ(static_cast<void*>(&o.addComponent<Small>()), freed);
}

}  // namespace
