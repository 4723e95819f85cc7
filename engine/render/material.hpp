/// How a surface looks: a colour, a shader and named float properties. Shared as an asset, or
/// copied into an instance that belongs to one renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"

namespace engine::render {

/// The shading programs a material can use.
enum class MaterialShader : std::uint8_t {
  Lit,       ///< Lambert shading from one fixed light above the playfield, with a strong ambient
  Unlit,     ///< the flat colour
  Blob,      ///< a soft round spot fading to its rim (shadow blobs, soft particles)
  FadeLine,  ///< lines: opaque for "dist" world units along the line, then fading out over "fade"
};

class Material final : public Asset {
 public:
  Material() = default;
  explicit Material(Color color, MaterialShader shader = MaterialShader::Lit)
      : color(color), shader(shader) {}

  /// The main colour; its alpha below 1 makes the surface see-through.
  Color color = Color::white();
  MaterialShader shader = MaterialShader::Lit;
  /// Blends with what lies behind it even at full alpha.
  bool transparent = false;

  /// A named float ("dist"); `fallback` when the material has none of that name.
  float getFloat(std::string_view name, float fallback = 0) const;
  bool hasFloat(std::string_view name) const;
  /// Sets (or adds) a named float.
  void setFloat(std::string_view name, float value);
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

  /// True when it is drawn in the blended pass, after every opaque surface.
  bool blends() const {
    return transparent || color.a < 1 || shader == MaterialShader::Blob ||
           shader == MaterialShader::FadeLine;
  }

  /// A copy with the same colour, shader and floats, named "<name> (Instance)", owned by the
  /// caller (renderers keep their instances).
  std::unique_ptr<Material> clone() const;

  static void reflect(TypeInfo<Material>& t);

 private:
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine::render

ENGINE_ENUM_NAMES(engine::render::MaterialShader, {"Lit", engine::render::MaterialShader::Lit},
                  {"Unlit", engine::render::MaterialShader::Unlit},
                  {"Blob", engine::render::MaterialShader::Blob},
                  {"FadeLine", engine::render::MaterialShader::FadeLine});
