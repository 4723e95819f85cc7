/// How a variable's value type boxes and compares, so that every type shares one equality.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/ref.hpp"
#include "game/variables/boxed_value.hpp"

namespace common::variables {

namespace detail {
template <class T>
struct IsObjectRef : std::false_type {};
template <class U>
struct IsObjectRef<engine::Ref<U>> : std::bool_constant<std::is_base_of_v<engine::Object, U>> {};
}  // namespace detail

/// `box(v)` gives the untyped form, `equal(a, b)` is `valuesEqual` over the boxed forms, and
/// `authorable` says whether authored events can pass a value of `T` (their arguments are bools,
/// ints, floats, strings and objects). Specialise it for a value type outside this list.
template <class T>
struct VariableTraits {
  static constexpr bool boxable =
      std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
      std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>> ||
      std::is_same_v<T, engine::Vec2> || std::is_same_v<T, engine::Vec3> ||
      std::is_same_v<T, engine::Color> || detail::IsObjectRef<T>::value;
  static constexpr bool authorable = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                                     std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
                                     detail::IsObjectRef<T>::value;

  static BoxedValue box(const T& v) {
    static_assert(boxable, "specialise VariableTraits for this value type");
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      return v ? BoxedValue(*v) : BoxedValue();
    } else {
      return BoxedValue(v);
    }
  }

  /// Types that cannot be boxed (plain records in a `Collection`) fall back to their `==`.
  static bool equal(const T& a, const T& b) {
    if constexpr (boxable)
      return valuesEqual(box(a), box(b));
    else
      return a == b;
  }
};

}  // namespace common::variables
