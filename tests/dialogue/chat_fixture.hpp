// A chat screen built from a small document around the shipped bubble templates, stepped by
// fixed frames. A probe on the chat object records when the parser's events were raised.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/dialogue/bubble_switcher.hpp"
#include "game/dialogue/chat_parser.hpp"
#include "support/paths.hpp"

namespace test {

using Json = nlohmann::json;

/// Remembers the game time of every mark (the last one of each name) and how many came.
class ChatProbe final : public engine::Component {
 public:
  std::map<std::string, double> at;
  // Tests read this with operator[], which inserts a zero for a name that was not marked. An
  // empty() check for "nothing was raised" therefore has to come before such a read.
  std::map<std::string, int> count;
  void Mark(std::string what) {
    at[what] = app().time().time();
    ++count[what];
  }
  // Publishes Mark under the method name that the listener entries in chatDocument() use; renaming
  // one side alone leaves the events unconnected.
  static void reflect(engine::TypeInfo<ChatProbe>& t) { t.method("Mark", &ChatProbe::Mark); }
};

// Builds a new document on each call, so one test's patch cannot reach another test.
inline Json chatDocument() {
  // Makes a listener list with one entry, calling Mark on the probe of object 4 with the given
  // name. The name is spliced into the JSON text as it is, so it must need no escaping.
  auto mark = [](const char* what) {
    return Json::parse(R"([{"target": {"object": 4, "component": "ChatProbe"}, "method": "Mark",
                            "argument": ")" +
                       std::string(what) + R"("}])");
  };
  // The two keys of _typingDurationByTextLength run from 0 s at length 0 to 10 s at length 100, so
  // a line of 17 characters types for 1.7 s.
  Json doc = Json::parse(R"({"objects": [
    {"id": 1, "name": "Chat Screen", "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "Messages", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "ScrollView", "content": {"object": 3, "component": "RectTransform"}}]},
    {"id": 3, "name": "Content", "parent": 2, "components": [{"type": "RectTransform"}]},
    {"id": 4, "name": "Chat", "parent": 1, "components": [
      {"type": "ChatParser",
       "_playerChat": "prefabs/chat_player_bubble",
       "_otherChat": "prefabs/chat_other_bubble",
       "_chatParent": {"object": 3, "component": "Transform"},
       "_typingDurationByTextLength": [[0, 0, 0.1, 0.1], [100, 10, 0.1, 0.1]],
       "_scrollRect": {"object": 2, "component": "ScrollView"},
       "_winWaitTime": 0.7,
       "_loseWaitTime": 1.1},
      {"type": "ChatProbe"},
      {"type": "BubbleSwitcher", "_playerName": "assets/chat/player_name",
       "_playerBubble": {"object": 5}, "_otherBubble": {"object": 6}}]},
    {"id": 5, "name": "Player Frame", "parent": 1},
    {"id": 6, "name": "Other Frame", "parent": 1}
  ]})");
  // Index 3 is the object with id 4, since ids start at 1 and the array at 0. Tests that patch the
  // document use the same path, so new objects belong at the end of the list and new components
  // after the parser.
  Json& parser = doc["objects"][3]["components"][0];
  parser["_onChatInstantiated"] = mark("posted");
  parser["_onWin"] = mark("win");
  parser["_onLose"] = mark("lose");
  parser["_onComplete"] = mark("complete");
  return doc;
}

// Owns a running application with the chat as its one registered scene. The screen size and the
// log echo are set through static calls and put back by the destructor, so two of these should not
// be alive at once.
class ChatWorld {
 public:
  static constexpr double kDt = 1.0 / 60;

