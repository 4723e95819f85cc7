/// How each kind of field is read from JSON: numbers, bools, strings, enums, vectors, colours,
/// curves, references, lists, nested records and authored events.
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/enum_names.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/vector.hpp"

namespace engine {

namespace detail {
/// Reads `json`'s keys into the object at `self` described by `type`; keys in `skip` are left
/// to the caller. Unknown keys are errors.
void readRecord(void* self, const TypeDescriptor& type, const Json& json, ReadContext& ctx,
                std::initializer_list<std::string_view> skip = {});
/// Loads the asset at `path` (errors name the field); null when it cannot be loaded.
Object* loadAssetRef(const std::string& path, ReadContext& ctx);
/// Resolves {"object": id[, "component": "Type"]} once every object exists; `assign` receives the
/// object (null, after an error line, when there is none: the reference reads null) and the
/// component type named (empty when none).
void deferObjectRef(
    const Json& json, ReadContext& ctx,
    std::function<void(SceneObject*, const std::string& component, const std::string& path)>
        assign);
/// The component named `typeName` (or derived from it) on `object`, or null.
Component* findComponentByTypeName(SceneObject& object, std::string_view typeName);
bool readFloats(const Json& json, float* out, std::size_t min, std::size_t max,
                const char* const* keys, ReadContext& ctx, const char* what);
/// A JSON number that a float can hold (1e300 cannot).
inline bool toFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}
/// The registered name of `T` for error lines, or empty.
template <class T>
std::string typeName() {
  const TypeDescriptor* d = TypeRegistry::instance().of<T>();
  return d ? d->name : std::string();
}
/// "IntVariable \"speed\"" or "scene object \"Player\"", for error lines.
std::string describeObject(const Object& object);
/// Binds the persistent calls of an authored event whose own argument is of `dynamic` kind.
void readPersistentCalls(std::vector<PersistentCall>& calls, ArgKind dynamic, const Json& json,
                         ReadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void read(bool& out, const Json& j, ReadContext& ctx) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      ctx.expected("true or false", j);
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> {
  static void read(F& out, const Json& j, ReadContext& ctx) {
    // Compared as integers: through a double, 2^63 would pass for an int64 and overflow.
    bool inRange = false;
    if (j.is_number_unsigned()) {
      inRange = std::in_range<F>(j.get<std::uint64_t>());
      if (inRange) out = static_cast<F>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
      inRange = std::in_range<F>(j.get<std::int64_t>());
      if (inRange) out = static_cast<F>(j.get<std::int64_t>());
    } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()) {
      // 3.0 is an integer; the bounds are powers of two, exact as doubles.
      const double d = j.get<double>();
      inRange = d >= static_cast<double>(std::numeric_limits<F>::min()) &&
                d < std::ldexp(1.0, std::numeric_limits<F>::digits);
      if (inRange) out = static_cast<F>(d);
    } else {
      ctx.expected("an integer", j);
      return;
    }
    if (!inRange)
      ctx.expected("an integer from " + std::to_string(std::numeric_limits<F>::min()) + " to " +
                       std::to_string(std::numeric_limits<F>::max()),
                   j);
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static void read(F& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) {
      ctx.expected("a number", j);
    } else if constexpr (std::is_same_v<F, float>) {
      if (!detail::toFloat(j, out)) ctx.expected("a number within the range of a float", j);
    } else {
      out = j.get<F>();
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const Json& j, ReadContext& ctx) {
    if (j.is_string())
      out = j.get<std::string>();
    else
      ctx.expected("a string", j);
  }
};

/// A string that may be null.
template <>
struct FieldCodec<std::optional<std::string>> {
  static void read(std::optional<std::string>& out, const Json& j, ReadContext& ctx) {
    if (j.is_null())
      out.reset();
    else if (j.is_string())
      out = j.get<std::string>();
    else
      ctx.expected("a string or null", j);
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& out, const Json& j, ReadContext& ctx) {
    auto values = EnumNames<E>::values();
    if (j.is_string()) {
      for (const auto& [name, value] : values)
        if (name == j.get<std::string>()) {
          out = value;
          return;
        }
    } else if (j.is_number_integer()) {
      // Non-negative numbers arrive as unsigned.
      const bool fits =
          !j.is_number_unsigned() || std::in_range<std::int64_t>(j.get<std::uint64_t>());
      const std::int64_t n = fits ? j.get<std::int64_t>() : 0;
      if (fits && values.empty() && std::in_range<std::underlying_type_t<E>>(n)) {
        out = static_cast<E>(n);
        return;
      }
      for (const auto& [name, value] : values)
        if (fits && static_cast<std::int64_t>(value) == n) {
          out = value;
          return;
        }
    }
    std::string names;
    for (const auto& [name, value] : values)
      names += (names.empty() ? "" : ", ") + std::string(name);
    ctx.expected(names.empty() ? std::string("an enum number") : "one of " + names, j);
  }
};

template <>
struct FieldCodec<Vec2> {
  static void read(Vec2& out, const Json& j, ReadContext& ctx) {
    static const char* const keys[] = {"x", "y"};
    float v[2] = {out.x, out.y};
    if (detail::readFloats(j, v, 2, 2, keys, ctx, "a 2D vector [x, y]")) out = {v[0], v[1]};
  }
};

template <>
struct FieldCodec<Vec3> {
  static void read(Vec3& out, const Json& j, ReadContext& ctx) {
    static const char* const keys[] = {"x", "y", "z"};
    // [x, y] keeps z: a scale of [2, 2] must not flatten the object.
    float v[3] = {out.x, out.y, out.z};
    if (detail::readFloats(j, v, 2, 3, keys, ctx, "a vector [x, y, z]")) out = {v[0], v[1], v[2]};
  }
};

/// Euler angles in degrees [x, y, z], or a quaternion {"x", "y", "z", "w"}.
template <>
struct FieldCodec<Quat> {
  static void read(Quat& out, const Json& j, ReadContext& ctx) {
    if (j.is_object() && j.contains("w")) {
      static const char* const keys[] = {"x", "y", "z", "w"};
      float v[4] = {0, 0, 0, 1};
      if (detail::readFloats(j, v, 4, 4, keys, ctx, "a quaternion {x, y, z, w}"))
        out = Quat{v[0], v[1], v[2], v[3]}.normalized();
      return;
    }
    static const char* const keys[] = {"x", "y", "z"};
    float v[3] = {0, 0, 0};
    if (detail::readFloats(j, v, 1, 3, keys, ctx, "Euler angles [x, y, z] in degrees"))
      out = j.is_array() && j.size() == 1 ? Quat::euler(0, 0, v[0]) : Quat::euler(v[0], v[1], v[2]);
  }
};

/// [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void read(Color& out, const Json& j, ReadContext& ctx);
};

/// [[time, value], [time, value, inTangent, outTangent], ...] or {"keys": [...]}.
template <>
struct FieldCodec<Curve> {
  static void read(Curve& out, const Json& j, ReadContext& ctx);
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (j.is_string()) {
      const std::string path = j.get<std::string>();
      Object* asset = detail::loadAssetRef(path, ctx);
      if (!asset) {
        out = nullptr;  // a missing asset reads null
        return;
      }
      if (T* typed = dynamic_cast<T*>(asset))
        out = typed;
      else
        ctx.error(expectedHere() + ", got the " + detail::describeObject(*asset));
      return;
    }
    if (!j.is_object() || !j.contains("object")) {
      ctx.expected("an asset path or {\"object\": id}", j);
      return;
    }
    detail::deferObjectRef(
        j, ctx,
        [&out, &ctx](SceneObject* object, const std::string& component, const std::string& path) {
          if (!object) {
            out = nullptr;
            return;
          }
          if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
            if (component.empty()) {
              out = object;
              return;
            }
          }
          if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, Object>) {
            Component* c = component.empty() ? static_cast<Component*>(object->getComponent<T>())
                                             : detail::findComponentByTypeName(*object, component);
            T* typed = dynamic_cast<T*>(c);
            if (!typed) {
              const std::string wanted = component.empty() ? detail::typeName<T>() : component;
              if (c)
                ctx.errorAt(path, expectedHere() + ", got the " + component + " of object \"" +
                                      object->name() + "\"");
              else
                ctx.errorAt(path, "object \"" + object->name() + "\" has no " +
                                      (wanted.empty() ? std::string("component of the field's type")
                                                      : wanted + " component"));
            }
            out = typed;  // a missing component reads null
          } else if constexpr (std::is_same_v<T, SceneObject>) {
            ctx.errorAt(path, "expected a scene object, got a component: drop \"component\"");
          } else {
            ctx.errorAt(path, expectedHere() + " (an asset path), got the scene object \"" +
                                  object->name() + "\"");
          }
        });
  }

 private:
  static std::string expectedHere() {
    const std::string name = detail::typeName<T>();
    return name.empty() ? std::string("expected an object of the field's type")
                        : "expected " + name;
  }
};

