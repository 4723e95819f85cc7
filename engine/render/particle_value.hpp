/// A number or colour a particle system draws for each new particle: a constant, or uniform
/// between two constants.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"
#include "engine/core/random.hpp"

namespace engine::render {

enum class ParticleValueMode : std::uint8_t { Constant, RandomBetweenTwoConstants };

/// {"mode": "RandomBetweenTwoConstants", "constantMin": 0.1, "constantMax": 0.2}, or a bare
/// number for a constant.
struct ParticleValue {
  ParticleValueMode mode = ParticleValueMode::Constant;
  float constant = 0;
  float constantMin = 0, constantMax = 0;

  ParticleValue() = default;
  ParticleValue(float value) : constant(value), constantMin(value), constantMax(value) {}
  ParticleValue(float min, float max)
      : mode(ParticleValueMode::RandomBetweenTwoConstants), constantMin(min), constantMax(max) {}

  /// The value for one new particle.
  float draw(Random& random) const {
    return mode == ParticleValueMode::Constant ? constant : random.range(constantMin, constantMax);
  }
  bool operator==(const ParticleValue&) const = default;

  static void reflect(TypeInfo<ParticleValue>& t);
};

/// {"mode": "RandomBetweenTwoConstants", "colorMin": ..., "colorMax": ...}, or a bare colour.
struct ParticleColor {
  ParticleValueMode mode = ParticleValueMode::Constant;
  Color color = Color::white();
  Color colorMin = Color::white(), colorMax = Color::white();

  Color draw(Random& random) const {
    return mode == ParticleValueMode::Constant ? color
                                               : Color::lerp(colorMin, colorMax, random.value());
  }

  static void reflect(TypeInfo<ParticleColor>& t);
};

}  // namespace engine::render

ENGINE_ENUM_NAMES(engine::render::ParticleValueMode,
                  {"Constant", engine::render::ParticleValueMode::Constant},
                  {"RandomBetweenTwoConstants",
                   engine::render::ParticleValueMode::RandomBetweenTwoConstants});

template <>
struct engine::FieldCodec<engine::render::ParticleValue> {
  static void read(render::ParticleValue& out, const Json& j, ReadContext& ctx);
};

template <>
struct engine::FieldCodec<engine::render::ParticleColor> {
  static void read(render::ParticleColor& out, const Json& j, ReadContext& ctx);
};
