// The dialogue bridge: script variables kept in the obscured store, the commands that write game
// variables and the outcome, the animation command, the program switch that restarts the runner,
// and the shipped chat scene played to its win.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "game/dialogue/chat_options.hpp"
#include "game/dialogue/custom_variable_storage.hpp"
#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/dialogue/yarn_outcome_controller.hpp"
#include "game/dialogue/yarn_program_variable.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/string_variable.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace engine::yarn {
// Readable failures: "Number 2.5" rather than the value's bytes.
void PrintTo(const Value& v, std::ostream* os) {
  *os << kindName(v.kind()) << " " << v.asString();
}
}  // namespace engine::yarn

namespace {

namespace fs = std::filesystem;
using engine::yarn::DialogueRunner;
using engine::yarn::Value;
using engine::yarn::ValueKind;
using project::dialogue::CustomVariableStorage;

// Half the 0.1 lineDelay of kStoredRunner and kSwitchScene, so a line there lasts two steps. The
// frame counts in the tests below follow from this: frames(3) is 0.15 s, which shows a first line
// at 0 and a second at 0.1, but not a third at 0.2.
constexpr double kDt = 0.05;

// A content folder and a save folder of their own, an application over them, and a scene read
// from a document as a scene file would be.
class Bridge : public ::testing::Test {
 protected:
  // Writes the assets but builds no application, so app and scene stay null until a test calls
  // start(). This lets a test put its own script into the folder first.
  Bridge() {
    engine::Log::setEcho(false);
    fs::create_directories(content_ / "dialogue");
    write("build.json", R"({"scenes": []})");
    write("assets/game/coins.json", R"({"type": "IntVariable"})");
    write("assets/game/nickname.json", R"({"type": "StringVariable"})");
    write("assets/game/outcome.json", R"({"type": "BoolVariable"})");
    write("assets/game/runner.json", R"({"type": "DialogueRunnerVariable"})");
    write("assets/game/program.json", R"({"type": "YarnProgramVariable"})");
    // The one transition leads from calm to smiling and nothing leads back, so a state of
    // "smiling" at the end of a test proves that the trigger was set at some point during it.
    write("assets/game/face.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "Smile", "kind": "Trigger"}],
      "states": [{"name": "calm"}, {"name": "smiling"}], "defaultState": "calm",
      "transitions": [{"from": "calm", "to": "smiling", "conditions": [{"parameter": "Smile"}]}]})");
    config_.contentDir = content_.dir();
    config_.dataDir = content_.dataDir();
  }
  // The application must go first by hand. Members die in reverse order of declaration, so without
  // the reset the recorded lists and the content folder would vanish while the application was
  // still using them. The echo comes back last to keep the shutdown quiet.
  ~Bridge() override {
    app.reset();
    engine::Log::setEcho(true);
  }

