/// The options of the `slash` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool headless = false;
  bool checkContent = false;
  bool help = false;
  bool verbose = false;              ///< also print the debug lines of the log
  std::optional<std::string> scene;  ///< default: build index 0
  std::optional<long> frames;        ///< default: run until quit (headless: 600)
  double dt = 1.0 / 60.0;            ///< seconds per frame in fixed-step runs
  std::uint32_t seed = 0x5eed;
  std::string dataDir;     ///< empty: the user's data folder
  std::string contentDir;  ///< empty: look beside the executable
  std::string report;      ///< JSON report file, empty for none
  std::string screenshot;
  bool gles = false;  ///< draw through an OpenGL ES 3.0 context, as a phone does
  int windowWidth = 540, windowHeight = 960;  ///< the window's size in screen coordinates
  int safeTop = 0, safeBottom = 0, safeLeft = 0, safeRight = 0;  ///< pixels the system covers
  std::string audioDump;  ///< WAV file of what the run would have sounded like, empty for none
  std::string input;      ///< an input type's own name ("Tactical"), empty for none
  std::string record;     ///< replay file written with the run's pointer, empty for none
  std::string replay;     ///< replay or input script played as the pointer, empty for none
  bool bot = false;
  bool dev = false;           ///< developer tools in the HUD
  std::optional<int> levels;  ///< bot: levels to play (headless default: 1)
  double botTimeout = 180;    ///< bot: game seconds before a level counts as lost
  std::string dialogue;       ///< a Yarn script played in the terminal, empty for none
  std::string node;           ///< dialogue: the node to start at, empty for Start
  std::string plan;           ///< dialogue: a test plan checked instead of playing
  std::string locale = "en";  ///< dialogue: the language of plural and ordinal cases

  bool operator==(const CommandLine&) const = default;
};

/// One option, written once: the parser and the usage text both read it.
struct Option {
  const char* name;                ///< "--frames"
  const char* alias = nullptr;     ///< a short form ("-v"), if any
  const char* argument = nullptr;  ///< the value's placeholder ("N"); null for a switch
  const char* help = "";           ///< the usage text's lines, broken with '\n'
  /// Takes the option (with its value) into `cl`; false with `error` set for a bad value.
  bool (*apply)(CommandLine& cl, const std::string& value, std::string& error) = nullptr;
};

/// Every option, in the order the usage text lists them.
std::span<const Option> options();

/// Parses `args` (without the program name). On a bad option, returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
/// Whether the run keeps what it changes in the player's saves. A content check plays every scene
/// for a frame, and a chat's first lines count the conversation: its saves stay in memory.
bool keepsSaves(const CommandLine& cl);
/// The usage text, ending with the names `--scene` takes when `scenes` has some.
std::string usage(const std::vector<std::string>& scenes = {});
/// The line for a `--scene` that names no scene: the valid names follow.
std::string unknownScene(const std::string& name, const std::vector<std::string>& scenes);

}  // namespace app
