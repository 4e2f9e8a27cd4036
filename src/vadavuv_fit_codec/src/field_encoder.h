#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vadavuv_fit_codec/src/data_message.h"
#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/value.h"

namespace vadavuv::fit {

// The longest text a field can hold: its size byte allows 255 bytes, one of them the final NUL.
inline constexpr std::size_t kMaxTextBytes = 254;

// The encoded (raw) form of a value: (value + offset) × scale, rounded half away from zero for
// integer types. Texts come back unchanged.
RawValue encodeValue(const Field& field, const Value& value, const SubField* subField = nullptr);
// Stores encodeValue(value) as the field's first raw value; texts are cut to kMaxTextBytes at a
// character boundary.
void setValue(Field& field, const Value& value, const SubField* subField = nullptr);
// Bytes of one raw value in the field's base type and the given byte order.
std::vector<std::uint8_t> encodedValueToBytes(const Field& field, const RawValue& encoded, Endian endian);
void appendEncodedValue(std::vector<std::uint8_t>& out, const Field& field, const RawValue& encoded, Endian endian);
// All raw values, zero-padded or cut to the field's size.
std::vector<std::uint8_t> fieldToBytes(const Field& field, Endian endian);
// The same appended to `out`, then zero-padded or cut to `size` bytes (a definition's size).
void appendFieldBytes(std::vector<std::uint8_t>& out, const Field& field, Endian endian, std::size_t size);

// A message class's setter: stores a value for a profile field number through the field's valid
// sub-field; a null value clears the field. FitError(argument) for a number the class lacks.
void setFieldValue(DataMessage& message, int fieldId, const Value& value);

// A setter's argument as a value: null clears the field.
inline Value optionalValue(const std::optional<std::int64_t>& v) { return v ? Value(*v) : Value(); }
inline Value optionalValue(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }

}  // namespace vadavuv::fit
