/*
 * Clones the shared profile on first request, and again after another profile has been set,
 * freeing the earlier clone.
 */
#include "engine/render/post_process_volume.hpp"

namespace engine::render {

PostProcessProfile* PostProcessVolume::profile() {
  if (instance_ && shared_.get() == instance_.get()) return instance_.get();
  PostProcessProfile* source = shared_.get();
  if (!source) return nullptr;
  instance_ = source->clone();
  shared_ = instance_.get();
  return instance_.get();
}

}  // namespace engine::render
