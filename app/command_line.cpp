/*
 * Turns the program's arguments into a CommandLine and words the texts that explain them. One
 * table, kOptions, holds for each option its names, placeholder, help and a function that checks
 * the value and stores it. parseCommandLine finds each argument's row through findOption and calls
 * that function, stopping at the first failure. usage walks the same rows, so a new row is both
 * parsed and documented. Nothing is kept between calls: results travel in the CommandLine and the
 * caller's error string.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/assets/enum_names.hpp"
#include "game/gameplay/player_input.hpp"

namespace app {
namespace {
// The whole string must be the number: from_chars stops at the first character it cannot use, and
// ptr == end refuses leftovers. "12" passes; "12a", " 12", "+12" and "" fail. A value too large
// for T fails through ec, so the type of `out` sets the range. "12a" still writes 12 to `out`, so
// use it only after true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Independent of the locale; bytes outside A to Z, such as those of UTF-8 letters, come back
// unchanged.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Equal but for the case of ASCII letters.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

/// `names` as "a, b, c", broken into lines of at most 100 columns that start with `indent`.
std::string wrapped(const std::vector<std::string>& names, std::string_view indent) {
  constexpr std::size_t kWidth = 100;
  std::string out, line(indent);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
    // The first test keeps a line that holds only the indent from being closed, so a name wider
    // than the limit gets its own line without an empty one before it. The 1 is the joining space:
    // after 90 columns an item of 9 still fits (90 + 1 + 9 = 100), one of 10 starts a new line.
    if (line.size() > indent.size() && line.size() + 1 + item.size() > kWidth) {
      out += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += item;
  }
  // The last line is still open when the loop ends. An empty list would give a line with just the
  // indent, so both callers test for that first.
  return out + line + "\n";
}

// The options that only switch something on or take their value as it is.
template <bool CommandLine::*flag>
bool on(CommandLine& cl, const std::string&, std::string&) {
  // The member is a template argument, so each option gets a plain function that fits the pointer
  // Option::apply; a lambda with captures would not convert.
  cl.*flag = true;
  return true;
}
template <std::string CommandLine::*field>
bool text(CommandLine& cl, const std::string& value, std::string&) {
  cl.*field = value;
  return true;
}

// The column where the help text starts in the usage text.
constexpr std::size_t kHelpColumn = 22;

// Rows fill Option in member order: name, alias, argument, help, apply. A null argument makes a
// switch, and the parser then takes no value for it. Every row needs an apply function, because
// the parser calls it without a null test.
const Option kOptions[] = {
    {"--headless", nullptr, nullptr, "run without a window, at a fixed frame time",
     on<&CommandLine::headless>},
    {"--scene", nullptr, "NAME", "start in scene NAME (default: build index 0)",
     [](CommandLine& cl, const std::string& v, std::string&) {
       cl.scene = v;
       return true;
     }},
    {"--frames", nullptr, "N", "stop after N frames (headless default: 600)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       long n = 0;
       // Zero passes, and stays distinct from an option that was not given because frames is
       // optional.
       if (!parseNumber(v, n) || n < 0) {
         error = "--frames needs a whole number of frames, got \"" + v + "\"";
         return false;
       }
       cl.frames = n;
       return true;
     }},
    {"--dt", nullptr, "S", "seconds per frame of a fixed-step run (default 1/60)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       double dt = 0;
       // from_chars also reads "inf" and "nan". Both comparisons are false for NaN, so without
       // isfinite it would be accepted.
       if (!parseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
         error = "--dt needs seconds per frame in (0, 1], got \"" + v + "\"";
         return false;
       }
       cl.dt = dt;
       return true;
     }},
    {"--seed", nullptr, "N", "seed of the shared random generator",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       std::uint32_t seed = 0;
       // The unsigned 32-bit type does the range check: "4294967296" overflows and "-1" has a sign
       // that from_chars refuses here.
       if (!parseNumber(v, seed)) {
         error = "--seed needs a number from 0 to 4294967295, got \"" + v + "\"";
         return false;
       }
       cl.seed = seed;
       return true;
     }},
    {"--data-dir", nullptr, "DIR", "where saves go (default: the user's data folder)",
     text<&CommandLine::dataDir>},
    {"--content-dir", nullptr, "DIR",
     "where the content files are (default: the content folder beside\n"
     "the executable, or ../share/slash/content)",
     text<&CommandLine::contentDir>},
    {"--report", nullptr, "FILE",
     "write a JSON report of the run (with --bot: one entry per\n"
     "level)",
     text<&CommandLine::report>},
    {"--audio-dump", nullptr, "FILE",
     "write what the run would have sounded like to a 48 kHz stereo\n"
     "WAV file (the run is silent meanwhile)",
     text<&CommandLine::audioDump>},
    {"--input", nullptr, "TYPE",
     "start with input type TYPE: Tactical, Action, Mixed or\n"
     "Consecutive (any case)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       // Any case: `--input tactical` means Tactical.
       cl.input.clear();
       // Stores the name as the enum table spells it, so "tactical" becomes "Tactical". The clear
       // above matters when the option is repeated: without it, an unknown second value would find
       // the first one's name still there and pass.
       for (const auto& [name, type] : engine::EnumNames<project::PlayerInput::InputType>::values())
         if (sameLetters(v, name)) cl.input = name;
       if (!cl.input.empty()) return true;
       error = "--input needs Tactical, Action, Mixed or Consecutive, got \"" + v + "\"";
       return false;
     }},
    {"--bot", nullptr, nullptr,
     "a bot plays the game from the home screen (Tactical input, or\n"
     "Consecutive with --input Consecutive);\n"
     "with --scene, that scene's levels",
     on<&CommandLine::bot>},
    {"--dev", nullptr, nullptr, "show the HUD's developer slider, test texts and free coins",
     on<&CommandLine::dev>},
    {"--levels", nullptr, "N",
     "with --bot: win N levels (a lost one is played again), then exit\n(headless default: 1)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       int n = 0;
       if (!parseNumber(v, n) || n < 1) {
         error = "--levels needs a number from 1 to 2147483647, got \"" + v + "\"";
         return false;
       }
       cl.levels = n;
       return true;
     }},
    {"--bot-timeout", nullptr, "S",
     "with --bot: a level not won in S game seconds is lost and the\n"
     "bot moves on to the next build index (default 180)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       double seconds = 0;
       if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0) {
         error = "--bot-timeout needs a positive number of seconds, got \"" + v + "\"";
         return false;
       }
       cl.botTimeout = seconds;
       return true;
     }},
    {"--record", nullptr, "FILE", "write the run's pointer and keys to FILE as a replay",
     text<&CommandLine::record>},
    {"--replay", nullptr, "FILE",
     "play a replay (or input script) as the pointer; a headless run\n"
     "with the recorded run's --seed and --input plays the same game",
     text<&CommandLine::replay>},
    {"--check-content", nullptr, nullptr,
     "load every content file; exit 1 listing every error (the\n"
     "saves are left alone)",
     on<&CommandLine::checkContent>},
    {"--dialogue", nullptr, "FILE",
     "play the Yarn script FILE in the terminal (lines, numbered\n"
     "options read from standard input, q stops) without the game",
     text<&CommandLine::dialogue>},
    {"--node", nullptr, "NAME", "with --dialogue: start at node NAME (default Start)",
     text<&CommandLine::node>},
    {"--plan", nullptr, "FILE",
     "with --dialogue: check the script against the test plan FILE;\n"
     "exit 0 when it passes, 1 at the first mismatch, 2 when the\n"
     "script does not compile",
     text<&CommandLine::plan>},
    {"--locale", nullptr, "LANG",
     "with --dialogue: the language whose plural and ordinal rules\n"
     "[plural/] and [ordinal/] follow (default en)",
     text<&CommandLine::locale>},
    {"--screenshot", nullptr, "FILE",
     "render --frames frames (default 2) offscreen and write the last\n"
     "as a PNG",
     text<&CommandLine::screenshot>},
    {"--gles", nullptr, nullptr,
     "draw through OpenGL ES 3.0, as a phone does (default: OpenGL 3.3)", on<&CommandLine::gles>},
    {"--window", nullptr, "WxH",
     "the window's size (default 540x960); any shape, the room is\n"
     "never cropped",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       const auto x = v.find('x');
       int w = 0, h = 0;
       // The npos test must come first: npos + 1 wraps to 0, so the height would be read from the
       // whole text. "800x600" splits into 800 and 600; "800x600x2" leaves "600x2" as the height,
       // which parseNumber refuses.
       if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
           !parseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
         error = "--window needs WIDTHxHEIGHT, each from 64 to 16384, got \"" + v + "\"";
         return false;
       }
       cl.windowWidth = w;
       cl.windowHeight = h;
       return true;
     }},
    {"--safe-area", nullptr, "PIXELS",
     "top,bottom,left,right: the pixels a phone covers at its edges (a\n"
     "notch, a home bar); the HUD and the menus stay clear of them",
     [](CommandLine& cl, const std::string& v, std::string& error) {
       int values[4] = {};
       std::size_t start = 0;
       for (int i = 0; i < 4; ++i) {
         // The first three numbers end at a comma, the fourth at the end of the text. For
         // "10,20,0,0" the first piece is 0 to 2, the next starts at 3. Too few numbers run out of
         // commas and give npos; with a fifth, the last piece is "4,5" or the like, which is no
         // number.
         const std::size_t end = i < 3 ? v.find(',', start) : v.size();
         if (end == std::string::npos || !parseNumber(v.substr(start, end - start), values[i]) ||
             values[i] < 0) {
           error = "--safe-area needs four pixel counts, top,bottom,left,right, got \"" + v + "\"";
           return false;
         }
         start = end + 1;
       }
       cl.safeTop = values[0];
       cl.safeBottom = values[1];
       cl.safeLeft = values[2];
       cl.safeRight = values[3];
       return true;
     }},
    {"--verbose", "-v", nullptr,
     "also print the debug lines (each haptic pulse, services\n"
     "starting)",
     on<&CommandLine::verbose>},
    {"--help", "-h", nullptr, "print this text, with the scenes --scene can start",
     on<&CommandLine::help>},
};

// Matches whole names, case included, so "--frames=5" is not found. The alias is tested for null
// before it is compared, since a string_view cannot be made from a null pointer.
const Option* findOption(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name || (o.alias && name == o.alias)) return &o;
  return nullptr;
}
}  // namespace

std::span<const Option> options() {
  return kOptions;
}

// Options apply from left to right, so a repeated one replaces its earlier value. `error` is
// written only on failure.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* option = findOption(a);
    if (!option) {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
    std::string value;
    if (option->argument) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like: "--scene --bot" asks for a scene named
      // "--bot". The increment also keeps the loop from reading the value as an option.
      value = args[++i];
    }
    if (!option->apply(cl, value, error)) return std::nullopt;
  }
  return cl;
}

bool keepsSaves(const CommandLine& cl) {
  return !cl.checkContent;
}

std::string usage(const std::vector<std::string>& scenes) {
  std::string text = "usage: slash [options]\n";
  for (const Option& o : kOptions) {
    std::string label = std::string("  ") + o.name;
    if (o.alias) label += std::string(", ") + o.alias;
    if (o.argument) label += std::string(" ") + o.argument;
    // Pads to the help column but leaves at least one blank after a long label: "  --dt S" is 8
    // characters and gets 14 blanks, while a label of 22 would grow to 23 and push its text right.
    label.resize(std::max(label.size() + 1, kHelpColumn), ' ');
    std::string_view help = o.help;
    for (std::size_t start = 0;;) {
      const std::size_t end = help.find('\n', start);
      // The label stands before the first help line only; `start` is at least 1 on later passes.
      // For the last piece `end` is npos, and the huge length that results makes substr take the
      // rest.
      text += (start == 0 ? label : std::string(kHelpColumn, ' ')) +
              std::string(help.substr(start, end - start)) + "\n";
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  text +=
      "Without --headless the game opens a 540 x 960 window (or --window's size; under xvfb-run\n"
      "when there is no display); Escape quits.\n";
  if (!scenes.empty()) text += "Scenes for --scene:\n" + wrapped(scenes, "  ");
  return text;
}

std::string unknownScene(const std::string& name, const std::vector<std::string>& scenes) {
  std::string text = "there is no scene \"" + name + "\"";
  if (scenes.empty()) return text + "\n";
  return text + "; the scenes are:\n" + wrapped(scenes, "  ");
}

}  // namespace app
