/// A hash that lets string-keyed maps be searched with a string_view.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::detail {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine::detail
