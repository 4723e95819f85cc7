/// Where components live in memory: pools of blocks a whole number of cache lines long.
#pragma once

#include <cstddef>

namespace engine::detail {

/// Components made one after another (a level's bodies, transforms and colliders) come out side
/// by side, each in a block of whole cache lines aligned to one, so a pass over a thousand of
/// one kind reads memory in order instead of jumping between scattered heap blocks. A freed
/// block goes to the next component of its size; the memory goes back when the process ends.
/// Sizes past the largest pool, and builds with AddressSanitizer (which must see every block),
/// use the heap. Main thread only, as the scenes are.
void* allocateComponent(std::size_t size);
void freeComponent(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
