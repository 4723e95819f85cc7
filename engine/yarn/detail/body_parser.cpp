// Sections:
//   Body lines: trim(), findCommandEnd(), describe() (a line's indentation and kind)
//   The parser: BodyParser::parse(), block(), dialogueLine(), options()
//   Commands: command(), ifBlock(), set(), declare(), jump()
//   Text: commandText(), lineContent() ({expressions}, conditions, hashtags, line ids)
//   Nodes: splitLines(), parseNodes() (headers, titles, bodies between --- and ===)

#include "engine/yarn/detail/body_parser.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "engine/yarn/detail/markup.hpp"

namespace engine::yarn::detail {
namespace {

// --- Body lines ------------------------------------------------------------------------------

constexpr int kTabWidth = 8;
// <<if>> blocks and option bodies nest at most this deep: the parser and the compiler recurse
// into them.
constexpr int kMaxBlockDepth = 64;

// Strips spaces and tabs and no other character; `\r` and `\n` never reach it, because
// splitLines() has already cut them off. The result is a view into the same buffer, so nothing is
// copied.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Bytes from 0x80 up count as identifier characters, so a UTF-8 letter outside ASCII passes whole,
// byte by byte, without being decoded. Keywords, variable names, jump targets and node titles
// share this one set.
bool identChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c >= 0x80;
}

/// The position of the first `>>` at or after `from` outside string literals, or npos.
std::size_t findCommandEnd(std::string_view s, std::size_t from) {
  bool quoted = false;
  // Outside a string the scan stops one short of the end, since `>>` needs two characters. In `if
  // $a == ">>" >>` the quoted pair is skipped and the last one is found. A string that never
  // closes hides any later `>>`, so the result is npos.
  for (std::size_t i = from; i + 1 < s.size() || (i < s.size() && quoted); ++i) {
    if (quoted) {
      // The character after a backslash is skipped, so `\"` does not close the string.
      if (s[i] == '\\')
        ++i;
      else if (s[i] == '"')
        quoted = false;
      continue;
    }
    if (s[i] == '"')
      quoted = true;
    else if (s[i] == '>' && i + 1 < s.size() && s[i + 1] == '>')
      return i;
  }
  return std::string_view::npos;
}

// One line of a node's body, classified once so that the parser can look ahead cheaply. `content`
// is a view into the source text, which must outlive the parser.
struct BodyLine {
  std::string_view content;  // without indentation
  int number = 0;
  int indent = 0;
  bool blank = false;           // empty or only whitespace
  bool whitespaceOnly = false;  // blank but not empty
  bool comment = false;         // nothing but a // comment
  bool option = false;          // starts with ->
  bool command = false;         // starts with <<
};

BodyLine describe(const SourceLine& src) {
  BodyLine l;
  l.number = src.number;
  std::size_t i = 0;
  while (i < src.text.size() && (src.text[i] == ' ' || src.text[i] == '\t')) {
    // A tab goes to the next multiple of kTabWidth: from indent 3 it gives (3 / 8 + 1) * 8 = 8,
    // and from 8 it gives 16.
    l.indent = src.text[i] == '\t' ? (l.indent / kTabWidth + 1) * kTabWidth : l.indent + 1;
    ++i;
  }
  l.content = trim(src.text.substr(i));
  l.blank = l.content.empty();
  // The indentation of a whitespace-only line is kept as well; options() compares it to tell an
  // empty indented body from an ordinary blank line.
  l.whitespaceOnly = l.blank && !src.text.empty();
  l.comment = l.content.starts_with("//");
  l.option = l.content.starts_with("->");
  l.command = l.content.starts_with("<<");
  return l;
}

// --- The parser ------------------------------------------------------------------------------

class BodyParser {
 public:
  // `file`, `node`, `errors` and `lineIds` are held by reference and must outlive the parser. The
  // stem, "intro" for "scenes/intro.yarn", goes into the ids of lines that carry no #line: tag.
  BodyParser(std::vector<BodyLine> lines, const std::string& file, const std::string& node,
             std::vector<Diagnostic>& errors, std::unordered_map<std::string, int>& lineIds)
      : lines_(std::move(lines)),
        file_(file),
        node_(node),
        stem_(std::filesystem::path(file).stem().string()),
        errors_(errors),
        lineIds_(lineIds) {}

