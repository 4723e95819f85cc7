// The dialogue runner in a scene: timing of lines on game time, command handlers (plain,
// blocking, on objects), options, faults reported once, and a runner wired from content.

#include "engine/yarn/dialogue_runner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/in_memory_variable_storage.hpp"
#include "engine/yarn/object_command.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace engine::yarn;

/// Collects what a chat screen would show; also the target of commands on objects.
class ChatLog final : public engine::Component {
 public:
  // Show and SetInt both append here, so one list tells which was called and in what order.
  std::vector<std::string> shown;
  void Show(std::string text) { shown.push_back(std::move(text)); }
  // Records how many words arrived and the first of them: <<set_int Counter 7>> leaves "set_int
  // 1:7", as the command and object names are already taken off. The empty case is split out
  // because front() needs an element.
  void SetInt(std::vector<std::string> words) {
    shown.push_back("set_int " + std::to_string(words.size()) + ":" +
                    (words.empty() ? "" : words.front()));
  }
  // Makes Show reachable by name, which the "method" entry in the content test relies on. SetInt
  // is reached through its command registration instead.
  static void reflect(engine::TypeInfo<ChatLog>& t) { t.method("Show", &ChatLog::Show); }
};

// Runs during static initialisation, before a test can read content or start a script. The type
// name must match the one in the JSON below.
const bool kRegistered = [] {
  engine::TypeRegistry::instance().add<ChatLog>("YarnTestChatLog");
  registerObjectCommand<ChatLog>("set_int", &ChatLog::SetInt);
  return true;
}();

// Seconds per step. Frame counts in the tests stay a frame clear of a deadline, since 0.1 has no
// exact binary form: 0.5 s is checked after four frames and after six.
constexpr double kFrame = 0.1;

class RunnerTest : public ::testing::Test {
 protected:
  // The echo setting is shared by the whole process, so the destructor turns it back on for the
  // tests that follow.
  RunnerTest() { engine::Log::setEcho(false); }
  ~RunnerTest() override { engine::Log::setEcho(true); }

  /// A runner (not started) with `source` loaded; every presentation event lands in `events`.
  DialogueRunner& makeRunner(const std::string& source) {
    engine::SceneObject& object = scene.createObject("Runner");
    DialogueRunner& runner = object.addComponent<DialogueRunner>();
    // Tests start the dialogue themselves, so a frame stepped beforehand must not do it for them.
    runner.startAutomatically = false;
    CompileResult compiled = compile(source, "chat.yarn");
    EXPECT_TRUE(compiled.ok()) << (compiled.ok() ? "" : compiled.errors.front().text());
    runner.Add(compiled.program);
    runner.onDialogueStart.addListener([this] { events.push_back("start"); });
    runner.onDialogueComplete.addListener([this] { events.push_back("complete"); });
    runner.onLineUpdate.addListener([this](std::string t) { events.push_back("line " + t); });
    runner.onLineEnd.addListener([this] { events.push_back("line end"); });
    runner.onCommand.addListener([this](std::string t) { events.push_back("command " + t); });
    // Reads the options back from the runner, so they must be in place before the event is raised.
    // Disabled ones are listed too.
    runner.onOptionsShown.addListener([this, &runner] {
      std::string s = "options";
      for (const Option& o : runner.CurrentOptions()) s += " " + o.line.text;
      events.push_back(s);
    });
    return runner;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step(kFrame);
  }
  // Returns the events so far and empties the list, so each check covers only what happened since
  // the previous one.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  // Declared before the application and so destroyed after it: the listeners on its runners write
  // into this list.
  std::vector<std::string> events;
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("chat");
};

// Wraps the body in a node called Start, the one StartDialogue picks when given no name.
std::string node(const std::string& body) {
  return "title: Start\n---\n" + body + "\n===\n";
}

TEST_F(RunnerTest, LinesAdvanceAfterTheDelayInGameTime) {
  DialogueRunner& runner = makeRunner(node("Mae: one\nMae: two"));
  runner.lineDelay = 0.5f;
  frames(1);
  runner.StartDialogue();
  // The first line is delivered inside StartDialogue, without waiting for a frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line Mae: one"}));
  frames(4);  // 0.4 s
  EXPECT_TRUE(take().empty());
  // The ten frames that follow would be a full second at normal speed, twice the delay.
  app.time().setTimeScale(0);
  frames(10);  // a paused game holds the line
  EXPECT_TRUE(take().empty());
  app.time().setTimeScale(1);
  // Four frames before the pause and two after it make 0.6 s of game time, past the 0.5 s delay.
  // The end of one line and the start of the next fall in the same frame.
  frames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"line end", "line Mae: two"}));
  frames(6);
  EXPECT_EQ(take(), (std::vector<std::string>{"line end", "complete"}));
  EXPECT_FALSE(runner.IsDialogueRunning());
}

