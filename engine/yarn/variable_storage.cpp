/*
 * Keeps dialogue variables in a hash map that is searched by string_view, so a lookup builds no
 * temporary string; a name is copied when first stored.
 */
#include "engine/yarn/variable_storage.hpp"

namespace engine::yarn {

bool MemoryVariableStorage::tryGet(std::string_view name, Value& out) const {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  out = it->second;
  return true;
}

void MemoryVariableStorage::set(std::string_view name, Value value) {
  if (auto it = values_.find(name); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(name), std::move(value));
}

}  // namespace engine::yarn
