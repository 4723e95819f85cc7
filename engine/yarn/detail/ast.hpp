/// The syntax tree the compiler builds from a node's body before checking types and emitting
/// instructions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/yarn/program.hpp"
#include "engine/yarn/type.hpp"

namespace engine::yarn::detail {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  enum class Kind { Number, String, Bool, Variable, Call, Unary, Binary };
  Kind kind = Kind::Number;
  Op op = Op::Add;  ///< Unary: Negate/Not; Binary: the operator
  double number = 0;
  bool boolean = false;
  std::string text;           ///< string literal, variable name ("$x") or function name
  std::vector<ExprPtr> args;  ///< call arguments, or the operands
  int line = 0;
  int height = 1;  ///< levels of the tree from here down, at most kMaxExpressionDepth
};

/// Expressions nest at most this deep (parentheses, operators, call arguments): the passes over
/// the tree recurse, and a line of 20,000 '!' must be an error, not a crash.
constexpr int kMaxExpressionDepth = 64;

/// Text of a line, option or command: literal pieces and slots filled by `exprs` in order.
struct Text {
  TextTemplate tmpl;
  std::vector<ExprPtr> exprs;
  std::vector<int> numberSlots;  ///< the slots that are a [plural/] or [ordinal/] value
};

struct Stmt;

struct OptionItem {
  Text text;
  ExprPtr condition;
  std::vector<std::string> tags;
  std::string lineId;
  std::vector<Stmt> body;
  int line = 0;
};

struct Clause {
  ExprPtr condition;  ///< null for <<else>>
  std::vector<Stmt> body;
  int line = 0;
};

struct Stmt {
  enum class Kind { Line, Command, Set, Declare, Jump, JumpExpr, Stop, Call, If, Options };
  Kind kind = Kind::Line;
  int line = 0;
  Text text;          ///< Line and Command
  ExprPtr condition;  ///< a line's <<if>>
  std::vector<std::string> tags;
  std::string lineId;
  std::string name;  ///< Set/Declare: the variable; Jump: the node
  ExprPtr value;     ///< Set/Declare value, JumpExpr destination, Call expression
  Type declaredType = Type::Undefined;  ///< Declare ... as T
  std::vector<Clause> clauses;
  std::vector<OptionItem> options;
};

/// A parse failure at a source line; the body parser reports it and goes on with the next line.
struct SyntaxError {
  int line = 0;
  std::string message;
};

/// Parses a whole expression in `source` (line `line`, for errors). Throws SyntaxError.
ExprPtr parseExpression(std::string_view source, int line);
/// Parses an expression that starts at `pos` and ends at the first `}` outside string literals;
/// `pos` is left after the `}`. Throws SyntaxError when there is none.
ExprPtr parseBracedExpression(std::string_view source, std::size_t& pos, int line);

}  // namespace engine::yarn::detail