TEST_F(RunnerTest, WithoutADelayLinesWaitForContinue) {
  DialogueRunner& runner = makeRunner(node("one\ntwo"));
  runner.StartDialogue();
  // Two seconds of game time pass; with lineDelay left at its default no timer moves the line on.
  frames(20);
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line one"}));
  runner.ContinueDialogue();
  EXPECT_EQ(take(), (std::vector<std::string>{"line end", "line two"}));
  runner.ContinueDialogue();
  EXPECT_EQ(take(), (std::vector<std::string>{"line end", "complete"}));
  runner.ContinueDialogue();  // after the end: nothing
  EXPECT_TRUE(take().empty());
}

TEST_F(RunnerTest, StartsAutomaticallyOnItsFirstFrame) {
  DialogueRunner& runner = makeRunner(node("hello"));
  // Set after the component was added and still honoured, because the start waits for the runner's
  // first frame.
  runner.startAutomatically = true;
  EXPECT_TRUE(take().empty());
  frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line hello"}));
}

TEST_F(RunnerTest, ABlockingCommandHoldsTheDialogueUntilItCompletes) {
  DialogueRunner& runner = makeRunner(node("<<shake 2 \"very hard\">>\nafter"));
  std::function<void()> complete;
  std::vector<std::string> words;
  runner.AddBlockingCommandHandler("shake",
                                   [&](std::vector<std::string> w, std::function<void()> done) {
                                     // Keeps the callback instead of calling it, which is what
                                     // holds the dialogue. The words come without the command's
                                     // name, and the quoted phrase counts as one.
                                     words = std::move(w);
                                     complete = std::move(done);
                                   });
  runner.StartDialogue();
  frames(10);
  // A command that its handler takes does not reach onCommand, so only the start is recorded.
  EXPECT_EQ(take(), (std::vector<std::string>{"start"}));
  EXPECT_EQ(words, (std::vector<std::string>{"2", "very hard"}));
  ASSERT_TRUE(complete);
  // The dialogue resumes within this call; no frame is needed.
  complete();
  EXPECT_EQ(take(), (std::vector<std::string>{"line after"}));
  complete();  // a second call changes nothing
  EXPECT_TRUE(take().empty());
}

TEST_F(RunnerTest, ABlockingCommandCompletedAfterStopDoesNothing) {
  DialogueRunner& runner = makeRunner(node("<<fade>>\nafter"));
  std::function<void()> complete;
  runner.AddBlockingCommandHandler(
      "fade", [&](std::vector<std::string>, std::function<void()> d) { complete = std::move(d); });
  runner.StartDialogue();
  // Stop raises the completion event itself. The callback outlives the run it belonged to, so
  // calling it later must neither deliver "after" nor complete a second time.
  runner.Stop();
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "complete"}));
  complete();
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(runner.IsDialogueRunning());
}

TEST_F(RunnerTest, WaitPausesForGameSeconds) {
  DialogueRunner& runner = makeRunner(node("<<wait 0.5>>\nafter"));
  runner.StartDialogue();
  // 0.4 s of the 0.5 s wait; the next two frames bring it to 0.6 s. The runner handles wait
  // itself, with no handler added and no command event.
  frames(4);
  EXPECT_EQ(take(), (std::vector<std::string>{"start"}));
  frames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"line after"}));
}

TEST_F(RunnerTest, HandlersAddedAndRemoved) {
  DialogueRunner& runner = makeRunner(node("<<win 3>>\n<<win>>\n<<lose>>"));
  std::vector<std::vector<std::string>> wins;
  runner.AddCommandHandler("win", [&](std::vector<std::string> w) {
    wins.push_back(w);
    runner.RemoveCommandHandler("win");  // a handler may remove itself
  });
  runner.StartDialogue();
  EXPECT_EQ(wins, (std::vector<std::vector<std::string>>{{"3"}}));
  // <<win 3>> went to the handler and left no event. By the second <<win>> the handler is gone, so
  // that command falls through to onCommand, as <<lose>> does.
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "command win", "command lose", "complete"}));
}

