/// The functions scripts may call: Yarn's standard ones and those the host registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/yarn/type.hpp"
#include "engine/yarn/value.hpp"

namespace engine::yarn {

/// What a function gets besides its arguments: the visit counts of the running dialogue.
class FunctionContext {
 public:
  virtual ~FunctionContext() = default;
  virtual double visitCount(std::string_view node) const = 0;
};

struct Function {
  std::string name;
  std::vector<Type> params;  ///< Type::Any takes every type
  Type result = Type::Void;
  /// Arguments arrive converted to the parameter types; returns Null for Type::Void.
  std::function<Value(const FunctionContext&, std::span<const Value>)> call;
};

class Library {
 public:
  /// An empty library; `standard()` has Yarn's functions.
  Library();
  static Library standard();

  /// Adds or replaces `name`. The compiler checks calls against `params` and `result`.
  void add(std::string name, std::vector<Type> params, Type result,
           std::function<Value(std::span<const Value>)> call);
  void add(Function function);
  void remove(std::string_view name);
  const Function* find(std::string_view name) const;
  /// Adds every function of `other` (replacing ones of the same name).
  void merge(const Library& other);

  /// The generator of random, random_range and dice (the engine's, so that a seed gives the same
  /// draws everywhere); it starts from Random's default seed.
  void seed(std::uint32_t seed) { random_->seed(seed); }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Function, StringHash, std::equal_to<>> functions_;
  std::shared_ptr<Random> random_;
};

}  // namespace engine::yarn
