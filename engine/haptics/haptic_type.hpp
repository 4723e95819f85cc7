/// The kinds of haptic pulse, stored as 32-bit integers in content and saves.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/assets/enum_names.hpp"

namespace engine::haptics {

enum class HapticType : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

/// The kind's name as content files write it ("HeavyImpact"); "Unknown" for other numbers.
std::string_view hapticTypeName(HapticType type);

}  // namespace engine::haptics

ENGINE_ENUM_NAMES(engine::haptics::HapticType,
                  {"Selection", engine::haptics::HapticType::Selection},
                  {"Success", engine::haptics::HapticType::Success},
                  {"Warning", engine::haptics::HapticType::Warning},
                  {"Failure", engine::haptics::HapticType::Failure},
                  {"LightImpact", engine::haptics::HapticType::LightImpact},
                  {"MediumImpact", engine::haptics::HapticType::MediumImpact},
                  {"HeavyImpact", engine::haptics::HapticType::HeavyImpact},
                  {"RigidImpact", engine::haptics::HapticType::RigidImpact},
                  {"SoftImpact", engine::haptics::HapticType::SoftImpact},
                  {"None", engine::haptics::HapticType::None});