TEST_F(RunnerTest, AnUnhandledCommandIsLoggedOnceWhenNothingListens) {
  engine::SceneObject& object = scene.createObject("Bare");
  // Built by hand because makeRunner adds an onCommand listener, which would count as handling the
  // command.
  DialogueRunner& runner = object.addComponent<DialogueRunner>();
  runner.Add(compile(node("<<dance>>\n<<dance now>>\n<<jump Start>>"), "bare.yarn").program);
  engine::LogCapture log;
  // A handler for some other command does not make <<dance>> a handled one.
  runner.AddCommandHandler("stop_here", [](std::vector<std::string>) {});
  int starts = 0;
  runner.onNodeStart.addListener([&](std::string) {
    // The count includes the first entry, so the third comes after the second jump, when four
    // dance commands have already run.
    if (++starts == 3) runner.Stop();  // the script loops; three rounds are enough
  });
  runner.StartDialogue();
  // One entry for all of them: neither other arguments nor another round brings a second report.
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "bare.yarn: node Start: nothing handles the command <<dance>>"});
}

TEST_F(RunnerTest, AnObjectCommandReachesTheNamedObjectsComponent) {
  ChatLog& target = scene.createObject("Counter").addComponent<ChatLog>();
  // The word after the command names the object; only the words behind it reach the method.
  DialogueRunner& runner = makeRunner(node("<<set_int Counter 7>>\n<<set_int Nobody 7>>"));
  runner.StartDialogue();
  EXPECT_EQ(target.shown, std::vector<std::string>{"set_int 1:7"});
  // No object of that name: the command goes to onCommand.
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "command set_int Nobody 7", "complete"}));
}

TEST_F(RunnerTest, OptionsWaitForAChoice) {
  DialogueRunner& runner = makeRunner(node("-> Yes\n    fine\n-> No <<if false>>\n    never"));
  runner.StartDialogue();
  frames(5);
  // An option whose condition fails is still shown, marked as not enabled, so a screen can display
  // it greyed out.
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "options Yes No"}));
  ASSERT_EQ(runner.CurrentOptions().size(), 2u);
  EXPECT_FALSE(runner.CurrentOptions()[1].enabled);
  engine::LogCapture log;
  // Both refusals are logged and leave the options open, so the valid choice below still works.
  runner.SelectOption(1);  // disabled
  runner.SelectOption(5);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(take().empty());
  runner.SelectOption(0);
  // The choice runs on into the option's indented body at once.
  EXPECT_EQ(take(), (std::vector<std::string>{"line fine"}));
}

TEST_F(RunnerTest, OptionsNoneCanChooseAreSkippedNotLeftHanging) {
  DialogueRunner& runner = makeRunner(node("-> A <<if false>>\n-> B <<if false>>\nafter"));
  engine::LogCapture log;
  runner.StartDialogue();
  // No options event is raised: with nothing to choose, the dialogue would wait for ever.
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line after"}));
  EXPECT_EQ(log.errors(), std::vector<std::string>{"chat.yarn: node Start: every option of a group "
                                                   "is unavailable; the group is skipped"});
}

TEST_F(RunnerTest, AScriptThatOnlyJumpsStopsInsteadOfHanging) {
  DialogueRunner& runner = makeRunner(
      "title: Start\n---\n<<jump Other>>\n===\n"
      "title: Other\n---\n<<jump Start>>\n===\n");
  engine::LogCapture log;
  // Both nodes do nothing but jump, so without the limit this call would never return. The count
  // concerns nodes that run without delivering anything, and the stop still raises the completion
  // event.
  runner.StartDialogue();
  EXPECT_FALSE(runner.IsDialogueRunning());
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"chat.yarn: node Start: 10000 nodes ran without "
                                     "a line, option or command; the dialogue stops"});
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "complete"}));
}

TEST_F(RunnerTest, ADialogueRestartedWhenOneCompletesRuns) {
  DialogueRunner& runner =
      makeRunner("title: Start\n---\nfirst\n===\ntitle: Next\n---\nsecond\n===\n");
  bool restarted = false;
  // Starts a new run from inside the completion event, so the runner must be done with the old one
  // before raising it. The flag lets only the first completion restart.
  runner.onDialogueComplete.addListener([&] {
    if (!std::exchange(restarted, true)) runner.StartDialogue("Next");
  });
  runner.StartDialogue();
  runner.ContinueDialogue();
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line first", "line end", "complete",
                                              "start", "line second"}));
}

