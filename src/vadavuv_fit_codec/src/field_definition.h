#pragma once

#include <cstdint>

#include "vadavuv_fit_codec/src/base_type.h"

namespace vadavuv::fit {

// One field entry of a definition message.
struct FieldDefinition {
  std::uint8_t id = 0;    // FIT field definition number
  std::uint8_t size = 0;  // bytes the field takes in each data message
  BaseType type = BaseType::ENUM;

  bool operator==(const FieldDefinition&) const = default;
};

// One developer field entry of a definition message.
struct DeveloperFieldDefinition {
  std::uint8_t id = 0;
  std::uint8_t size = 0;
  std::uint8_t developerDataIndex = 0;

  bool operator==(const DeveloperFieldDefinition&) const = default;
};

}  // namespace vadavuv::fit
