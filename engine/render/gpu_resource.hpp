/// Data that a drawing backend mirrors on the GPU (mesh buffers, textures), known by an id.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

/// A process-unique id and a version that moves on with every change, so that a backend can
/// keep its GPU copy and upload again only when needed. When the data dies its id is queued for
/// the backend to free (`takeReleased`). Main thread only.
class GpuResource {
 public:
  GpuResource();
  virtual ~GpuResource();
  GpuResource(const GpuResource&) = delete;
  GpuResource& operator=(const GpuResource&) = delete;

  std::uint64_t gpuId() const { return gpuId_; }
  std::uint32_t version() const { return version_; }
  /// Call after changing the data.
  void markChanged() { ++version_; }

  /// Moves the ids of data destroyed since the last call into `out` (cleared first).
  static void takeReleased(std::vector<std::uint64_t>& out);

 private:
  std::uint64_t gpuId_;
  std::uint32_t version_ = 1;
};

}  // namespace engine::render
