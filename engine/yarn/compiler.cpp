// The compiler: nodes parsed into statements, types inferred and checked over the whole file,
// then each node emitted as instructions for the dialogue's virtual machine.
//
// Sections:
//   Values and types: typeOf(), defaultOf(), constant(), opName()
//   Type checking: Checker (declarations(), statement(), call(), check(), binary())
//   Emitting: Emitter (expr(), statement(), the string and line tables)
//   Compiling a file: compile() (parse, check, emit each node; the variables' types and values)
#include "engine/yarn/compiler.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/yarn/detail/body_parser.hpp"
#include "engine/yarn/detail/operators.hpp"

namespace engine::yarn {
namespace {

using detail::Clause;
using detail::Expr;
using detail::OptionItem;
using detail::ParsedNode;
using detail::Stmt;
using detail::Text;

// --- Values and types ------------------------------------------------------------------------

Type typeOf(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Number:
      return Type::Number;
    case ValueKind::String:
      return Type::String;
    case ValueKind::Bool:
      return Type::Bool;
    default:
      return Type::Undefined;
  }
}

// The starting value of a variable whose type comes from its use rather than from a declaration.
Value defaultOf(Type t) {
  switch (t) {
    case Type::Number:
      return Value(0.0);
    case Type::String:
      return Value(std::string());
    case Type::Bool:
      return Value(false);
    default:
      return Value();
  }
}

// Undefined stands for a type not learned yet. Void and Any count as known, so callers that cannot
// use them test for them separately.
bool known(Type t) {
  return t != Type::Undefined;
}

/// A declaration's default: literals and operators only.
std::optional<Value> constant(const Expr& e) {
  // Folds from the leaves up: 2 * (3 + 4) becomes 2 * 7, then 14. A variable or a function call
  // anywhere inside makes the whole expression non-constant.
  switch (e.kind) {
    case Expr::Kind::Number:
      return Value(e.number);
    case Expr::Kind::String:
      return Value(e.text);
    case Expr::Kind::Bool:
      return Value(e.boolean);
    case Expr::Kind::Unary: {
      auto v = constant(*e.args[0]);
      if (!v) return std::nullopt;
      return detail::applyUnary(e.op, *v);
    }
    case Expr::Kind::Binary: {
      auto a = constant(*e.args[0]), b = constant(*e.args[1]);
      if (!a || !b) return std::nullopt;
      return detail::applyBinary(e.op, *a, *b);
    }
    default:
      return std::nullopt;
  }
}

// The spelling used in error messages; Subtract and Negate share the minus sign.
std::string_view opName(Op op) {
  switch (op) {
    case Op::Add:
      return "+";
    case Op::Subtract:
      return "-";
    case Op::Multiply:
      return "*";
    case Op::Divide:
      return "/";
    case Op::Modulo:
      return "%";
    case Op::Equal:
      return "==";
    case Op::NotEqual:
      return "!=";
    case Op::Less:
      return "<";
    case Op::Greater:
      return ">";
    case Op::LessEqual:
      return "<=";
    case Op::GreaterEqual:
      return ">=";
    case Op::And:
      return "and";
    case Op::Or:
      return "or";
    case Op::Xor:
      return "xor";
    case Op::Negate:
      return "-";
    case Op::Not:
      return "not";
    default:
      return "?";
  }
}

// --- Type checking ---------------------------------------------------------------------------

/// Type inference and checking over the whole file. Passes repeat while they learn something
/// (a variable's type from a <<set>>, a function's from its use); the last pass reports.
class Checker {
 public:
  // Keeps references to its arguments, which must outlive the checker.
  Checker(const Library& library, const std::string& file, std::vector<Diagnostic>& errors)
      : library_(library), file_(file), errors_(errors) {}

  struct Variable {
    Type type = Type::Undefined;
    Value initial;
    // The line where the variable was first declared, set or inferred; 0 until then.
    int line = 0;
    bool declared = false;
  };
  // Filled by run() and then read by compile() for the program's initial values and types.
  std::map<std::string, Variable> variables;

