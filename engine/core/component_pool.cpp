/*
 * Serves component memory from one pool per block size. An allocation takes the block freed last,
 * else the next piece of the newest chunk, else starts a new chunk. Freeing finds the pool from
 * the size alone, so it must be given the size that was allocated.
 */
#include "engine/core/component_pool.hpp"

#include <algorithm>
#include <array>
#include <new>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_COMPONENT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_COMPONENT_POOLS 0
#endif
#endif
#ifndef ENGINE_COMPONENT_POOLS
#define ENGINE_COMPONENT_POOLS 1
#endif

constexpr std::size_t kLine = 64;
constexpr std::size_t kPools = 16;  // blocks of 64, 128, ... 1024 bytes
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::align_val_t kAlign{kLine};

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

// Never destroyed: a component may be freed after every other static is gone.
std::array<Pool, kPools>& pools() {
  static auto* p = new std::array<Pool, kPools>;
  return *p;
}

std::size_t poolOf(std::size_t size) {
  // Rounds up to whole lines, less one: 100 bytes give 163 / 64 - 1 = 1, the 128-byte pool; 1025
  // give 16, which goes to the heap.
  return (std::max<std::size_t>(size, 1) + kLine - 1) / kLine - 1;
}

}  // namespace

void* allocateComponent(std::size_t size) {
  const std::size_t index = poolOf(size);
  if (!ENGINE_COMPONENT_POOLS || index >= kPools) return ::operator new(size, kAlign);
  Pool& pool = pools()[index];
  if (FreeBlock* block = pool.free) {
    pool.free = block->next;
    return block;
  }
  const std::size_t blockBytes = (index + 1) * kLine;
  // The old chunk's tail is given up: 192-byte blocks fit 341 times and leave 64 bytes.
  if (pool.next == nullptr || static_cast<std::size_t>(pool.end - pool.next) < blockBytes) {
    pool.next = static_cast<char*>(::operator new(kChunkBytes, kAlign));
    pool.end = pool.next + kChunkBytes;
  }
  void* block = pool.next;
  pool.next += blockBytes;
  return block;
}

void freeComponent(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t index = poolOf(size);
  if (!ENGINE_COMPONENT_POOLS || index >= kPools) {
    ::operator delete(block, kAlign);
    return;
  }
  Pool& pool = pools()[index];
  // The link is stored in the freed block itself, so freeing needs no memory.
  pool.free = new (block) FreeBlock{pool.free};
}

}  // namespace engine::detail
