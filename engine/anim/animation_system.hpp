/// Evaluates every enabled animator and clip player once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {
class Component;
}

namespace engine::anim {

class Animator;
class ClipPlayer;

/// Made by the first animator or clip player that is enabled. It runs at frame step 9 through
/// the tween hook, after the tween manager (its place in `SubsystemOrder`), so that what an
/// animator writes wins over a tween of the same value. Animators and clip players are evaluated
/// in the order they were created, each by the frame's scaled time (or the unscaled time, for
/// those set to it).
class AnimationSystem final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Animation;
  explicit AnimationSystem(Application& app);

  void add(Animator& animator);
  void remove(Animator& animator);
  void add(ClipPlayer& player);
  void remove(ClipPlayer& player);
  std::size_t count() const;

  void onTweens(float dt, float unscaledDt) override;

 private:
  struct Entry {
    Component* component = nullptr;  // null once removed
    ObjectHandle handle;
    std::uint64_t order = 0;
    bool player = false;
  };
  void insert(Component& component, bool player);
  void erase(Component& component);

  std::vector<Entry> entries_;
  std::vector<Entry> arriving_;  // added while the list is being walked
  bool walking_ = false;
};

}  // namespace engine::anim
