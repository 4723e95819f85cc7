/// Where a dialogue keeps its variables ("$gold") and visit counts: an interface the game can
/// back with its own store, and an in-memory one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/yarn/value.hpp"

namespace engine::yarn {

class VariableStorage {
 public:
  virtual ~VariableStorage() = default;
  /// The value of `name` (with its '$'); false when nothing was stored under it.
  virtual bool tryGet(std::string_view name, Value& out) const = 0;
  virtual void set(std::string_view name, Value value) = 0;
  /// Forgets every value (declared defaults apply again).
  virtual void reset() = 0;
};

class MemoryVariableStorage final : public VariableStorage {
 public:
  bool tryGet(std::string_view name, Value& out) const override;
  void set(std::string_view name, Value value) override;
  void reset() override { values_.clear(); }
  std::size_t size() const { return values_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
};

}  // namespace engine::yarn
