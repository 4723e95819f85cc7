/// Puts a post-processing profile on the screen while its object is active.
#pragma once

#include <memory>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/post_process_profile.hpp"

namespace engine::render {

/// Global: it applies to every camera. Of several active volumes the one with the highest
/// `priority` wins (the first found on a tie).
class PostProcessVolume final : public Component {
 public:
  float weight = 1;  ///< 0..1: how much of the profile shows
  float priority = 0;

  /// The profile as set (the asset, or this volume's own copy once `profile()` made one).
  PostProcessProfile* sharedProfile() const { return shared_.get(); }
  void setSharedProfile(PostProcessProfile* profile) { shared_ = profile; }
  /// This volume's own copy of its profile, made on first use, so that changing it leaves the
  /// asset alone; null when the volume has no profile.
  PostProcessProfile* profile();

  static void reflect(TypeInfo<PostProcessVolume>& t);

 private:
  Ref<PostProcessProfile> shared_;
  std::unique_ptr<PostProcessProfile> instance_;
};

}  // namespace engine::render