  void write(const std::string& rel, const std::string& text) { content_.write(rel, text); }
  /// Ends the run (if any) and starts a new one over the same folders, with an empty scene.
  void start() {
    // The scene belongs to the old application, so the pointer is cleared before that goes. The
    // reset before make_unique matters as well: a plain assignment would build the new application
    // first, and two of them would share one save folder for a moment.
    scene = nullptr;
    app.reset();
    app = std::make_unique<engine::Application>(config_);
    scene = &app->scenes().createScene("chat");
  }
  void read(const std::string& objects) {
    // No file is written at this path; the objects come from the string, which must be a JSON
    // array because the next statement wraps it as the "objects" member of a document.
    engine::ReadContext ctx("content/scenes/chat.scene.json", &assets());
    engine::readSceneObjects(*scene, engine::Json::parse(R"({"objects": )" + objects + "}"), ctx);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(kDt);
  }
  engine::AssetDatabase& assets() { return app->subsystem<engine::AssetDatabase>(); }
  // Gives the tests the raw entries beneath CustomVariableStorage, so they can check what was
  // written, or plant odd entries, without going through the component.
  engine::ObscuredPreferenceStore& store() {
    return app->subsystem<engine::Preferences>().obscuredStore();
  }
  // Loads through the application's own database, so the object returned is the one the scene's
  // components are bound to, and a SetValue on it reaches them. Fetch it again after each start(),
  // since the database is a new one.
  template <class T>
  T& asset(const std::string& path) {
    T* a = assets().load<T>(path);
    EXPECT_NE(a, nullptr) << path;
    return *a;
  }
  template <class T>
  T& component(const std::string& object) {
    engine::SceneObject* o = scene->findObject(object);
    EXPECT_NE(o, nullptr) << object;
    T* c = o ? o->getComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << object;
    return *c;
  }
  /// The lines a runner shows from now on.
  std::vector<std::string>& record(DialogueRunner& runner) {
    // Each list sits behind its own unique_ptr, so the reference held by the listener and the
    // caller stays good when recorded_ grows. The listener is not removed: recording the same
    // runner twice gives two lists that both fill.
    auto& lines = *recorded_.emplace_back(std::make_unique<std::vector<std::string>>());
    runner.onLineUpdate.addListener([&lines](std::string text) { lines.push_back(text); });
    return lines;
  }

  // Null until start(), and replaced by each further start(); pointers and references taken from
  // the previous run are dead after that.
  std::unique_ptr<engine::Application> app;
  engine::Scene* scene = nullptr;

 private:
  testsupport::TempContent content_{"bridge"};
  engine::ApplicationConfig config_;
  std::vector<std::unique_ptr<std::vector<std::string>>> recorded_;
};

// A runner over a CustomVariableStorage that plays dialogue/chat.yarn when started.
const char* kStoredRunner = R"([
  {"id": 1, "name": "Runner", "components": [
    {"type": "CustomVariableStorage"},
    {"type": "DialogueRunner", "startAutomatically": false, "lineDelay": 0.1,
     "yarnProgram": "dialogue/chat",
     "variableStorage": {"object": 1, "component": "CustomVariableStorage"}}]}])";

// --- Stored variables --------------------------------------------------------------------------

TEST_F(Bridge, VariablesReadBackWithTheKindTheyAreStoredAs) {
  start();
  read(kStoredRunner);
  CustomVariableStorage& storage = component<CustomVariableStorage>("Runner");
  // storedKind is the text expected in the variable's type entry, and read is what GetValue must
  // then give. The two differ from what was written just for the last two rows, where a variable
  // reference and a null both come back as strings.
  struct Case {
    const char* name;
    Value written;
    const char* storedKind;
    Value read;
  };
  // The kind has to be stored beside the value: "$code" holds the text "5", and without its type
  // entry nothing would tell it from the number 5.
  const Case cases[] = {
      {"$met", Value(true), "Bool", Value(true)},
      {"$shy", Value(false), "Bool", Value(false)},
      {"$code", Value("5"), "String", Value("5")},
      {"$mood", Value(2.5), "Number", Value(2.5)},
      // Kinds the runtime rarely writes come back as their text.
      {"$link", Value::variable("$mood"), "Variable", Value("$mood")},
      {"$nothing", Value(), "Null", Value("null")},
  };
  // A variable takes two entries. For "$met" the key YARN_VARIABLE_TYPE_$met holds "Bool" and
  // YARN_VARIABLE_$met holds true. Saves depend on both key forms, so changing either one loses
  // the variables already stored.
  for (const Case& c : cases) {
    storage.SetValue(c.name, c.written);
    EXPECT_EQ(store().getString(std::string("YARN_VARIABLE_TYPE_") + c.name), c.storedKind)
        << c.name;
    EXPECT_EQ(storage.GetValue(c.name), c.read) << c.name;
  }
  // Numbers are kept as floats. 2.5 has an exact binary form, so the comparison needs no
  // tolerance; a value such as 0.1 would not survive the trip from double to float and back
  // unchanged.
  EXPECT_EQ(store().getFloat("YARN_VARIABLE_$mood"), 2.5f);
  EXPECT_TRUE(store().getBool("YARN_VARIABLE_$met"));
}

