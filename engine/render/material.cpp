#include "engine/render/material.hpp"

#include "engine/assets/read_context.hpp"

ENGINE_REGISTER(engine::render::Material, "Material")

namespace engine::render {

float Material::getFloat(std::string_view name, float fallback) const {
  for (const auto& [key, value] : floats_)
    if (key == name) return value;
  return fallback;
}

bool Material::hasFloat(std::string_view name) const {
  for (const auto& entry : floats_)
    if (entry.first == name) return true;
  return false;
}

void Material::setFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

std::unique_ptr<Material> Material::clone() const {
  auto copy = std::make_unique<Material>(color, shader);
  copy->transparent = transparent;
  copy->floats_ = floats_;
  copy->setName(name() + " (Instance)");
  return copy;
}

void Material::reflect(TypeInfo<Material>& t) {
  t.field("color", &Material::color)
      .field("shader", &Material::shader)
      .field("transparent", &Material::transparent)
      .custom("floats", [](Material& m, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) {
          ctx.expected("an object of named numbers {\"dist\": 1}", j);
          return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
          auto scope = ctx.at(it.key());
          float value = 0;
          if (detail::toFloat(it.value(), value))
            m.setFloat(it.key(), value);
          else
            ctx.expected("a number", it.value());
        }
      });
}

}  // namespace engine::render
