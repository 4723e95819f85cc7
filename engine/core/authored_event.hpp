/// An event wired in content: persistent calls of named methods on objects, plus code listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {

/// The argument a persistent call passes: nothing, or one value of these kinds.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

/// One call authored on an event: `target.method(argument)`. `invoke` is bound by the content
/// reader from the type registry's method table when the file loads.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  bool hasArgument = false;  ///< a fixed argument; otherwise the event's own argument is passed
  MethodArg argument;
  std::function<void(Object&, const MethodArg&)> invoke;
};

namespace detail {
template <class A>
MethodArg toMethodArg(const A& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return a;
  else if constexpr (std::is_enum_v<D>)
    return static_cast<int>(a);
  else if constexpr (std::is_integral_v<D>)
    return static_cast<int>(a);
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<float>(a);
  else if constexpr (std::is_convertible_v<D, std::string>)
    return std::string(a);
  else if constexpr (std::is_convertible_v<D, Object*>)
    return Ref<Object>(static_cast<Object*>(a));
  else
    return std::monostate{};
}
}  // namespace detail

template <class... Args>
class AuthoredEvent {
 public:
  AuthoredEvent() = default;
  // A copy is a new event: it gets its own liveness flag.
  AuthoredEvent(const AuthoredEvent& o) : calls_(o.calls_), listeners_(o.listeners_) {}
  AuthoredEvent& operator=(const AuthoredEvent& o) {
    calls_ = o.calls_;
    listeners_ = o.listeners_;
    return *this;
  }
  ~AuthoredEvent() { *alive_ = false; }

  /// Code listeners, called after the persistent calls.
  Event<Args...>& listeners() { return listeners_; }
  EventToken addListener(typename Event<Args...>::Callback fn) {
    return listeners_.add(std::move(fn));
  }
  bool removeListener(EventToken token) { return listeners_.remove(token); }

  std::vector<PersistentCall>& calls() { return calls_; }
  const std::vector<PersistentCall>& calls() const { return calls_; }

  /// Calls every persistent call whose target is alive (in authored order), then the listeners.
  void invoke(Args... args) const {
    MethodArg dynamic;
    if constexpr (sizeof...(Args) > 0) dynamic = firstArg(args...);
    // Index loop: a call may rewire this very event. A call may also destroy the event's owner
    // (a button that loads the next scene): then nothing more is read from it.
    const std::shared_ptr<bool> alive = alive_;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      const PersistentCall& call = calls_[i];
      Object* target = call.target.get();
      if (!target || !call.invoke) continue;
      auto invoke = call.invoke;
      const MethodArg arg = call.hasArgument ? call.argument : dynamic;
      invoke(*target, arg);
      if (!*alive) return;
    }
    listeners_.invoke(args...);
  }

 private:
  template <class First, class... Rest>
  static MethodArg firstArg(const First& first, const Rest&...) {
    return detail::toMethodArg(first);
  }

  std::vector<PersistentCall> calls_;
  Event<Args...> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
