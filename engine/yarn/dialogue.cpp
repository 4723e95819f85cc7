/*
 * Runs compiled nodes as a stack machine that pauses whenever it has something to deliver. setNode
 * queues a node start; next hands out queued events first, then calls execute, which runs
 * instructions until a line, command or option group fills event_, or until a node change or the
 * end queues more events. Expressions leave their values on stack_, and fillText consumes them
 * when text is built. event_ is one reused object, and while options wait it must stay as
 * delivered, since selectOption checks it.
 */
#include "engine/yarn/dialogue.hpp"

#include "engine/core/log.hpp"
#include "engine/yarn/detail/markup.hpp"
#include "engine/yarn/detail/operators.hpp"

namespace engine::yarn {
namespace {

// Fits a call argument to its declared parameter type: the number 3 given for a string parameter
// arrives as a string. A type outside the three named ones lets the value through unchanged.
Value convert(const Value& v, Type to) {
  switch (to) {
    case Type::Number:
      return v.kind() == ValueKind::Number ? v : Value(v.asNumber());
    case Type::String:
      return v.kind() == ValueKind::String ? v : Value(v.asString());
    case Type::Bool:
      return v.kind() == ValueKind::Bool ? v : Value(v.asBool());
    default:
      return v;
  }
}

void trimInPlace(std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  std::size_t start = 0;
  while (start < end && (s[start] == ' ' || s[start] == '\t')) ++start;
  // The tail goes first because both indexes refer to the untrimmed string: for "  hi " end is 4
  // and start is 2, and erasing the front first would shift the text under end. All-blank text
  // gives 0 and 0, hence an empty string.
  s.erase(end);
  s.erase(0, start);
}

}  // namespace

Dialogue::Dialogue(const Program& program, VariableStorage& storage, Library library)
    : program_(&program),
      storage_(storage),
      library_(std::move(library)),
      pluralRules_(&detail::englishPluralRules()) {
  stack_.reserve(32);
}

void Dialogue::setProgram(const Program& program) {
  stop();
  program_ = &program;
}

bool Dialogue::setNode(std::string_view name) {
  // Even a name that is not found ends the current run and drops its undelivered events.
  stop();
  lastError_.clear();
  const Node* node = program_->findNode(name);
  if (!node) {
    fail("no node named \"" + std::string(name) + "\" to start at", 0);
    return false;
  }
  running_ = true;
  enterNode(*node);
  return true;
}

void Dialogue::stop() {
  running_ = false;
  waiting_ = false;
  node_ = nullptr;
  nodeName_.clear();
  pendingCount_ = 0;
  collecting_ = false;
  stack_.clear();
  destinations_.clear();
}

double Dialogue::visitCount(std::string_view node) const {
  Value v;
  return storage_.tryGet(visitKey(node), v) ? v.asNumber() : 0;
}

// Writes to a ring: with the head at 3 and one event queued, the next goes to slot (3 + 1) % 4 =
// 0. A jump or an ending queues two events, and next drains them before it executes again.
void Dialogue::push(EventKind kind, const std::string& node) {
  if (pendingCount_ == static_cast<int>(std::size(pending_))) return;  // cannot happen: drained
  Pending& p = pending_[(pendingHead_ + pendingCount_) % std::size(pending_)];
  p.kind = kind;
  p.node = node;
  ++pendingCount_;
}

void Dialogue::enterNode(const Node& node) {
  node_ = &node;
  nodeName_ = node.name;
  pc_ = 0;
  stack_.clear();
  push(EventKind::NodeStart, nodeName_);
}

// The visit is counted on leaving, so a script sees only the earlier, finished visits to its own
// node. The count is stored before NodeComplete is queued, so whoever receives that event reads
// the new value.
void Dialogue::leaveNode() {
  if (!node_) return;
  if (node_->tracked) storage_.set(visitKey(nodeName_), Value(visitCount(nodeName_) + 1));
  push(EventKind::NodeComplete, nodeName_);
  node_ = nullptr;
}

void Dialogue::fail(const std::string& message, int line) {
  // Built before stop clears node_. With no current node, as in setNode, the message carries no
  // file or line.
  std::string where = node_ ? node_->file + ":" + std::to_string(line) + ": " : std::string();
  lastError_ = where + message;
  Log::error(lastError_);
  stop();
}

const DialogueEvent& Dialogue::next() {
  for (;;) {
    if (pendingCount_ > 0) {
      Pending& p = pending_[pendingHead_];
      pendingHead_ = (pendingHead_ + 1) % static_cast<int>(std::size(pending_));
      --pendingCount_;
      event_.kind = p.kind;
      event_.node.swap(p.node);
      return event_;
    }
    if (waiting_) return event_;
    if (!running_) {
      event_.kind = EventKind::DialogueComplete;
      return event_;
    }
    if (execute()) return event_;
  }
}

bool Dialogue::selectOption(std::size_t index) {
  if (!waiting_ || index >= destinations_.size() || !event_.options[index].enabled) return false;
  pc_ = static_cast<std::size_t>(destinations_[index]);
  waiting_ = false;
  destinations_.clear();
  return true;
}

bool Dialogue::skipOptions() {
  if (!waiting_) return false;
  pc_ = afterOptions_;
  waiting_ = false;
  destinations_.clear();
  return true;
}

Value Dialogue::pop() {
  if (stack_.empty()) return Value();
  Value v = std::move(stack_.back());
  stack_.pop_back();
  return v;
}

// A stored value wins over the program's initial one: a variable that starts at 5 reads 5 until
// something is stored. A name found in neither place reads as null.
Value Dialogue::read(const std::string& name) const {
  Value v;
  if (storage_.tryGet(name, v)) return v;
  auto it = program_->initialValues.find(name);
  return it == program_->initialValues.end() ? Value() : it->second;
}

// With 5 values on the stack and 2 slots, base is 3: the slots take entries 3 and 4, and the stack
// shrinks back to 3. If the stack holds fewer values than slots, base is 0 and slots past the end
// add nothing.
void Dialogue::fillText(const TextTemplate& text, int slots, bool markup, std::string& out) {
  // The slots' values are the top `slots` entries of the stack, first slot deepest.
  const std::size_t base = stack_.size() >= static_cast<std::size_t>(slots)
                               ? stack_.size() - static_cast<std::size_t>(slots)
                               : 0;
  std::size_t next = base;
  for (const TextTemplate::Piece& piece : text.pieces) {
    if (!piece.slot)
      out += piece.literal;
    else if (next < stack_.size() && markup)
      detail::appendValue(stack_[next++].asString(), out);
    else if (next < stack_.size())
      out += stack_[next++].asString();
  }
  stack_.resize(base);
}

bool Dialogue::setLocale(std::string_view locale) {
  const detail::PluralRules* rules = detail::findPluralRules(locale);
  // An unknown locale is recorded as "en", so locale() names the rules in use, not the ones asked
  // for.
  locale_ = rules ? std::string(locale) : std::string("en");
  pluralRules_ = rules ? rules : &detail::englishPluralRules();
  return rules != nullptr;
}

bool Dialogue::hasPluralRules(std::string_view locale) {
  return detail::findPluralRules(locale) != nullptr;
}

void Dialogue::markup(const LineEntry& entry, std::string& out) {
  fault_.clear();
  detail::stripMarkup(scratch_, *pluralRules_, out, &fault_);
  // A select without the case its value asks for is reported once per line, not every time.
  if (!fault_.empty() && reportedLines_.insert(entry.id).second)
    Log::error((node_ ? node_->file : std::string()) + ":" + std::to_string(entry.sourceLine) +
               ": " + fault_);
  // Trimmed after the tags are gone, because they can hide outer spaces: "[b] hi [/b]" becomes "
  // hi " and then "hi".
  trimInPlace(out);
}

bool Dialogue::execute() {
  const Node& node = *node_;
  while (pc_ < node.code.size()) {
    // pc_ moves on before the instruction runs, so a jump can overwrite it and a later next
    // resumes behind a delivered line or command.
    const Instruction& in = node.code[pc_++];
    switch (in.op) {
      case Op::PushNumber:
        stack_.emplace_back(node.numbers[in.a]);
        break;
      case Op::PushString:
        stack_.emplace_back(node.strings[in.a]);
        break;
      case Op::PushBool:
        stack_.emplace_back(in.a != 0);
        break;
      case Op::PushVariable:
        stack_.push_back(read(node.strings[in.a]));
        break;
      case Op::Store:
        storage_.set(node.strings[in.a], pop());
        break;
      case Op::Pop:
        pop();
        break;
      case Op::Call: {
        const std::string& name = node.strings[in.a];
        const Function* f = library_.find(name);
        if (!f || !f->call) {
          fail("no function named \"" + name + "\" is registered", in.line);
          return false;
        }
        const auto argc = static_cast<std::size_t>(in.b);
        if (f->params.size() != argc || stack_.size() < argc) {
          fail(name + " takes " + std::to_string(f->params.size()) + " argument(s), not " +
                   std::to_string(argc),
               in.line);
          return false;
        }
        // The first argument lies deepest: with 5 values and 2 arguments they are entries 3 and 4.
        // The result then takes their place on the stack.
        args_.clear();
        for (std::size_t i = 0; i < argc; ++i)
          args_.push_back(convert(stack_[stack_.size() - argc + i], f->params[i]));
        stack_.resize(stack_.size() - argc);
        stack_.push_back(f->call(*this, args_));
        if (!running_) return false;  // the function stopped the dialogue
        break;
      }
      case Op::Negate:
      case Op::Not: {
        Value v = pop();
        stack_.push_back(detail::applyUnary(in.op, v));
        break;
      }
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Modulo:
      case Op::Equal:
      case Op::NotEqual:
      case Op::Less:
      case Op::Greater:
      case Op::LessEqual:
      case Op::GreaterEqual:
      case Op::And:
      case Op::Or:
      case Op::Xor: {
        // The right operand was pushed last, so it comes off first: 7 - 2 pops 2 into b, then 7
        // into a.
        Value b = pop();
        Value a = pop();
        stack_.push_back(detail::applyBinary(in.op, a, b));
        break;
      }
      case Op::Jump:
        pc_ = static_cast<std::size_t>(in.a);
        break;
      case Op::JumpIfFalse:
        if (!pop().asBool()) pc_ = static_cast<std::size_t>(in.a);
        break;
      case Op::RunLine: {
        const LineEntry& entry = node.lines[in.a];
        event_.kind = EventKind::Line;
        event_.line.id = entry.id;
        event_.line.tags = entry.tags;
        event_.line.text.clear();
        if (entry.text.plain) {
          fillText(entry.text, in.b, false, event_.line.text);
          trimInPlace(event_.line.text);
          return true;
        }
        scratch_.clear();
        fillText(entry.text, in.b, true, scratch_);
        markup(entry, event_.line.text);
        return true;
      }
      case Op::RunCommand: {
        event_.kind = EventKind::Command;
        event_.command.clear();
        fillText(node.commands[in.a], in.b, false, event_.command);
        trimInPlace(event_.command);
        return true;
      }
      case Op::AddOption: {
        const LineEntry& entry = node.lines[in.a];
        if (!collecting_) {
          event_.options.clear();
          destinations_.clear();
          collecting_ = true;
        }
        // The condition lies on top of the text's values, so it must come off before fillText
        // counts its slots from the top of the stack.
        const bool enabled = in.c ? pop().asBool() : true;
        Option& option = event_.options.emplace_back();
        option.enabled = enabled;
        option.line.id = entry.id;
        option.line.tags = entry.tags;
        if (entry.text.plain) {
          fillText(entry.text, entry.text.slots, false, option.line.text);
          trimInPlace(option.line.text);
        } else {
          scratch_.clear();
          fillText(entry.text, entry.text.slots, true, scratch_);
          markup(entry, option.line.text);
        }
        destinations_.push_back(in.b);
        break;
      }
      case Op::ShowOptions:
        // A group to which no option was added is passed over, and execution goes on with the next
        // instruction.
        if (!collecting_) break;
        collecting_ = false;
        afterOptions_ = static_cast<std::size_t>(in.a);
        event_.kind = EventKind::Options;
        waiting_ = true;
        return true;
      case Op::RunNode:
      case Op::RunNodeFromStack: {
        const std::string target = in.op == Op::RunNode ? node.strings[in.a] : pop().asString();
        const Node* next = program_->findNode(target);
        if (!next) {
          fail("jump to a missing node \"" + target + "\"", in.line);
          return false;
        }
        // The target is looked up before this, so a missing node counts no visit and the error can
        // still name the file. The return below is needed because node still refers to the node
        // just left.
        leaveNode();
        enterNode(*next);
        return false;
      }
      case Op::Stop:
        leaveNode();
        // From here next only empties the queue, NodeComplete before DialogueComplete, and then
        // repeats DialogueComplete without executing.
        running_ = false;
        push(EventKind::DialogueComplete, {});
        return false;
    }
  }
  leaveNode();
  running_ = false;
  push(EventKind::DialogueComplete, {});
  return false;
}

}  // namespace engine::yarn
