// The game's own content checks: the level list, its chapters and chats, and the skins, each
// fault reported once with the file and the field.

#include "game/levels/content_check.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using Files = std::map<std::string, std::string>;

// Two chapters of built levels, a chat with a dialogue that compiles, and one skin.
Files fixture() {
  const std::string empty = R"({"objects": []})";
  // The check follows a chain through these files: the game flow prefab names the level list, a
  // chapter names the chat scene "talk", its switcher names a program variable, and that names the
  // dialogue. The scenes "loose" and "mute" and the broken dialogue are spare parts: they cause no
  // fault until a case refers to them.
  return {
      {"build.json", R"({"scenes": ["a", "b", "c", "talk", "mute"]})"},
      {"scenes/a.scene.json", empty},
      {"scenes/b.scene.json", empty},
      {"scenes/c.scene.json", empty},
      {"scenes/loose.scene.json", empty},
      {"scenes/mute.scene.json", empty},
      {"scenes/talk.scene.json", R"({"objects": [{"id": 1, "name": "Chat", "components": [
          {"type": "YarnProgramSwitcher", "_reference": {"_variable": "assets/chat/program"}}]}]})"},
      {"dialogue/talk.yarn", "title: Start\n---\nhello\n<<win>>\n===\n"},
      {"dialogue/broken.yarn", "title: Start\n---\n<<if>>\n===\n"},
      {"assets/chat/program.json",
       R"({"type": "YarnProgramVariable", "_defaultValue": "dialogue/talk", "_value": "dialogue/talk"})"},
      {"assets/chat/broken.json",
       R"({"type": "YarnProgramVariable", "_defaultValue": "dialogue/broken", "_value": "dialogue/broken"})"},
      {"prefabs/game_flow.prefab.json", R"({"objects": [{"id": 1, "name": "Flow", "components": [
          {"type": "GameFlow", "levelList": "assets/levels/list", "skins": "assets/shop/skins"}]}]})"},
      {"assets/levels/list.json", R"({"type": "LevelList", "chapters": [
          {"name": "One", "levels": ["a", "b"], "chat": "talk"},
          {"name": "Two", "levels": ["c"]}], "randomPool": ["b"]})"},
      {"prefabs/look.prefab.json", R"({"objects": [{"id": 1, "name": "Look"}]})"},
      {"assets/skins/red.json", R"({"type": "Skin", "_playerPrefab": "prefabs/look",
          "_skinSelectionPrefab": "prefabs/look"})"},
      {"assets/shop/skins.json", R"({"type": "SkinVariable", "_skins": ["assets/skins/red"]})"},
  };
}

// Both arguments are JSON text pasted in as they are. The default pool holds a level that is
// built, so a case that changes the chapters gets no fault from the pool.
std::string listWith(const std::string& chapters, const std::string& pool = R"(["b"])") {
  return R"({"type": "LevelList", "chapters": )" + chapters + R"(, "randomPool": )" + pool + "}";
}

// Outcome of one check: the number of faults it returned and the error messages logged during the
// run.
struct CheckRun {
  std::size_t count = 0;
  std::vector<std::string> errors;
};

// Writes the files to a temporary content folder, starts an application on it and runs the check.
// The capture opens before the application exists, so errors from loading the content are
// collected too, not just those of the check itself.
CheckRun check(const Files& files) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  const testsupport::TempContent content("content-check");
  for (const auto& [rel, text] : files) content.write(rel, text);
  engine::ApplicationConfig config;
  config.contentDir = content.dir();
  config.dataDir = content.dataDir();
  CheckRun run;
  {
    engine::Application app(config);
    // Has to come before the check, which looks up the game's assets through the application.
    engine::installContent(app);
    run.count = project::level_management::checkGameContent(app);
  }
  run.errors = log.errors();
  engine::Log::setEcho(true);
  return run;
}

TEST(GameContentCheck, AListOfBuiltLevelsChatsAndSkinsPasses) {
  const CheckRun run = check(fixture());
  EXPECT_EQ(run.count, 0u);
  // Comparing with an empty list, rather than asking whether it is empty, prints the unexpected
  // messages on failure.
  EXPECT_EQ(run.errors, std::vector<std::string>{});
}

