// Expressions: a tokenizer and a precedence-climbing parser over Yarn's operators and their word
// forms. Logical operators share one level and group left to right, as Yarn's grammar does.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/yarn/detail/ast.hpp"
#include "engine/yarn/value.hpp"

namespace engine::yarn::detail {
namespace {

// End closes each token list, so the parser can look at the current token without a bounds check.
enum class Tok { Number, String, Variable, Identifier, Symbol, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // symbol, identifier, variable name or unescaped string
  double number = 0;
};

// Bytes from 0x80 up count as letters, so names in UTF-8 pass whole; the encoding itself is not
// checked.
bool identStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
// The dot lets "a.b" lex as one name, and a digit is accepted here but not as the first character.
bool isIdentifierChar(unsigned char c) {
  return identStart(c) || (c >= '0' && c <= '9') || c == '.';
}

// Turns the source from pos on into tokens. With braced set, the expression must end at a '}'
// outside a string; without it, the end of the source ends it and a '}' is an error.
class Lexer {
 public:
  Lexer(std::string_view src, std::size_t pos, bool braced, int line)
      : src_(src), pos_(pos), braced_(braced), line_(line) {}

  std::vector<Token> run() {
    std::vector<Token> out;
    for (;;) {
      while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t')) ++pos_;
      if (pos_ >= src_.size()) {
        if (braced_) fail("missing '}' after the expression");
        out.push_back({});
        return out;
      }
      const unsigned char c = static_cast<unsigned char>(src_[pos_]);
      // The brace is consumed before returning, so pos() then points just after it. A '}' inside a
      // string does not get here, because string() has already taken it.
      if (c == '}' && braced_) {
        ++pos_;
        out.push_back({});
        return out;
      }
      // A sign is not part of a number: "-3" becomes the symbol "-" and the number 3, which
      // Parser::unary joins again.
      if (c >= '0' && c <= '9') {
        out.push_back(number());
      } else if (c == '.' && pos_ + 1 < src_.size() && src_[pos_ + 1] >= '0' &&
                 src_[pos_ + 1] <= '9') {
        out.push_back(number());
      } else if (c == '"') {
        out.push_back(string());
      } else if (c == '$') {
        // start stays on the '$', so the token's text keeps it; a pos_ of start + 1 after the loop
        // means that no name followed.
        std::size_t start = pos_++;
        while (pos_ < src_.size() && isIdentifierChar(static_cast<unsigned char>(src_[pos_])))
          ++pos_;
        if (pos_ == start + 1) fail("expected a variable name after '$'");
        out.push_back({Tok::Variable, std::string(src_.substr(start, pos_ - start)), 0});
      } else if (identStart(c)) {
        std::size_t start = pos_;
        while (pos_ < src_.size() && isIdentifierChar(static_cast<unsigned char>(src_[pos_])))
          ++pos_;
        out.push_back({Tok::Identifier, std::string(src_.substr(start, pos_ - start)), 0});
      } else {
        out.push_back(symbol());
      }
    }
  }
  std::size_t pos() const { return pos_; }

 private:
  [[noreturn]] void fail(std::string message) { throw SyntaxError{line_, std::move(message)}; }

  // Takes digits with at most one dot, so "1.2.3" becomes the numbers "1.2" and ".3", and the
  // parser then rejects the second as unexpected.
  Token number() {
    std::size_t start = pos_;
    while (pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '9') ++pos_;
    if (pos_ < src_.size() && src_[pos_] == '.') {
      ++pos_;
      while (pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '9') ++pos_;
    }
    Token t{Tok::Number, std::string(src_.substr(start, pos_ - start)), 0};
    if (!parseNumber(t.text, t.number)) fail("\"" + t.text + "\" is not a number");
    return t;
  }

  // Resolves escapes while reading: \n gives a newline, and a backslash before any other character
  // gives that character, so \" does not end the string.
  Token string() {
    ++pos_;
    Token t{Tok::String, {}, 0};
    while (pos_ < src_.size() && src_[pos_] != '"') {
      // A backslash that is the last character of the source has nothing to escape; it is added as
      // text and the missing quote is reported below.
      if (src_[pos_] == '\\' && pos_ + 1 < src_.size()) {
        const char next = src_[pos_ + 1];
        t.text += next == 'n' ? '\n' : next;
        pos_ += 2;
        continue;
      }
      t.text += src_[pos_++];
    }
    if (pos_ >= src_.size()) fail("missing '\"' at the end of a string");
    ++pos_;
    return t;
  }