  std::vector<Stmt> parse() {
    // With -1 as parent indentation no line can be indented too little, so the node's block ends
    // only at the end of the lines or at a clause keyword that no <<if>> is waiting for.
    std::vector<Stmt> body = block(-1);
    while (i_ < lines_.size()) {  // a stray <<else>> or <<endif>> stopped the block
      error(lines_[i_].number, "<<" + std::string(keyword(lines_[i_])) + ">> without <<if>>");
      ++i_;
      std::vector<Stmt> more = block(-1);
      for (Stmt& s : more) body.push_back(std::move(s));
    }
    return body;
  }

 private:
  void error(int line, std::string message) {
    errors_.push_back({file_, line, std::move(message)});
  }

  /// The first word of a command line ("if" for "<<if $x>>"), or empty.
  static std::string_view keyword(const BodyLine& l) {
    // Works from the content alone and does not look for `>>`, so ifBlock() still recognises an
    // <<endif>> whose end is missing.
    if (!l.command) return {};
    std::string_view inner = trim(l.content.substr(2));
    std::size_t n = 0;
    while (n < inner.size() && identChar(static_cast<unsigned char>(inner[n]))) ++n;
    return inner.substr(0, n);
  }
  static bool isClauseEnd(const BodyLine& l) {
    const std::string_view k = keyword(l);
    // The whole word is compared, so a command named `elsewhere` does not end a clause.
    return k == "elseif" || k == "else" || k == "endif";
  }

  /// Statements until the end, a line indented at or below `parentIndent` (option bodies), or an
  /// <<elseif>>/<<else>>/<<endif>> (left for the caller).
  std::vector<Stmt> block(int parentIndent) {
    std::vector<Stmt> out;
    // The node's own block is entered at depth 0, so 64 nested blocks fit below it and the next
    // one is refused. Getting here takes an opener whose line was already consumed, which is why
    // `i_ - 1` is a valid index.
    if (depth_ > kMaxBlockDepth) {
      // Said once, at the <<if>> or option that opens this block; the rest of the node is left.
      error(lines_[i_ - 1].number, "<<if>> blocks and options nest more than " +
                                       std::to_string(kMaxBlockDepth) +
                                       " levels deep; the rest of the node is skipped");
      i_ = lines_.size();
      // Every enclosing ifBlock() now finds the lines used up; the flag stops each of them from
      // reporting a missing <<endif>> too.
      abandoned_ = true;
      return out;
    }
    ++depth_;
    // The destructor lowers the depth on each of the returns below, and also if an exception
    // leaves the block.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    while (i_ < lines_.size()) {
      const BodyLine& l = lines_[i_];
      // Comment lines are dropped before indentation is looked at, so a comment at column 0 does
      // not end an option's body.
      if (l.comment) {
        ++i_;
        continue;
      }
      if (l.blank) {
        // Blank lines inside a body belong to it only when more of the body follows; otherwise
        // they stay for the option group, where a blank line ends the group.
        std::size_t j = i_;
        while (j < lines_.size() && (lines_[j].blank || lines_[j].comment)) ++j;
        // Only a block without a parent option consumes trailing blank lines. An option body
        // leaves `i_` on the blank line, and options() then sees that the group is over.
        if (j >= lines_.size() && parentIndent < 0) i_ = j;
        if (j >= lines_.size() || (parentIndent >= 0 && lines_[j].indent <= parentIndent))
          return out;
        i_ = j;
        continue;
      }
      // For an option at indent 0, a line at indent 0 ends the body and a line at indent 1 or more
      // belongs to it. The line is not consumed, so the caller decides what it is.
      if (parentIndent >= 0 && l.indent <= parentIndent) return out;
      if (isClauseEnd(l)) return out;
      // Remembered so that the handler can tell whether the failing line was already consumed.
      // command() may throw before or after it advances, and dialogueLine() does not advance at
      // all.
      const std::size_t start = i_;
      try {
        if (l.option)
          out.push_back(options(l.indent));
        else if (l.command) {
          if (auto s = command(parentIndent)) out.push_back(std::move(*s));
        } else {
          out.push_back(dialogueLine(l));
          ++i_;
        }
      } catch (const SyntaxError& e) {
        error(e.line, e.message);
        // Without this step a line that failed before being consumed would be parsed again
        // forever; an unconditional step would skip a good line after a bad command.
        if (i_ == start) ++i_;
      }
    }
    return out;
  }

