/*
 * Turns JSON into field values, in two stages. Plain values are checked and stored at once, while
 * references to scene objects and the calls of authored events are queued with `ctx.defer`,
 * because the objects they name may not exist yet. `readRecord` drives the first stage key by key,
 * and nested records come back to it through their codec. Fixups depend on the order they were
 * queued in: a call is bound after the reference to its target has been resolved. They also keep
 * references to the context, the output and, for event calls, the JSON, so all of these must stay
 * in place until the fixups have run.
 */
#include "engine/assets/field_codec.hpp"

#include <algorithm>
#include <memory>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace detail {

// The JSON's keys drive the loop, not the type's fields, so a field the file leaves out keeps the
// value it had. An unknown key is reported and the remaining keys are still read, which lets one
// pass report several mistakes.
void readRecord(void* self, const TypeDescriptor& type, const Json& json, ReadContext& ctx,
                std::initializer_list<std::string_view> skip) {
  if (!json.is_object()) {
    ctx.expected("an object of fields", json);
    return;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    // Held in a variable so that the key stays part of the error path while the field, and
    // whatever is nested in it, is read.
    auto scope = ctx.at(key);
    const FieldInfo* field = type.findField(key);
    if (!field) {
      ctx.error("unknown field of " + (type.name.empty() ? std::string("this record") : type.name));
      continue;
    }
    field->read(self, it.value(), ctx);
  }
}

// Looks the file up before loading it, so that a mistyped path and a file that fails to load give
// different messages. Each null result comes with an error line.
Object* loadAssetRef(const std::string& path, ReadContext& ctx) {
  AssetDatabase* assets = ctx.assets();
  if (!assets) {
    ctx.error("assets cannot be referred to here");
    return nullptr;
  }
  if (assets->resolveFile(path).empty()) {
    ctx.error("no asset \"" + path + "\" under the content folder");
    return nullptr;
  }
  Object* asset = assets->load(path);
  if (!asset) ctx.error("the asset \"" + path + "\" could not be loaded");
  return asset;
}

// The caller must have checked that `json` is an object with an "object" key, since indexing a
// const value by a missing key is undefined. When the id or the component name is malformed,
// nothing is queued: `assign` is not called and the field keeps its value.
void deferObjectRef(
    const Json& json, ReadContext& ctx,
    std::function<void(SceneObject*, const std::string&, const std::string&)> assign) {
  const Json& id = json["object"];
  // Unsigned numbers count as integers here too, so those above the int64 range need their own
  // test: 9223372036854775808 would otherwise wrap to a negative id.
  if (!id.is_number_integer() ||
      (id.is_number_unsigned() && !std::in_range<std::int64_t>(id.get<std::uint64_t>()))) {
    auto scope = ctx.at("object");
    ctx.expected("an object id (an integer)", id);
    return;
  }
  std::string component;
  if (json.contains("component")) {
    if (!json["component"].is_string()) {
      auto scope = ctx.at("component");
      ctx.expected("a component type name", json["component"]);
      return;
    }
    component = json["component"].get<std::string>();
  }
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "object" && it.key() != "component") {
      auto scope = ctx.at(it.key());
      ctx.error("unknown key of an object reference");
    }
  const std::int64_t objectId = id.get<std::int64_t>();
  // Copied now, because the scopes that make up the path will have closed when the fixup runs.
  std::string path = ctx.path();
  ctx.defer([&ctx, objectId, component, path, assign = std::move(assign)] {
    auto found = ctx.objects.find(objectId);
    if (found == ctx.objects.end() || !found->second) {
      ctx.errorAt(path, "no object with id " + std::to_string(objectId) + " in this file");
      assign(nullptr, component, path);
      return;
    }
    // "Transform" is exempt because `findComponentByTypeName` answers it without the registry. A
    // type name nobody registered is reported here; a known type that the object lacks is left for
    // `assign` to report.
    if (!component.empty() && component != "Transform" &&
        !TypeRegistry::instance().find(component)) {
      ctx.errorAt(path, "unknown component type \"" + component + "\"");
      assign(nullptr, component, path);
      return;
    }
    assign(found->second, component, path);
  });
}

// Returns the first match in component order when several fit. Null means either an unregistered
// type name or an object without such a component.
Component* findComponentByTypeName(SceneObject& object, std::string_view typeName) {
  if (typeName == "Transform") return &object.transform();
  const TypeDescriptor* type = TypeRegistry::instance().find(typeName);
  if (!type) return nullptr;
  for (const auto& c : object.components())
    if (type->isInstance(c.get())) return c.get();
  return nullptr;
}

