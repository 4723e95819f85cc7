/// Compiles Yarn source text into a `Program`, or into errors that name the file and the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/yarn/library.hpp"
#include "engine/yarn/program.hpp"

namespace engine::yarn {

struct Diagnostic {
  std::string file;
  int line = 0;  ///< 1-based
  std::string message;
  /// "intro.yarn:12: message"
  std::string text() const;
};

struct CompileResult {
  Program program;  ///< empty when there are errors
  std::vector<Diagnostic> errors;
  bool ok() const { return errors.empty(); }
};

/// Compiles one file. The source may start with a byte-order mark and use CRLF or LF line ends.
/// `library` gives the signatures calls are checked against; a function it lacks is typed from
/// its uses (and must be added to the dialogue's library before it runs).
CompileResult compile(std::string_view source, std::string_view fileName,
                      const Library& library = Library::standard());

}  // namespace engine::yarn