  Stmt dialogueLine(const BodyLine& l) {
    Stmt s;
    s.kind = Stmt::Kind::Line;
    s.line = l.number;
    lineContent(l.content, l.number, s.text, s.condition, s.tags, s.lineId);
    // Reached by a line holding nothing but hashtags or a condition, since flush() adds no empty
    // pieces.
    if (s.text.tmpl.pieces.empty()) throw SyntaxError{l.number, "a line needs text"};
    return s;
  }

  /// An option group: consecutive `->` lines at one indentation, each with the more indented
  /// lines below it as its body. A blank line ends the group.
  Stmt options(int indent) {
    Stmt s;
    s.kind = Stmt::Kind::Options;
    s.line = lines_[i_].number;
    for (;;) {
      const BodyLine& l = lines_[i_];
      OptionItem item;
      item.line = l.number;
      // A faulty option is left out of the group, but its body is still parsed. Otherwise the
      // indented lines would be read as part of the surrounding block, and their own errors would
      // appear in the wrong context.
      bool ok = true;
      try {
        lineContent(trim(l.content.substr(2)), l.number, item.text, item.condition, item.tags,
                    item.lineId);
        if (item.text.tmpl.pieces.empty()) throw SyntaxError{l.number, "an option needs text"};
      } catch (const SyntaxError& e) {
        error(e.line, e.message);
        ok = false;
      }
      ++i_;
      const bool indentedBlank =
          i_ < lines_.size() && lines_[i_].whitespaceOnly && lines_[i_].indent > indent;
      // The number is taken now because block() may move `i_` past the blank line.
      const int blankLine = indentedBlank ? lines_[i_].number : 0;
      // The option's own indentation becomes the limit for its body, so deeper `->` lines form a
      // nested group there, while those at the same indentation come back to this loop.
      item.body = block(indent);
      if (item.body.empty() && indentedBlank)
        error(blankLine, "an indented line after an option must have content");
      if (ok) s.options.push_back(std::move(item));
      // Comments between two options do not split the group. `i_` moves past them only when
      // another option of this group follows; a blank line, other text or a different indentation
      // ends the group.
      std::size_t j = i_;
      while (j < lines_.size() && lines_[j].comment) ++j;
      if (j < lines_.size() && lines_[j].option && lines_[j].indent == indent) {
        i_ = j;
        continue;
      }
      break;
    }
    return s;  // with no options when none could be read: their errors are reported already
  }

  // --- Commands ------------------------------------------------------------------------------

