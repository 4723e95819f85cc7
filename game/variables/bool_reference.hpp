/// The boolean reference that components declare, and the levels of its condition tree.
#pragma once

#include <utility>
#include <vector>

#include "game/variables/bool_reference_base.hpp"

namespace common::variables {

/// The last level: in `MultipleConditions` mode it reads false and listens to nothing.
class DepthSealed : public BoolReferenceBase {
 public:
  using BoolReferenceBase::BoolReferenceBase;
  static void reflect(engine::TypeInfo<DepthSealed>& t);
};

/// A level whose `_conditions` are references of the next level down.
template <class Child>
class BoolReferenceLevel : public BoolReferenceBase {
 public:
  using ConditionType = Child;
  using BoolReferenceBase::BoolReferenceBase;

  /// AND: all true (none: true). OR: any true (none: false). NOT: none true (none: true).
  /// XOR: exactly one true (none: false). Any other operator: false.
  bool GetValueMultipleConditions() const override {
    switch (_logicOperator) {
      case LogicalOperator::AND:
        for (const Child& c : _conditions)
          if (!c.Value()) return false;
        return true;
      case LogicalOperator::OR:
        for (const Child& c : _conditions)
          if (c.Value()) return true;
        return false;
      case LogicalOperator::NOT:
        for (const Child& c : _conditions)
          if (c.Value()) return false;
        return true;
      case LogicalOperator::XOR: {
        bool one = false;
        for (const Child& c : _conditions)
          if (c.Value()) {
            if (one) return false;
            one = true;
          }
        return one;
      }
    }
    return false;
  }

  void SubscribeMultipleConditions() override {
    for (Child& c : _conditions) ListenToCondition(c);
  }

  /// Building in code: `MultipleConditions` mode over `conditions` under `op`.
  void SetConditions(LogicalOperator op, std::vector<Child> conditions) {
    _mode = Mode::MultipleConditions;
    _logicOperator = op;
    _conditions = std::move(conditions);
  }
  std::vector<Child>& Conditions() { return _conditions; }

  static void reflect(engine::TypeInfo<BoolReferenceLevel>& t) {
    t.template base<BoolReferenceBase>().field("_conditions", &BoolReferenceLevel::_conditions);
  }

 protected:
  std::vector<Child> _conditions;
};

class DepthTwo : public BoolReferenceLevel<DepthSealed> {
 public:
  using BoolReferenceLevel::BoolReferenceLevel;
  static void reflect(engine::TypeInfo<DepthTwo>& t);
};

class DepthOne : public BoolReferenceLevel<DepthTwo> {
 public:
  using BoolReferenceLevel::BoolReferenceLevel;
  static void reflect(engine::TypeInfo<DepthOne>& t);
};

/// The boolean reference of components: a condition tree of up to four levels.
class BoolReference : public BoolReferenceLevel<DepthOne> {
 public:
  using BoolReferenceLevel::BoolReferenceLevel;
  static void reflect(engine::TypeInfo<BoolReference>& t);
};

}  // namespace common::variables
