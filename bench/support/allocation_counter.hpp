/// Counts every heap allocation of the program, so a benchmark can report allocations per frame.
/// Include it from exactly one source file of a benchmark program: it replaces the global
/// operator new and delete.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
namespace detail {
// Per thread, so that the count costs no locked add; the benchmarks run on the main thread.
inline thread_local std::uint64_t allocationCount = 0;

inline void* countedAlloc(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

inline void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
  ++allocationCount;
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;  // aligned_alloc wants a multiple
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace detail

/// Heap allocations made by this thread since the program started.
inline std::uint64_t allocations() {
  return detail::allocationCount;
}
}  // namespace bench

void* operator new(std::size_t size) {
  return bench::detail::countedAlloc(size);
}
void* operator new[](std::size_t size) {
  return bench::detail::countedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return bench::detail::countedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return bench::detail::countedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return bench::detail::countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return bench::detail::countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