  /// A command line; <<if>> takes its clauses up to <<endif>>.
  std::optional<Stmt> command(int parentIndent) {
    const BodyLine& l = lines_[i_];
    std::string_view inner;
    // This may throw while `i_` is still on the line; errors raised after the increment below
    // leave it consumed. block() handles both cases.
    commandInner(l, inner);
    ++i_;
    std::size_t n = 0;
    while (n < inner.size() && identChar(static_cast<unsigned char>(inner[n]))) ++n;
    const std::string_view word = inner.substr(0, n);
    const std::string_view rest = trim(inner.substr(n));
    Stmt s;
    s.line = l.number;
    // `parentIndent` is handed on so that an <<if>> inside an option's body cannot read past the
    // end of that body.
    if (word == "if") return ifBlock(l.number, rest, parentIndent);
    if (word == "set") return set(l.number, rest);
    if (word == "declare") return declare(l.number, rest);
    if (word == "jump") return jump(l.number, rest);
    if (word == "stop") {
      if (!rest.empty()) throw SyntaxError{l.number, "<<stop>> takes nothing"};
      s.kind = Stmt::Kind::Stop;
      return s;
    }
    if (word == "call") {
      s.kind = Stmt::Kind::Call;
      s.value = parseExpression(rest, l.number);
      if (s.value->kind != Expr::Kind::Call)
        throw SyntaxError{l.number, "<<call>> needs a function call"};
      return s;
    }
    // A word that is not built in makes a custom command. The text is taken from `inner`, not
    // `rest`, so the command's name stays at its start.
    s.kind = Stmt::Kind::Command;
    commandText(inner, l.number, s.text);
    if (s.text.tmpl.pieces.empty()) throw SyntaxError{l.number, "an empty command"};
    return s;
  }

  /// The text between << and >> of the current command line; only a comment or hashtags may
  /// follow it.
  void commandInner(const BodyLine& l, std::string_view& inner) {
    const std::size_t end = findCommandEnd(l.content, 2);
    if (end == std::string_view::npos)
      throw SyntaxError{l.number, "a command must end with '>>' on the same line"};
    // `inner` is set before the trailing text is checked, so a caller that catches that second
    // error still has the command's text. When `>>` is missing, `inner` is left untouched.
    inner = trim(l.content.substr(2, end - 2));
    const std::string_view after = trim(l.content.substr(end + 2));
    if (!after.empty() && !after.starts_with("//") && !after.starts_with("#"))
      throw SyntaxError{l.number, "unexpected text after '>>'"};
  }

  Stmt ifBlock(int line, std::string_view condition, int parentIndent) {
    Stmt s;
    s.kind = Stmt::Kind::If;
    s.line = line;
    Clause first;
    first.line = line;
    // A bad condition is its own error; the block is still read, so that its <<endif>> is not
    // reported as well.
    try {
      first.condition = parseExpression(condition, line);
    } catch (const SyntaxError& e) {
      error(e.line, e.message);
    }
    // The clauses share the enclosing block's indentation limit, not that of the <<if>> line, so
    // indenting their contents is optional.
    first.body = block(parentIndent);
    s.clauses.push_back(std::move(first));
    bool sawElse = false;
    for (;;) {
      if (abandoned_) break;
      // block() also returns at the end of the node or at a line that closes the surrounding
      // option body. In both cases no clause keyword is waiting, so the <<endif>> is missing.
      if (i_ >= lines_.size() || !isClauseEnd(lines_[i_])) {
        error(line, "<<if>> without <<endif>>");
        break;
      }
      const BodyLine& l = lines_[i_];
      std::string_view inner;
      try {
        commandInner(l, inner);
      } catch (const SyntaxError& e) {
        error(e.line, e.message);
      }
      const std::string_view word = keyword(l);
      ++i_;
      if (word == "endif") break;
      Clause c;
      c.line = l.number;
      // The misplaced clause is reported but still read, so that its lines and the final <<endif>>
      // are consumed in their place.
      if (sawElse) error(l.number, "<<" + std::string(word) + ">> after <<else>>");
      if (word == "elseif") {
        try {
          // Six is the length of "elseif". The minimum keeps substr() in range when commandInner()
          // failed and left `inner` empty.
          c.condition =
              parseExpression(trim(inner.substr(std::min(inner.size(), std::size_t{6}))), l.number);
        } catch (const SyntaxError& e) {
          error(e.line, e.message);
        }
      } else {
        sawElse = true;
      }
      c.body = block(parentIndent);
      // A null condition means <<else>>, so an <<elseif>> whose condition could not be parsed must
      // not be added to the clauses.
      if (word == "elseif" && !c.condition) continue;
      s.clauses.push_back(std::move(c));
    }
    return s;
  }

