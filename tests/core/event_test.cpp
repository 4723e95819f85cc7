// Events: callbacks in order of adding, raised over a snapshot of the list.

#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"

namespace {

using engine::Event;
using engine::EventToken;
using Calls = std::vector<std::string>;

TEST(Event, CallsInOrderOfAddingWithTheArguments) {
  Event<int, const std::string&> event;
  Calls calls;
  // Each callback gets its own copy of who, because the string passed to logAs is gone by the time
  // the event calls it. The log itself is captured by reference, so every callback writes into the
  // same list.
  auto logAs = [&](std::string who) {
    return [&calls, who](int n, const std::string& s) {
      calls.push_back(who + ":" + s + std::to_string(n));
    };
  };
  EventToken first = event.add(logAs("1"));
  EventToken second = event.add(logAs("2"));
  event.add(logAs("3"));
  EXPECT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(event.size(), 3u);

  event.invoke(7, "x");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(calls, (Calls{"1:x7", "2:x7", "3:x7"}));

  calls.clear();
  // Removal goes by token and leaves the others in their order; the callback added afterwards
  // joins at the end, which gives 1, 3, 4.
  EXPECT_TRUE(event.remove(second));
  EXPECT_FALSE(event.remove(second));  // already gone
  EXPECT_FALSE(event.remove({}));
  event.add(logAs("4"));
  event(1, "y");
  EXPECT_EQ(calls, (Calls{"1:y1", "3:y1", "4:y1"}));

  // The same function added twice is two callbacks, removed one at a time.
  calls.clear();
  event.clear();
  EXPECT_TRUE(event.empty());
  EventToken twiceA = event.add(logAs("t"));
  event.add(logAs("t"));
  event.remove(twiceA);
  event(0, "");
  EXPECT_EQ(calls, (Calls{"t:0"}));
}

TEST(Event, RaisingAnEmptyEventDoesNothing) {
  Event<> event;
  event.invoke();
  EventToken token = event.add([] {});
  event.remove(token);
  event();
  EXPECT_TRUE(event.empty());
}

TEST(Event, RemovalsDuringARaiseTakeEffectOnTheNextOne) {
  Event<> event;
  Calls calls;
  // Declared ahead of the callbacks, which capture them by reference: a token exists only once add
  // has returned, after its own lambda was built.
  EventToken self, later;
  event.add([&] { calls.push_back("a"); });
  self = event.add([&] {
    calls.push_back("self");
    event.remove(self);   // itself
    event.remove(later);  // and one still to come in this raise
  });
  later = event.add([&] { calls.push_back("later"); });
  event.add([&] { calls.push_back("last"); });

  event();
  // "later" still runs although its token was removed before its turn, since the raise goes
  // through the list as it was at the start.
  EXPECT_EQ(calls, (Calls{"a", "self", "later", "last"}));
  calls.clear();
  event();
  EXPECT_EQ(calls, (Calls{"a", "last"}));
}

TEST(Event, CallbacksAddedDuringARaiseWaitForTheNextOne) {
  Event<> event;
  Calls calls;
  bool added = false;
  event.add([&] {
    calls.push_back("adder");
    if (!added) {
      added = true;
      event.add([&] { calls.push_back("new"); });
    }
  });
  event.add([&] { calls.push_back("old"); });

  event();
  EXPECT_EQ(calls, (Calls{"adder", "old"}));
  calls.clear();
  event();
  EXPECT_EQ(calls, (Calls{"adder", "old", "new"}));
}

TEST(Event, ACallbackMayClearTheEventItIsCalledFrom) {
  Event<int> event;
  int sum = 0;
  event.add([&](int n) {
    sum += n;
    // The second callback still runs in this raise, so the sum is 1 + 10 * 1 = 11. The next raise
    // finds nothing and leaves it there.
    event.clear();
  });
  event.add([&](int n) { sum += 10 * n; });
  event(1);
  EXPECT_EQ(sum, 11);
  event(1);
  EXPECT_EQ(sum, 11);
}

// A button whose click loads the next scene destroys itself inside its own event: the raise
// must stop there without reading the freed event (the sanitizer build catches a read).
TEST(AuthoredEvent, ACallThatDestroysTheEventsOwnerEndsTheRaise) {
  struct Owner {
    engine::AuthoredEvent<> onClick;
  };
  auto owner = std::make_unique<Owner>();
  engine::Object target("target");
  Calls calls;
  auto call = [&](const char* who, bool destroys) {
    engine::PersistentCall c;
    c.target = &target;
    c.invoke = [&calls, &owner, who, destroys](engine::Object&, const engine::MethodArg&) {
      calls.push_back(who);
      // This comes last because the reset destroys the event that holds this very call; nothing
      // captured may be read after it.
      if (destroys) owner.reset();
    };
    return c;
  };
  owner->onClick.calls().push_back(call("load", true));
  owner->onClick.calls().push_back(call("after", false));
  owner->onClick.addListener([&calls] { calls.push_back("listener"); });
  Owner* raw = owner.get();
  raw->onClick.invoke();
  // Neither the second persistent call nor the listener runs once the owner is gone.
  EXPECT_EQ(calls, Calls{"load"});
  EXPECT_EQ(owner, nullptr);
}

}  // namespace
