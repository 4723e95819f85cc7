/// Splits Yarn source into nodes and parses each node's body into statements.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/yarn/compiler.hpp"
#include "engine/yarn/detail/ast.hpp"

namespace engine::yarn::detail {

struct SourceLine {
  std::string_view text;  ///< without the line end
  int number = 0;         ///< 1-based
};

/// The source's lines: a leading byte-order mark dropped, CRLF, CR and LF all ending a line.
std::vector<SourceLine> splitLines(std::string_view source);

struct ParsedNode {
  std::string title;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<Stmt> body;
};

/// Parses every node of a file. Errors go to `errors`; line ids (`#line:`) are checked against
/// and added to `lineIds` (id -> line).
std::vector<ParsedNode> parseNodes(const std::vector<SourceLine>& lines, const std::string& file,
                                   std::vector<Diagnostic>& errors,
                                   std::unordered_map<std::string, int>& lineIds);

}  // namespace engine::yarn::detail
