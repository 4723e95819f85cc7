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

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry* registry = new TypeRegistry();  // lives as long as static registrations
  return *registry;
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
