/*
 * Connects animation clips to live objects through flat arrays of channel values. Pose::bind turns
 * the curves of a clip into channel indices, and clips bound to the same pose share the channel of
 * a property they both animate. sample fills a value array and a flag array through such a map,
 * and Pose::write then sets the flagged values on the objects, grouped so that a position or
 * colour is set once. Events take a separate path: collectEvents picks those in a span of time,
 * and dispatch calls the matching methods on an object's components. Maps refer to the pose they
 * were bound in and are void after clear.
 */
#include "engine/anim/detail/pose.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::anim::detail {
namespace {
// Bounds the work when one step spans many lengths of a short clip. A step from 0 to 1 s over a
// looping clip of 0.01 s covers about 100 loops; the call gathers loops 0 to 15 and leaves out the
// events of the rest.
constexpr int kMaxLoopsPerCall = 16;
// Frame times are floats: an event within this many seconds of the playhead counts as reached, so
// that three frames of 0.05 s reach an event at 0.15 s.
constexpr double kEventEpsilon = 1e-5;

float& axisOf(Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float& axisOf(Color& c, int axis) {
  return axis == 0 ? c.r : axis == 1 ? c.g : axis == 2 ? c.b : c.a;
}

struct Target {
  int kindIndex;  // 0 position, 1 euler, 2 scale, 3 active, 4 colour
  // Slot in Group::channels; the active flag has a single value and uses slot 0.
  int axis;
};

Target targetOf(ClipProperty p) {
  switch (p) {
    case ClipProperty::LocalPositionX:
      return {0, 0};
    case ClipProperty::LocalPositionY:
      return {0, 1};
    case ClipProperty::LocalPositionZ:
      return {0, 2};
    case ClipProperty::LocalEulerX:
      return {1, 0};
    case ClipProperty::LocalEulerY:
      return {1, 1};
    case ClipProperty::LocalEulerZ:
      return {1, 2};
    case ClipProperty::LocalScaleX:
      return {2, 0};
    case ClipProperty::LocalScaleY:
      return {2, 1};
    case ClipProperty::LocalScaleZ:
      return {2, 2};
    case ClipProperty::Active:
      return {3, 0};
    case ClipProperty::ColorR:
      return {4, 0};
    case ClipProperty::ColorG:
      return {4, 1};
    case ClipProperty::ColorB:
      return {4, 2};
    case ClipProperty::ColorA:
      return {4, 3};
  }
  // A value that matches no case is treated as position x.
  return {0, 0};
}

// Takes the first component, in component order, that is also an AnimatedColor. The handle is that
// of the component, not of the scene object, so a removed component is noticed even while its
// object lives on. Without a match the handle is left as it was.
AnimatedColor* colorOf(SceneObject& object, ObjectHandle& handle) {
  for (const auto& c : object.components())
    if (auto* color = dynamic_cast<AnimatedColor*>(c.get())) {
      handle = c->handle();
      return color;
    }
  return nullptr;
}
}  // namespace

// Both lists must go together: channels hold indices into groups_, and groups hold indices into
// channels_.
void Pose::clear() {
  groups_.clear();
  channels_.clear();
}

// Finds or makes the channel for one axis of one property. Binding position x, position y and
// scale x of one transform gives channels 0, 1 and 2 in groups 0, 0 and 1; binding position x
// again returns channel 0.
int Pose::channelFor(GroupKind kind, ObjectHandle handle, void* object, AnimatedColor* color,
                     int axis) {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const Group& g) { return g.kind == kind && g.handle == handle; });
  if (it == groups_.end()) {
    groups_.push_back({kind, handle, object, color, {-1, -1, -1, -1}});
    // push_back may have moved the storage, so the iterator is taken afresh.
    it = groups_.end() - 1;
  }
  int& slot = it->channels[axis];
  if (slot < 0) {
    slot = static_cast<int>(channels_.size());
    // The group is kept as an index because a pointer would not survive growth of groups_.
    channels_.push_back({static_cast<int>(it - groups_.begin()), axis});
  }
  return slot;
}