// An unset variable gets two different answers: GetValue gives the number 0, while tryGet returns
// false. The second is what lets a caller tell a variable that was never stored from one stored as
// 0.
TEST_F(Bridge, UnsetOrOddlyStoredVariablesRead) {
  start();
  read(kStoredRunner);
  CustomVariableStorage& storage = component<CustomVariableStorage>("Runner");
  EXPECT_EQ(storage.GetValue("$never"), Value(0));
  Value out;
  EXPECT_FALSE(storage.tryGet("$never", out)) << "a script's declared default must apply";

  struct Case {
    const char* kind;
    bool storedAsBool;
    Value read;
  };
  // The type entry decides how the value entry is read. "2" is accepted as the number of the Bool
  // kind and gives true; "bool" and the empty text match no kind and fall back to a number, giving
  // 1; "9" is a number without a kind and gives a null Value.
  const Case cases[] = {
      {"2", true, Value(true)},   // a kind's number
      {"bool", false, Value(1)},  // names are case-sensitive: read as a number
      {"", false, Value(1)},
      {"9", false, Value()},  // no such kind: nothing is read
  };
  for (const Case& c : cases) {
    store().setString("YARN_VARIABLE_TYPE_$odd", c.kind);
    // The value is planted in the form the reader is expected to ask for. The same two keys serve
    // each row, so a row replaces what the one before it left behind.
    if (c.storedAsBool)
      store().setBool("YARN_VARIABLE_$odd", true);
    else
      store().setFloat("YARN_VARIABLE_$odd", 1);
    EXPECT_EQ(storage.GetValue("$odd"), c.read) << "kind \"" << c.kind << "\"";
  }
}

// Two runs over one save folder. In the first nothing is stored, so the declared 5 applies and the
// script shows 5 + 1 = 6. In the second the stored 6 wins over the declaration and gives 7; if the
// declaration wrote over the store, the second run would show 6 again.
TEST_F(Bridge, AFreshSaveStartsFromTheDeclaredDefaultAndKeepsWhatTheScriptWrote) {
  write("dialogue/chat.yarn",
        "title: Start\n---\n<<declare $visits = 5>>\n<<set $visits to $visits + 1>>\n"
        "visit {$visits}\n===\n");
  struct Run {
    const char* line;
    double stored;
  };
  for (const Run& run : {Run{"visit 6", 6}, Run{"visit 7", 7}}) {
    start();
    read(kStoredRunner);
    DialogueRunner& runner = component<DialogueRunner>("Runner");
    std::vector<std::string>& lines = record(runner);
    // The runner has startAutomatically off, so this step shows no line, and the listener is in
    // place before the first one comes.
    frames(1);
    runner.StartDialogue();
    frames(4);
    EXPECT_EQ(lines, std::vector<std::string>{run.line});
    runner.storage().reset();  // stored variables survive the runtime's resets
    EXPECT_EQ(component<CustomVariableStorage>("Runner").GetValue("$visits"), Value(run.stored));
  }
}

// --- Commands that write game variables --------------------------------------------------------

