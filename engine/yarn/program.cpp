/*
 * Looks up compiled nodes and merges programs, keeping `order` in step with `nodes`.
 */
#include "engine/yarn/program.hpp"

namespace engine::yarn {

const std::string* Node::header(std::string_view key) const {
  for (const auto& [k, v] : headers)
    if (k == key) return &v;
  return nullptr;
}

const Node* Program::findNode(std::string_view name) const {
  auto it = nodes.find(std::string(name));
  return it == nodes.end() ? nullptr : &it->second;
}

std::vector<std::string> Program::merge(Program&& other) {
  std::vector<std::string> refused;
  for (std::string& name : other.order) {
    auto it = other.nodes.find(name);
    if (it == other.nodes.end()) continue;
    // The node already here wins, so a title listed twice in `other.order` is refused the second
    // time.
    if (nodes.contains(name)) {
      refused.push_back(name);
      continue;
    }
    nodes.emplace(name, std::move(it->second));
    order.push_back(std::move(name));
  }
  // Existing defaults and types stay. Variables come in even when the nodes that came with them
  // were refused.
  for (auto& [name, value] : other.initialValues) initialValues.try_emplace(name, std::move(value));
  for (auto& [name, type] : other.variableTypes) variableTypes.try_emplace(name, type);
  other.clear();
  return refused;
}

void Program::clear() {
  nodes.clear();
  order.clear();
  initialValues.clear();
  variableTypes.clear();
}

// Node "Start" is counted under `$Yarn.Internal.Visiting.Start`.
std::string visitKey(std::string_view node) {
  return "$Yarn.Internal.Visiting." + std::string(node);
}

}  // namespace engine::yarn