// Adds to the channels already there instead of starting over, so several clips can be bound in
// turn and their maps index the same arrays. The result has one entry for each curve, in curve
// order, which is how sample pairs them.
std::vector<int> Pose::bind(const AnimationClip& clip, Transform& root, const std::string& owner,
                            std::vector<std::string>& reported) {
  // Tells whether a curve's problem is new, and remembers it. The key includes the property, so x,
  // y and z curves on the same missing path are three separate reports.
  const auto firstTime = [&](const ClipCurve& curve) {
    std::string key = clip.name() + '\n' + curve.path + '\n' +
                      std::string(AnimationClip::propertyName(curve.property));
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return false;
    reported.push_back(std::move(key));
    return true;
  };
  std::vector<int> map;
  map.reserve(clip.curves().size());
  for (const ClipCurve& curve : clip.curves()) {
    Transform* t = curve.path.empty() ? &root : root.find(curve.path);
    if (!t) {
      if (firstTime(curve))
        Log::error(owner + ": the clip \"" + clip.name() + "\" animates \"" + curve.path +
                   "\", which is not under \"" + root.sceneObject().name() +
                   "\"; that curve is "
                   "left out");
      // The placeholder keeps later entries lined up with their curves.
      map.push_back(-1);
      continue;
    }
    const Target target = targetOf(curve.property);
    switch (target.kindIndex) {
      case 0:
      case 1:
      case 2: {
        const GroupKind kind = target.kindIndex == 0   ? GroupKind::Position
                               : target.kindIndex == 1 ? GroupKind::Euler
                                                       : GroupKind::Scale;
        map.push_back(channelFor(kind, t->handle(), t, nullptr, target.axis));
        break;
      }
      case 3: {
        SceneObject& o = t->sceneObject();
        map.push_back(channelFor(GroupKind::Active, o.handle(), &o, nullptr, 0));
        break;
      }
      default: {
        ObjectHandle handle;
        AnimatedColor* color = colorOf(t->sceneObject(), handle);
        if (!color) {
          if (firstTime(curve))
            Log::error(
                owner + ": the clip \"" + clip.name() + "\" animates a colour on \"" +
                (curve.path.empty() ? root.sceneObject().name() : curve.path) +
                "\", which has no component with an animated colour; that curve is left out");
          map.push_back(-1);
          break;
        }
        // No object pointer is stored for a colour; the colour pointer is followed only while the
        // component's handle is alive.
        map.push_back(channelFor(GroupKind::Color, handle, nullptr, color, target.axis));
        break;
      }
    }
  }
  return map;
}

// The channel must be a valid index, not the -1 that bind gives for a curve left out. The handle
// is checked before the group's raw pointers are followed, since they dangle once the object is
// gone.
float Pose::read(int channel) const {
  const Channel& c = channels_[static_cast<std::size_t>(channel)];
  const Group& g = groups_[static_cast<std::size_t>(c.group)];
  if (!Object::isAlive(g.handle)) return 0;
  switch (g.kind) {
    case GroupKind::Position: {
      Vec3 v = static_cast<Transform*>(g.object)->localPosition();
      return axisOf(v, c.axis);
    }
    case GroupKind::Euler: {
      Vec3 v = static_cast<Transform*>(g.object)->localEulerAngles();
      return axisOf(v, c.axis);
    }
    case GroupKind::Scale: {
      Vec3 v = static_cast<Transform*>(g.object)->localScale();
      return axisOf(v, c.axis);
    }
    case GroupKind::Active:
      // The flag is read as 1 or 0 so that it fits the same float array as the other properties;
      // write turns it back with a threshold.
      return static_cast<SceneObject*>(g.object)->activeSelf() ? 1.f : 0.f;
    case GroupKind::Color: {
      Color col = g.color->animatedColor();
      return axisOf(col, c.axis);
    }
  }
  return 0;
}

// Reads the current value of a property, replaces the animated axes and sets the whole. With only
// y animated to 5, a position of (1, 2, 3) becomes (1, 5, 3). Both arrays must have channelCount()
// entries.
void Pose::write(const float* values, const std::uint8_t* animated) const {
  for (const Group& g : groups_) {
    bool any = false;
    for (int ch : g.channels) any = any || (ch >= 0 && animated[ch]);
    if (!any || !Object::isAlive(g.handle)) continue;
    // Shared by Vec3 and Color. The fourth slot of a vector group stays -1, because targetOf gives
    // vectors axes 0 to 2, so axisOf is not asked for a fourth vector axis.
    const auto apply = [&](auto& v) {
      for (int axis = 0; axis < 4; ++axis) {
        const int ch = g.channels[axis];
        if (ch >= 0 && animated[ch]) axisOf(v, axis) = values[ch];
      }
    };
    switch (g.kind) {
      case GroupKind::Position: {
        auto* t = static_cast<Transform*>(g.object);
        Vec3 v = t->localPosition();
        apply(v);
        t->setLocalPosition(v);
        break;
      }
      case GroupKind::Euler: {
        auto* t = static_cast<Transform*>(g.object);
        Vec3 v = t->localEulerAngles();
        apply(v);
        t->setLocalEulerAngles(v);
        break;
      }
      case GroupKind::Scale: {
        auto* t = static_cast<Transform*>(g.object);
        Vec3 v = t->localScale();
        apply(v);
        t->setLocalScale(v);
        break;
      }
      case GroupKind::Active: {
        auto* o = static_cast<SceneObject*>(g.object);
        // Slot 0 is the one slot this kind uses, so it is known to be animated here. Exactly 0.5
        // counts as off.
        const bool on = values[g.channels[0]] > 0.5f;
        // Skipping an unchanged state avoids a setActive call on each write.
        if (o->activeSelf() != on) o->setActive(on);
        break;
      }
      case GroupKind::Color: {
        Color c = g.color->animatedColor();
        apply(c);
        g.color->setAnimatedColor(c);
        break;
      }
    }
  }
}

