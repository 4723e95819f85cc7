/// Lets a script write a game integer: `<<set_int ObjectName 7>>`.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace common::variables {
class IntVariable;
}

namespace project::dialogue {

/// The object command "set_int" finds this on the object the script names.
class YarnCommandSetInt final : public engine::Component {
 public:
  static constexpr const char* kCommandName = "set_int";

  /// Logs "Setting <variable> to <words, each followed by a space>", then writes the words read
  /// as one decimal integer. Text that is not one is reported and writes nothing.
  void SetInt(std::vector<std::string> words);

  static void reflect(engine::TypeInfo<YarnCommandSetInt>& t);

 private:
  engine::Ref<common::variables::IntVariable> _stringVariable;
  bool reportedMissing_ = false;
};

}  // namespace project::dialogue
