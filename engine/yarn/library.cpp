/*
 * Builds the table of functions that scripts can call and finds them by name. `standard()` fills
 * an empty library through the same `add` overloads a host uses, and a later `add` or `merge`
 * under a taken name replaces the entry. random, random_range and dice capture the library's
 * generator when they are created. `merge` copies functions but not the generator, so a merged
 * dice goes on drawing from the library it came from.
 */
#include "engine/yarn/library.hpp"

#include <algorithm>
#include <cmath>

namespace engine::yarn {
namespace {
double roundHalfEven(double n) {
  return std::nearbyint(n);
}  // the default mode rounds to even
}  // namespace

Library::Library() : random_(std::make_shared<Random>()) {}

namespace {
double unit(Random& r) {
  return r.next() / 4294967296.0;
}  // [0, 1)
}  // namespace

void Library::add(Function function) {
  // The key is copied out before `function` is moved, so the stored Function keeps its own name
  // too.
  std::string name = function.name;
  functions_.insert_or_assign(std::move(name), std::move(function));
}

void Library::add(std::string name, std::vector<Type> params, Type result,
                  std::function<Value(std::span<const Value>)> call) {
  Function f;
  f.name = name;
  f.params = std::move(params);
  f.result = result;
  // The wrapper drops the context, so functions added this way cannot read visit counts; those
  // that need them go through `add(Function)`.
  f.call = [call = std::move(call)](const FunctionContext&, std::span<const Value> args) {
    return call(args);
  };
  add(std::move(f));
}

void Library::remove(std::string_view name) {
  if (auto it = functions_.find(name); it != functions_.end()) functions_.erase(it);
}

const Function* Library::find(std::string_view name) const {
  // The pointer goes into the map: adding other functions leaves it valid, removing this one does
  // not.
  auto it = functions_.find(name);
  return it == functions_.end() ? nullptr : &it->second;
}

void Library::merge(const Library& other) {
  for (const auto& [name, f] : other.functions_) functions_.insert_or_assign(name, f);
}

Library Library::standard() {
  Library lib;
  auto visits = [](const char* name, Type result, auto fn) {
    Function f;
    f.name = name;
    f.params = {Type::String};
    f.result = result;
    f.call = [fn](const FunctionContext& ctx, std::span<const Value> a) {
      return fn(ctx.visitCount(a[0].text()));
    };
    return f;
  };
  lib.add(visits("visited", Type::Bool, [](double n) { return Value(n > 0); }));
  lib.add(visits("visited_count", Type::Number, [](double n) { return Value(n); }));

  // The generator is shared by copies of the library, so a seeded library stays repeatable.
  std::shared_ptr<Random> rng = lib.random_;
  lib.add("random", {}, Type::Number, [rng](std::span<const Value>) { return Value(unit(*rng)); });
  lib.add("random_range", {Type::Number, Type::Number}, Type::Number,
          [rng](std::span<const Value> a) {
            // The bounds move inward to whole numbers and both can be drawn: 1.5 and 4.2 become 2
            // and 4, and a draw of 0.5 gives 2 + floor(0.5 * 3) = 3.
            double lo = std::ceil(a[0].asNumber()), hi = std::floor(a[1].asNumber());
            if (lo > hi) std::swap(lo, hi);
            if (!std::isfinite(lo) || !std::isfinite(hi)) return Value(lo);
            const double n = unit(*rng);
            return Value(std::min(hi, lo + std::floor(n * (hi - lo + 1))));
          });
  lib.add("dice", {Type::Number}, Type::Number, [rng](std::span<const Value> a) {
    const double sides = std::floor(a[0].asNumber());
    // Written as a negated test so that NaN also ends here. No number is drawn in this case, so
    // the generator's sequence does not move.
    if (!(sides >= 1) || !std::isfinite(sides)) return Value(1);
    const double n = unit(*rng);
    return Value(std::min(sides, 1 + std::floor(n * sides)));
  });
  auto unary = [&lib](const char* name, double (*fn)(double)) {
    lib.add(name, {Type::Number}, Type::Number,
            [fn](std::span<const Value> a) { return Value(fn(a[0].asNumber())); });
  };
  unary("round", roundHalfEven);
  unary("floor", [](double n) { return std::floor(n); });
  unary("ceil", [](double n) { return std::ceil(n); });
  // A whole number goes up by one, a fraction only to the next whole number: 3 and 3.2 both give
  // 4. `dec` mirrors this: 3 gives 2, 3.2 gives 3.
  unary("inc", [](double n) { return std::trunc(n) == n ? n + 1 : std::ceil(n); });
  unary("dec", [](double n) { return std::trunc(n) == n ? n - 1 : std::floor(n); });
  unary("decimal", [](double n) { return n - std::trunc(n); });
  unary("int", [](double n) { return std::trunc(n); });
  lib.add("round_places", {Type::Number, Type::Number}, Type::Number, [](std::span<const Value> a) {
    // Scales, rounds and scales back, with halves going to even: 0.125 to 2 places is 12.5, then
    // 12, then 0.12.
    const double scale = std::pow(10.0, std::trunc(a[1].asNumber()));
    return Value(roundHalfEven(a[0].asNumber() * scale) / scale);
  });
  // Numbers as text the same on every machine, whatever its language: "1234.5", never "1234,5".
  lib.add("format_invariant", {Type::Number}, Type::String,
          [](std::span<const Value> a) { return Value(formatNumber(a[0].asNumber())); });
  lib.add("string", {Type::Any}, Type::String,
          [](std::span<const Value> a) { return Value(a[0].asString()); });
  lib.add("number", {Type::Any}, Type::Number,
          [](std::span<const Value> a) { return Value(a[0].asNumber()); });
  lib.add("bool", {Type::Any}, Type::Bool,
          [](std::span<const Value> a) { return Value(a[0].asBool()); });
  return lib;
}

}  // namespace engine::yarn
