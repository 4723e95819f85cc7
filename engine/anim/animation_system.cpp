/*
 * Walks one list of animators and clip players each frame and advances each by scaled or unscaled
 * time. The list is kept sorted by instance id, and a flag in each entry tells which type to cast
 * the component back to. An update may add or remove components, so the list keeps its size during
 * the walk: additions wait in a second list, removals only null the pointer, and both are settled
 * once the walk ends.
 */
#include "engine/anim/animation_system.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/anim/clip_player.hpp"

namespace engine::anim {

AnimationSystem::AnimationSystem(Application& app) : Subsystem(app) {}

void AnimationSystem::insert(Component& component, bool player) {
  Entry e{&component, component.handle(), component.instanceId(), player};
  if (walking_) {
    arriving_.push_back(e);
    return;
  }
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e.order,
                             [](std::uint64_t order, const Entry& x) { return order < x.order; });
  entries_.insert(at, e);
}

void AnimationSystem::erase(Component& component) {
  for (Entry& e : entries_)
    if (e.component == &component) e.component = nullptr;
  std::erase_if(arriving_, [&](const Entry& e) { return e.component == &component; });
  if (!walking_) std::erase_if(entries_, [](const Entry& e) { return !e.component; });
}

void AnimationSystem::add(Animator& animator) {
  insert(animator, false);
}
void AnimationSystem::remove(Animator& animator) {
  erase(animator);
}
void AnimationSystem::add(ClipPlayer& player) {
  insert(player, true);
}
void AnimationSystem::remove(ClipPlayer& player) {
  erase(player);
}

std::size_t AnimationSystem::count() const {
  return static_cast<std::size_t>(
             std::count_if(entries_.begin(), entries_.end(),
                           [](const Entry& e) { return e.component != nullptr; })) +
         arriving_.size();
}

void AnimationSystem::onTweens(float dt, float unscaledDt) {
  walking_ = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry e = entries_[i];
    // A component removed earlier in this same walk has a null pointer here; a destroyed one fails
    // the handle check before its pointer is used.
    if (!e.component || !Object::isAlive(e.handle)) continue;
    if (e.player) {
      auto* p = static_cast<ClipPlayer*>(e.component);
      p->update(p->unscaledTime ? unscaledDt : dt);
    } else {
      auto* a = static_cast<Animator*>(e.component);
      a->update(a->unscaledTime ? unscaledDt : dt);
    }
  }
  // Cleared before the arrivals are inserted, because insert() would otherwise push them back onto
  // the list being iterated.
  walking_ = false;
  std::erase_if(entries_,
                [](const Entry& e) { return !e.component || !Object::isAlive(e.handle); });
  // Those enabled during the walk are evaluated from the next frame.
  for (const Entry& e : arriving_) insert(*e.component, e.player);
  arriving_.clear();
}

}  // namespace engine::anim
