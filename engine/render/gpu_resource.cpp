#include "engine/render/gpu_resource.hpp"

namespace engine::render {
namespace {
std::uint64_t g_nextId = 1;
// Never freed: resources held by statics die at exit, after any ordinary static vector would.
std::vector<std::uint64_t>& released() {
  static auto* list = new std::vector<std::uint64_t>();
  return *list;
}
}  // namespace

GpuResource::GpuResource() : gpuId_(g_nextId++) {}

GpuResource::~GpuResource() {
  released().push_back(gpuId_);
}

void GpuResource::takeReleased(std::vector<std::uint64_t>& out) {
  out.clear();
  out.swap(released());
}

}  // namespace engine::render
