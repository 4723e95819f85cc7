#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/assets/enum_names.hpp"
#include "game/gameplay/player_input.hpp"

namespace app {
namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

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
    if (line.size() > indent.size() && line.size() + 1 + item.size() > kWidth) {
      out += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += item;
  }
  return out + line + "\n";
}
}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless")
      cl.headless = true;
    else if (a == "--check-content")
      cl.checkContent = true;
    else if (a == "--bot")
      cl.bot = true;
    else if (a == "--dev")
      cl.dev = true;
    else if (a == "--verbose" || a == "-v")
      cl.verbose = true;
    else if (a == "--help" || a == "-h")
      cl.help = true;
    else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      cl.scene = v;
    } else if (a == "--frames") {
      long n;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, got \"" + v + "\"";
        return std::nullopt;
      }
      cl.frames = n;
    } else if (a == "--levels") {
      int n;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, n) || n < 1) {
        error = "--levels needs a number from 1 to 2147483647, got \"" + v + "\"";
        return std::nullopt;
      }
      cl.levels = n;
    } else if (a == "--bot-timeout") {
      if (!value(v)) return std::nullopt;
      double seconds;
      if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0) {
        error = "--bot-timeout needs a positive number of seconds, got \"" + v + "\"";
        return std::nullopt;
      }
      cl.botTimeout = seconds;
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      double dt;
      if (!parseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
        error = "--dt needs seconds per frame in (0, 1], got \"" + v + "\"";
        return std::nullopt;
      }
      cl.dt = dt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint32_t seed;
      if (!parseNumber(v, seed)) {
        error = "--seed needs a number from 0 to 4294967295, got \"" + v + "\"";
        return std::nullopt;
      }
      cl.seed = seed;
    } else if (a == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (a == "--content-dir") {
      if (!value(cl.contentDir)) return std::nullopt;
    } else if (a == "--report") {
      if (!value(cl.report)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(v)) return std::nullopt;
      // Any case: `--input tactical` means Tactical.
      cl.input.clear();
      for (const auto& [name, type] : engine::EnumNames<project::PlayerInput::InputType>::values())
        if (sameLetters(v, name)) cl.input = name;
      if (cl.input.empty()) {
        error = "--input needs Tactical, Action, Mixed or Consecutive, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--record") {
      if (!value(cl.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(cl.replay)) return std::nullopt;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return cl;
}

std::string usage(const std::vector<std::string>& scenes) {
  std::string text =
      "usage: slash [options]\n"
      "  --headless          run without a window, at a fixed frame time\n"
      "  --scene NAME        start in scene NAME (default: build index 0)\n"
      "  --frames N          stop after N frames (headless default: 600)\n"
      "  --dt S              seconds per frame of a fixed-step run (default 1/60)\n"
      "  --seed N            seed of the shared random generator\n"
      "  --data-dir DIR      where saves go (default: the user's data folder)\n"
      "  --content-dir DIR   where the content files are (default: the content folder beside\n"
      "                      the executable, or ../share/slash/content)\n"
      "  --report FILE       write a JSON report of the run (with --bot: one entry per\n"
      "                      level)\n"
      "  --input TYPE        start with input type TYPE: Tactical, Action, Mixed or\n"
      "                      Consecutive (any case)\n"
      "  --bot               a bot plays the game from the home screen (Tactical input);\n"
      "                      with --scene, that scene's levels\n"
      "  --dev               show the HUD's developer slider, test texts and free coins\n"
      "  --levels N          with --bot: play N levels, then exit (headless default: 1)\n"
      "  --bot-timeout S     with --bot: a level not won in S game seconds is lost and the\n"
      "                      bot moves on to the next build index (default 180)\n"
      "  --record FILE       write the run's pointer and keys to FILE as a replay\n"
      "  --replay FILE       play a replay (or input script) as the pointer; a headless run\n"
      "                      with the recorded run's --seed and --input plays the same game\n"
      "  --check-content     load every content file; exit 1 listing every error\n"
      "  --screenshot FILE   render --frames frames (default 2) offscreen and write the last\n"
      "                      as a PNG\n"
      "  --verbose, -v       also print the debug lines (each haptic pulse, services\n"
      "                      starting)\n"
      "Without --headless the game opens a 540 x 960 window (under xvfb-run when there is no\n"
      "display); Escape quits.\n";
  if (!scenes.empty()) text += "Scenes for --scene:\n" + wrapped(scenes, "  ");
  return text;
}

std::string unknownScene(const std::string& name, const std::vector<std::string>& scenes) {
  std::string text = "there is no scene \"" + name + "\"";
  if (scenes.empty()) return text + "\n";
  return text + "; the scenes are:\n" + wrapped(scenes, "  ");
}

}  // namespace app