template <class F>
struct FieldCodec<std::vector<F>> {
  static void read(std::vector<F>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.expected("a list", j);
      return;
    }
    // Sized once, so that deferred references into the elements stay valid.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.at(i);
      FieldCodec<F>::read(out[i], j[i], ctx);
    }
  }
};

template <>
struct FieldCodec<std::vector<bool>> {
  static void read(std::vector<bool>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.expected("a list", j);
      return;
    }
    out.assign(j.size(), false);
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.at(i);
      bool value = false;
      FieldCodec<bool>::read(value, j[i], ctx);
      out[i] = value;
    }
  }
};

template <class... Args>
struct FieldCodec<AuthoredEvent<Args...>> {
  static void read(AuthoredEvent<Args...>& out, const Json& j, ReadContext& ctx) {
    ArgKind dynamic = ArgKind::None;
    if constexpr (sizeof...(Args) > 0)
      dynamic = detail::ArgFrom<std::tuple_element_t<0, std::tuple<Args...>>>::kind();
    detail::readPersistentCalls(out.calls(), dynamic, j, ctx);
  }
};

/// Nested records: plain types with a `reflect` function.
template <class F>
struct FieldCodec<F, std::enable_if_t<detail::Reflected<F> && !std::is_base_of_v<Object, F>>> {
  static void read(F& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.expected("an object of fields", j);
      return;
    }
    detail::readRecord(&out, TypeRegistry::instance().describe<F>(), j, ctx);
  }
};

}  // namespace engine
