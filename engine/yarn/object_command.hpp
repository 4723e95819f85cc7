/// Commands addressed to scene objects: `<<set_int Counter 7>>` calls the method registered for
/// "set_int" on a component of the object named "Counter".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine::yarn {

/// One registered method: which components it applies to and how to call it with the words that
/// follow the object's name.
struct ObjectCommand {
  std::string name;
  std::function<bool(Component&, const std::vector<std::string>&)> invoke;  ///< false: not a T
};

class ObjectCommands {
 public:
  static ObjectCommands& instance();
  void add(ObjectCommand command);
  /// Calls the first command `name` that applies to a component of `object`; false when none does.
  bool dispatch(std::string_view name, SceneObject& object,
                const std::vector<std::string>& args) const;
  bool has(std::string_view name) const;

 private:
  std::vector<ObjectCommand> commands_;
};

/// Makes `<<name ObjectName words...>>` call `method` on the object's `T` component, e.g.
/// `registerObjectCommand<Counter>("set_int", &Counter::SetInt)`. Call it at start-up.
template <class T>
void registerObjectCommand(std::string name, void (T::*method)(std::vector<std::string>)) {
  ObjectCommands::instance().add(
      {std::move(name), [method](Component& c, const std::vector<std::string>& args) {
         T* typed = dynamic_cast<T*>(&c);
         if (!typed) return false;
         (typed->*method)(args);
         return true;
       }});
}

}  // namespace engine::yarn
