/// Names of an enum's values, so content files may write them by name.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace engine {

/// Specialise with `ENGINE_ENUM_NAMES` (at global scope) to let files name the values.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
  static std::span<const std::pair<std::string_view, E>> values() { return {}; }
};

}  // namespace engine

/// `ENGINE_ENUM_NAMES(project::InputType, {"Tactical", project::InputType::Tactical}, ...)`
#define ENGINE_ENUM_NAMES(E, ...)                                          \
  template <>                                                              \
  struct engine::EnumNames<E> {                                            \
    static constexpr bool defined = true;                                  \
    static std::span<const std::pair<std::string_view, E>> values() {      \
      static const std::pair<std::string_view, E> table[] = {__VA_ARGS__}; \
      return table;                                                        \
    }                                                                      \
  }