TEST_F(RunnerTest, ADisabledRunnerStopsQuietly) {
  // A scene unload disables its runner while the listeners may already be gone.
  DialogueRunner& runner = makeRunner(node("one\ntwo"));
  runner.StartDialogue();
  take();
  // Unlike Stop, which raises the completion event, disabling ends the dialogue without any event.
  runner.sceneObject().setActive(false);
  EXPECT_FALSE(runner.IsDialogueRunning());
  EXPECT_TRUE(take().empty());
}

TEST_F(RunnerTest, AMissingStartNodeIsReportedOnce) {
  DialogueRunner& runner = makeRunner(node("hello"));
  engine::LogCapture log;
  // A start that fails raises no start event, and the second attempt with the same name adds
  // nothing to the log.
  runner.StartDialogue("Nowhere");
  runner.StartDialogue("Nowhere");
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{
                "DialogueRunner \"Runner\": no loaded program has a node \"Nowhere\""});
  EXPECT_FALSE(runner.IsDialogueRunning());
  EXPECT_TRUE(take().empty());
}

TEST_F(RunnerTest, PluralsFollowTheRunnersLocale) {
  DialogueRunner& runner = makeRunner(node("[plural value=0 one=\"% chat\" other=\"% chats\"/]"));
  runner.StartDialogue();
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line 0 chats"}));
  runner.locale = "fr";
  runner.StartDialogue();
  // Starting again while a line is waiting ends the old run first, hence the leading "complete".
  // Zero takes the plural in English but the singular in French.
  EXPECT_EQ(take(), (std::vector<std::string>{"complete", "start", "line 0 chat"}));
  // A language without rules is reported once and read as English.
  engine::LogCapture log;
  runner.locale = "tlh";
  // Two starts under the unknown locale, to show that the second does not report it again.
  runner.StartDialogue();
  runner.StartDialogue();
  EXPECT_EQ(log.errors(), std::vector<std::string>{"DialogueRunner \"Runner\": no plural rules "
                                                   "for locale \"tlh\"; English ones are used"});
  EXPECT_EQ(take().back(), "line 0 chats");
}

TEST_F(RunnerTest, AddMergesNodesAndClearUnloadsThem) {
  DialogueRunner& runner = makeRunner(node("first"));
  engine::LogCapture log;
  // Nodes are merged one by one: Start is refused because the name is taken, yet Other from the
  // same program is accepted.
  runner.Add(
      compile("title: Other\n---\nother\n===\ntitle: Start\n---\nagain\n===", "b.yarn").program);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"DialogueRunner \"Runner\": a node \"Start\" is "
                                                   "loaded already; the new one is ignored"});
  runner.StartDialogue("Other");
  EXPECT_EQ(take(), (std::vector<std::string>{"start", "line other"}));
  // Clearing also ends the dialogue in progress, which raises the completion event.
  runner.Clear();
  EXPECT_EQ(take(), (std::vector<std::string>{"complete"}));
  EXPECT_TRUE(runner.program().nodes.empty());
}