  void run(std::vector<ParsedNode>& nodes) {
    // Declarations are gathered first over the whole file, so a variable may be used in a node
    // above the one that declares it.
    report_ = true;
    for (ParsedNode& n : nodes) declarations(n.body);
    report_ = false;
    // With `<<set $a = $b>>` before `<<set $b = 1>>`, the first pass learns that $b is a Number,
    // the second learns $a from it, and the third changes nothing and ends the loop. A type once
    // learned is not replaced, so passes cannot undo each other; the limit of 32 bounds long
    // chains. Errors stay silent here, because a later pass may still supply the missing type.
    for (int pass = 0; pass < 32; ++pass) {
      changed_ = false;
      for (ParsedNode& n : nodes) statements(n.body);
      if (!changed_) break;
    }
    report_ = true;
    for (ParsedNode& n : nodes) statements(n.body);
  }

 private:
  struct ImplicitFunction {
    std::vector<Type> params;
    Type result = Type::Undefined;
  };

  void error(int line, std::string message) {
    // The test of `report_` comes first, so a silent pass does not mark a line as reported and
    // swallow the error of the last pass.
    if (!report_ || !reportedLines_.insert(line).second) return;  // one error per line
    errors_.push_back({file_, line, std::move(message)});
  }

  void declarations(std::vector<Stmt>& body) {
    for (Stmt& s : body) {
      if (s.kind == Stmt::Kind::Declare) {
        auto value = constant(*s.value);
        if (!value) {
          error(s.line, "the default of " + s.name + " must be a constant value");
          continue;
        }
        // The default decides the type; a type written in the declaration must agree with it.
        Type type = typeOf(*value);
        if (known(s.declaredType) && s.declaredType != type) {
          error(s.line, s.name + " is declared as " + std::string(typeName(s.declaredType)) +
                            " but its default is a " + std::string(typeName(type)));
          continue;
        }
        Variable& v = variables[s.name];
        // The first declaration stands, and a second one is an error wherever it is in the file.
        if (v.declared) {
          error(s.line, s.name + " is already declared at line " + std::to_string(v.line));
          continue;
        }
        v = {type, *value, s.line, true};
      }
      // A declaration inside a branch or an option counts for the whole file, whether or not that
      // branch ever runs.
      for (Clause& c : s.clauses) declarations(c.body);
      for (OptionItem& o : s.options) declarations(o.body);
    }
  }

  void statements(std::vector<Stmt>& body) {
    for (Stmt& s : body) statement(s);
  }

  void text(const Text& t) {
    for (std::size_t i = 0; i < t.exprs.size(); ++i) {
      const Expr& e = *t.exprs[i];
      // numberSlots holds the indexes of the expressions that a plural or ordinal marker counts.
      // For these a Number is expected, which also gives an untyped variable that type.
      const bool number = std::find(t.numberSlots.begin(), t.numberSlots.end(),
                                    static_cast<int>(i)) != t.numberSlots.end();
      const Type type = check(e, number ? Type::Number : Type::Undefined);
      if (type == Type::Void) error(e.line, "a function that returns nothing cannot be shown");
      // Plural rules count: a string there would always read as "other".
      else if (number && known(type) && type != Type::Number)
        error(e.line, "the value of a [plural/] or [ordinal/] must be a Number, not a " +
                          std::string(typeName(type)));
    }
  }

  void condition(const Expr* e) {
    // No condition, as with an else clause.
    if (!e) return;
    const Type t = check(*e, Type::Bool);
    // An unknown type gets no second message here; check() has dealt with it where it arose.
    if (known(t) && t != Type::Bool)
      error(e->line, "a condition must be a Bool, not a " + std::string(typeName(t)));
  }

  void statement(Stmt& s) {
    switch (s.kind) {
      case Stmt::Kind::Line:
      case Stmt::Kind::Command:
        condition(s.condition.get());
        text(s.text);
        break;
      case Stmt::Kind::Set: {
        // Creates the entry if this is the variable's first appearance, still without a type.
        Variable& v = variables[s.name];
        if (!v.line) v.line = s.line;
        // Types flow both ways: a known variable type guides the check of the value, and the
        // value's type is given to a variable that has none.
        const Type t = check(*s.value, v.type);
        if (!known(v.type)) {
          if (known(t) && t != Type::Void) {
            v.type = t;
            // An undeclared variable starts at the default of its type, not at the value set here:
            // `<<set $n = 5>>` gives it an initial value of 0.
            v.initial = defaultOf(t);
            changed_ = true;
          }
        } else if (known(t) && t != v.type) {
          error(s.line, s.name + " is a " + std::string(typeName(v.type)) +
                            " and cannot be set to a " + std::string(typeName(t)));
        }
        break;
      }
      case Stmt::Kind::JumpExpr: {
        const Type t = check(*s.value, Type::String);
        if (known(t) && t != Type::String)
          error(s.line, "a jump destination must be a String, not a " + std::string(typeName(t)));
        break;
      }
      case Stmt::Kind::Call:
        // Expecting Void tells call() that the result is not used, so a function that returns
        // nothing is accepted.
        check(*s.value, Type::Void);
        break;
      case Stmt::Kind::If:
        for (Clause& c : s.clauses) {
          condition(c.condition.get());
          statements(c.body);
        }
        break;
      case Stmt::Kind::Options:
        for (OptionItem& o : s.options) {
          condition(o.condition.get());
          text(o.text);
          statements(o.body);
        }
        break;
      default:
        break;
    }
  }

