/*
 * Decides when two boxed values are the same and when one counts as null. valuesEqual settles
 * nulls through isNull first, then lets std::visit pick the SameValue overload for the two kinds
 * held. A dead object reference is treated as null throughout, so a value can turn null after
 * boxing.
 */
#include "game/variables/boxed_value.hpp"

#include <cmath>

namespace common::variables {
namespace {

bool floatsEqual(float a, float b) {
  // NaN is unequal to itself under ==, hence the second test.
  return a == b || (std::isnan(a) && std::isnan(b));
}

struct SameValue {
  bool operator()(const std::monostate&, const std::monostate&) const { return true; }
  bool operator()(float a, float b) const { return floatsEqual(a, b); }
  bool operator()(const engine::Vec2& a, const engine::Vec2& b) const {
    return floatsEqual(a.x, b.x) && floatsEqual(a.y, b.y);
  }
  bool operator()(const engine::Vec3& a, const engine::Vec3& b) const {
    return floatsEqual(a.x, b.x) && floatsEqual(a.y, b.y) && floatsEqual(a.z, b.z);
  }
  bool operator()(const engine::Color& a, const engine::Color& b) const {
    return floatsEqual(a.r, b.r) && floatsEqual(a.g, b.g) && floatsEqual(a.b, b.b) &&
           floatsEqual(a.a, b.a);
  }
  bool operator()(const engine::Ref<engine::Object>& a,
                  const engine::Ref<engine::Object>& b) const {
    return a.get() == b.get();
  }
  template <class K>
  bool operator()(const K& a, const K& b) const {
    return a == b;
  }
  // std::visit needs a call for every pair of kinds; int 1 with float 1 lands here.
  template <class K, class L>
  bool operator()(const K&, const L&) const {
    return false;
  }
};

}  // namespace

bool BoxedValue::isNull() const {
  if (std::holds_alternative<std::monostate>(storage_)) return true;
  auto* ref = std::get_if<engine::Ref<engine::Object>>(&storage_);
  return ref && !ref->alive();
}

engine::Object* BoxedValue::object() const {
  auto* ref = std::get_if<engine::Ref<engine::Object>>(&storage_);
  return ref ? ref->get() : nullptr;
}

std::string_view BoxedValue::kindName() const {
  if (isNull()) return "null";
  static constexpr std::string_view names[] = {"null",    "bool",    "int",   "float", "string",
                                               "Vector2", "Vector3", "Color", "object"};
  static_assert(std::size(names) == std::variant_size_v<Storage>);
  // The names follow the order of Storage: a 32-bit int has index 2 and gives "int".
  return names[storage_.index()];
}

bool valuesEqual(const BoxedValue& a, const BoxedValue& b) {
  // An object that died after boxing reads as null, as a dead ref does.
  const bool aNull = a.isNull(), bNull = b.isNull();
  // An empty value and a dead reference are different kinds, which SameValue would call unequal.
  if (aNull || bNull) return aNull && bNull;
  return std::visit(SameValue{}, a.storage(), b.storage());
}

}  // namespace common::variables