// A registered type name wins over the general words "template", "component" and "object". A
// component is identified by the scene object it sits on, as in: Door of "Gate".
std::string describeObject(const Object& object) {
  if (dynamic_cast<const SceneObject*>(&object)) return "scene object \"" + object.name() + "\"";
  const TypeDescriptor* d = TypeRegistry::instance().of(object);
  std::string type = d && !d->name.empty()                     ? d->name
                     : dynamic_cast<const Template*>(&object)  ? "template"
                     : dynamic_cast<const Component*>(&object) ? "component"
                                                               : "object";
  if (auto* c = dynamic_cast<const Component*>(&object))
    return type + " of \"" + c->sceneObject().name() + "\"";
  return type + " \"" + object.name() + "\"";
}

// `out` must hold `max` values, at most 4, and `keys` must name `max` entries. Values the JSON
// doesn't give stay as they were: over (1, 2, 3), the array [5, 6] gives (5, 6, 3) and {"y": 7}
// gives (1, 7, 3). `min` applies to arrays, not to the object form.
bool readFloats(const Json& json, float* out, std::size_t min, std::size_t max,
                const char* const* keys, ReadContext& ctx, const char* what) {
  // Into a copy, so that a bad element leaves every value as it was.
  float values[4];
  std::copy(out, out + max, values);
  if (json.is_array() && json.size() >= min && json.size() <= max) {
    for (std::size_t i = 0; i < json.size(); ++i)
      if (!toFloat(json[i], values[i])) {
        ctx.expected(what, json);
        return false;
      }
    std::copy(values, values + max, out);
    return true;
  }
  if (json.is_object()) {
    for (auto it = json.begin(); it != json.end(); ++it) {
      std::size_t i = 0;
      while (i < max && it.key() != keys[i]) ++i;
      // The test for an unknown key comes first, as `values[i]` would be out of bounds when `i`
      // equals `max`.
      if (i == max || !toFloat(it.value(), values[i])) {
        ctx.expected(what, json);
        return false;
      }
    }
    std::copy(values, values + max, out);
    return true;
  }
  ctx.expected(what, json);
  return false;
}

namespace {
// Null, arrays and objects all count as Object, so a null argument can be read as an empty
// reference.
ArgKind kindOfJson(const Json& j) {
  if (j.is_boolean()) return ArgKind::Bool;
  if (j.is_number_integer() || j.is_number_unsigned()) return ArgKind::Int;
  if (j.is_number_float()) return ArgKind::Float;
  if (j.is_string()) return ArgKind::String;
  return ArgKind::Object;
}

const char* kindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object reference";
  }
  return "?";
}

/// "an integer or an object reference": what the overloads of a method take.
std::string kindsTaken(const std::vector<const MethodInfo*>& methods) {
  // Several overloads may share a kind, for instance two taking different object types; the kind
  // is then listed once.
  std::vector<ArgKind> kinds;
  for (const MethodInfo* m : methods)
    if (std::find(kinds.begin(), kinds.end(), m->arg) == kinds.end()) kinds.push_back(m->arg);
  std::string out;
  for (ArgKind k : kinds) out += (out.empty() ? "" : " or ") + std::string(kindName(k));
  return out;
}

const MethodInfo* firstOfKind(const std::vector<const MethodInfo*>& methods, ArgKind kind) {
  for (const MethodInfo* m : methods)
    if (m->arg == kind) return m;
  return nullptr;
}

// The method and its cast are copied into the closure, so it doesn't depend on the caller's list
// of overloads. The flag is shared by copies of the closure, so an event that fires repeatedly
// logs the mismatch once.
void setInvoke(PersistentCall& call, const MethodInfo& method, const TypeDescriptor& type,
               std::string where) {
  auto warned = std::make_shared<bool>(false);
  call.invoke = [info = method, cast = type.cast, warned, where = std::move(where)](
                    Object& o, const MethodArg& a) {
    void* self = cast ? cast(&o) : nullptr;
    if (self && info.invoke(self, a)) return;
    if (!*warned) {
      *warned = true;
      Log::error(where + ": the event's argument does not fit method \"" + info.name + "\"");
    }
  };
}

