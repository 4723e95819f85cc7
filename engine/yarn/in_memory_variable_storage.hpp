/// The default storage component: dialogue variables in memory, gone when the object is.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/yarn/variable_storage_behaviour.hpp"

namespace engine::yarn {

class InMemoryVariableStorage final : public VariableStorageBehaviour {
 public:
  bool tryGet(std::string_view name, Value& out) const override {
    return values_.tryGet(name, out);
  }
  void set(std::string_view name, Value value) override { values_.set(name, std::move(value)); }
  void reset() override { values_.reset(); }

  /// Content wires this to "reset the dialogue" buttons.
  void Clear() { reset(); }

  static void reflect(TypeInfo<InMemoryVariableStorage>& t);

 private:
  MemoryVariableStorage values_;
};

}  // namespace engine::yarn