  Type variable(const Expr& e, Type expected) {
    auto it = variables.find(e.text);
    // A known type is returned even if it differs from the expected one; the caller compares the
    // two and words the error.
    if (it != variables.end() && known(it->second.type)) return it->second.type;
    // The use supplies the type: an unknown $met used as a condition becomes a Bool that starts as
    // false. Any and Void say nothing about a variable, so they teach nothing.
    if (known(expected) && expected != Type::Any && expected != Type::Void) {
      Variable& v = variables[e.text];
      v.type = expected;
      v.initial = defaultOf(expected);
      if (!v.line) v.line = e.line;
      changed_ = true;
      return expected;
    }
    error(e.line, "the type of " + e.text + " cannot be inferred; declare it with <<declare " +
                      e.text + " = ...>>");
    return Type::Undefined;
  }

  Type call(const Expr& e, Type expected) {
    if (const Function* f = library_.find(e.text)) {
      if (f->params.size() != e.args.size()) {
        error(e.line, e.text + " takes " + std::to_string(f->params.size()) + " argument(s), not " +
                          std::to_string(e.args.size()));
        // The arguments are not checked when their number is wrong, but the known result type lets
        // the surrounding expression be checked further.
        return f->result;
      }
      for (std::size_t i = 0; i < e.args.size(); ++i) {
        const Type p = f->params[i];
        // A parameter of type Any gives no hint and accepts what comes.
        const Type t = check(*e.args[i], p == Type::Any ? Type::Undefined : p);
        if (known(t) && p != Type::Any && t != p)
          error(e.line, "argument " + std::to_string(i + 1) + " of " + e.text + " must be a " +
                            std::string(typeName(p)) + ", not a " + std::string(typeName(t)));
      }
      if (f->result == Type::Void && expected != Type::Void)
        error(e.line, e.text + " returns nothing and cannot be used in an expression");
      return f->result;
    }
    // A function the library does not know: its signature comes from how it is used.
    auto [it, added] = implicit_.try_emplace(e.text);
    // The reference stays valid while the arguments are checked, even if a nested call adds
    // another function, because a std::map does not move its entries.
    ImplicitFunction& f = it->second;
    // The first call fixes the number of parameters, with their types still open.
    if (added) f.params.assign(e.args.size(), Type::Undefined);
    if (f.params.size() != e.args.size()) {
      error(e.line, e.text + " is called with " + std::to_string(e.args.size()) +
                        " argument(s) here and " + std::to_string(f.params.size()) + " elsewhere");
      return f.result;
    }
    for (std::size_t i = 0; i < e.args.size(); ++i) {
      const Type t = check(*e.args[i], f.params[i]);
      // The first known argument type fixes the parameter: after roll(6), a call roll("a") is an
      // error.
      if (!known(f.params[i]) && known(t)) {
        f.params[i] = t;
        changed_ = true;
      } else if (known(t) && t != f.params[i]) {
        error(e.line, "argument " + std::to_string(i + 1) + " of " + e.text + " is a " +
                          std::string(typeName(f.params[i])) + " elsewhere, not a " +
                          std::string(typeName(t)));
      }
    }
    // A call used as a statement says nothing about the return type, so none is recorded.
    if (expected == Type::Void) return Type::Void;
    // The place of use sets the result: a call inside a condition is expected to give a Bool, and
    // later uses must agree.
    if (!known(f.result) && known(expected) && expected != Type::Any) {
      f.result = expected;
      changed_ = true;
    } else if (known(f.result) && known(expected) && expected != Type::Any &&
               f.result != expected) {
      error(e.line, e.text + " returns a " + std::string(typeName(f.result)) +
                        " elsewhere and cannot return a " + std::string(typeName(expected)) +
                        " here: a function has one return type");
    } else if (!known(f.result)) {
      error(e.line, "the return type of " + e.text + " cannot be inferred");
    }
    return f.result;
  }