  Token symbol() {
    static constexpr std::string_view twoChar[] = {"==", "!=", "<=", ">=", "&&", "||",
                                                   "+=", "-=", "*=", "/=", "%="};
    // Pairs are tried before single characters, otherwise "<=" would come out as "<" and "=".
    if (pos_ + 1 < src_.size()) {
      std::string_view two = src_.substr(pos_, 2);
      for (std::string_view s : twoChar)
        if (two == s) {
          pos_ += 2;
          return {Tok::Symbol, std::string(s), 0};
        }
    }
    const char c = src_[pos_];
    // "=" and the compound assignments lex as symbols but have no entry in binaryLevel, so an
    // expression such as "$a += 1" fails in whole() with the operator named.
    if (std::string_view("+-*/%<>!^(),=").find(c) == std::string_view::npos)
      fail(std::string("unexpected '") + c + "' in an expression");
    ++pos_;
    return {Tok::Symbol, std::string(1, c), 0};
  }

  std::string_view src_;
  std::size_t pos_;
  bool braced_;
  int line_;
};

/// The binary operator a token stands for, and its level (higher binds tighter); 0 when none.
int binaryLevel(const Token& t, Op& op) {
  // Leaves out strings and numbers, so the string "or" is not taken for the operator.
  if (t.kind != Tok::Symbol && t.kind != Tok::Identifier) return 0;
  struct Entry {
    std::string_view word;
    Op op;
    int level;
  };
  static constexpr Entry table[] = {
      {"||", Op::Or, 1},
      {"or", Op::Or, 1},
      {"&&", Op::And, 1},
      {"and", Op::And, 1},
      {"^", Op::Xor, 1},
      {"xor", Op::Xor, 1},
      {"==", Op::Equal, 2},
      {"is", Op::Equal, 2},
      {"eq", Op::Equal, 2},
      {"!=", Op::NotEqual, 2},
      {"neq", Op::NotEqual, 2},
      {"<", Op::Less, 3},
      {"lt", Op::Less, 3},
      {">", Op::Greater, 3},
      {"gt", Op::Greater, 3},
      {"<=", Op::LessEqual, 3},
      {"lte", Op::LessEqual, 3},
      {">=", Op::GreaterEqual, 3},
      {"gte", Op::GreaterEqual, 3},
      {"+", Op::Add, 4},
      {"-", Op::Subtract, 4},
      {"*", Op::Multiply, 5},
      {"/", Op::Divide, 5},
      {"%", Op::Modulo, 5},
  };
  for (const Entry& e : table)
    if (t.text == e.word) {
      op = e.op;
      return e.level;
    }
  return 0;
}

// Walks the token list with one cursor, i_, that only moves forward. A failure throws SyntaxError
// out of the whole parse, so no method has to undo its steps.
class Parser {
 public:
  Parser(std::vector<Token> tokens, int line) : t_(std::move(tokens)), line_(line) {}

  ExprPtr whole() {
    ExprPtr e = expression(1);
    // expression() stops at the first token it cannot use; anything but End there is left-over
    // input, as in "1 2".
    if (t_[i_].kind != Tok::End) fail("unexpected \"" + t_[i_].text + "\" in an expression");
    return e;
  }

 private:
  [[noreturn]] void fail(std::string message) { throw SyntaxError{line_, std::move(message)}; }
  [[noreturn]] void tooDeep() {
    fail("the expression nests more than " + std::to_string(kMaxExpressionDepth) + " levels deep");
  }

  /// One level of the parser's recursion, for as long as it lasts.
  class Nest {
   public:
    // If this throws, the destructor does not run and depth_ stays raised, which does no harm
    // because the exception also ends the parser's use.
    explicit Nest(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxExpressionDepth) p_.tooDeep();
    }
    ~Nest() { --p_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };

  /// A node with its operands in place: a chain of operators (1 + 1 + ...) grows the tree
  /// without recursing here, so its height is checked as well.
  ExprPtr built(ExprPtr e) {
    // A parent is at least one higher than its tallest operand. The operands must already be in
    // args, so call this after the last push_back.
    for (const ExprPtr& a : e->args) e->height = std::max(e->height, a->height + 1);
    if (e->height > kMaxExpressionDepth) tooDeep();
    return e;
  }

  ExprPtr make(Expr::Kind kind) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = line_;
    return e;
  }