TEST_F(Bridge, ObjectCommandsWriteTheGameVariables) {
  // The word after the command names the scene object whose component handles it, here Counter or
  // Namer. The remaining words are the value.
  struct Case {
    const char* command;
    std::int32_t coins;
    const char* nickname;
    const char* logged;  // the information line, or the start of the error line
  };
  // The words are joined with a space after each one, which explains the trailing space in the
  // log. The quoted " -12 " keeps its own spaces and gains one more, yet still parses as -12. "1
  // 2" is refused as a whole, and 99999999999 is refused because it exceeds the 32-bit maximum of
  // 2147483647; in both cases coins stays at 0.
  const Case cases[] = {
      {"set_int Counter 7", 7, "", "Setting coins to 7 "},
      {"set_int Counter \" -12 \"", -12, "", "Setting coins to  -12  "},
      {"set_int Counter +3", 3, "", "Setting coins to +3 "},
      {"set_int Counter seven", 0, "", "needs a whole number, got \"seven \""},
      {"set_int Counter 1 2", 0, "", "needs a whole number, got \"1 2 \""},
      {"set_int Counter 99999999999", 0, "", "needs a whole number"},
      {"set_string Namer hello world", 0, "hello world", "Setting nickname to hello world "},
      {"set_string Namer", 0, "", "needs at least one word"},
  };
  for (const Case& c : cases) {
    // The script changes with each row, so it is written before start(): the new application has a
    // fresh database that has not loaded the previous row's script.
    write("dialogue/chat.yarn", std::string("title: Start\n---\n<<") + c.command + ">>\n===\n");
    start();
    engine::LogCapture log;
    read(R"([
      {"id": 1, "name": "Runner", "components": [{"type": "DialogueRunner",
        "yarnProgram": "dialogue/chat"}]},
      {"id": 2, "name": "Counter", "components": [{"type": "YarnCommandSetInt",
        "_stringVariable": "assets/game/coins"}]},
      {"id": 3, "name": "Namer", "components": [{"type": "YarnCommandSetString",
        "_stringVariable": "assets/game/nickname"}]}])");
    // Value() is an optional, so the nickname is given an empty string to compare a refused
    // command against. This has to come before the frames, because this runner starts by itself.
    asset<common::variables::StringVariable>("assets/game/nickname").SetValue(std::string());
    frames(2);
    EXPECT_EQ(asset<common::variables::IntVariable>("assets/game/coins").Value(), c.coins)
        << c.command;
    EXPECT_EQ(asset<common::variables::StringVariable>("assets/game/nickname").Value(),
              std::optional<std::string>(c.nickname))
        << c.command;
    // The information line is exact (its trailing space included); errors are matched in part.
    bool found = false;
    // The level chooses the comparison, so an information line cannot satisfy a row that expects
    // an error merely by containing its text.
    for (const engine::LogLine& line : log.lines())
      found = found || (line.level == engine::LogLevel::Info
                            ? line.text == c.logged
                            : line.text.find(c.logged) != std::string::npos);
    EXPECT_TRUE(found) << c.command;
  }
}

TEST_F(Bridge, SetOutcomeReadsABooleanInAnyCase) {
  struct Case {
    const char* words;
    bool outcome;
    bool refused;
  };
  // Case and surrounding spaces do not matter, but the word must be a boolean: "maybe" and a
  // missing word are both refused.
  const Case cases[] = {
      {"True", true, false},         {"true", true, false},  {"TRUE", true, false},
      {"\" false \"", false, false}, {"maybe", false, true}, {"", false, true},
  };
  for (const Case& c : cases) {
    write("dialogue/chat.yarn",
          std::string("title: Start\n---\n<<set_outcome ") + c.words + ">>\n===\n");
    start();
    engine::LogCapture log;
    // Here _reference names the runner directly through _value. kSwitchScene binds the same
    // component through _variable instead, where the runner can change during play.
    read(R"([
      {"id": 1, "name": "Runner", "components": [{"type": "DialogueRunner",
        "startAutomatically": false, "yarnProgram": "dialogue/chat"}]},
      {"id": 2, "name": "Bridge", "components": [{"type": "YarnOutcomeController",
        "_reference": {"_value": {"object": 1, "component": "DialogueRunner"}},
        "_conversationOutcome": "assets/game/outcome"}]}])");
    auto& outcome = asset<common::variables::BoolVariable>("assets/game/outcome");
    // Starting from the opposite value makes both results visible. For "true" the outcome goes
    // from false to true; for "maybe" it starts as true and must still be true afterwards.
    outcome.SetValue(!c.outcome);
    frames(1);
    // No frame follows: the script opens with the command, which runs inside StartDialogue, so the
    // outcome can be checked straight away.
    component<DialogueRunner>("Runner").StartDialogue();
    EXPECT_EQ(outcome.Value(), c.refused ? !c.outcome : c.outcome) << c.words;
    EXPECT_EQ(log.errors().size(), c.refused ? 1u : 0u) << c.words;
  }
}

