/*
 * Works out a boolean from a constant, a shared variable, a comparison or nested conditions, and
 * tells listeners when a computed result changes. Reads go through Value, which in the two
 * condition modes evaluates afresh and stores the result in _value. SubscribeToSources hooks the
 * operands or conditions; their events reach OnSourceChanged, which sets the stored result against
 * a new one. The mode and operands must be set before subscribing, since the mode at that moment
 * decides what is listened to.
 */
#include "game/variables/bool_reference_base.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace common::variables {
namespace {

using Comparator = BoolReferenceBase::Comparator;

bool isOrdered(const BoxedValue& v) {
  return !v.isNull() &&
         (v.is<bool>() || v.is<std::int32_t>() || v.is<float>() || v.is<std::string>());
}

template <class K>
int threeWay(const K& a, const K& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// As floats order themselves when sorted: NaN below every number and equal to itself.
int threeWayFloat(float a, float b) {
  // NaN against 2 gives -1, 2 against NaN gives 1 and two NaNs give 0, so Equals holds for two
  // NaNs, as it does in valuesEqual.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
  return threeWay(a, b);
}

// Both values of one ordered kind.
int threeWaySameKind(const BoxedValue& a, const BoxedValue& b) {
  // Casting to int puts false (0) below true (1). The right-hand get is dereferenced unchecked, so
  // callers must first make sure both kinds match.
  if (auto* x = a.get<bool>()) return threeWay(int(*x), int(*b.get<bool>()));
  if (auto* x = a.get<std::int32_t>()) return threeWay(*x, *b.get<std::int32_t>());
  if (auto* x = a.get<float>()) return threeWayFloat(*x, *b.get<float>());
  // Strings by code point (UTF-8 byte order): the same on every machine.
  return threeWay(*a.get<std::string>(), *b.get<std::string>());
}

const char* comparatorName(Comparator c) {
  switch (c) {
    case Comparator::Equals:
      return "Equals";
    case Comparator::NotEquals:
      return "NotEquals";
    case Comparator::IsGreater:
      return "IsGreater";
    case Comparator::IsLesser:
      return "IsLesser";
    case Comparator::IsGreaterEquals:
      return "IsGreaterEquals";
    case Comparator::IsLesserEquals:
      return "IsLesserEquals";
  }
  return "an unknown comparator";
}

std::string describeVariable(const VariableBase& v) {
  return "\"" + v.name() + "\"";
}

}  // namespace

BoolReferenceBase::BoolReferenceBase(const BoolReferenceBase& other) : Reference(other) {
  copyCondition(other);
}

BoolReferenceBase& BoolReferenceBase::operator=(const BoolReferenceBase& other) {
  if (this != &other) {
    Reference::operator=(other);
    copyCondition(other);
  }
  return *this;
}

BoolReferenceBase::~BoolReferenceBase() {
  // A variable can outlive this reference, so its handlers are taken off here; one already
  // destroyed gives null and is skipped.
  for (auto& [variable, token] : operandTokens_)
    if (VariableBase* v = variable.get()) v->EventValueAsObjectChanged.remove(token);
}

// Leaves out the subscription flag, the tokens and the mismatch flag: a token belongs to the
// reference that added the handler, and copying it would let two destructors remove the same one.
void BoolReferenceBase::copyCondition(const BoolReferenceBase& other) {
  _mode = other._mode;
  _firstOperandVariable = other._firstOperandVariable;
  _comparator = other._comparator;
  _secondOperandType = other._secondOperandType;
  _secondOperandVariable = other._secondOperandVariable;
  _secondOperandFloat = other._secondOperandFloat;
  _secondOperandInt = other._secondOperandInt;
  _secondOperandString = other._secondOperandString;
  _logicOperator = other._logicOperator;
}

bool BoolReferenceBase::Value() const {
  switch (_mode) {
    case Mode::Comparison:
      _value = Compare();
      return _value;
    case Mode::MultipleConditions:
      _value = GetValueMultipleConditions();
      return _value;
    default:
      return Reference::Value();
  }
}

void BoolReferenceBase::SetValue(bool value) {
  if (_mode == Mode::Comparison || _mode == Mode::MultipleConditions) return;
  Reference::SetValue(value);
}

bool BoolReferenceBase::Compare() const {
  const VariableBase* first = _firstOperandVariable.get();
  // Without a first operand the comparison is false under every comparator, NotEquals included.
  if (!first) return false;
  const BoxedValue a = first->GetValueAsObject();
  BoxedValue b;
  switch (_secondOperandType) {
    case OperandType::Variable:
      // A missing second variable leaves b null, so Equals then asks whether the first value is
      // null.
      if (const VariableBase* second = _secondOperandVariable.get()) b = second->GetValueAsObject();
      break;
    case OperandType::Float:
      b = _secondOperandFloat;
      break;
    case OperandType::Int:
      b = _secondOperandInt;
      break;
    case OperandType::String:
      b = _secondOperandString;
      break;
  }

  if (isOrdered(a) && isOrdered(b)) {
    // The index is the kind's place in the variant: int 1 (index 2) and float 1 (index 3) differ,
    // so even NotEquals reads false.
    if (a.storage().index() != b.storage().index()) {
      // Authoring error: an int against a float has no order here. Told once, then just false.
      if (!mismatchReported_) {
        mismatchReported_ = true;
        engine::Log::error("BoolReference: comparison " + std::string(comparatorName(_comparator)) +
                           " of " + describeVariable(*first) + " (" + std::string(a.kindName()) +
                           ") with a " + std::string(b.kindName()) +
                           " operand: both operands must be of one kind; it reads false");
      }
      return false;
    }
    // With 5 and 3, c is 1: NotEquals, IsGreater and IsGreaterEquals hold.
    const int c = threeWaySameKind(a, b);
    switch (_comparator) {
      case Comparator::Equals:
        return c == 0;
      case Comparator::NotEquals:
        return c != 0;
      case Comparator::IsGreater:
        return c > 0;
      case Comparator::IsLesser:
        return c < 0;
      case Comparator::IsGreaterEquals:
        return c >= 0;
      case Comparator::IsLesserEquals:
        return c <= 0;
    }
    return false;
  }
  // Reached when either side is null, a vector, a colour or an object. These have no order, so
  // IsGreaterEquals is false even for two equal values.
  switch (_comparator) {
    case Comparator::Equals:
      return valuesEqual(a, b);
    case Comparator::NotEquals:
      return !valuesEqual(a, b);
    default:
      return false;
  }
}

void BoolReferenceBase::SubscribeToSources() {
  if (_mode != Mode::Comparison && _mode != Mode::MultipleConditions) {
    Reference::SubscribeToSources();
    return;
  }
  // A second pass would add every handler again and call OnSourceChanged twice per change.
  if (sourcesSubscribed_) return;
  sourcesSubscribed_ = true;
  if (_mode == Mode::MultipleConditions) {
    SubscribeMultipleConditions();
    return;
  }
  auto listen = [this](const engine::Ref<VariableBase>& operand, const char* which) {
    VariableBase* v = operand.get();
    if (!v) {
      engine::Log::error(std::string("BoolReference: comparison ") + comparatorName(_comparator) +
                         " has no " + which +
                         " operand variable to listen to; its changes go unnoticed");
      return;
    }
    auto token =
        v->EventValueAsObjectChanged.add([link = link()](const BoxedValue&, const BoxedValue&) {
          // The handler captures the link, not this reference, and does nothing when the link has
          // no owner.
          if (link->owner) static_cast<BoolReferenceBase*>(link->owner)->OnSourceChanged();
        });
    operandTokens_.emplace_back(operand, token);
  };
  listen(_firstOperandVariable, "first");
  if (_secondOperandType == OperandType::Variable) listen(_secondOperandVariable, "second");
}

void BoolReferenceBase::ListenToCondition(BoolReferenceBase& condition) {
  // The condition lives inside this reference, so it never outlives the handler's target.
  condition.AddEventValueChanged([link = link()](const bool&, const bool&) {
    if (link->owner) static_cast<BoolReferenceBase*>(link->owner)->OnSourceChanged();
  });
}

void BoolReferenceBase::OnSourceChanged() {
  // Must be read before Value(), which overwrites _value. For a test "greater than 3", a change
  // from 5 to 6 stays true and is silent, while 5 to 2 reports (true, false).
  const bool previous = _value;
  const bool current = Value();
  if (previous != current) link()->listeners.invoke(previous, current);
}

void BoolReferenceBase::SetComparison(VariableBase* first, Comparator comparator,
                                      VariableBase* second) {
  _mode = Mode::Comparison;
  _firstOperandVariable = first;
  _comparator = comparator;
  _secondOperandType = OperandType::Variable;
  _secondOperandVariable = second;
}

void BoolReferenceBase::SetComparison(VariableBase* first, Comparator comparator, float second) {
  // This call sets the operand type to Variable and clears the second variable, so the type has to
  // be set after it.
  SetComparison(first, comparator, static_cast<VariableBase*>(nullptr));
  _secondOperandType = OperandType::Float;
  _secondOperandFloat = second;
}

void BoolReferenceBase::SetComparison(VariableBase* first, Comparator comparator,
                                      std::int32_t second) {
  SetComparison(first, comparator, static_cast<VariableBase*>(nullptr));
  _secondOperandType = OperandType::Int;
  _secondOperandInt = second;
}

void BoolReferenceBase::SetComparison(VariableBase* first, Comparator comparator,
                                      std::string second) {
  SetComparison(first, comparator, static_cast<VariableBase*>(nullptr));
  _secondOperandType = OperandType::String;
  _secondOperandString = std::move(second);
}

}  // namespace common::variables
