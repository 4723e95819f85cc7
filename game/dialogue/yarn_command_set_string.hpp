/// Lets a script write a game string: `<<set_string ObjectName hello world>>`.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace common::variables {
class StringVariable;
}

namespace project::dialogue {

/// The object command "set_string" finds this on the object the script names.
class YarnCommandSetString final : public engine::Component {
 public:
  static constexpr const char* kCommandName = "set_string";

  /// Logs "Setting <variable> to <words, each followed by a space>", then writes the words
  /// joined by single spaces. Without a word nothing is written.
  void SetString(std::vector<std::string> words);

  static void reflect(engine::TypeInfo<YarnCommandSetString>& t);

 private:
  engine::Ref<common::variables::StringVariable> _stringVariable;
  bool reportedMissing_ = false;
};

}  // namespace project::dialogue