  // Takes the name, `$` included, off the front of `rest` and leaves the trimmed remainder: "$x +=
  // 1" returns "$x" and leaves "+= 1". A lone `$` is refused.
  static std::string_view variableName(std::string_view& rest, int line) {
    if (!rest.starts_with("$")) throw SyntaxError{line, "expected a variable ($name)"};
    std::size_t n = 1;
    while (n < rest.size() && identChar(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 1) throw SyntaxError{line, "expected a variable ($name)"};
    std::string_view name = rest.substr(0, n);
    rest = trim(rest.substr(n));
    return name;
  }

  Stmt set(int line, std::string_view rest) {
    Stmt s;
    s.kind = Stmt::Kind::Set;
    s.line = line;
    s.name = std::string(variableName(rest, line));
    // `op` is read only when `compound` is true; for a plain assignment it is a filler.
    struct Assign {
      std::string_view text;
      Op op;
      bool compound;
    };
    static constexpr Assign assigns[] = {
        {"+=", Op::Add, true},    {"-=", Op::Subtract, true}, {"*=", Op::Multiply, true},
        {"/=", Op::Divide, true}, {"%=", Op::Modulo, true},   {"=", Op::Add, false},
    };
    const Assign* used = nullptr;
    for (const Assign& a : assigns)
      if (rest.starts_with(a.text)) {
        used = &a;
        rest = rest.substr(a.text.size());
        break;
      }
    if (!used && rest.starts_with("to") &&
        (rest.size() == 2 || !identChar(static_cast<unsigned char>(rest[2])))) {
      // Static, because `used` still points to it after this scope ends.
      static constexpr Assign to{"to", Op::Add, false};
      used = &to;
      rest = rest.substr(2);
    }
    if (!used) throw SyntaxError{line, "expected '=' or 'to' after " + s.name};
    ExprPtr value = parseExpression(rest, line);
    // A compound assignment is rewritten as a binary expression over the variable, with the whole
    // right side as one operand: `$x *= 2 + 1` becomes $x * (2 + 1). Later passes therefore see an
    // ordinary Set.
    if (used->compound) {
      auto var = std::make_unique<Expr>();
      var->kind = Expr::Kind::Variable;
      var->text = s.name;
      var->line = line;
      auto bin = std::make_unique<Expr>();
      bin->kind = Expr::Kind::Binary;
      bin->op = used->op;
      bin->line = line;
      // The variable is one level high, so `value` is always at least as tall. Its height must be
      // read before it is moved into the operands.
      bin->height = value->height + 1;
      bin->args.push_back(std::move(var));
      bin->args.push_back(std::move(value));
      value = std::move(bin);
    }
    s.value = std::move(value);
    return s;
  }

  Stmt declare(int line, std::string_view rest) {
    Stmt s;
    s.kind = Stmt::Kind::Declare;
    s.line = line;
    s.name = std::string(variableName(rest, line));
    if (rest.starts_with("="))
      rest = rest.substr(1);
    else if (rest.starts_with("to "))
      rest = rest.substr(2);
    else
      throw SyntaxError{line, "expected '=' after " + s.name};
    // "... as number": the last word "as" outside string literals.
    std::size_t as = std::string_view::npos;
    bool quoted = false;
    // Each match overwrites the one before, so the last wins. In " 5 as number" the blank at index
    // 2 matches; the type is read from index 5 and the value is what precedes index 2.
    for (std::size_t i = 0; i + 3 < rest.size(); ++i) {
      if (rest[i] == '"' && (i == 0 || rest[i - 1] != '\\')) quoted = !quoted;
      if (!quoted && (rest[i] == ' ' || rest[i] == '\t') && rest.substr(i + 1, 2) == "as" &&
          (rest[i + 3] == ' ' || rest[i + 3] == '\t'))
        as = i;
    }
    if (as != std::string_view::npos) {
      std::string type(trim(rest.substr(as + 3)));
      // Type names are matched without regard to case, so `Number` is accepted.
      for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (type == "number")
        s.declaredType = Type::Number;
      else if (type == "string")
        s.declaredType = Type::String;
      else if (type == "bool")
        s.declaredType = Type::Bool;
      else
        throw SyntaxError{line, "unknown type \"" + type + "\" (number, string or bool)"};
      rest = rest.substr(0, as);
    }
    s.value = parseExpression(rest, line);
    return s;
  }

  Stmt jump(int line, std::string_view rest) {
    Stmt s;
    s.line = line;
    if (rest.starts_with("{")) {
      // Position 1 is just past the `{`, where parseBracedExpression() expects to start; it comes
      // back just past the `}`.
      std::size_t pos = 1;
      s.kind = Stmt::Kind::JumpExpr;
      s.value = parseBracedExpression(rest, pos, line);
      if (!trim(rest.substr(pos)).empty())
        throw SyntaxError{line, "unexpected text after the jump's {expression}"};
      return s;
    }
    s.kind = Stmt::Kind::Jump;
    // The accepted characters are those validTitle() allows, so any valid title can be a target.
    // Whether the node exists is not checked here.
    for (char c : rest)
      if (!identChar(static_cast<unsigned char>(c)))
        throw SyntaxError{line, "<<jump>> needs one node name or a {expression}"};
    if (rest.empty()) throw SyntaxError{line, "<<jump>> needs a node name"};
    s.name = std::string(rest);
    return s;
  }

  // --- Text ----------------------------------------------------------------------------------

  static void flush(Text& text, std::string& literal) {
    // Empty literals are never stored; callers rely on this when they take an empty piece list to
    // mean that there is no text.
    if (literal.empty()) return;
    text.tmpl.pieces.push_back({std::move(literal), false});
    // A moved-from string has an unspecified value, so it is cleared before being filled again.
    literal.clear();
  }
  static void slot(Text& text, ExprPtr e) {
    // Piece, slot count and expression are added together: the n-th slot piece belongs to the n-th
    // entry of `exprs`.
    text.tmpl.pieces.push_back({{}, true});
    ++text.tmpl.slots;
    text.exprs.push_back(std::move(e));
  }

  /// A command's text: literal words and {expressions}.
  static void commandText(std::string_view s, int line, Text& text) {
    std::string literal;
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      // Only braces can be escaped in a command; any other backslash stays in the text as written.
      if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '{' || s[i + 1] == '}')) {
        literal += s[i + 1];
        i += 2;
      } else if (c == '{') {
        flush(text, literal);
        ++i;
        slot(text, parseBracedExpression(s, i, line));
      } else {
        literal += c;
        ++i;
      }
    }
    flush(text, literal);
  }

  /// A format function with a missing case or a malformed attribute fails at compile time. Text
  /// without markup is marked plain, so that running it skips the markup pass.
  static void checkFormats(Text& text, int line) {
    bool bracket = false, escape = false;
    for (const TextTemplate::Piece& piece : text.tmpl.pieces) {
      bracket = bracket || piece.literal.find('[') != std::string::npos;
      escape = escape || piece.literal.find('\\') != std::string::npos;
    }
    // A backslash alone also rules out plain text, because lineContent() leaves markup escapes in
    // place for the markup pass to resolve.
    text.tmpl.plain = !bracket && !escape;
    if (!bracket) return;
    std::string joined;
    for (const TextTemplate::Piece& piece : text.tmpl.pieces) {
      if (piece.slot) {
        // The value is unknown at compile time, so each slot is represented by an empty pair of
        // value marks. This shows the checker where values will stand, and it records number slots
        // in `numberSlots`.
        joined += kValueStart;
        joined += kValueEnd;
      } else {
        joined += piece.literal;
      }
    }
    std::string fault = checkFormatFunctions(joined, &text.numberSlots);
    if (!fault.empty()) throw SyntaxError{line, std::move(fault)};
  }

  /// A line's or option's text, then its <<if>> condition, hashtags and comment.
  void lineContent(std::string_view s, int line, Text& text, ExprPtr& condition,
                   std::vector<std::string>& tags, std::string& lineId) {
    std::string literal;
    std::size_t i = 0;
    for (; i < s.size();) {
      const char c = s[i];
      // An escaped character cannot start an expression, comment, hashtag or condition: `\#`
      // yields "#" and `\//` yields "//". `\[` keeps its backslash.
      if (c == '\\') {
        if (i + 1 >= s.size()) {
          literal += c;
          ++i;
          continue;
        }
        const char next = s[i + 1];
        // Markup escapes stay for the markup pass, which runs after substitution.
        if (next == '[' || next == ']' || next == '\\' || next == '%' || next == '"') literal += c;
        literal += next;
        i += 2;
      } else if (c == kValueStart || c == kValueEnd) {
        ++i;  // the markup pass's own marks; never text
      } else if (c == '{') {
        flush(text, literal);
        ++i;
        slot(text, parseBracedExpression(s, i, line));
      } else if ((c == '/' && i + 1 < s.size() && s[i + 1] == '/') || c == '#' ||
                 (c == '<' && i + 1 < s.size() && s[i + 1] == '<')) {
        // These marks end the text even in the middle of a word: in "C# rocks" the text is "C",
        // and the empty hashtag after it is an error.
        break;
      } else {
        literal += c;
        ++i;
      }
    }
    // Removes the blanks before the trailer. In "Hi {$name} #tag" the literal after the slot is a
    // single space; it becomes empty and adds no piece.
    while (!literal.empty() && (literal.back() == ' ' || literal.back() == '\t'))
      literal.pop_back();
    flush(text, literal);
    checkFormats(text, line);
    // The trailer: an optional condition and hashtags, in either order, then a comment.
    for (;;) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      if (i >= s.size() || s.substr(i).starts_with("//")) break;
      if (s[i] == '#') {
        // A tag runs to the next blank, so "#a#b" is the single tag "a#b", and a comment or
        // condition needs a blank before it.
        std::size_t end = i + 1;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
        std::string tag(s.substr(i + 1, end - i - 1));
        i = end;
        if (tag.empty()) throw SyntaxError{line, "an empty hashtag"};
        if (tag.starts_with("line:")) {
          // The map is shared by all nodes of a parseNodes() call, so an id must be unique across
          // them. emplace() keeps the first entry, whose line the message names.
          auto [it, added] = lineIds_.emplace(tag, line);
          if (!added)
            throw SyntaxError{line, "the line tag #" + tag + " is already used at line " +
                                        std::to_string(it->second)};
          lineId = tag;
        } else {
          tags.push_back(std::move(tag));
        }
      } else if (s.substr(i).starts_with("<<")) {
        const std::size_t end = findCommandEnd(s, i + 2);
        if (end == std::string_view::npos)
          throw SyntaxError{line, "a condition must end with '>>' on the same line"};
        std::string_view inner = trim(s.substr(i + 2, end - i - 2));
        // The third character is checked so that a command such as <<iffy>> is not taken for a
        // condition, while <<if$x>> is accepted.
        if (!inner.starts_with("if") || (inner.size() > 2 && identChar(inner[2])))
          throw SyntaxError{line, "only an <<if condition>> may follow a line's text"};
        if (condition) throw SyntaxError{line, "a line takes one condition"};
        condition = parseExpression(inner.substr(2), line);
        i = end + 2;
      } else {
        throw SyntaxError{line, "unexpected text after a hashtag or condition"};
      }
    }
    // Gives ids such as "line:intro-Start-1". The counter covers lines and options of this node
    // that have no #line: tag, so inserting an untagged one changes the generated ids of those
    // after it.
    if (lineId.empty()) lineId = "line:" + stem_ + "-" + node_ + "-" + std::to_string(++implicit_);
  }

  std::vector<BodyLine> lines_;
  // Index of the next unread line, shared by all the block methods. Lines are never added or
  // removed during the parse, so references into `lines_` stay valid as it advances.
  std::size_t i_ = 0;
  const std::string& file_;
  const std::string& node_;
  std::string stem_;
  std::vector<Diagnostic>& errors_;
  std::unordered_map<std::string, int>& lineIds_;
  int implicit_ = 0;
  int depth_ = 0;           // blocks open
  bool abandoned_ = false;  // nested too deep: the rest of the node is skipped
};