// Runs as a fixup, when `call.target` has been resolved. The overload is chosen by the event's own
// argument kind, or by the JSON kind when the file gives an argument. Failures return before
// `setInvoke`, leaving `call.invoke` as it was.
void bindCall(PersistentCall& call, ArgKind dynamic, const Json* argument, ReadContext& ctx,
              const std::string& path) {
  Object* target = call.target.get();
  if (!target) return;  // the target's own error was reported
  const TypeDescriptor* type = TypeRegistry::instance().of(*target);
  if (!type || type->methods.empty()) {
    ctx.errorAt(path + ".target", "the " + describeObject(*target) + " has no methods to call");
    return;
  }
  auto methods = type->findMethods(call.method);
  const std::string owner = "the " + describeObject(*target);
  if (methods.empty()) {
    std::string hint = dynamic_cast<SceneObject*>(target)
                           ? " (name a \"component\" in the target to call its methods)"
                           : "";
    ctx.errorAt(path + ".method", "no method \"" + call.method + "\" on " + owner + hint);
    return;
  }
  const std::string where = ctx.file() + ": " + path;
  const std::string what = "method \"" + call.method + "\" of " + owner;

  if (!argument) {
    // The event's own argument is passed on, or nothing.
    const MethodInfo* method = firstOfKind(methods, dynamic);
    // Fallbacks go from closest to loosest: an int event prefers an Int overload, then Float, then
    // one without a parameter, which drops the value.
    if (!method && dynamic == ArgKind::Int) method = firstOfKind(methods, ArgKind::Float);
    if (!method) method = firstOfKind(methods, ArgKind::None);
    if (!method) {
      ctx.errorAt(path + ".method",
                  what + " takes " + kindsTaken(methods) + ": give the call an \"argument\"");
      return;
    }
    setInvoke(call, *method, *type, where);
    return;
  }

  const ArgKind given = kindOfJson(*argument);
  const MethodInfo* method = firstOfKind(methods, given);
  // Integers widen to Float but not the reverse: 3 suits a Float method, while 3.0 is refused by a
  // method that takes just an Int.
  if (!method && given == ArgKind::Int) method = firstOfKind(methods, ArgKind::Float);
  // An object argument is a reference: {"object": id} or an asset path.
  const bool objectArgument =
      (method && method->arg == ArgKind::Object) ||
      (!method && given == ArgKind::String && firstOfKind(methods, ArgKind::Object));
  // A string counts as an asset path when no String overload exists; if there is one, it stays
  // plain text.
  if (objectArgument) {
    // Shared because resolving an {"object": id} writes to it after this function has returned;
    // the closure queued below keeps it alive until then.
    auto ref = std::make_shared<Ref<Object>>();
    {
      auto scope = ctx.atPath(path + ".argument");
      FieldCodec<Ref<Object>>::read(*ref, *argument, ctx);
    }
    // After the reference's own fixup: then pick the overload whose parameter fits the object.
    ctx.defer([&call, ref, methods, type, where, what, path, &ctx, argument] {
      Object* object = ref->get();
      // The first overload that accepts the object wins, so order matters when one parameter type
      // is a base of another. An overload without an `accepts` test takes any object.
      for (const MethodInfo* m : methods)
        if (m->arg == ArgKind::Object && (!m->accepts || m->accepts(object))) {
          call.hasArgument = true;
          call.argument = *ref;
          setInvoke(call, *m, *type, where);
          return;
        }
      std::string wanted;
      for (const MethodInfo* m : methods)
        if (m->arg == ArgKind::Object)
          if (const TypeDescriptor* d = TypeRegistry::instance().find(m->argType);
              d && !d->name.empty())
            wanted += (wanted.empty() ? "" : " or ") + d->name;
      ctx.errorAt(path + ".argument",
                  "expected " + (wanted.empty() ? std::string("another object") : wanted) +
                      " for " + what + ", got " +
                      (object ? "the " + describeObject(*object) : describeJson(*argument)));
    });
    return;
  }
  if (!method) {
    ctx.errorAt(path + ".argument", "expected " + kindsTaken(methods) + " for " + what + ", got " +
                                        describeJson(*argument));
    return;
  }
  call.hasArgument = true;
  switch (method->arg) {
    case ArgKind::Bool:
      call.argument = argument->get<bool>();
      break;
    // The range is checked at 64 bits before narrowing, since `get<int>` would silently turn
    // 4294967296 into 0.
    case ArgKind::Int: {
      const bool fits = argument->is_number_unsigned()
                            ? std::in_range<int>(argument->get<std::uint64_t>())
                            : std::in_range<int>(argument->get<std::int64_t>());
      if (!fits) {
        call.hasArgument = false;
        ctx.errorAt(path + ".argument", "expected an integer from -2147483648 to 2147483647 for " +
                                            what + ", got " + describeJson(*argument));
        return;
      }
      call.argument = argument->get<int>();
      break;
    }
    case ArgKind::Float: {
      float value = 0;
      if (!toFloat(*argument, value)) {
        call.hasArgument = false;
        ctx.errorAt(path + ".argument", "expected a number within the range of a float for " +
                                            what + ", got " + describeJson(*argument));
        return;
      }
      call.argument = value;
      break;
    }
    case ArgKind::String:
      call.argument = argument->get<std::string>();
      break;
    case ArgKind::None:
    case ArgKind::Object:
      call.hasArgument = false;
      break;
  }
  setInvoke(call, *method, *type, where);
}
}  // namespace

