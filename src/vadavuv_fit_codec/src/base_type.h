#pragma once

#include <cstdint>
#include <string>

#include "vadavuv_fit_codec/src/value.h"

namespace vadavuv::fit {

// The 17 FIT base types; the enumerator's value is the base type number a definition carries.
enum class BaseType : std::uint8_t {
  ENUM = 0x00,
  SINT8 = 0x01,
  UINT8 = 0x02,
  SINT16 = 0x83,
  UINT16 = 0x84,
  SINT32 = 0x85,
  UINT32 = 0x86,
  STRING = 0x07,
  FLOAT32 = 0x88,
  FLOAT64 = 0x89,
  UINT8Z = 0x0A,
  UINT16Z = 0x8B,
  UINT32Z = 0x8C,
  BYTE = 0x0D,
  SINT64 = 0x8E,
  UINT64 = 0x8F,
  UINT64Z = 0x90,
};

enum class Endian : std::uint8_t { little, big };

struct BaseTypeExtension {
  static constexpr std::int64_t sint64Max = 0x7FFFFFFFFFFFFFFFLL;
  static constexpr std::uint64_t uint64Max = 0xFFFFFFFFFFFFFFFFULL;

  // The base type of a FIT base type number; FitError(argument, "Not a valid base type") otherwise.
  static BaseType fromValue(int number);
  static bool isValidNumber(int number);
  static int number(BaseType type) { return static_cast<int>(type); }
  // Bytes of one value (1 for STRING: one byte per character).
  static int width(BaseType type) {
    // The high bit marks multi-byte types; the low five bits are the type's index.
    switch (static_cast<std::uint8_t>(type) & 0x1F) {
      case 0x03: case 0x04: case 0x0B: return 2;
      case 0x05: case 0x06: case 0x08: case 0x0C: return 4;
      case 0x09: case 0x0E: case 0x0F: case 0x10: return 8;
      default: return 1;
    }
  }
  // The invalid raw value, in the form raw values of this type are held (empty for STRING).
  static RawValue invalidRawValue(BaseType type);
  static bool isFloat(BaseType type) { return type == BaseType::FLOAT32 || type == BaseType::FLOAT64; }
  static bool is64Bit(BaseType type);
  // "BaseType.UINT16" and the like.
  static std::string toString(BaseType type);
};

}  // namespace vadavuv::fit