  /// `patch` edits the chat's document (the ChatParser's fields are objects[3].components[0]).
  explicit ChatWorld(std::function<void(Json&)> patch = {}) {
    engine::Log::setEcho(false);
    engine::Screen::setSize(540, 960);
    engine::ApplicationConfig config;
    config.contentDir = testsupport::contentDir();
    app = std::make_unique<engine::Application>(config);
    EXPECT_TRUE(engine::installContent(*app));
    screen_.document() = chatDocument();
    // The patch has to come before loadScene, because the components are built from the document
    // as it stands then.
    if (patch) patch(screen_.document());
    screen_.file = "test chat";
    app->scenes().setBuildList({"chat"});
    // The callback captures this and reads screen_, so the object must stay at its address while
    // the application lives.
    app->scenes().registerScene("chat",
                                [this](engine::Scene& s) { engine::instantiateInto(s, screen_); });
    // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
    // failed load is recorded and the code goes on.
    EXPECT_TRUE(app->scenes().loadScene("chat"));
    frames(1);
  }
  ~ChatWorld() {
    // Members are destroyed in reverse order, which would take screen_ before app. Resetting here
    // ends the application while the template its scene callback uses still exists, and before the
    // static screen state is put back.
    app.reset();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(kDt);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.3 s is 18 steps even if the division lands just
  // under 18. The cast truncates toward zero, so this suits times that are not negative.
  void run(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }
  double now() const { return app->time().time(); }

  /// What the dialogue does with a line: the text, then the send.
  void line(const std::string& text) {
    chat().SetText(text);
    chat().SendText();
  }

  project::dialogue::ChatParser& chat() { return *find<project::dialogue::ChatParser>(); }
  project::dialogue::BubbleSwitcher& switcher() {
    return *find<project::dialogue::BubbleSwitcher>();
  }
  ChatProbe& probe() { return *find<ChatProbe>(); }
  engine::widgets::ScrollView& scroll() { return *find<engine::widgets::ScrollView>(); }
  // The true lets inactive objects be found too. The result is dereferenced at once, so the name
  // must exist in the scene.
  engine::SceneObject& object(std::string_view name) {
    return *app->scenes().activeScene()->findObject(name, true);
  }

  /// The bubbles under the scroll view's content, in order (destroyed ones go at the end of
  /// their frame).
  std::vector<engine::SceneObject*> bubbles() {
    std::vector<engine::SceneObject*> out;
    for (engine::Transform* t : object("Content").transform().children())
      out.push_back(&t->sceneObject());
    return out;
  }

  /// One bubble as the player sees it.
  struct Seen {
    std::string kind;  ///< the template's root name: "Player Bubble" or "Other Bubble"
    bool typing = false;
    bool message = false;  ///< the speech bubble shows
    bool textShown = false;
    std::string text;
    const engine::render::Sprite* image = nullptr;  ///< null when the image is hidden
  };
  // Reads the template's parts by name, so a bubble must contain "Typing", "Speech Bubble", "Text"
  // and "Image", active or not.
  Seen seen(engine::SceneObject& bubble) {
    auto child = [&](std::string_view name) -> engine::SceneObject& {
      engine::SceneObject* found = nullptr;
      bubble.visit(true, [&](const engine::SceneObject& o) {
        // The visitor hands out const objects although the bubble came in as non-const, hence the
        // cast. Returning false once a match is found ends the walk, so the first object of that
        // name is used.
        if (o.name() == name) found = const_cast<engine::SceneObject*>(&o);
        return found == nullptr;
      });
      return *found;
    };
    Seen s;
    s.kind = bubble.name();
    s.typing = child("Typing").activeSelf();
    s.message = child("Speech Bubble").activeSelf();
    engine::SceneObject& text = child("Text");
    s.textShown = text.activeSelf();
    s.text = text.getComponent<engine::widgets::TextLabel>()->text();
    engine::SceneObject& image = child("Image");
    if (image.activeSelf()) s.image = image.getComponent<engine::widgets::Image>()->sprite.get();
    return s;
  }
  // Describes the sole bubble. With none it records a failure and returns a default Seen, so the
  // test continues instead of calling front() on an empty vector; with several it records a
  // failure and describes the first.
  Seen only() {
    auto all = bubbles();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? Seen{} : seen(*all.front());
  }

  // Declared before app, so it is already capturing while the application is built and outlives
  // it.
  engine::LogCapture log;
  std::unique_ptr<engine::Application> app;

 private:
  template <class T>
  T* find() {
    T* t = app->scenes().findObjectOfType<T>(true);
    EXPECT_NE(t, nullptr);
    return t;
  }
  engine::Template screen_;
};

}  // namespace test
