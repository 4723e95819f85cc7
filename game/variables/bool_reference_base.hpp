/// A boolean field that is a constant, a `BoolVariable`, a comparison of variables, or a
/// combination of nested conditions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/variables/bool_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

/// `_mode` picks how the value is had:
/// - `Value` (and any number but 1 and 2): as any reference, a constant or a `BoolVariable`;
/// - `Comparison`: `_firstOperandVariable` compared by `_comparator` with the second operand
///   (another variable, or an authored float, int or string). Integers, floats, booleans
///   (false < true) and strings are ordered; operands of two different kinds cannot be ordered,
///   which is an authoring error: one error line, and the comparison reads false. Any other
///   values only support `Equals` / `NotEquals`, under the variables' equality;
/// - `MultipleConditions`: `_conditions` (one level down) combined by `_logicOperator`,
///   short-circuiting in array order.
/// In the last two modes writes are ignored, every read re-evaluates (and caches the result in
/// `_value`), and listeners hear (previous, current) only when the result changes.
class BoolReferenceBase : public Reference<bool, BoolVariable> {
 public:
  enum class Mode : std::int32_t { Value = 0, Comparison = 1, MultipleConditions = 2 };
  enum class Comparator : std::int32_t {
    Equals = 0,
    NotEquals = 1,
    IsGreater = 2,
    IsLesser = 3,
    IsGreaterEquals = 4,
    IsLesserEquals = 5
  };
  enum class OperandType : std::int32_t { Variable = 0, Float = 1, Int = 2, String = 3 };
  enum class LogicalOperator : std::int32_t { AND = 0, OR = 1, NOT = 2, XOR = 3 };

  using Reference::Reference;
  BoolReferenceBase(const BoolReferenceBase& other);
  BoolReferenceBase& operator=(const BoolReferenceBase& other);
  ~BoolReferenceBase() override;

  bool Value() const override;
  void SetValue(bool value) override;

  /// The conditions combined by `_logicOperator`; false at the last level.
  virtual bool GetValueMultipleConditions() const { return false; }
  /// Makes each condition report its changes to this reference; nothing at the last level.
  virtual void SubscribeMultipleConditions() {}

  // Building in code (tools, tests): the same setups a content file gives.
  void SetMode(Mode mode) { _mode = mode; }
  Mode GetMode() const { return _mode; }
  void SetComparison(VariableBase* first, Comparator comparator, VariableBase* second);
  void SetComparison(VariableBase* first, Comparator comparator, float second);
  void SetComparison(VariableBase* first, Comparator comparator, std::int32_t second);
  void SetComparison(VariableBase* first, Comparator comparator, std::string second);
  /// Switches the second operand's kind without touching the operands (odd authored setups).
  void SetSecondOperandType(OperandType type) { _secondOperandType = type; }

  static void reflect(engine::TypeInfo<BoolReferenceBase>& t);

 protected:
  void SubscribeToSources() override;
  /// Re-evaluates and tells the listeners when the result changed.
  void OnSourceChanged();
  /// Adds a handler to `condition` that calls `OnSourceChanged` on this reference.
  void ListenToCondition(BoolReferenceBase& condition);

  Mode _mode = Mode::Value;
  engine::Ref<VariableBase> _firstOperandVariable;
  Comparator _comparator = Comparator::Equals;
  OperandType _secondOperandType = OperandType::Variable;
  engine::Ref<VariableBase> _secondOperandVariable;
  float _secondOperandFloat = 0;
  std::int32_t _secondOperandInt = 0;
  std::string _secondOperandString;
  LogicalOperator _logicOperator = LogicalOperator::AND;

 private:
  bool Compare() const;
  void copyCondition(const BoolReferenceBase& other);

  bool sourcesSubscribed_ = false;
  mutable bool mismatchReported_ = false;
  // The operand variables' untyped events this reference listens to, to leave them when it dies.
  std::vector<std::pair<engine::Ref<VariableBase>, engine::EventToken>> operandTokens_;
};

}  // namespace common::variables

ENGINE_ENUM_NAMES(common::variables::BoolReferenceBase::Mode,
                  {"Value", common::variables::BoolReferenceBase::Mode::Value},
                  {"Comparison", common::variables::BoolReferenceBase::Mode::Comparison},
                  {"MultipleConditions",
                   common::variables::BoolReferenceBase::Mode::MultipleConditions});
ENGINE_ENUM_NAMES(common::variables::BoolReferenceBase::Comparator,
                  {"Equals", common::variables::BoolReferenceBase::Comparator::Equals},
                  {"NotEquals", common::variables::BoolReferenceBase::Comparator::NotEquals},
                  {"IsGreater", common::variables::BoolReferenceBase::Comparator::IsGreater},
                  {"IsLesser", common::variables::BoolReferenceBase::Comparator::IsLesser},
                  {"IsGreaterEquals",
                   common::variables::BoolReferenceBase::Comparator::IsGreaterEquals},
                  {"IsLesserEquals",
                   common::variables::BoolReferenceBase::Comparator::IsLesserEquals});
ENGINE_ENUM_NAMES(common::variables::BoolReferenceBase::OperandType,
                  {"Variable", common::variables::BoolReferenceBase::OperandType::Variable},
                  {"Float", common::variables::BoolReferenceBase::OperandType::Float},
                  {"Int", common::variables::BoolReferenceBase::OperandType::Int},
                  {"String", common::variables::BoolReferenceBase::OperandType::String});
ENGINE_ENUM_NAMES(common::variables::BoolReferenceBase::LogicalOperator,
                  {"AND", common::variables::BoolReferenceBase::LogicalOperator::AND},
                  {"OR", common::variables::BoolReferenceBase::LogicalOperator::OR},
                  {"NOT", common::variables::BoolReferenceBase::LogicalOperator::NOT},
                  {"XOR", common::variables::BoolReferenceBase::LogicalOperator::XOR});