// The map must come from binding this same clip. Flags are set but not cleared, so the caller
// resets them before a new pass. If clips sampled in turn share a channel, the last one wins.
void sample(const AnimationClip& clip, const std::vector<int>& map, float time, float* values,
            std::uint8_t* animated) {
  const auto& curves = clip.curves();
  const std::size_t n = std::min(curves.size(), map.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ch = map[i];
    if (ch < 0) continue;
    values[ch] = curves[i].curve.evaluate(time);
    animated[ch] = 1;
  }
}

// With a looping clip of length 1, an event at 0.25 and the span (0.9, 1.3], loop 0 puts the event
// at 0.25, which is too early, loop 1 puts it at 1.25, which is taken, and loop 2 starts past the
// end.
void collectEvents(const AnimationClip& clip, double from, double to, bool inclusive,
                   std::vector<const ClipEvent*>& out) {
  const auto& events = clip.events();
  if (events.empty() || to < from) return;
  const double length = clip.length();
  const auto take = [&](double offset) {
    for (const ClipEvent& e : events) {
      const double at = offset + e.time;
      // Stopping here relies on the events being in ascending order of time.
      if (at > to + kEventEpsilon) break;
      // The tolerance is the same at both ends, so an event taken just after one call's end is
      // skipped by a next call that starts there, and fires once.
      if (inclusive ? at >= from - kEventEpsilon : at > from + kEventEpsilon) out.push_back(&e);
    }
  };
  // A length of zero would divide by zero below, so such a clip is treated as playing once.
  if (!clip.loop() || length <= 0) {
    take(0);
    return;
  }
  // Starts at the loop that holds the span's start, not at 0. The tolerance reaches back over a
  // boundary: with length 1 and a start of 2.0 this gives loop 1, whose last event may lie at 2.0.
  // A start of 0 would give -1, hence the lower bound.
  double loop = std::max(0.0, std::floor((from - kEventEpsilon) / length));
  for (int n = 0; n < kMaxLoopsPerCall && loop * length <= to + kEventEpsilon; ++n, loop += 1)
    take(loop * length);
}

void dispatch(SceneObject& object, const ClipEvent& event, const AnimationClip& clip,
              const std::string& owner, std::vector<std::string>& reported) {
  // Handles first: a method may add or remove components.
  std::vector<ObjectHandle> handles;
  handles.reserve(object.components().size());
  for (const auto& c : object.components()) handles.push_back(c->handle());
  bool received = false;
  const TypeRegistry& registry = TypeRegistry::instance();
  for (ObjectHandle h : handles) {
    Object* o = Object::resolve(h);
    // A method called earlier in this loop may have removed the component.
    if (!o) continue;
    const TypeDescriptor* type = registry.of(*o);
    if (!type) continue;
    // Calls at most one method for each component: the first of that name that takes a string or
    // nothing. Those with other argument kinds are passed over.
    for (const MethodInfo* m : type->findMethods(event.function)) {
      MethodArg arg;
      if (m->arg == ArgKind::String)
        arg = event.stringParameter;
      else if (m->arg != ArgKind::None)
        continue;
      // Set before the call, so a method that throws still counts as a receiver.
      received = true;
      // Catching here lets the remaining components receive the event.
      try {
        m->invoke(type->cast(o), arg);
      } catch (const std::exception& e) {
        Log::error(owner + ": the animation event \"" + event.function + "\" of \"" + clip.name() +
                   "\" failed: " + e.what());
      }
      break;
    }
  }
  if (received || std::find(reported.begin(), reported.end(), event.function) != reported.end())
    return;
  reported.push_back(event.function);
  Log::error(owner + ": the animation event \"" + event.function + "\" of the clip \"" +
             clip.name() + "\" has no receiver (no component of \"" + object.name() +
             "\" has a method of that name taking a string or nothing)");
}

}  // namespace engine::anim::detail