  bool isSymbol(std::string_view s) const { return t_[i_].kind == Tok::Symbol && t_[i_].text == s; }

  // Parses operators of minLevel or tighter. In 1 + 2 * 3 the "+" (level 4) asks for a right side
  // of level 5, which takes 2 * 3 whole.
  ExprPtr expression(int minLevel) {
    Nest nest(*this);
    ExprPtr lhs = unary();
    for (;;) {
      Op op{};
      const int level = binaryLevel(t_[i_], op);
      if (level == 0 || level < minLevel) return lhs;
      ++i_;
      // Asking for level + 1 groups equal levels to the left: in 1 - 2 - 3 the right side stops at
      // the second "-", and the loop then builds (1 - 2) - 3.
      ExprPtr rhs = expression(level + 1);
      ExprPtr bin = make(Expr::Kind::Binary);
      bin->op = op;
      bin->args.push_back(std::move(lhs));
      bin->args.push_back(std::move(rhs));
      lhs = built(std::move(bin));
    }
  }

  // A prefix operator binds tighter than the binary ones: "not $a == $b" reads as (not $a) == $b.
  // The operand is again a unary, so prefixes can be stacked, as in "!!$a".
  ExprPtr unary() {
    const Token& t = t_[i_];
    const bool negate = t.kind == Tok::Symbol && t.text == "-";
    const bool invert =
        (t.kind == Tok::Symbol && t.text == "!") || (t.kind == Tok::Identifier && t.text == "not");
    if (negate || invert) {
      Nest nest(*this);
      ++i_;
      ExprPtr e = make(Expr::Kind::Unary);
      e->op = negate ? Op::Negate : Op::Not;
      e->args.push_back(unary());
      return built(std::move(e));
    }
    return primary();
  }

  ExprPtr primary() {
    // The reference stays valid while i_ moves, since t_ is not changed after construction.
    const Token& t = t_[i_];
    switch (t.kind) {
      case Tok::Number: {
        ExprPtr e = make(Expr::Kind::Number);
        e->number = t.number;
        ++i_;
        return e;
      }
      case Tok::String: {
        ExprPtr e = make(Expr::Kind::String);
        e->text = t.text;
        ++i_;
        return e;
      }
      case Tok::Variable: {
        ExprPtr e = make(Expr::Kind::Variable);
        e->text = t.text;
        ++i_;
        return e;
      }
      case Tok::Identifier: {
        // Tested before the call branch, which would otherwise demand a '(' after these words.
        if (t.text == "true" || t.text == "false") {
          ExprPtr e = make(Expr::Kind::Bool);
          e->boolean = t.text == "true";
          ++i_;
          return e;
        }
        ExprPtr e = make(Expr::Kind::Call);
        e->text = t.text;
        ++i_;
        if (!isSymbol("(")) fail("unknown word \"" + e->text + "\" (a function call needs '(')");
        ++i_;
        // An empty argument list skips the loop. After a comma another expression is required, so
        // "f(1,)" fails on the ')'.
        if (!isSymbol(")")) {
          for (;;) {
            e->args.push_back(expression(1));
            if (isSymbol(",")) {
              ++i_;
              continue;
            }
            break;
          }
        }
        if (!isSymbol(")")) fail("missing ')' after the arguments of " + e->text);
        ++i_;
        return built(std::move(e));
      }
      case Tok::Symbol:
        if (t.text == "(") {
          ++i_;
          // Parentheses restart at the loosest level and leave no node of their own; the grouping
          // shows only in the tree's shape.
          ExprPtr e = expression(1);
          if (!isSymbol(")")) fail("missing ')'");
          ++i_;
          return e;
        }
        fail("unexpected \"" + t.text + "\" in an expression");
      case Tok::End:
        fail("an expression is missing");
    }
    fail("unexpected token");
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
  int line_;
  int depth_ = 0;
};

}  // namespace

ExprPtr parseExpression(std::string_view source, int line) {
  Lexer lexer(source, 0, false, line);
  return Parser(lexer.run(), line).whole();
}

// Expects pos at the expression's first character and moves it past the closing '}'. It is updated
// before parsing, so after a parser error it has already moved, while after a lexer error it has
// not.
ExprPtr parseBracedExpression(std::string_view source, std::size_t& pos, int line) {
  Lexer lexer(source, pos, true, line);
  std::vector<Token> tokens = lexer.run();
  pos = lexer.pos();
  return Parser(std::move(tokens), line).whole();
}

}  // namespace engine::yarn::detail
