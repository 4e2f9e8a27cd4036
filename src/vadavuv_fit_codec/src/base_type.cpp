/*
 * Converts FIT base type numbers to the enum and gives the raw value that marks a field of each
 * type as holding no data. Numbers from a file go through the validity check before the cast, so
 * fromValue() yields only listed enumerators.
 */
#include "vadavuv_fit_codec/src/base_type.h"

#include <algorithm>
#include <cctype>

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

namespace {

// With no default case, a compiler can warn when a new enumerator is not handled; the return at
// the end covers values outside the enum.
const char* nameOf(BaseType type) {
  switch (type) {
    case BaseType::ENUM: return "ENUM";
    case BaseType::SINT8: return "SINT8";
    case BaseType::UINT8: return "UINT8";
    case BaseType::SINT16: return "SINT16";
    case BaseType::UINT16: return "UINT16";
    case BaseType::SINT32: return "SINT32";
    case BaseType::UINT32: return "UINT32";
    case BaseType::STRING: return "STRING";
    case BaseType::FLOAT32: return "FLOAT32";
    case BaseType::FLOAT64: return "FLOAT64";
    case BaseType::UINT8Z: return "UINT8Z";
    case BaseType::UINT16Z: return "UINT16Z";
    case BaseType::UINT32Z: return "UINT32Z";
    case BaseType::BYTE: return "BYTE";
    case BaseType::SINT64: return "SINT64";
    case BaseType::UINT64: return "UINT64";
    case BaseType::UINT64Z: return "UINT64Z";
  }
  return "UNKNOWN";
}

}  // namespace

// The whole number must match, flag bit included: 0x84 is valid but 0x04 is not, though both have
// the index 4 in their low five bits.
bool BaseTypeExtension::isValidNumber(int number) {
  switch (number) {
    case 0x00: case 0x01: case 0x02: case 0x83: case 0x84: case 0x85: case 0x86: case 0x07:
    case 0x88: case 0x89: case 0x0A: case 0x8B: case 0x8C: case 0x0D: case 0x8E: case 0x8F:
    case 0x90:
      return true;
    default:
      return false;
  }
}

BaseType BaseTypeExtension::fromValue(int number) {
  if (!isValidNumber(number)) {
    throw FitError(FitErrorKind::argument,
                   "Not a valid base type: value: " + std::to_string(number), "value");
  }
  return static_cast<BaseType>(number);
}

bool BaseTypeExtension::is64Bit(BaseType type) {
  return type == BaseType::SINT64 || type == BaseType::UINT64 || type == BaseType::UINT64Z;
}

// Signed types use their largest value, unsigned types and BYTE all bits set, and the Z types
// zero, so a zero in a UINT8Z field means no data.
RawValue BaseTypeExtension::invalidRawValue(BaseType type) {
  switch (type) {
    case BaseType::ENUM: case BaseType::UINT8: case BaseType::BYTE: return std::int64_t{0xFF};
    case BaseType::SINT8: return std::int64_t{0x7F};
    case BaseType::SINT16: return std::int64_t{0x7FFF};
    case BaseType::UINT16: return std::int64_t{0xFFFF};
    case BaseType::SINT32: return std::int64_t{0x7FFFFFFF};
    // Held in 64 bits this is 4294967295, not -1, so it matches only raw values widened without
    // sign.
    case BaseType::UINT32: return std::int64_t{0xFFFFFFFF};
    case BaseType::STRING: return std::monostate{};
    // Floats are compared by bit pattern; see Field::isInvalidRaw.
    case BaseType::FLOAT32: case BaseType::FLOAT64: return std::monostate{};
    case BaseType::UINT8Z: case BaseType::UINT16Z: case BaseType::UINT32Z: return std::int64_t{0};
    case BaseType::SINT64: return std::int64_t{sint64Max};
    // This value does not fit a signed 64-bit integer, so the unsigned 64-bit types use the other
    // alternative of RawValue. Comparisons must use the same alternative.
    case BaseType::UINT64: return std::uint64_t{uint64Max};
    case BaseType::UINT64Z: return std::uint64_t{0};
  }
  return std::monostate{};
}

std::string BaseTypeExtension::toString(BaseType type) { return std::string("BaseType.") + nameOf(type); }

}  // namespace vadavuv::fit
