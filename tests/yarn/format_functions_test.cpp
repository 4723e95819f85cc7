// The format functions [select/], [plural/] and [ordinal/]: the case each value picks in lines
// and options, by locale, and the faults the compiler refuses with the file and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"

namespace {

using namespace engine::yarn;

/// What one node delivers: lines as they read, an option set as "A|B", choosing the first.
std::vector<std::string> formatTranscript(const std::string& body, const char* locale = "en") {
  CompileResult r = compile("title: Start\n---\n" + body + "\n===\n", "f.yarn");
  std::vector<std::string> out;
  // Compile errors go into the returned list, so a script that should have compiled fails the
  // caller's comparison with the error text in view.
  for (const Diagnostic& d : r.errors) out.push_back("error: " + d.text());
  if (!r.ok()) return out;
  // Storage is new for each call, so a value set by one case cannot leak into the next.
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  // An EXPECT is needed here: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns a vector.
  EXPECT_TRUE(d.setLocale(locale)) << locale;
  d.setNode("Start");
  // The cap turns a script that never completes into a "did not end" entry instead of a hung test.
  // Events that are not lines, options or completion add nothing to the list but still use up a
  // turn.
  for (int guard = 0; guard < 100; ++guard) {
    const DialogueEvent& e = d.next();
    if (e.kind == EventKind::DialogueComplete) return out;
    if (e.kind == EventKind::Line) out.push_back(e.line.text);
    if (e.kind == EventKind::Options) {
      std::string set;
      // The separator goes before an option once the set holds text, so "Take them" and "Leave"
      // join as "Take them|Leave" with no trailing bar.
      for (const Option& o : e.options) set += (set.empty() ? "" : "|") + o.line.text;
      out.push_back(set);
      // Option 0 has to be enabled. A refused choice leaves the dialogue waiting, and the same
      // options would come back until the cap is reached.
      d.selectOption(0);
    }
  }
  out.push_back("did not end");
  return out;
}

TEST(FormatFunctions, PickTheCaseTheValueAsksFor) {
  struct Case {
    const char* body;
    const char* shown;
    const char* locale = "en";
  };
  const char* apples = "I have {$n} [plural value={$n} one=\"apple\" other=\"apples\"/].";
  const char* place = "[ordinal value={$n} one=\"%st\" two=\"%nd\" few=\"%rd\" other=\"%th\"/]";
  // Both variables are declared in every body, whichever one the case uses, so $n is known as a
  // Number and $s as a String before the set line. An empty `set` just leaves a blank line.
  auto with = [](const char* set, const char* line) {
    return std::string("<<declare $n = 0>>\n<<declare $s = \"\">>\n") + set + "\n" + line;
  };
  // Each pair is a body and the single entry it must deliver. The numbers sit on the edges of the
  // English rules: -1 counts as one but 1.5 as other, and ordinals look at the last two digits as
  // well as the last, so 21 gives "st" and 102 "nd" while 11, 12, 13 and 112 give "th".
  const std::string cases[][2] = {
      {with("<<set $n = 3>>", apples), "I have 3 apples."},
      {with("<<set $n = 1>>", apples), "I have 1 apple."},
      {with("<<set $n = 0>>", apples), "I have 0 apples."},
      {with("<<set $n = -1>>", apples), "I have -1 apple."},
      {with("<<set $n = 1.5>>", apples), "I have 1.5 apples."},
      {with("<<set $n = 1>>", place), "1st"},
      {with("<<set $n = 2>>", place), "2nd"},
      {with("<<set $n = 3>>", place), "3rd"},
      {with("<<set $n = 4>>", place), "4th"},
      {with("<<set $n = 11>>", place), "11th"},
      {with("<<set $n = 12>>", place), "12th"},
      {with("<<set $n = 13>>", place), "13th"},
      {with("<<set $n = 21>>", place), "21st"},
      {with("<<set $n = 112>>", place), "112th"},
      {with("<<set $n = 102>>", place), "102nd"},
      // select: the case named by the value, else `other`; '%' is the value.
      {with("<<set $s = \"f\">>", "[select value={$s} m=\"he\" f=\"she\" other=\"they\"/] waves"),
       "she waves"},
      {with("<<set $s = \"x\">>", "[select value={$s} m=\"he\" f=\"she\" other=\"they\"/] waves"),
       "they waves"},
      {with("<<set $s = \"Mae\">>", "[select value={$s} other=\"% (%)\"/]"), "Mae (Mae)"},
      // A substituted value keeps its spaces, brackets and quotes inside an attribute.
      {with("<<set $s = \"New \\\"Y\\\" [k]\">>", "[select value={$s} other=\"to %\"/]!"),
       "to New \"Y\" [k]!"},
      {with("<<set $n = 2>>", "[plural value={$n} one=\"{$s}one\" other=\"{$n + 1} of %\"/]"),
       "3 of 2"},
      // Escapes: a literal percent sign and quote.
      {with("<<set $n = 5>>", "[plural value={$n} one=\"x\" other=\"%\\% \\\"off\\\"\"/]"),
       "5% \"off\""},
      {with("", "100\\% sure [b]and[/b] \\\"quoted\\\""), "100% sure and \"quoted\""},
      // A bare word value, and a literal value the compiler can check.
      {with("", "[select value=m m=he f=she/]"), "he"},
      {with("", "[plural value=1 one=one other=many /] then"), "one then"},
      // An option made only of a format function.
      {with("<<set $n = 2>>",
            "-> [plural value={$n} one=\"Take it\" other=\"Take them\"/]\n"
            "-> Leave"),
       "Take them|Leave"},
      // Unknown tags stay tags (removed), not format functions.
      {with("", "a [pluralize x=1/] b [selects]c[/selects]"), "a b c"},
      {with("", "[nomarkup][plural] as written[/nomarkup]"), "[plural] as written"},
  };
  // Comparing the whole list, not just its first entry, also catches an extra line or a compile
  // error.
  for (const auto& c : cases)
    EXPECT_EQ(formatTranscript(c[0]), std::vector<std::string>{c[1]}) << c[0];

  struct LocaleCase {
    const char* locale;
    int n;
    const char* shown;
  };
  // The same number falls in different categories by language: 0 is one in French, 21 is one in
  // Russian but many in Polish, and Japanese puts even 1 in other. "fr-CA" and "en_GB" show that a
  // region may follow the language after a hyphen or an underscore.
  const LocaleCase locales[] = {
      {"fr", 0, "one"},   {"fr-CA", 1, "one"}, {"fr", 2, "other"},  {"ru", 21, "one"},
      {"ru", 22, "few"},  {"ru", 25, "many"},  {"ru", 12, "many"},  {"pl", 1, "one"},
      {"pl", 21, "many"}, {"ja", 1, "other"},  {"en_GB", 1, "one"},
  };
  for (const LocaleCase& c : locales) {
    // Each category's text is its own name, so the line shown tells directly which category the
    // locale's rule chose.
    const std::string body = "<<declare $n = 0>>\n<<set $n = " + std::to_string(c.n) +
                             ">>\n[plural value={$n} one=one few=few many=many other=other/]";
    EXPECT_EQ(formatTranscript(body, c.locale), std::vector<std::string>{c.shown})
        << c.locale << " " << c.n;
  }
}

TEST(FormatFunctions, FaultsAreCompileErrorsAtTheirLine) {
  struct Case {
    const char* line;
    const char* error;
  };
  // A plural or ordinal must have an `other` case whatever its value, while a select may omit it
  // unless the value is a literal, such as x, that matches no case. Type faults are found from the
  // expression's type, so string($n) is refused although its text would read as a number.
  const Case cases[] = {
      {"[plural value={$n} one=\"apple\"/]", "needs an other=\"...\" case"},
      {"[ordinal value={$n} first=\"a\" other=\"b\"/]", "\"first\" is not a plural category"},
      {"[select m=\"he\" other=\"they\"/]", "needs value=..."},
      {"[select value={$n}/]", "has no cases"},
      {"[plural value={$n} other=\"b/] and on", "is not closed"},
      {"[plural value={$n} one=\"a\" other=\"b\"]", "closes itself"},
      {"[plural value={$n} one other=\"b\"/]", "\"one\" has no value"},
      {"[plural value={$n} one=\"a\" one=\"b\" other=\"c\"/]", "\"one\" is given twice"},
      {"[plural value=lots one=\"a\" other=\"b\"/]", "\"lots\" is not a number"},
      {"[select value=x m=\"he\"/]", "no case for \"x\""},
      {"-> [plural value={$n} one=\"a\"/]", "needs an other"},
      // Plural rules count: a string value is a fault, a select takes any.
      {"[plural value={$s} one=\"a\" other=\"b\"/] {$n}",
       "the value of a [plural/] or [ordinal/] must be a Number, not a String"},
      {"[ordinal value={string($n)} other=\"b\"/]", "must be a Number, not a String"},
      {"[select value={$n} one=\"a\"/] [plural value={\"2\"} other=\"b\"/]",
       "must be a Number, not a String"},
  };
  for (const Case& c : cases) {
    const std::string source =
        std::string("title: Start\n---\n<<declare $n = 1>>\n<<declare $s = \"x\">>\n") + c.line +
        "\n===\n";
    CompileResult r = compile(source, "f.yarn");
    // This must be an ASSERT, because the checks after it read the first error of the list.
    ASSERT_FALSE(r.ok()) << c.line;
    EXPECT_TRUE(r.errors.front().text().starts_with("f.yarn:5: ")) << r.errors.front().text();
    // Only a fragment of the message is matched, so a case fixes the reason for the fault without
    // fixing the full wording.
    EXPECT_NE(r.errors.front().text().find(c.error), std::string::npos) << r.errors.front().text();
  }
}

TEST(FormatFunctions, ASelectWithoutItsCaseShowsTheValueAndIsLoggedOnce) {
  // The capture has to exist before the script runs, since the missing case is logged during the
  // run. The compiler lets it pass because the value comes from a variable.
  engine::LogCapture log;
  const auto shown = formatTranscript(
      "<<declare $s = \"x\">>\n<<declare $i = 0>>\n"
      "<<if $i < 2>>\n<<set $i += 1>>\n[select value={$s} m=\"he\"/] waves\n<<jump Start>>\n"
      "<<endif>>");
  EXPECT_EQ(shown, (std::vector<std::string>{"x waves", "x waves"}));
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "f.yarn:7: [select] has no case for \"x\" and no other=\"...\""});
}

TEST(FormatFunctions, AnUnknownLocaleKeepsEnglish) {
  CompileResult r = compile("title: Start\n---\nHi\n===\n", "f.yarn");
  MemoryVariableStorage storage;
  Dialogue d(r.program, storage);
  // A refused locale returns false and leaves the current one in place, so the dialogue stays on
  // "en". The last check shows that upper case is accepted.
  EXPECT_FALSE(d.setLocale("tlh"));
  EXPECT_EQ(d.locale(), "en");
  EXPECT_TRUE(d.setLocale("FR"));
}

}  // namespace
