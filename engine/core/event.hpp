/// An ordered list of callbacks, raised over a snapshot so that callbacks may add or remove others.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Returned by `Event::add`; pass it to `remove`. 0 names no callback.
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  /// Appends `fn`; it is called after every callback added before it.
  EventToken add(Callback fn) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    EventToken token{++lastId()};
    next->push_back({token, std::move(fn)});
    list_ = std::move(next);
    return token;
  }
  /// Removes the callback of `token`; false when it is not (or no longer) in the list.
  bool remove(EventToken token) {
    if (!list_) return false;
    auto next = std::make_shared<List>(*list_);
    auto erased = std::erase_if(*next, [&](const Entry& e) { return e.token == token; });
    if (erased == 0) return false;
    list_ = next->empty() ? nullptr : std::move(next);
    return true;
  }
  void clear() { list_.reset(); }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }

  /// Calls every callback in order of adding, over the list as it stood when the raise began:
  /// callbacks added during the raise wait for the next one, removed ones are still called once.
  /// Allocates nothing.
  void invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.fn(args...);
  }
  void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken token;
    Callback fn;
  };
  using List = std::vector<Entry>;
  static std::uint64_t& lastId() {
    static std::uint64_t id = 0;
    return id;
  }

  // Copy on write: a raise holds its own snapshot of the list.
  std::shared_ptr<const List> list_;
};

}  // namespace engine
