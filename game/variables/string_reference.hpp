/// A string field (may be null): a constant or a `StringVariable`.
#pragma once

#include <optional>
#include <string>

#include "game/variables/reference.hpp"
#include "game/variables/string_variable.hpp"

namespace common::variables {

class StringReference : public Reference<std::optional<std::string>, StringVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<StringReference>& t);
};

}  // namespace common::variables
