/*
 * Builds tweens of a transform's world position, local position and local scale. Each public
 * function picks a getter and setter that take the object as `void*` and the value as an array of
 * doubles, and hands them with the transform to `toRaw`, `punchRaw` or `shakeRaw` on the manager
 * of the transform's application. Overloads taking a single number for all axes spread it into a
 * `Vec3` and forward to the vector version.
 */
#include "engine/tween/shortcuts.hpp"

#include "engine/core/transform.hpp"

namespace engine::tween {
namespace {
// The cast is unchecked, so `o` must come from the `&t` of a `Transform`, as it does in the calls
// below.
Transform& as(void* o) {
  return *static_cast<Transform*>(o);
}
// Reads three doubles, so it fits only accessors registered with `ValueKind::Vec3`; the axis
// tweens supply one.
Vec3 vec3(const double* v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
void put(Vec3 p, double* v) {
  v[0] = p.x, v[1] = p.y, v[2] = p.z;
}

void getPosition(void* o, double* v) {
  put(as(o).position(), v);
}
void setPosition(void* o, const double* v) {
  as(o).setPosition(vec3(v));
}
void getLocalPosition(void* o, double* v) {
  put(as(o).localPosition(), v);
}
void setLocalPosition(void* o, const double* v) {
  as(o).setLocalPosition(vec3(v));
}
void getLocalScale(void* o, double* v) {
  put(as(o).localScale(), v);
}
void setLocalScale(void* o, const double* v) {
  as(o).setLocalScale(vec3(v));
}

// `Axis` 0 is x, 1 is y and any other value is z. Only `v[0]` is used, which matches
// `ValueKind::Float`.
template <int Axis>
void getLocalAxis(void* o, double* v) {
  const Vec3 p = as(o).localPosition();
  v[0] = Axis == 0 ? p.x : Axis == 1 ? p.y : p.z;
}
template <int Axis>
void setLocalAxis(void* o, const double* v) {
  // The position is read again at every write and only one component replaced. An x tween and a y
  // tween can therefore run on the same transform without undoing each other's writes.
  Vec3 p = as(o).localPosition();
  (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = static_cast<float>(v[0]);
  as(o).setLocalPosition(p);
}

TweenManager& managerOf(Transform& t) {
  return TweenManager::of(t.app());
}

Tween vec3Tween(Transform& t, RawGet get, RawSet set, Vec3 end, float duration) {
  const double e[3] = {end.x, end.y, end.z};
  return managerOf(t).toRaw(t, &t, get, set, ValueKind::Vec3, e, duration);
}

template <int Axis>
Tween axisTween(Transform& t, float end, float duration) {
  const double e[1] = {end};
  return managerOf(t).toRaw(t, &t, getLocalAxis<Axis>, setLocalAxis<Axis>, ValueKind::Float, e,
                            duration);
}
}  // namespace

Tween position(Transform& t, Vec3 end, float duration) {
  return vec3Tween(t, getPosition, setPosition, end, duration);
}

Tween localPosition(Transform& t, Vec3 end, float duration) {
  return vec3Tween(t, getLocalPosition, setLocalPosition, end, duration);
}

Tween localPositionX(Transform& t, float end, float duration) {
  return axisTween<0>(t, end, duration);
}
Tween localPositionY(Transform& t, float end, float duration) {
  return axisTween<1>(t, end, duration);
}
Tween localPositionZ(Transform& t, float end, float duration) {
  return axisTween<2>(t, end, duration);
}

Tween localScale(Transform& t, Vec3 end, float duration) {
  return vec3Tween(t, getLocalScale, setLocalScale, end, duration);
}

// The end is absolute on each axis, not a factor: with `end` 2, a scale of (1, 2, 4) goes to (2,
// 2, 2).
Tween localScale(Transform& t, float end, float duration) {
  return localScale(t, Vec3{end, end, end}, duration);
}

Tween punchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return managerOf(t).punchRaw(t, &t, getLocalPosition, setLocalPosition, punch, duration, vibrato,
                               elasticity);
}

Tween punchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return managerOf(t).punchRaw(t, &t, getLocalScale, setLocalScale, punch, duration, vibrato,
                               elasticity);
}

Tween shakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
  // The final `true` is what confines the shake to the x-y plane; `shakeScale` passes `false` to
  // shake all three axes.
  return managerOf(t).shakeRaw(t, &t, getLocalPosition, setLocalPosition, duration, strength,
                               vibrato, randomness, fadeOut, true);
}

Tween shakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
  return shakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                       fadeOut);
}

Tween shakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
  return managerOf(t).shakeRaw(t, &t, getLocalScale, setLocalScale, duration, strength, vibrato,
                               randomness, fadeOut, false);
}

Tween shakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
  return shakeScale(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

}  // namespace engine::tween