// --- Handlers that follow the runner -----------------------------------------------------------

// Two runners, both reached through the runner variable, and the providers bound to it.
const char* kSwitchScene = R"([
  {"id": 1, "name": "Runner", "components": [{"type": "DialogueRunner",
    "startAutomatically": false, "lineDelay": 0.1}]},
  {"id": 2, "name": "Other Runner", "components": [{"type": "DialogueRunner",
    "startAutomatically": false, "lineDelay": 0.1}]},
  {"id": 3, "name": "Face", "components": [{"type": "Animator", "controller": "assets/game/face"}]},
  {"id": 4, "name": "Bridge", "components": [
    {"type": "YarnOutcomeController", "_reference": {"_variable": "assets/game/runner"},
     "_conversationOutcome": "assets/game/outcome"},
    {"type": "YarnAnimationController", "_reference": {"_variable": "assets/game/runner"},
     "_animator": {"object": 3, "component": "Animator"}, "_commandHandlerName": "smile"},
    {"type": "YarnProgramSwitcher", "_reference": {"_variable": "assets/game/program"},
     "_dialogueRunner": {"object": 1, "component": "DialogueRunner"},
     "_dialogueRunnerVariable": "assets/game/runner"}]}])";

// The command's name, "smile", comes from _commandHandlerName in the scene, and its single word
// names the animator trigger. With two words or none the trigger is left alone and the face stays
// calm.
TEST_F(Bridge, AnimationCommandSetsItsTriggerOnlyWithOneWord) {
  struct Case {
    const char* command;
    const char* state;
  };
  const Case cases[] = {
      {"smile Smile", "smiling"},
      {"smile Smile now", "calm"},
      {"smile", "calm"},
  };
  for (const Case& c : cases) {
    // The switch starts the dialogue before it announces the runner: the command comes later.
    write("dialogue/a.yarn", std::string("title: Start\n---\nhi\n<<") + c.command + ">>\n===\n");
    start();
    read(kSwitchScene);
    // Writing the program variable sets off the whole chain: the switcher gives the program to
    // Runner, starts it and then puts the runner into the runner variable, where the animation
    // controller picks it up. "hi" holds the script for 0.1 s, which leaves time for that binding
    // before the command runs.
    asset<project::dialogue::YarnProgramVariable>("assets/game/program")
        .SetValue(&asset<engine::yarn::YarnProgram>("dialogue/a"));
    frames(4);
    EXPECT_EQ(component<engine::anim::Animator>("Face").currentStateName(), std::string(c.state))
        << c.command;
  }
}