TEST(GameContentCheck, EachBrokenPieceIsNamedByFileAndField) {
  const std::string list = "content/assets/levels/list.json: ";
  // One fault: files to replace in the fixture, and the full message expected for it. Indexes
  // count from zero, so with "a" in chapter One and "b", "a" in chapter Two, the repeat is at
  // chapters[1].levels[1] and the first at chapters[0].levels[0].
  struct Case {
    const char* what;
    Files changes;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a level without a scene file",
       {{"assets/levels/list.json", listWith(R"([{"name": "One", "levels": ["a", "gone"]}])")}},
       list + "chapters[0].levels[1]: no scene file content/scenes/gone.scene.json"},
      {"a level left out of the build",
       {{"assets/levels/list.json", listWith(R"([{"name": "One", "levels": ["a", "loose"]}])")}},
       list + "chapters[0].levels[1]: \"loose\" is not in content/build.json"},
      {"a level listed twice",
       {{"assets/levels/list.json",
         listWith(R"([{"name": "One", "levels": ["a"]}, {"name": "Two", "levels": ["b", "a"]}])")}},
       list + "chapters[1].levels[1]: \"a\" is listed twice (first at chapters[0].levels[0])"},
      {"a chapter without levels",
       {{"assets/levels/list.json",
         listWith(R"([{"name": "One", "levels": ["a"]}, {"name": "Two", "levels": []}])")}},
       list + "chapters[1].levels: the chapter has no level"},
      {"a pool level without a scene file",
       {{"assets/levels/list.json", listWith(R"([{"name": "One", "levels": ["a"]}])", R"(["x"])")}},
       list + "randomPool[0]: no scene file content/scenes/x.scene.json"},
      {"a chat that does not exist",
       {{"assets/levels/list.json",
         listWith(R"([{"name": "One", "levels": ["a"], "chat": "nobody"}])")}},
       list + "chapters[0].chat: no scene file content/scenes/nobody.scene.json"},
      {"a chat scene that plays nothing",
       {{"assets/levels/list.json",
         listWith(R"([{"name": "One", "levels": ["a"], "chat": "mute"}])")}},
       list + "chapters[0].chat: the chat scene \"mute\" has no YarnProgramSwitcher naming a "
              "program variable"},
      {"a chat whose dialogue does not compile",
       {{"scenes/talk.scene.json", R"({"objects": [{"id": 1, "name": "Chat", "components": [
          {"type": "YarnProgramSwitcher", "_reference": {"_variable": "assets/chat/broken"}}]}]})"}},
       list + "chapters[0].chat: the dialogue dialogue/broken of \"talk\" does not compile"},
      {"a skin without its player template",
       {{"assets/skins/red.json",
         R"({"type": "Skin", "_playerPrefab": "prefabs/gone", "_skinSelectionPrefab": "prefabs/look"})"}},
       "content/assets/skins/red.json: _playerPrefab: no player template"},
      {"a game flow without a level list",
       {{"prefabs/game_flow.prefab.json", R"({"objects": [{"id": 1, "name": "Flow", "components": [
          {"type": "GameFlow", "skins": "assets/shop/skins"}]}]})"}},
       "content/prefabs/game_flow.prefab.json: GameFlow.levelList: names no asset"},
  };
  for (const Case& c : cases) {
    // Starts from a fresh copy, so the faults of one case do not pile up in the next.
    Files files = fixture();
    // Replaces the file of that path, or adds it if the fixture has none.
    for (const auto& [rel, text] : c.changes) files[rel] = text;
    const CheckRun run = check(files);
    // One fault may bring others with it, so the total is only bounded from below.
    EXPECT_GE(run.count, 1u) << c.what;
    int found = 0;
    // Counts whole messages that match exactly; a fault reported twice fails just as a missing one
    // does.
    for (const std::string& e : run.errors) found += e == c.error ? 1 : 0;
    EXPECT_EQ(found, 1) << c.what << ": expected once: " << c.error << "\ngot:\n"
                        << testing::PrintToString(run.errors);
  }
}

}  // namespace