// --- Nodes -----------------------------------------------------------------------------------

bool validTitle(std::string_view title) {
  if (title.empty()) return false;
  for (char c : title)
    if (!identChar(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::vector<SourceLine> splitLines(std::string_view source) {
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  std::vector<SourceLine> out;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c != '\n' && c != '\r') continue;
    out.push_back({source.substr(start, i - start), number++});
    // Skips the second half of a CRLF pair, which would otherwise count as an extra empty line and
    // shift the numbers. A lone `\r` also ends a line.
    if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line that has no line end; a source that ends with one gets no extra empty line.
  if (start < source.size()) out.push_back({source.substr(start), number});
  return out;
}

// Reads headers and body in turn until the lines run out. A node without a usable title is
// reported and dropped, its body skipped unparsed, and reading goes on with the next one.
std::vector<ParsedNode> parseNodes(const std::vector<SourceLine>& lines, const std::string& file,
                                   std::vector<Diagnostic>& errors,
                                   std::unordered_map<std::string, int>& lineIds) {
  std::vector<ParsedNode> nodes;
  std::unordered_map<std::string, int> titles;
  std::size_t i = 0;
  while (i < lines.size()) {
    // Headers up to ---.
    ParsedNode node;
    // Zero means that only blank lines were seen, as real numbers start at 1. Blank lines after
    // the last node therefore end the loop without an error.
    int firstHeader = 0;
    bool body = false;
    for (; i < lines.size(); ++i) {
      const std::string_view text = trim(lines[i].text);
      if (text.empty()) continue;
      if (!firstHeader) firstHeader = lines[i].number;
      if (text == "---") {
        body = true;
        ++i;
        break;
      }
      // The header splits at its first colon, so the value may contain more of them; the value may
      // also be empty, but the key may not.
      const std::size_t colon = text.find(':');
      if (colon == std::string_view::npos || colon == 0) {
        errors.push_back({file, lines[i].number, "expected a header (key: value) or '---'"});
        continue;
      }
      std::string key(trim(text.substr(0, colon)));
      std::string value(trim(text.substr(colon + 1)));
      if (key == "title") {
        // A repeated title header replaces the earlier one, though both stay in `headers`.
        node.title = value;
        node.line = lines[i].number;
      }
      node.headers.emplace_back(std::move(key), std::move(value));
    }
    if (!body) {
      if (firstHeader)
        errors.push_back({file, firstHeader, "a node's headers must end with '---'"});
      break;
    }
    std::vector<BodyLine> bodyLines;
    for (; i < lines.size(); ++i) {
      // The end of the source also closes the last body, so a final === is optional.
      if (trim(lines[i].text) == "===") {
        ++i;
        break;
      }
      bodyLines.push_back(describe(lines[i]));
    }
    if (node.title.empty()) {
      errors.push_back({file, firstHeader, "a node needs a title"});
      continue;
    }
    if (!validTitle(node.title)) {
      errors.push_back(
          {file, node.line,
           "the title \"" + node.title + "\" may hold only letters, digits, '_' and '.'"});
      continue;
    }
    // Only valid titles are entered, and the first node with a name keeps it; later ones are
    // dropped.
    if (auto [it, added] = titles.emplace(node.title, node.line); !added) {
      errors.push_back({file, node.line,
                        "a node named \"" + node.title + "\" already exists at line " +
                            std::to_string(it->second)});
      continue;
    }
    // The parser refers to `node.title`, so the body must be finished before the node is moved
    // into the list.
    node.body = BodyParser(std::move(bodyLines), file, node.title, errors, lineIds).parse();
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace engine::yarn::detail