TEST_F(RunnerTest, VariablesLiveInTheStorageComponent) {
  engine::SceneObject& holder = scene.createObject("Storage");
  InMemoryVariableStorage& store = holder.addComponent<InMemoryVariableStorage>();
  DialogueRunner& runner =
      makeRunner(node("<<declare $coins = 1>>\n<<set $coins += 1>>\n{$coins}"));
  // The runner only points at the storage; the component belongs to the holder object and can go
  // away before the runner does.
  runner.variableStorage = &store;
  runner.AddFunction("double_it", {Type::Number}, Type::Number,
                     [](std::span<const Value> a) { return Value(a[0].asNumber() * 2); });
  runner.StartDialogue();
  Value coins;
  ASSERT_TRUE(store.tryGet("$coins", coins));
  // Declared as 1 and raised by 1. The value is already in the storage while the line that follows
  // it is showing.
  EXPECT_EQ(coins, Value(2));
  // The storage goes away mid-dialogue: the runner stops instead of writing into it.
  engine::LogCapture log;
  // Takes effect at once rather than at the end of a frame, so the very next step of the dialogue
  // meets the missing storage.
  app.destroyImmediate(holder);
  runner.ContinueDialogue();
  EXPECT_FALSE(runner.IsDialogueRunning());
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(CommandWords, SplitLikeYarn) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  // Several spaces separate only once, quotes group words and are dropped, and a backslash keeps a
  // quote inside a word. An unclosed quote runs to the end of the text, and empty text gives no
  // words at all.
  const Case cases[] = {
      {"walk Mae  left", {"walk", "Mae", "left"}},
      {"say \"hello there\" 2", {"say", "hello there", "2"}},
      {"say \"a \\\"quoted\\\" word\"", {"say", "a \"quoted\" word"}},
      {"open \"unterminated words", {"open", "unterminated words"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandWords(c.text), c.words) << c.text;
}

// --- Content -----------------------------------------------------------------------------------

// A content folder with no scenes, for the scripts a test writes into dialogue/.
struct ContentFolder : testsupport::TempContent {
  ContentFolder() : TempContent("yarn") {
    std::filesystem::create_directories(path() / "dialogue");
    write("build.json", R"({"scenes": []})");
  }
};

TEST(RunnerContent, ARunnerWiredInContentPlaysItsScript) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  ContentFolder content;
  content.write("dialogue/chat.yarn", "title: Intro\n---\nMae: hi\n<<set $seen to true>>\n===\n");
  engine::ApplicationConfig config;
  config.contentDir = content.dir();
  engine::Application app(config);
  auto& assets = app.subsystem<engine::AssetDatabase>();
  engine::Scene& scene = app.scenes().createScene("chat");
  // The path only names the source, as the scene is parsed from the text below. The database is
  // passed so that "dialogue/chat" can be resolved to the script written above.
  engine::ReadContext ctx("content/scenes/chat.scene.json", &assets);
  // Both references use id 1, the very object being read, so the storage and the listener's target
  // are its own components.
  engine::readSceneObjects(scene, engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Chat", "components": [
      {"type": "InMemoryVariableStorage"},
      {"type": "YarnTestChatLog"},
      {"type": "DialogueRunner", "startNode": "Intro", "lineDelay": 0.2,
       "variableStorage": {"object": 1, "component": "InMemoryVariableStorage"},
       "yarnProgram": "dialogue/chat",
       "onLineUpdate": [{"target": {"object": 1, "component": "YarnTestChatLog"}, "method": "Show"}]}]}]})"),
                           ctx);
  // The first frame starts the runner, as the JSON does not turn off its automatic start.
  app.step(0.1);
  auto* chat = scene.findObject("Chat");
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->getComponent<ChatLog>()->shown, std::vector<std::string>{"Mae: hi"});
  // The two steps make 0.25 s, past the 0.2 s delay, so the line ends and the <<set>> behind it
  // runs.
  app.step(0.15);
  Value seen;
  EXPECT_TRUE(chat->getComponent<InMemoryVariableStorage>()->tryGet("$seen", seen));
  EXPECT_EQ(seen, Value(true));
  EXPECT_FALSE(chat->getComponent<DialogueRunner>()->IsDialogueRunning());
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  engine::Log::setEcho(true);
}

TEST(RunnerContent, TheContentCheckCountsScriptErrors) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  ContentFolder content;
  content.write("dialogue/good.yarn", "title: Start\n---\nfine\n===\n");
  content.write("dialogue/bad.yarn", "title: Start\r\n---\r\n<<jump {1}>>\r\n{$never}\r\n===\r\n");
  engine::ApplicationConfig config;
  config.contentDir = content.dir();
  engine::Application app(config);
  // Counts errors, not files: both come from bad.yarn, and good.yarn adds none.
  EXPECT_EQ(engine::checkContent(app), 2u);
  EXPECT_TRUE(log.contains("content/dialogue/bad.yarn:3: a jump destination must be a String"));
  EXPECT_TRUE(log.contains("content/dialogue/bad.yarn:4: the type of $never cannot be inferred"));
  engine::Log::setEcho(true);
}

TEST(RunnerContent, TheShippedChatCompiles) {
  std::ifstream in(testsupport::contentDir() + "/dialogue/chat_mia.yarn", std::ios::binary);
  // Without this check an unreadable file would pass on as empty text and blur the cause of the
  // failure.
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  CompileResult r = compile(text.str(), "chat_mia.yarn");
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.errors.front().text());
  // Start is the node a runner begins at unless it is given another.
  EXPECT_NE(r.program.findNode("Start"), nullptr);
}

}  // namespace