// Takes a bare list or an object holding it under "calls". If neither is found, the existing calls
// are kept; otherwise they are replaced.
void readPersistentCalls(std::vector<PersistentCall>& calls, ArgKind dynamic, const Json& json,
                         ReadContext& ctx) {
  const Json* list = &json;
  if (json.is_object() && json.contains("calls")) list = &json["calls"];
  if (!list->is_array()) {
    ctx.expected("a list of calls [{\"target\", \"method\", \"argument\"}]", json);
    return;
  }
  calls.clear();
  // Sized once, because the fixups hold references to the elements; growing the list before they
  // run would leave those dangling.
  calls.resize(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto scope = ctx.at(i);
    const Json& entry = (*list)[i];
    PersistentCall& call = calls[i];
    // A malformed entry still occupies its slot as an empty call, and the entries after it are
    // read as usual.
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
        !entry["method"].is_string()) {
      ctx.expected("{\"target\": ..., \"method\": \"Name\"}", entry);
      continue;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
        auto keyScope = ctx.at(it.key());
        ctx.error("unknown key of an event call");
      }
    call.method = entry["method"].get<std::string>();
    {
      auto targetScope = ctx.at("target");
      FieldCodec<Ref<Object>>::read(call.target, entry["target"], ctx);
    }
    // Points into the JSON document instead of copying, so the document must outlive the fixup.
    const Json* argument = entry.contains("argument") ? &entry["argument"] : nullptr;
    std::string path = ctx.path();
    // After the target's own fixup, which was deferred first.
    ctx.defer(
        [&call, dynamic, argument, &ctx, path] { bindCall(call, dynamic, argument, ctx, path); });
  }
}

}  // namespace detail

void FieldCodec<Color>::read(Color& out, const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The length is tested before `s[0]` is read, and the digits before `stoi`, which would throw
    // on text that isn't hexadecimal.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) {
      ctx.expected("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
      return;
    }
    // Each pair of digits maps 0 to 255 onto 0 to 1: "#ff8000" gives (1, 0.502, 0), with alpha 1
    // as no fourth pair is present.
    auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    return;
  }
  static const char* const keys[] = {"r", "g", "b", "a"};
  // Alpha starts at 1 and not at the old value, so [r, g, b] is opaque whatever the colour was
  // before.
  float v[4] = {out.r, out.g, out.b, 1};
  if (detail::readFloats(j, v, 3, 4, keys, ctx, "a colour [r, g, b, a] or \"#rrggbb\""))
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Curve>::read(Curve& out, const Json& j, ReadContext& ctx) {
  const Json* keys = &j;
  if (j.is_object() && j.contains("keys")) keys = &j["keys"];
  if (!keys->is_array()) {
    ctx.expected("a curve [[time, value], ...]", j);
    return;
  }
  // Built aside and moved in at the end, so one bad key leaves the old curve whole. An empty list
  // is valid and yields a curve without added keys.
  Curve curve;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    auto scope = ctx.at(i);
    static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
    // Reset for each key, so tangents left out are 0 and don't carry over from the key before: [1,
    // 5, 2] has an in tangent of 2 and an out tangent of 0.
    float v[4] = {0, 0, 0, 0};
    if (!detail::readFloats((*keys)[i], v, 2, 4, names, ctx, "a key [time, value, in, out]"))
      return;
    curve.addKey({v[0], v[1], v[2], v[3]});
  }
  out = std::move(curve);
}

}  // namespace engine
