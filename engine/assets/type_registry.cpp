/*
 * Keeps one descriptor per C++ type, found by type_index or by content name, and searches its
 * fields and methods. The header's templates drive it: describe() calls create() and lets
 * T::reflect fill the lists, with a base class's members arriving as forwarding wrappers, and
 * add() ends with giveName(). A type that is only described has no entry by name.
 */
#include "engine/assets/type_registry.hpp"

#include <algorithm>

namespace engine {

const FieldInfo* TypeDescriptor::findField(std::string_view field) const {
  // From the back: a derived type's field of the same name wins over its base's.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

std::vector<const MethodInfo*> TypeDescriptor::findMethods(std::string_view method) const {
  std::vector<const MethodInfo*> out;
  for (const auto& m : methods)
    if (m.name == method) out.push_back(&m);
  return out;
}

void detail::inheritMembers(TypeDescriptor& into, const TypeDescriptor& from,
                            void* (*toBase)(void*)) {
  // Entries are appended and findField() searches from the end, so a reflect function must take
  // over its base before adding a field of the same name, or the base's field wins.
  for (const FieldInfo& field : from.fields) {
    FieldInfo f;
    f.name = field.name;
    // The copied field expects a pointer to the base, which may lie at another address inside the
    // derived object, so self is converted first.
    f.readWith_ = [field, toBase](void* self, const Json& j, ReadContext& ctx) {
      field.read(toBase(self), j, ctx);
    };
    into.fields.push_back(std::move(f));
  }
  for (const MethodInfo& method : from.methods) {
    MethodInfo m;
    m.name = method.name;
    m.arg = method.arg;
    m.accepts = method.accepts;
    m.argType = method.argType;
    m.callWith_ = [method, toBase](void* self, const MethodArg& a) {
      return method.invoke(toBase(self), a);
    };
    into.methods.push_back(std::move(m));
  }
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry* registry = new TypeRegistry();  // lives as long as static registrations
  return *registry;
}

TypeDescriptor* TypeRegistry::findMutable(std::type_index type) {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

TypeDescriptor& TypeRegistry::create(std::type_index type, TypeKind kind) {
  auto owned = std::make_unique<TypeDescriptor>();
  TypeDescriptor& d = *owned;
  d.type = type;
  d.kind = kind;
  // The map owns descriptors by pointer, so the reference stays good through a rehash while
  // describing a base adds entries. Callers check first that the type is absent.
  byType_.emplace(type, std::move(owned));
  return d;
}

void TypeRegistry::giveName(TypeDescriptor& d, std::string name) {
  d.name = name;
  // A name given twice leads to the later type.
  byName_[std::move(name)] = &d;
}

const TypeDescriptor* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeDescriptor* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const TypeDescriptor* TypeRegistry::of(const Object& object) const {
  auto it = byType_.find(typeid(object));
  return it == byType_.end() ? nullptr : it->second.get();
}

std::vector<const TypeDescriptor*> TypeRegistry::all() const {
  std::vector<const TypeDescriptor*> out;
  for (const auto& [name, d] : byName_) out.push_back(d);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

}  // namespace engine