TEST_F(Bridge, ANewProgramRestartsTheRunnerAndTheCommandsFollowIt) {
  write("dialogue/a.yarn", "title: Start\n---\na one\na two\na three\n===\n");
  // "Other" comes first in the file on purpose: a runner that began with the first node rather
  // than with Start would show "b other". The commands stand after "b one" so that the providers
  // are bound again by the time they run.
  write("dialogue/b.yarn",
        "title: Other\n---\nb other\n===\ntitle: Start\n---\nb one\n<<set_outcome true>>\n"
        "<<smile Smile>>\nb two\n===\n");
  start();
  engine::LogCapture log;
  read(kSwitchScene);
  DialogueRunner& runner = component<DialogueRunner>("Runner");
  std::vector<std::string>& lines = record(runner);
  auto& program = asset<project::dialogue::YarnProgramVariable>("assets/game/program");
  auto& runnerVariable = asset<project::dialogue::DialogueRunnerVariable>("assets/game/runner");
  auto& outcome = asset<common::variables::BoolVariable>("assets/game/outcome");
  std::vector<std::string> announced;
  // Added before the first program is set, so the list holds each change of the variable from the
  // beginning, with "none" for an emptied one.
  runnerVariable.EventValueChanged.add([&](const auto&, const auto& now) {
    announced.push_back(now ? now.get()->sceneObject().name() : "none");
  });

  // Three steps make 0.15 s: "a one" appears at 0 and "a two" at 0.1, while "a three" is not due
  // until 0.2. The next program therefore replaces a dialogue that is still running.
  program.SetValue(&asset<engine::yarn::YarnProgram>("dialogue/a"));
  frames(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"a one", "a two"}));
  EXPECT_EQ(announced, std::vector<std::string>{"Runner"});

  // Clears the list but keeps the listener, so any line of the old program that still came through
  // after the switch would show up in the next check.
  lines.clear();
  program.SetValue(&asset<engine::yarn::YarnProgram>("dialogue/b"));
  frames(4);
  EXPECT_EQ(lines, (std::vector<std::string>{"b one", "b two"})) << "from the start node";
  // This node exists in b alone, so finding it shows that the new program was loaded into the same
  // runner.
  EXPECT_NE(runner.program().findNode("Other"), nullptr);
  // Re-announced after the start, so every provider binds to the runner afresh.
  EXPECT_EQ(announced, (std::vector<std::string>{"Runner", "none", "Runner"}));
  // Both results come from commands between b's two lines, so they also prove that the outcome and
  // animation providers were bound to the runner again after the restart.
  EXPECT_TRUE(outcome.Value());
  EXPECT_EQ(component<engine::anim::Animator>("Face").currentStateName(), "smiling");

  // Once the variable holds another runner, the first one no longer has the commands.
  DialogueRunner& other = component<DialogueRunner>("Other Runner");
  // Changing the variable by hand moves the commands without the switcher, which is tied to the
  // first runner and does not touch this one. That is why the other runner is given its program
  // directly below.
  runnerVariable.SetValue(&other);
  outcome.SetValue(false);
  other.Add(asset<engine::yarn::YarnProgram>("dialogue/b").program);
  other.StartDialogue();
  frames(2);
  EXPECT_TRUE(outcome.Value()) << "the other runner has the command now";
  // Cleared again so that a true value afterwards could come from nothing but the first runner. It
  // still holds program b and reaches the command 0.1 s after its start, within the two steps.
  outcome.SetValue(false);
  runner.StartDialogue();
  frames(2);
  EXPECT_FALSE(outcome.Value());
  EXPECT_TRUE(log.contains("nothing handles the command <<set_outcome true>>"));

  // No program: the runner stays stopped and empty.
  runnerVariable.SetValue(&runner);
  // The checks follow without a frame between them: stopping the runner and emptying its program
  // both happen inside SetValue.
  program.SetValue(nullptr);
  EXPECT_FALSE(runner.IsDialogueRunning());
  EXPECT_TRUE(runner.program().nodes.empty());
}

TEST_F(Bridge, ADestroyedProviderTakesItsCommandAlong) {
  write("dialogue/a.yarn", "title: Start\n---\nhi\n<<set_outcome true>>\n===\n");
  start();
  engine::LogCapture log;
  read(kSwitchScene);
  auto& outcome = asset<common::variables::BoolVariable>("assets/game/outcome");
  asset<project::dialogue::YarnProgramVariable>("assets/game/program")
      .SetValue(&asset<engine::yarn::YarnProgram>("dialogue/a"));
  frames(4);
  // The baseline for the rest: unless the command worked once with its provider present, an
  // outcome that stays false later would prove nothing.
  ASSERT_TRUE(outcome.Value());
  outcome.SetValue(false);
  // Removes one component and leaves the Bridge object with its switcher in place. The immediate
  // form is used so that the provider is gone before the dialogue starts again on the following
  // line.
  app->destroyImmediate(
      *scene->findObject("Bridge")->getComponent<project::dialogue::YarnOutcomeController>());
  component<DialogueRunner>("Runner").StartDialogue();
  frames(4);
  EXPECT_FALSE(outcome.Value());
  EXPECT_TRUE(log.contains("nothing handles the command <<set_outcome true>>"));
}

