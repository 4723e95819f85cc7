// What the corpus leaves open: the text form of values, the standard functions, markup, errors
// with their lines, and the virtual machine's handling of faults at run time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"

namespace {

using namespace engine::yarn;

/// The events a script delivers from Start, one string each ("line: Hi", "options: A|B(off)",
/// "command: win", "end"), choosing option 0 whenever options come.
std::vector<std::string> transcript(const std::string& source, VariableStorage* storage = nullptr,
                                    Library library = Library::standard()) {
  // The same library serves the compiler and the dialogue, so the functions known at compile time
  // match those at run time. It is moved into the dialogue further down, so compilation has to
  // come first.
  CompileResult r = compile(source, "test.yarn", library);
  std::vector<std::string> out;
  for (const Diagnostic& d : r.errors) out.push_back("error: " + d.text());
  if (!r.ok()) return out;
  MemoryVariableStorage own;
  // A caller's storage keeps variables and visit counts from one call to the next; without it the
  // run starts from an empty local one.
  Dialogue d(r.program, storage ? *storage : own, std::move(library));
  d.setNode("Start");
  // The cap also counts node start and node complete events, which the default branch drops. A
  // script that loops by jumping therefore uses about three turns per pass for each single line
  // shown.
  for (int guard = 0; guard < 1000; ++guard) {
    const DialogueEvent& e = d.next();
    switch (e.kind) {
      case EventKind::Line:
        out.push_back("line: " + e.line.text);
        break;
      case EventKind::Command:
        out.push_back("command: " + e.command);
        break;
      case EventKind::Options: {
        std::string s = "options: ";
        // The last option is recognised by its address, not its text, so two options that read the
        // same still get the right separators. This works because `o` is a reference into
        // e.options.
        for (const Option& o : e.options)
          s += o.line.text + (o.enabled ? "" : "(off)") + (&o == &e.options.back() ? "" : "|");
        out.push_back(s);
        // The text is stored before the choice is made. A disabled first option would be refused
        // and the set delivered again until the cap.
        d.selectOption(0);
        break;
      }
      case EventKind::DialogueComplete:
        out.push_back("end");
        return out;
      default:
        break;
    }
  }
  out.push_back("did not end");
  return out;
}

std::string yarnNode(const std::string& body) {
  return "title: Start\n---\n" + body + "\n===\n";
}

TEST(Value, TextForms) {
  struct Case {
    Value value;
    const char* text;
  };
  // Numbers print with as many digits as they need: 45.1 gets no tail, while 0.1 + 0.2 shows the
  // digits that set it apart from 0.3. Whole numbers have no decimal point, and negative zero
  // loses its sign.
  const Case cases[] = {
      {Value(1), "1"},        {Value(45.1), "45.1"},
      {Value(-0.5), "-0.5"},  {Value(0.1 + 0.2), "0.30000000000000004"},
      {Value(1e21), "1e+21"}, {Value(-0.0), "0"},
      {Value(true), "True"},  {Value(false), "False"},
      {Value("x"), "x"},      {Value(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.asString(), c.text);
}

TEST(Value, Conversions) {
  EXPECT_EQ(Value("3.5").asNumber(), 3.5);
  EXPECT_EQ(Value(" 2 ").asNumber(), 2);
  // Text after the number makes the whole conversion fail to 0 instead of giving 3, while the
  // spaces around " 2 " above are ignored.
  EXPECT_EQ(Value("3 apples").asNumber(), 0);
  EXPECT_EQ(Value(true).asNumber(), 1);
  EXPECT_FALSE(Value("False").asBool());
  EXPECT_TRUE(Value("TRUE").asBool());
  EXPECT_FALSE(Value("").asBool());
  EXPECT_FALSE(Value(0).asBool());
  // Equality does not convert between kinds, even where both sides have the same text form.
  EXPECT_FALSE(Value(1) == Value("1"));
  // The numeric value of the Null kind is pinned, so inserting a kind before it or reordering the
  // enum fails here.
  EXPECT_EQ(static_cast<int>(ValueKind::Null), 4);
}

TEST(Language, StandardFunctionsAndOperators) {
  struct Case {
    const char* expression;
    const char* shown;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. floor goes down while int
  // drops the fraction, so -1.5 becomes -2 but -1.7 becomes -1. inc and dec step to the next whole
  // number, which takes 1.5 to 2 and to 1. The dice and range calls have one possible result each,
  // so they can be compared exactly. Start counts as unvisited because the node is still running.
  const Case cases[] = {
      {"round(2.5)", "2"},
      {"round(3.5)", "4"},
      {"round_places(1.2345, 2)", "1.23"},
      {"floor(-1.5)", "-2"},
      {"ceil(1.2)", "2"},
      {"inc(1)", "2"},
      {"inc(1.5)", "2"},
      {"dec(1)", "0"},
      {"dec(1.5)", "1"},
      {"decimal(1.25)", "0.25"},
      {"int(-1.7)", "-1"},
      {"string(2) + \"x\"", "2x"},
      {"number(\"4.5\") * 2", "9"},
      {"bool(1)", "True"},
      {"dice(1)", "1"},
      {"random_range(3, 3)", "3"},
      {"7 % 4", "3"},
      {"-(2 + 3) * 2", "-10"},
      {"true xor true", "False"},
      {"not false and true", "True"},
      {"1 < 2 == true", "True"},
      {"\"a\" + \"b\" == \"ab\"", "True"},
      {"visited(\"Start\")", "False"},
      {"visited_count(\"Start\")", "0"},
      {"format_invariant(1234.5) + \"!\"", "1234.5!"},
      {"format_invariant(-0.25)", "-0.25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transcript(yarnNode(std::string("{") + c.expression + "}")),
              (std::vector<std::string>{std::string("line: ") + c.shown, "end"}))
        << c.expression;
}

TEST(Language, RandomFunctionsStayInRange) {
  Library lib = Library::standard();
  // A fixed seed lets a failing run be repeated.
  lib.seed(7);
  // Each pass shows one line and jumps back to Start. With $i running from 0 to 49 that makes 50
  // lines and a final "end".
  const auto shown = transcript(yarnNode("<<declare $i = 0>>\n<<if $i < 50>>\n"
                                         "{dice(6)} {random_range(2, 4)} {random()}\n"
                                         "<<set $i += 1>>\n<<jump Start>>\n<<endif>>"),
                                nullptr, lib);
  // Without this check, a script that failed to compile or stopped early would leave the loop
  // below with little or nothing to test.
  ASSERT_GT(shown.size(), 40u);
  // The last entry is "end" and holds no numbers, so it is left out. Writing i + 1 < size() avoids
  // subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    double dice = 0, range = 0, r = 0;
    // All three numbers must be read; otherwise the range checks would run on the zeros set above.
    ASSERT_EQ(std::sscanf(shown[i].c_str(), "line: %lf %lf %lf", &dice, &range, &r), 3) << shown[i];
    // Comparing with the value cut to an int proves it is whole. Both ends of dice and
    // random_range are allowed, while random() may return 0 but not 1.
    EXPECT_TRUE(dice >= 1 && dice <= 6 && dice == static_cast<int>(dice)) << shown[i];
    EXPECT_TRUE(range >= 2 && range <= 4 && range == static_cast<int>(range)) << shown[i];
    EXPECT_TRUE(r >= 0 && r < 1) << shown[i];
  }
}

TEST(Language, MarkupIsRemovedAndSubstitutedTextStaysLiteral) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // A self-closing tag between two spaces takes one of them with it, so "a [pause/] b" keeps a
  // single space. "[0]" is not read as a tag. Text from an expression is neither parsed as markup
  // nor searched for placeholders again, so "[b]" and "{0}" survive when they come from a value.
  const Case cases[] = {
      {"[b]bold[/b] and [wave size=2]wavy[/]", "bold and wavy"},
      {"a [pause/] b", "a b"},
      {"list[0] stays", "list[0] stays"},
      {"[nomarkup][b]kept[/b][/nomarkup]", "[b]kept[/b]"},
      {"\\[b\\] escaped", "[b] escaped"},
      {"{\"[b]\"} from a value", "[b] from a value"},
      {"{\"{0}\"} once", "{0} once"},
      {"Name: hi", "Name: hi"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transcript(yarnNode(c.line)),
              (std::vector<std::string>{std::string("line: ") + c.shown, "end"}))
        << c.line;
}

TEST(Language, LineIdsAndTags) {
  // The `#line:` tag becomes the line's id and keeps its "line:" prefix, while the other tag goes
  // into the tag list without its '#'. Both, along with the trailing comment and the space before
  // them, are gone from the text.
  CompileResult r = compile(yarnNode("Hi there #line:greet #mood:happy // note"), "t.yarn");
  ASSERT_TRUE(r.ok());
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  d.setNode("Start");
  d.next();  // node start
  const DialogueEvent& e = d.next();
  ASSERT_EQ(e.kind, EventKind::Line);
  EXPECT_EQ(e.line.text, "Hi there");
  EXPECT_EQ(e.line.id, "line:greet");
  EXPECT_EQ(e.line.tags, std::vector<std::string>{"mood:happy"});
}

TEST(Language, NodeHeadersAndTags) {
  // The two spaces between the tags must not produce an empty tag, unrecognised headers stay
  // readable by key, and "tracking: never" clears the node's `tracked` flag.
  CompileResult r = compile(
      "title: Start\ntags: intro  calm\ncolorID: 3\ntracking: never\n---\nHi\n===\n", "t.yarn");
  ASSERT_TRUE(r.ok());
  const Node* n = r.program.findNode("Start");
  // The pointer is dereferenced below, so a missing node has to stop the test here.
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->tags, (std::vector<std::string>{"intro", "calm"}));
  ASSERT_NE(n->header("colorID"), nullptr);
  EXPECT_EQ(*n->header("colorID"), "3");
  EXPECT_FALSE(n->tracked);
}

TEST(Compiler, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* source;
    const char* error;  // the first error's text
  };
  // A lone carriage return ends a line too: in the second case the two <<set>> lines are 4 and 5,
  // and the error belongs to 5. A variable's type comes from its first use in source order, even
  // across options that cannot both run, so in the last case the string set under A makes the
  // number set under B a fault.
  const Case cases[] = {
      // A byte-order mark and CRLF line ends do not shift the line count.
      {"\xEF\xBB\xBFtitle: Start\r\n---\r\nfine\r\n<<jump {1}>>\r\n===",
       "e.yarn:4: a jump destination must be a String, not a Number"},
      {"title: Start\r---\rfine\r\t<<set $x = 1>>\r<<set $x = \"a\">>\r===",
       "e.yarn:5: $x is a Number and cannot be set to a String"},
      {"title: Start\n---\n<<if true>>\nHi\n===", "e.yarn:3: <<if>> without <<endif>>"},
      {"title: Start\n---\n<<endif>>\n===", "e.yarn:3: <<endif>> without <<if>>"},
      {"title: Start\n---\nHi\n===\ntitle: Start\n---\nHo\n===",
       "e.yarn:5: a node named \"Start\" already exists at line 1"},
      {"title: Start\n---\n{round(1, 2)}\n===", "e.yarn:3: round takes 1 argument(s), not 2"},
      {"title: Start\n---\n<<if 1>>\nHi\n<<endif>>\n===",
       "e.yarn:3: a condition must be a Bool, not a Number"},
      {"title: Start\n---\n{1 + true}\n===",
       "e.yarn:3: the sides of + must have the same type, not Number and Bool"},
      {"title: Start\n---\n<<declare $a = 1 as string>>\n===",
       "e.yarn:3: $a is declared as String but its default is a Number"},
      {"title: Start\n---\n<<declare $a = $b>>\n===",
       "e.yarn:3: the default of $a must be a constant value"},
      {"title: Start\n---\nHi {1 +\n===", "e.yarn:3: missing '}' after the expression"},
      {"title: Start\nno colon here\n---\nHi\n===",
       "e.yarn:2: expected a header (key: value) or '---'"},
      {"title: Bad Title\n---\nHi\n===",
       "e.yarn:1: the title \"Bad Title\" may hold only letters, digits, '_' and '.'"},
      {"title: Start\n---\n-> A\n    <<set $n = \"x\">>\n-> B\n    <<set $n = 2>>\n===",
       "e.yarn:6: $n is a String and cannot be set to a Number"},
  };
  for (const Case& c : cases) {
    CompileResult r = compile(c.source, "e.yarn");
    ASSERT_FALSE(r.errors.empty()) << c.source;
    // The full text is compared, but only for the first error; later ones are not checked.
    EXPECT_EQ(r.errors.front().text(), c.error);
  }
}

// The parser and the passes over its tree recurse: past the nesting limit a script gets one error
// at the line, never a crash; at the limit it still runs.
TEST(Compiler, NestingPastTheLimitIsOneErrorAtItsLine) {
  // Builds deep scripts by repetition: times("-", 3) gives "---", and a count of 0 gives an empty
  // string.
  auto times = [](const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string tooDeep = "e.yarn:3: the expression nests more than 64 levels deep";
  struct Case {
    std::string body;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{" + times("!", 20000) + "true}", tooDeep},
      {"{" + times("-", 65) + "1}", tooDeep},
      {"<<if " + times("(", 50000) + "true" + times(")", 50000) + ">>\nHi\n<<endif>>", tooDeep},
      {"{1" + times(" + 1", 100000) + "}", tooDeep},
      {"<<set $x to 1" + times(" * 2", 64) + ">>", tooDeep},
      {"{" + times("round(", 70) + "1" + times(")", 70) + "}", tooDeep},
      {times("<<if true>>\n", 50000) + "Hi\n" + times("<<endif>>\n", 50000),
       "e.yarn:67: <<if>> blocks and options nest more than 64 levels deep; the rest of the node "
       "is skipped"},
  };
  for (const Case& c : cases) {
    // Some bodies run to hundreds of thousands of characters, so the trace shows only the start.
    SCOPED_TRACE(c.body.substr(0, 40));
    CompileResult r = compile(yarnNode(c.body), "e.yarn");
    std::vector<std::string> errors;
    for (const Diagnostic& d : r.errors) errors.push_back(d.text());
    // The whole list is compared, so a fault that sets off further errors fails even when its
    // first message is right.
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
  }
  // These three runs sit exactly at the limit: 63 operators plus the value make 64 levels. An odd
  // number of negations turns true into False, and 1 with 63 ones added gives 64. Blocks may use
  // all 64 levels, since the line inside them does not count as one.
  EXPECT_EQ(transcript(yarnNode("{" + times("!", 63) + "true}")),
            (std::vector<std::string>{"line: False", "end"}));
  EXPECT_EQ(transcript(yarnNode("{1" + times(" + 1", 63) + "}")),
            (std::vector<std::string>{"line: 64", "end"}));
  EXPECT_EQ(transcript(yarnNode(times("<<if true>>\n", 64) + "Hi\n" + times("<<endif>>\n", 64))),
            (std::vector<std::string>{"line: Hi", "end"}));
}

// $name is never set either, so it reads as the empty string its inferred type starts with, and
// the condition holds.
TEST(Compiler, InfersTypesFromUse) {
  // $flag is never declared: its type comes from the <<set>>; $name only from the comparison.
  EXPECT_EQ(
      transcript(yarnNode("<<set $flag to true>>\n<<if $flag and $name == \"\">>\nyes\n<<endif>>")),
      (std::vector<std::string>{"line: yes", "end"}));
}

TEST(Dialogue, DeclaredDefaultsApplyOnlyToEmptyStorage) {
  // The line is shown before the increment, so a run shows the value it started with and leaves
  // one more behind. The second run finds 6 in the storage and must not put the default 5 back;
  // after reset() the default applies again.
  const std::string source = yarnNode("<<declare $gold = 5>>\n{$gold}\n<<set $gold += 1>>");
  MemoryVariableStorage storage;
  EXPECT_EQ(transcript(source, &storage), (std::vector<std::string>{"line: 5", "end"}));
  EXPECT_EQ(transcript(source, &storage), (std::vector<std::string>{"line: 6", "end"}));
  storage.reset();
  EXPECT_EQ(transcript(source, &storage), (std::vector<std::string>{"line: 5", "end"}));
}

TEST(Dialogue, VisitsCountWhenANodeIsLeft) {
  // The jump counts Start before Other's line is shown, giving 1, while Other itself is still
  // running and reads False. Leaving by <<stop>> counts as well, so the second run sees Other as
  // visited. The counts live in the storage, because each transcript creates a new Dialogue.
  const std::string source =
      "title: Start\n---\n{visited_count(\"Start\")}\n<<jump Other>>\n===\n"
      "title: Other\n---\n{visited_count(\"Start\")} {visited(\"Other\")}\n<<stop>>\n===\n";
  MemoryVariableStorage storage;
  EXPECT_EQ(transcript(source, &storage),
            (std::vector<std::string>{"line: 0", "line: 1 False", "end"}));
  EXPECT_EQ(transcript(source, &storage),
            (std::vector<std::string>{"line: 1", "line: 2 True", "end"}));
}

TEST(Dialogue, NodeEventsComeInOrder) {
  CompileResult r =
      compile("title: Start\n---\nA\n<<jump B>>\n===\ntitle: B\n---\n===\n", "t.yarn");
  ASSERT_TRUE(r.ok());
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  ASSERT_TRUE(d.setNode("Start"));
  std::vector<std::string> seen;
  // Six calls reach the end of the dialogue; the seventh checks that asking again repeats the
  // completion event. Node B is empty and still has to report both its start and its completion.
  for (int i = 0; i < 7; ++i) {
    const DialogueEvent& e = d.next();
    // The node name is added for these two kinds alone, so the other entries are bare numbers.
    const bool nodeEvent = e.kind == EventKind::NodeStart || e.kind == EventKind::NodeComplete;
    seen.push_back(std::to_string(static_cast<int>(e.kind)) + (nodeEvent ? e.node : ""));
  }
  // 3 = start, 4 = complete, 0 = line, 5 = end (repeated once ended)
  EXPECT_EQ(seen, (std::vector<std::string>{"3Start", "0", "4Start", "3B", "4B", "5", "5"}));
  EXPECT_FALSE(d.isRunning());
}

TEST(Dialogue, DisabledOptionsCannotBeChosen) {
  // A false condition does not remove the option: A is still delivered at index 0 but disabled,
  // and B keeps index 1.
  CompileResult r = compile(yarnNode("-> A <<if false>>\n-> B\n    chose B"), "t.yarn");
  ASSERT_TRUE(r.ok());
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  d.setNode("Start");
  // Skips the node start event, so that the options come next.
  d.next();
  ASSERT_EQ(d.next().kind, EventKind::Options);
  // Index 0 is disabled and index 2 is past the end of two options. Both are refused without using
  // up the question, so the next event is the same set again.
  EXPECT_FALSE(d.selectOption(0));
  EXPECT_FALSE(d.selectOption(2));
  EXPECT_EQ(d.next().kind, EventKind::Options) << "still waiting";
  EXPECT_TRUE(d.selectOption(1));
  // An accepted choice closes the question at once, before next() is called.
  EXPECT_FALSE(d.selectOption(1)) << "answered already";
  EXPECT_EQ(d.next().line.text, "chose B");
}

TEST(Dialogue, RuntimeFaultsEndTheDialogueWithOneError) {
  struct Case {
    const char* source;
    const char* error;
  };
  // These scripts all compile: a missing jump target or an unknown function in <<call>> is found
  // only when the line runs. That is why "A" is shown first and the lines after the fault are not.
  const Case cases[] = {
      {"title: Start\n---\nA\n<<jump Nowhere>>\nnot shown\n===",
       "test.yarn:4: jump to a missing node \"Nowhere\""},
      {"title: Start\n---\nA\n<<declare $n = \"Gone\">>\n<<jump {$n}>>\n===",
       "test.yarn:5: jump to a missing node \"Gone\""},
      {"title: Start\n---\nA\n<<call unknown_fn(1)>>\nnot shown\n===",
       "test.yarn:4: no function named \"unknown_fn\" is registered"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the errors of earlier cases out of the comparison.
    engine::LogCapture log;
    EXPECT_EQ(transcript(c.source), (std::vector<std::string>{"line: A", "end"})) << c.source;
    EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
  }
  // A jump to a missing node on a path that never runs is no fault.
  engine::LogCapture log;
  // The transcript alone cannot show that the jump was skipped without complaint, so the log is
  // checked for errors as well.
  EXPECT_EQ(transcript(yarnNode("<<if false>>\n<<jump Nowhere>>\n<<endif>>\nfine")),
            (std::vector<std::string>{"line: fine", "end"}));
  EXPECT_TRUE(log.errors().empty());
}

TEST(Dialogue, MissingStartNodeIsReported) {
  CompileResult r = compile(yarnNode("A"), "t.yarn");
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  // The capture starts before setNode because that call, not next(), logs the missing node.
  engine::LogCapture log;
  EXPECT_FALSE(d.setNode("Nope"));
  // After a failed start, next() reports completion straight away, so a caller that ignores the
  // result of setNode still comes to an end.
  EXPECT_EQ(d.next().kind, EventKind::DialogueComplete);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"no node named \"Nope\" to start at"});
}

}  // namespace