  // `expected` is a hint that lets variables and unknown functions learn their type. The returned
  // type may differ from it, and the caller decides whether that is an error. Undefined means that
  // the type could not be found.
  Type check(const Expr& e, Type expected) {
    switch (e.kind) {
      case Expr::Kind::Number:
        return Type::Number;
      case Expr::Kind::String:
        return Type::String;
      case Expr::Kind::Bool:
        return Type::Bool;
      case Expr::Kind::Variable:
        return variable(e, expected);
      case Expr::Kind::Call:
        return call(e, expected);
      case Expr::Kind::Unary: {
        const Type want = e.op == Op::Negate ? Type::Number : Type::Bool;
        const Type t = check(*e.args[0], want);
        if (known(t) && t != want)
          error(e.line, std::string(opName(e.op)) + " needs a " + std::string(typeName(want)) +
                            ", not a " + std::string(typeName(t)));
        // Returned even after a mismatch, so one wrong operand does not cause further errors
        // around it.
        return want;
      }
      case Expr::Kind::Binary:
        return binary(e, expected);
    }
    return Type::Undefined;
  }

  Type binary(const Expr& e, Type expected) {
    const Expr& a = *e.args[0];
    const Expr& b = *e.args[1];
    Type want = Type::Undefined;  // what both operands must be, when the operator fixes it
    Type result = Type::Bool;
    switch (e.op) {
      case Op::Add:
        // For + the surroundings may settle the operand type, but just as Number or String.
        // Otherwise the operands decide, and the Undefined result means that their type is taken
        // at the end.
        if (expected == Type::Number || expected == Type::String) want = expected;
        result = Type::Undefined;
        break;
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Modulo:
        want = result = Type::Number;
        break;
      case Op::Less:
      case Op::Greater:
      case Op::LessEqual:
      case Op::GreaterEqual:
        want = Type::Number;
        break;
      case Op::And:
      case Op::Or:
      case Op::Xor:
        want = Type::Bool;
        break;
      default:
        break;  // == and != take any type, the same on both sides
    }
    // The left side may only learn its type from the right one ($x == "a"). Earlier passes have
    // made every such inference by the time the last one reports.
    Type ta = check(a, want);
    // The right side is checked against the left side's type if that is known: in `$gold ==
    // $price` with $gold a Number, an untyped $price becomes a Number.
    const Type tb = check(b, known(ta) ? ta : want);
    // The other direction: in `$x == "a"` the left side was unknown, so it is checked again with
    // String expected and $x gets its type.
    if (!known(ta) && known(tb)) ta = check(a, tb);
    // With one side unknown there is nothing to compare, yet a comparison is still known to give a
    // Bool.
    if (!known(ta) || !known(tb)) return known(result) ? result : Type::Undefined;
    const std::string op(opName(e.op));
    if (ta != tb) {
      error(e.line, "the sides of " + op + " must have the same type, not " +
                        std::string(typeName(ta)) + " and " + std::string(typeName(tb)));
    } else if (known(want) && ta != want) {
      error(e.line, op + " needs " + std::string(typeName(want)) + " values, not " +
                        std::string(typeName(ta)));
    } else if (e.op == Op::Add && ta != Type::Number && ta != Type::String) {
      error(e.line, "+ needs numbers or strings, not " + std::string(typeName(ta)));
    }
    return known(result) ? result : ta;
  }

  const Library& library_;
  const std::string& file_;
  std::vector<Diagnostic>& errors_;
  // Signatures inferred for functions outside the library; they last across passes and nodes, so
  // calls in different nodes must agree.
  std::map<std::string, ImplicitFunction> implicit_;
  std::set<int> reportedLines_;
  bool report_ = true;
  bool changed_ = false;
};

// --- Emitting --------------------------------------------------------------------------------

/// Emits one node's instructions and tables.
class Emitter {
 public:
  explicit Emitter(Node& node) : node_(node) {}

  void statements(const std::vector<Stmt>& body) {
    for (const Stmt& s : body) statement(s);
  }

