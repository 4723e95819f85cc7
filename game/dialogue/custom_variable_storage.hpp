/// Keeps dialogue variables in the obscured preference store, so they outlive the conversation
/// and the app.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/yarn/value.hpp"
#include "engine/yarn/variable_storage_behaviour.hpp"

namespace engine {
class ObscuredPreferenceStore;
}

namespace project::dialogue {

/// A variable N is two entries: its kind's name ("Number", "String", "Bool", "Variable",
/// "Null") under "YARN_VARIABLE_TYPE_" + N, and its value under "YARN_VARIABLE_" + N (a float
/// for numbers, a boolean for bools, the text form for the rest).
///
/// The dialogue asks through `tryGet`, which says "nothing stored" for a variable with neither
/// entry, so a fresh save starts from the script's declared defaults; `GetValue` reads such a
/// variable as the number 0.
class CustomVariableStorage final : public engine::yarn::VariableStorageBehaviour {
 public:
  static constexpr std::string_view kTypeKeyPrefix = "YARN_VARIABLE_TYPE_";
  static constexpr std::string_view kValueKeyPrefix = "YARN_VARIABLE_";

  /// Kind Variable and Null come back as strings (their text form). An unreadable kind reads
  /// as Number; a kind number outside 0 to 4 reads the null value.
  engine::yarn::Value GetValue(const std::string& variableName) const;
  void SetValue(const std::string& variableName, const engine::yarn::Value& value);
  /// Stored variables survive every reset the runtime asks for.
  void ResetToDefaults() {}

  bool tryGet(std::string_view name, engine::yarn::Value& out) const override;
  void set(std::string_view name, engine::yarn::Value value) override;
  void reset() override { ResetToDefaults(); }

  static void reflect(engine::TypeInfo<CustomVariableStorage>& t);

 private:
  engine::ObscuredPreferenceStore& store() const;
};

}  // namespace project::dialogue
