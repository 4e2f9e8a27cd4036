/*
 * Turns field values into record bytes in two stages. Setting goes from setFieldValue through
 * setValue, where encodeValue applies offset and scale and the raw result is stored in the field.
 * Writing takes the stored raw values and appends them in the field's base type and the caller's
 * byte order, with no further scaling.
 */
#include "vadavuv_fit_codec/src/field_encoder.h"

#include <bit>
#include <cmath>
#include <string>

#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/utils/utf8.h"

namespace vadavuv::fit {

namespace {

// Only the low `width` bytes of `v` are written, which keeps a small negative number right in a
// narrow field: -2 at width 2 gives FE FF in little endian, FF FE in big endian.
void putUnsigned(std::vector<std::uint8_t>& out, std::uint64_t v, int width, Endian endian) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) {
    const auto byte = static_cast<std::uint8_t>(v >> (8 * i));
    out[at + static_cast<std::size_t>(endian == Endian::little ? i : width - 1 - i)] = byte;
  }
}

std::uint64_t integerBits(const Field& field, const RawValue& encoded) {
  if (const auto* i = std::get_if<std::int64_t>(&encoded)) return static_cast<std::uint64_t>(*i);
  if (const auto* u = std::get_if<std::uint64_t>(&encoded)) return *u;
  // Beyond 2^53 a double can't hold every whole number, so a 64-bit field takes no double, not
  // even a whole one.
  if (BaseTypeExtension::is64Bit(field.type())) {
    throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs a 64-bit integer value");
  }
  // The bound stays below 2^63 (about 9.22e18), as casting a double outside the int64_t range is
  // undefined.
  if (const auto* d = std::get_if<double>(&encoded); d && std::isfinite(*d) && std::trunc(*d) == *d &&
                                                      std::fabs(*d) < 9.2e18) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(*d));
  }
  throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs an integer value, got " +
                                         describe(encoded));
}

}  // namespace

RawValue encodeValue(const Field& field, const Value& value, const SubField* subField) {
  if (isText(value) || isNull(value)) return value;
  const std::optional<double> scale = subField ? std::optional<double>(subField->scale) : field.scale();
  const std::optional<double> offset = subField ? std::optional<double>(subField->offset) : field.offset();
  // The sub-field's type only decides about rounding here; appendEncodedValue writes with the
  // field's own type.
  const BaseType type = subField ? subField->type : field.type();
  // Unscaled values skip the double arithmetic, so large 64-bit integers keep all their digits.
  // They are not rounded either: 2.5 for an integer field passes here and is refused by
  // integerBits.
  if (isUnitOrAbsent(scale, 1.0) && isUnitOrAbsent(offset, 0.0)) return value;
  // With offset 500 and scale 5, 100.5 becomes (100.5 + 500) × 5 = 3002.5, which an integer type
  // stores as 3003.
  const double scaled = (*toDouble(value) + offset.value_or(0.0)) * scale.value_or(1.0);
  if (BaseTypeExtension::isFloat(type)) return scaled;
  const double rounded = std::round(scaled);
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) {
    throw FitError(FitErrorKind::type, "Value " + describe(value) + " is out of range for field " + std::string(field.name()));
  }
  return static_cast<std::int64_t>(rounded);
}

void setValue(Field& field, const Value& value, const SubField* subField) {
  RawValue encoded = encodeValue(field, value, subField);
  if (auto* text = std::get_if<std::string>(&encoded); text && text->size() > kMaxTextBytes) {
    *text = std::string(cutUtf8(*text, kMaxTextBytes));
  }
  field.setEncodedValue(0, std::move(encoded));
}

// Each check throws before the first byte is appended, so a refused value leaves `out` as it was.
void appendEncodedValue(std::vector<std::uint8_t>& out, const Field& field, const RawValue& encoded, Endian endian) {
  if (isNull(encoded)) throw FitError(FitErrorKind::argument, "Invalid argument: encodedValue", "encodedValue");
  const BaseType type = field.type();
  switch (type) {
    case BaseType::STRING: {
      const auto* text = std::get_if<std::string>(&encoded);
      if (!text) throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs a text value");
      out.insert(out.end(), text->begin(), text->end());
      out.push_back(0);
      return;
    }
    case BaseType::FLOAT32: {
      const auto d = toDouble(encoded);
      if (!d || isText(encoded)) throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs a number");
      putUnsigned(out, std::bit_cast<std::uint32_t>(static_cast<float>(*d)), 4, endian);
      return;
    }
    case BaseType::FLOAT64: {
      const auto d = toDouble(encoded);
      if (!d) throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs a number");
      putUnsigned(out, std::bit_cast<std::uint64_t>(*d), 8, endian);
      return;
    }
    default:
      if (isText(encoded)) throw FitError(FitErrorKind::type, "Field " + std::string(field.name()) + " needs a number");
      putUnsigned(out, integerBits(field, encoded), BaseTypeExtension::width(type), endian);
      return;
  }
}

std::vector<std::uint8_t> encodedValueToBytes(const Field& field, const RawValue& encoded, Endian endian) {
  std::vector<std::uint8_t> out;
  appendEncodedValue(out, field, encoded, endian);
  return out;
}

void appendFieldBytes(std::vector<std::uint8_t>& out, const Field& field, Endian endian, std::size_t size) {
  const std::size_t at = out.size();
  for (int i = 0; i < field.length(); ++i) appendEncodedValue(out, field, field.encodedValue(i), endian);
  // Cutting to the field's own size comes first, so surplus value bytes never fill the padding: 6
  // bytes of values in a field of size 4, with `size` 8, give 4 value bytes and 4 zeros.
  out.resize(at + static_cast<std::size_t>(field.size()), 0);
  out.resize(at + size, 0);
}

std::vector<std::uint8_t> fieldToBytes(const Field& field, Endian endian) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(field.size()));
  appendFieldBytes(out, field, endian, static_cast<std::size_t>(field.size()));
  return out;
}

void setFieldValue(DataMessage& message, int fieldId, const Value& value) {
  Field* field = message.fieldForWriting(fieldId);
  if (!field) {
    throw FitError(FitErrorKind::argument, "Message " + std::string(message.name()) + " has no field " +
                                               std::to_string(fieldId));
  }
  if (isNull(value)) {
    field->clear();
    return;
  }
  // The sub-field is chosen from the message's fields as they stand now, so a field that decides
  // the choice has to be set before this one.
  setValue(*field, value, field->getValidSubField(message.fields()));
}

}  // namespace vadavuv::fit
