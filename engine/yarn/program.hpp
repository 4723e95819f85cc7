/// A compiled Yarn program: its nodes (headers, tags, instructions, line texts) and the
/// variables it declares.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/yarn/type.hpp"
#include "engine/yarn/value.hpp"

namespace engine::yarn {

enum class Op : std::uint8_t {
  PushNumber,    // a: number index
  PushString,    // a: string index
  PushBool,      // a: 0/1
  PushVariable,  // a: string index of the name
  Store,         // a: string index of the name; pops the value
  Pop,
  Call,  // a: string index of the function, b: argument count
  Negate,
  Not,
  Add,
  Subtract,
  Multiply,
  Divide,
  Modulo,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  And,
  Or,
  Xor,
  Jump,              // a: instruction index
  JumpIfFalse,       // a: instruction index; pops the condition
  RunLine,           // a: line index; pops its substitutions
  RunCommand,        // a: text index; pops its substitutions
  AddOption,         // a: line index, b: destination, c: 1 with a condition (popped first)
  ShowOptions,       // a: the instruction after the option group
  RunNode,           // a: string index of the node
  RunNodeFromStack,  // pops the node's name
  Stop,
};

struct Instruction {
  Op op = Op::Stop;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t line = 0;  ///< source line, for runtime errors
};

/// Text with substitutions: literal pieces and `{expression}` slots, in order. A slot's value is
/// the n-th value the instructions pushed before delivering the text.
struct TextTemplate {
  struct Piece {
    std::string literal;  ///< keeps markup escapes (`\[`) for the markup pass
    bool slot = false;
  };
  std::vector<Piece> pieces;
  int slots = 0;
  /// No markup and no escapes in the literal pieces: the filled text is what the player reads.
  bool plain = false;
};

struct LineEntry {
  std::string id;  ///< "line:intro-3" (from #line:, or made up when the line has none)
  TextTemplate text;
  std::vector<std::string> tags;  ///< hashtags without '#', the line id's own tag excluded
  int sourceLine = 0;
};

struct Node {
  std::string name;
  std::string file;
  int sourceLine = 0;                                        ///< the title's line
  std::vector<std::pair<std::string, std::string>> headers;  ///< every header, title included
  std::vector<std::string> tags;
  bool tracked = true;  ///< false for `tracking: never`
  std::vector<Instruction> code;
  std::vector<std::string> strings;
  std::vector<double> numbers;
  std::vector<LineEntry> lines;
  std::vector<TextTemplate> commands;

  /// The value of header `key`, or null.
  const std::string* header(std::string_view key) const;
};

class Program {
 public:
  /// Nodes by title.
  std::unordered_map<std::string, Node> nodes;
  /// Titles in source (and merge) order.
  std::vector<std::string> order;
  /// The default of every declared (or inferred) variable: used while storage has no value.
  std::unordered_map<std::string, Value> initialValues;
  std::unordered_map<std::string, Type> variableTypes;

  const Node* findNode(std::string_view name) const;
  /// Moves the nodes and variables of `other` in. A node title already present keeps the node
  /// it had; the titles refused are returned so that the caller can report them.
  std::vector<std::string> merge(Program&& other);
  void clear();
};

/// The key under which a node's visit count sits in variable storage.
std::string visitKey(std::string_view node);

}  // namespace engine::yarn