// --- The shipped chat ---------------------------------------------------------------------------

TEST(ShippedChat, PlaysMiasConversationToTheWin) {
  // Works without the fixture, because this test plays the real content folder; only the save
  // folder is temporary, so no earlier progress can affect the outcome.
  engine::Log::setEcho(false);
  engine::LogCapture log;
  const testsupport::TempDir save("chat");
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  config.dataDir = save.string();
  engine::Screen::setSize(540, 960);
  {
    // The inner block ends the application while the save folder still exists, and before the
    // screen size and log echo are put back for the tests that follow.
    engine::Application app(config);
    ASSERT_TRUE(engine::installContent(app));
    std::vector<std::string> list = app.scenes().buildList();
    list.push_back("chat");
    app.scenes().setBuildList(list);
    ASSERT_TRUE(app.scenes().loadScene("chat"));
    engine::Scene& scene = *app.scenes().activeScene();
    // Passing true includes inactive objects, which is needed because the banners and reply
    // buttons are looked up while they are hidden.
    auto object = [&](std::string_view name) { return scene.findObject(name, true); };
    auto* outcome = app.subsystem<engine::AssetDatabase>().load<common::variables::BoolVariable>(
        "assets/chat/conversation_outcome");
    ASSERT_NE(outcome, nullptr);
    EXPECT_FALSE(outcome->Value());

    // The first reply of each choice leads to the date.
    auto* replies = scene.findObjectOfType<project::dialogue::ChatOptions>(true);
    ASSERT_NE(replies, nullptr);
    int choices = 0;
    // A limit of 3000 steps of 1/60 s, or 50 s of game time, so a conversation that gets stuck
    // ends in failed checks instead of an endless loop.
    for (int i = 0; i < 60 * 50 && !object("Win Banner")->activeSelf(); ++i) {
      if (object("Option 1")->activeSelf()) {
        EXPECT_TRUE(object("Option 2")->activeSelf()) << "a choice offers more than one reply";
        replies->Choose(0);
        // The count is taken once per step while the button shows. It comes to 2 only if the
        // buttons are hidden within the step after Choose; a button that lingered would be counted
        // again.
        ++choices;
      }
      app.step(1.0 / 60);
    }
    EXPECT_EQ(choices, 2);
    EXPECT_TRUE(object("Win Banner")->activeSelf());
    EXPECT_FALSE(object("Lose Banner")->activeSelf());
    EXPECT_TRUE(outcome->Value());

    // Every line became its own bubble, in order, with the cat in Mia's picture message.
    std::vector<std::string> texts;
    const engine::render::Sprite* cat = nullptr;
    for (engine::Transform* row : object("Content")->transform().children()) {
      // The row's object name tells the two sides apart, and "> " marks the player's lines so that
      // one list can check both the order and the speaker.
      const bool mine = row->sceneObject().name() == "Player Bubble";
      auto* label = row->sceneObject().getComponentInChildren<engine::widgets::TextLabel>();
      texts.push_back(std::string(mine ? "> " : "") + (label ? label->text() : ""));
      // The search includes inactive children and the next condition then drops a hidden picture,
      // so a text bubble does not count as having one. If several pictures were visible, the last
      // would be kept.
      if (auto* image = row->sceneObject().getComponentInChildren<engine::widgets::Image>(true))
        if (image->sceneObject().activeSelf()) cat = image->sprite.get();
    }
    // An assertion that stops the test, because the lines below index the list and call back() on
    // it.
    ASSERT_GE(texts.size(), 12u);
    EXPECT_EQ(texts[0], "hey! is this the person from the cafe?");
    EXPECT_EQ(texts[1], "> guilty. the one who spilled the oat latte");
    EXPECT_EQ(texts.back(), "see you there! Noodle is already picking a table");
    // The speaker's name decides which bubble a line gets but must not appear in its text.
    for (const std::string& t : texts) EXPECT_EQ(t.find("Player:"), std::string::npos) << t;
    EXPECT_EQ(cat, engine::Resources::load<engine::render::Sprite>("cat"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
  engine::Screen::reset();
  engine::Log::setEcho(true);
}

}  // namespace

namespace {

// --- Replies ---------------------------------------------------------------------------------

class Replies : public Bridge {};

TEST_F(Replies, EachOfferedReplyGetsAButtonAndTheChoiceIsPostedAndAnswered) {
  // Three options for two buttons: the disabled one stays hidden, the third is not offered.
  write("dialogue/chat.yarn",
        "title: Start\n---\nwhich way?\n-> Player: left\n    went left\n"
        "-> Player: shut <<if false>>\n    went nowhere\n-> Player: right\n    went right\n===\n");
  start();
  engine::LogCapture log;
  read(R"([
    {"id": 1, "name": "Runner", "components": [
      {"type": "DialogueRunner", "yarnProgram": "dialogue/chat", "lineDelay": 0.05,
       "onOptionsShown": [{"target": {"object": 2, "component": "ChatOptions"}, "method": "Show"}]}]},
    {"id": 2, "name": "Replies", "components": [{"type": "ChatOptions",
      "_runner": {"object": 1, "component": "DialogueRunner"},
      "_buttons": [{"object": 3}, {"object": 5}]}]},
    {"id": 3, "name": "Option 1", "parent": 2},
    {"id": 4, "name": "Label", "parent": 3, "components": [{"type": "TextLabel"}]},
    {"id": 5, "name": "Option 2", "parent": 2},
    {"id": 6, "name": "Label", "parent": 5, "components": [{"type": "TextLabel"}]}])");
  auto& replies = component<project::dialogue::ChatOptions>("Replies");
  std::vector<std::string> posted;
  // Collects what is posted to the chat. It is the full "Player: left", while the button shows
  // just "left"; the prefix has to survive here because it marks the line as the player's.
  replies._onChosen.addListener([&posted](std::string line) { posted.push_back(line); });
  // This runner starts by itself, so the recorder is attached before the first frame.
  auto& lines = record(component<DialogueRunner>("Runner"));
  engine::SceneObject& first = *scene->findObject("Option 1", true);
  engine::SceneObject& second = *scene->findObject("Option 2", true);
  EXPECT_FALSE(first.activeSelf()) << "hidden until the script offers a choice";
  frames(4);

  ASSERT_TRUE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf()) << "a disabled option is not offered";
  EXPECT_EQ(first.getComponentInChildren<engine::widgets::TextLabel>()->text(), "left");
  EXPECT_EQ(log.errors().size(), 1u) << "more options than buttons, said once";

  // The index counts the offered replies from 0. The script then continues with the body of that
  // option, which is why "went left" is the last line.
  replies.Choose(0);
  replies.Choose(0);  // a second tap on the way out changes nothing
  frames(4);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(posted, std::vector<std::string>{"Player: left"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "went left");
}

// The space after the prefix is optional, so "Player: hi" and "Player:hi" both give "hi". A prefix
// further inside the text is part of what is said and stays.
TEST(ReplyText, TheSpeakerPrefixIsDroppedOnlyAtTheStart) {
  const std::pair<const char*, const char*> cases[] = {{"Player: hi", "hi"},
                                                       {"Player:hi", "hi"},
                                                       {"hi", "hi"},
                                                       {"say Player: hi", "say Player: hi"}};
  for (const auto& [line, shown] : cases)
    EXPECT_EQ(project::dialogue::ChatOptions::replyText(line), shown) << line;
}

}  // namespace