 private:
  // The index the next instruction will get, used as the target of forward jumps. It can equal the
  // size of the finished code when nothing follows the jump.
  int here() const { return static_cast<int>(node_.code.size()); }
  // Returns the instruction's index, so that a caller can fill in an operand later. An index stays
  // right when the vector grows, where a pointer might not.
  int emit(Op op, int a = 0, int b = 0, int c = 0, int line = 0) {
    node_.code.push_back({op, a, b, c, line});
    return here() - 1;
  }
  // Equal strings within a node share one entry, so a variable read twice uses the same index both
  // times.
  int string(const std::string& s) {
    auto [it, added] = strings_.try_emplace(s, static_cast<int>(node_.strings.size()));
    if (added) node_.strings.push_back(s);
    return it->second;
  }
  int number(double n) {
    node_.numbers.push_back(n);
    return static_cast<int>(node_.numbers.size()) - 1;
  }
  int lineEntry(const Text& text, const std::string& id, const std::vector<std::string>& tags,
                int line) {
    node_.lines.push_back({id, text.tmpl, tags, line});
    return static_cast<int>(node_.lines.size()) - 1;
  }

  // Operands come before their operator, for a stack machine: 2 + $x becomes PushNumber,
  // PushVariable, Add. The operator's own Op value serves as the instruction.
  void expr(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Number:
        emit(Op::PushNumber, number(e.number));
        break;
      case Expr::Kind::String:
        emit(Op::PushString, string(e.text));
        break;
      case Expr::Kind::Bool:
        emit(Op::PushBool, e.boolean ? 1 : 0);
        break;
      case Expr::Kind::Variable:
        emit(Op::PushVariable, string(e.text), 0, 0, e.line);
        break;
      case Expr::Kind::Call:
        for (const auto& a : e.args) expr(*a);
        // The arguments were emitted from left to right; the instruction carries their count.
        emit(Op::Call, string(e.text), static_cast<int>(e.args.size()), 0, e.line);
        break;
      case Expr::Kind::Unary:
        expr(*e.args[0]);
        emit(e.op, 0, 0, 0, e.line);
        break;
      case Expr::Kind::Binary:
        expr(*e.args[0]);
        // Both sides are emitted without a jump between them, so `and` and `or` evaluate their
        // right side even when the left one settles the result.
        expr(*e.args[1]);
        emit(e.op, 0, 0, 0, e.line);
        break;
    }
  }

  // Pushes the values for a text's placeholders in order; the instruction that follows carries the
  // slot count.
  void slots(const Text& t) {
    for (const auto& e : t.exprs) expr(*e);
  }

  void statement(const Stmt& s) {
    switch (s.kind) {
      case Stmt::Kind::Line: {
        int skip = -1;
        if (s.condition) {
          expr(*s.condition);
          // The target is not known yet, so 0 holds its place. With the condition at 0, this jump
          // at 1 and RunLine at 2, the target becomes 3. The jump precedes the slots, so a skipped
          // line evaluates none of them.
          skip = emit(Op::JumpIfFalse, 0, 0, 0, s.line);
        }
        slots(s.text);
        emit(Op::RunLine, lineEntry(s.text, s.lineId, s.tags, s.line), s.text.tmpl.slots, 0,
             s.line);
        if (skip >= 0) node_.code[skip].a = here();
        break;
      }
      case Stmt::Kind::Command:
        slots(s.text);
        node_.commands.push_back(s.text.tmpl);
        emit(Op::RunCommand, static_cast<int>(node_.commands.size()) - 1, s.text.tmpl.slots, 0,
             s.line);
        break;
      case Stmt::Kind::Set:
        expr(*s.value);
        emit(Op::Store, string(s.name), 0, 0, s.line);
        break;
      case Stmt::Kind::Declare:
        break;  // declarations live in the program's initial values
      case Stmt::Kind::Jump:
        emit(Op::RunNode, string(s.name), 0, 0, s.line);
        break;
      case Stmt::Kind::JumpExpr:
        expr(*s.value);
        emit(Op::RunNodeFromStack, 0, 0, 0, s.line);
        break;
      case Stmt::Kind::Stop:
        emit(Op::Stop, 0, 0, 0, s.line);
        break;
      case Stmt::Kind::Call:
        expr(*s.value);
        // Drops the result, as nothing uses the value of a call statement.
        emit(Op::Pop);
        break;
      case Stmt::Kind::If: {
        // Each clause ends with a jump past the whole block, and a false condition leads to the
        // next clause. With one-instruction conditions and bodies, an if with an else puts the
        // condition at 0, JumpIfFalse at 1, the body at 2, Jump at 3, the else body at 4 and its
        // Jump at 5. JumpIfFalse then goes to 4, both Jumps to 6.
        std::vector<int> toEnd;
        for (const Clause& c : s.clauses) {
          int next = -1;
          if (c.condition) {
            expr(*c.condition);
            next = emit(Op::JumpIfFalse, 0, 0, 0, c.line);
          }
          statements(c.body);
          toEnd.push_back(emit(Op::Jump));
          // An else clause has no condition, so `next` is still -1 and there is nothing to fill
          // in.
          if (next >= 0) node_.code[next].a = here();
        }
        for (int j : toEnd) node_.code[j].a = here();
        break;
      }
      case Stmt::Kind::Options: {
        // The options are all added before ShowOptions, and their bodies follow it. For two plain
        // options with one-instruction bodies, AddOption is at 0 and 1, ShowOptions at 2, and the
        // bodies start at 3 and 5, each followed by a Jump. Operand b of the AddOptions becomes 3
        // and 5, and the end is 7.
        std::vector<int> adds;
        for (const OptionItem& o : s.options) {
          slots(o.text);
          // Pushed after the text's slots, so it lies on top of them; operand c of AddOption is 1
          // when this value is present.
          if (o.condition) expr(*o.condition);
          adds.push_back(emit(Op::AddOption, lineEntry(o.text, o.lineId, o.tags, o.line), 0,
                              o.condition ? 1 : 0, o.line));
        }
        const int show = emit(Op::ShowOptions, 0, 0, 0, s.line);
        std::vector<int> toEnd;
        for (std::size_t k = 0; k < s.options.size(); ++k) {
          node_.code[adds[k]].b = here();
          statements(s.options[k].body);
          toEnd.push_back(emit(Op::Jump));
        }
        for (int j : toEnd) node_.code[j].a = here();
        // ShowOptions also holds the index just past the last body.
        node_.code[show].a = here();
        break;
      }
    }
  }

