/// Ready-made tweens of transforms, colours, alphas, fills, scroll positions and rigid bodies.
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/core/application.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {
class Transform;
}

namespace engine::tween {

// Every shortcut is tied to the object it changes (see `Tween::setTarget`): destroying the object
// stops the tween, and `killTweensOf(object)` finds it. They run on the tween manager of the
// object's application (for objects that are not components, the current application).

// --- Transforms ----------------------------------------------------------------------------

/// World position to `end` over `duration` seconds.
Tween position(Transform& transform, Vec3 end, float duration);
/// Local position to `end`.
Tween localPosition(Transform& transform, Vec3 end, float duration);
/// One axis of the local position; the other two are left to whoever else moves them.
Tween localPositionX(Transform& transform, float end, float duration);
Tween localPositionY(Transform& transform, float end, float duration);
Tween localPositionZ(Transform& transform, float end, float duration);
/// Local scale to `end` (or to `end` on every axis).
Tween localScale(Transform& transform, Vec3 end, float duration);
Tween localScale(Transform& transform, float end, float duration);

/// Punches the local position or scale by `punch` and returns exactly to where it was (see
/// `TweenManager::punch` for vibrato and elasticity).
Tween punchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween punchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
/// Shakes the local position in the x-y plane (the playfield), or the local scale on all axes,
/// and returns exactly to where it was (see `TweenManager::shake`).
Tween shakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween shakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween shakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween shakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

// --- Any object with the usual accessors ---------------------------------------------------
// Materials, images, canvas groups, scroll views and rigid bodies are written by their own
// modules; these shortcuts take any engine object of the shapes named below, so that they need
// none of those headers.

/// A colour: `color()` or `getColor()` with `setColor(Color)`, or a public `Color color` field
/// (a material, an image).
template <class T>
concept HasColor = std::derived_from<T, Object> &&(
    requires(T& t, Color c) {
      { t.color() } -> std::convertible_to<Color>;
      t.setColor(c);
    } ||
    requires(T & t, Color c) {
      { t.getColor() } -> std::convertible_to<Color>;
      t.setColor(c);
    } ||
    requires(T & t, Color c) {
      { t.color } -> std::convertible_to<Color>;
      t.color = c;
    });
/// An alpha of its own: `alpha()` with `setAlpha(float)`, or a public `float alpha` field (a
/// canvas group).
template <class T>
concept HasAlpha = std::derived_from<T, Object> &&(
    requires(T& t, float a) {
      { t.alpha() } -> std::convertible_to<float>;
      t.setAlpha(a);
    } ||
    requires(T & t, float a) {
      { t.alpha } -> std::convertible_to<float>;
      t.alpha = a;
    });
template <class T>
concept HasFillAmount = std::derived_from<T, Object> && requires(T& t, float f) {
  { t.fillAmount() } -> std::convertible_to<float>;
  t.setFillAmount(f);
};
template <class T>
concept HasNormalizedPosition = std::derived_from<T, Object> && requires(T& t, Vec2 p) {
  { t.normalizedPosition() } -> std::convertible_to<Vec2>;
  t.setNormalizedPosition(p);
};
/// A body whose `movePosition` is applied by its next physics step.
template <class T>
concept MovableBody = std::derived_from<T, Object> && requires(T& t, Vec2 p) {
  t.position();
  t.movePosition(p);
};

namespace detail {
template <class T>
TweenManager& managerFor(T& target) {
  if constexpr (std::derived_from<T, Component>)
    return TweenManager::of(target.app());
  else
    return TweenManager::of(Application::current());
}
inline Vec2 toVec2(Vec2 v) {
  return v;
}
inline Vec2 toVec2(Vec3 v) {
  return v.xy();
}

template <HasColor T>
Color colorOf(T& t) {
  if constexpr (requires {
                  { t.color() } -> std::convertible_to<Color>;
                })
    return t.color();
  else if constexpr (requires {
                       { t.getColor() } -> std::convertible_to<Color>;
                     })
    return t.getColor();
  else
    return t.color;
}
template <HasColor T>
void setColorOf(T& t, Color c) {
  if constexpr (requires { t.setColor(c); })
    t.setColor(c);
  else
    t.color = c;
}
template <HasAlpha T>
float alphaOf(T& t) {
  if constexpr (requires {
                  { t.alpha() } -> std::convertible_to<float>;
                })
    return t.alpha();
  else
    return t.alpha;
}
template <HasAlpha T>
void setAlphaOf(T& t, float a) {
  if constexpr (requires { t.setAlpha(a); })
    t.setAlpha(a);
  else
    t.alpha = a;
}
}  // namespace detail

/// The colour to `end` (a material's or an image's).
template <HasColor T>
Tween color(T& target, Color end, float duration) {
  const double e[4] = {end.r, end.g, end.b, end.a};
  return detail::managerFor(target).toRaw(
      target, &target,
      [](void* o, double* v) {
        const Color c = detail::colorOf(*static_cast<T*>(o));
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      },
      [](void* o, const double* v) {
        detail::setColorOf(*static_cast<T*>(o),
                           Color{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                 static_cast<float>(v[2]), static_cast<float>(v[3])});
      },
      ValueKind::Color, e, duration);
}

/// The alpha to `end`: the type's own alpha where it has one (a canvas group, an image),
/// otherwise the alpha of its colour, keeping red, green and blue (a material).
template <class T>
requires HasAlpha<T> || HasColor<T> Tween fade(T& target, float end, float duration) {
  const double e[1] = {end};
  if constexpr (HasAlpha<T>) {
    return detail::managerFor(target).toRaw(
        target, &target, [](void* o, double* v) { v[0] = detail::alphaOf(*static_cast<T*>(o)); },
        [](void* o, const double* v) {
          detail::setAlphaOf(*static_cast<T*>(o), static_cast<float>(v[0]));
        },
        ValueKind::Alpha, e, duration);
  } else {
    return detail::managerFor(target).toRaw(
        target, &target, [](void* o, double* v) { v[0] = detail::colorOf(*static_cast<T*>(o)).a; },
        [](void* o, const double* v) {
          T& t = *static_cast<T*>(o);
          detail::setColorOf(t, detail::colorOf(t).withAlpha(static_cast<float>(v[0])));
        },
        ValueKind::Alpha, e, duration);
  }
}

/// `fillAmount()` / `setFillAmount(float)` to `end` (an image's fill).
template <HasFillAmount T>
Tween fillAmount(T& target, float end, float duration) {
  const double e[1] = {end};
  return detail::managerFor(target).toRaw(
      target, &target, [](void* o, double* v) { v[0] = static_cast<T*>(o)->fillAmount(); },
      [](void* o, const double* v) { static_cast<T*>(o)->setFillAmount(static_cast<float>(v[0])); },
      ValueKind::Float, e, duration);
}

/// `normalizedPosition()` / `setNormalizedPosition(Vec2)` to `end` (a scroll view).
template <HasNormalizedPosition T>
Tween normalizedPosition(T& target, Vec2 end, float duration) {
  const double e[2] = {end.x, end.y};
  return detail::managerFor(target).toRaw(
      target, &target,
      [](void* o, double* v) {
        const Vec2 p = static_cast<T*>(o)->normalizedPosition();
        v[0] = p.x, v[1] = p.y;
      },
      [](void* o, const double* v) {
        static_cast<T*>(o)->setNormalizedPosition(
            Vec2{static_cast<float>(v[0]), static_cast<float>(v[1])});
      },
      ValueKind::Vec2, e, duration);
}

/// Moves a rigid body to `end` through `movePosition`, one step per physics step (the tween runs
/// on the physics clock), so that the body pushes what it meets on its way. `position()` may give
/// a `Vec2` or a `Vec3`.
template <MovableBody T>
Tween bodyPosition(T& body, Vec2 end, float duration) {
  const double e[2] = {end.x, end.y};
  Tween t = detail::managerFor(body).toRaw(
      body, &body,
      [](void* o, double* v) {
        const Vec2 p = detail::toVec2(static_cast<T*>(o)->position());
        v[0] = p.x, v[1] = p.y;
      },
      [](void* o, const double* v) {
        static_cast<T*>(o)->movePosition(Vec2{static_cast<float>(v[0]), static_cast<float>(v[1])});
      },
      ValueKind::Vec2, e, duration);
  t.setClock(Clock::Physics);
  return t;
}

}  // namespace engine::tween