  Node& node_;
  // Maps a text to its index in the node's string table. It belongs to one emitter, so indexes
  // mean nothing in another node.
  std::unordered_map<std::string, int> strings_;
};

}  // namespace

// --- Compiling a file ------------------------------------------------------------------------

std::string Diagnostic::text() const {
  return file + ":" + std::to_string(line) + ": " + message;
}

CompileResult compile(std::string_view source, std::string_view fileName, const Library& library) {
  CompileResult result;
  const std::string file(fileName);
  const std::vector<detail::SourceLine> lines = detail::splitLines(source);
  std::unordered_map<std::string, int> lineIds;
  std::vector<ParsedNode> nodes = detail::parseNodes(lines, file, result.errors, lineIds);
  // Runs even if parsing found errors, so one compilation reports both kinds.
  Checker checker(library, file, result.errors);
  checker.run(nodes);
  // Any error leaves the program empty; code is emitted just for a file that passed every check.
  if (!result.errors.empty()) {
    // Parse errors come first in the list, so sorting by line mixes them with the checker's. Being
    // stable, it keeps that order within a line.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return result;
  }
  Program& program = result.program;
  for (ParsedNode& parsed : nodes) {
    Node node;
    node.name = parsed.title;
    node.file = file;
    node.sourceLine = parsed.line;
    node.headers = std::move(parsed.headers);
    if (const std::string* tags = node.header("tags")) {
      // Splits the header at spaces and tabs; runs of them make no empty tags, and blanks at the
      // end give `end == i`, which adds nothing.
      std::size_t i = 0;
      while (i < tags->size()) {
        while (i < tags->size() && ((*tags)[i] == ' ' || (*tags)[i] == '\t')) ++i;
        std::size_t end = i;
        while (end < tags->size() && (*tags)[end] != ' ' && (*tags)[end] != '\t') ++end;
        if (end > i) node.tags.push_back(tags->substr(i, end - i));
        i = end;
      }
    }
    // Just the exact value "never" turns tracking off; other values turn it on, and without the
    // header the node keeps its default.
    if (const std::string* tracking = node.header("tracking")) node.tracked = *tracking != "never";
    Emitter(node).statements(parsed.body);
    // Records the source order, and takes the name before the node is moved into the program.
    program.order.push_back(node.name);
    program.nodes.emplace(node.name, std::move(node));
  }
  // Declared and inferred variables both enter the program, each with its type and starting value.
  for (auto& [name, v] : checker.variables) {
    if (!known(v.type)) continue;
    program.initialValues[name] = v.initial;
    program.variableTypes[name] = v.type;
  }
  return result;
}

}  // namespace engine::yarn
