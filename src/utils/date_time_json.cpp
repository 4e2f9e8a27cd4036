/*
 * Carries a DateTime through JSON as an eight-byte binary value and turns such values into
 * ISO-8601 text on request. dateTimeValue writes the form and dateTimeOf reads it back, so the two
 * must agree on byte order and subtypes.
 */
#include "utils/date_time_json.h"

#include <cstdint>
#include <vector>

namespace vadavuv {
namespace {

// Binary subtypes of a date-time value.
constexpr std::uint64_t kLocalSubtype = 0x4c;  // 'L'
constexpr std::uint64_t kUtcSubtype = 0x55;    // 'U'

// Stops at the first binary found, at whatever depth it lies.
bool holdsBinary(const Json& value) {
  if (value.is_binary()) return true;
  if (value.is_array() || value.is_object()) {
    for (const Json& v : value)
      if (holdsBinary(v)) return true;
  }
  return false;
}

void convert(Json& value) {
  if (value.is_binary()) {
    const auto at = dateTimeOf(value);
    value = at ? Json(at->toIso8601String().toStdString()) : Json();
    return;
  }
  if (value.is_array() || value.is_object()) {
    for (Json& v : value) convert(v);
  }
}

}  // namespace

Json dateTimeValue(const DateTime& value) {
  const auto us = static_cast<std::uint64_t>(value.microseconds());
  std::vector<std::uint8_t> bytes(8);
  // Lowest byte first, whatever the machine's own order: 258 microseconds is 0x0102 and gives 02,
  // 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(us >> (8 * i));
  return Json::binary(std::move(bytes), value.isUtc() ? kUtcSubtype : kLocalSubtype);
}

bool isDateTimeValue(const Json& value) {
  if (!value.is_binary()) return false;
  const auto& b = value.get_binary();
  // The size test also guards dateTimeOf, which reads exactly eight bytes.
  return b.size() == 8 && b.has_subtype() && (b.subtype() == kLocalSubtype || b.subtype() == kUtcSubtype);
}

std::optional<DateTime> dateTimeOf(const Json& value) {
  if (!isDateTimeValue(value)) return std::nullopt;
  const auto& b = value.get_binary();
  std::uint64_t us = 0;
  // Must mirror the shifts in dateTimeValue; the cast back to signed restores instants before
  // 1970.
  for (int i = 0; i < 8; ++i) us |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return DateTime::fromMicroseconds(static_cast<qint64>(us), b.subtype() == kUtcSubtype);
}

Json withIsoDateTimes(const Json& value) {
  Json out = value;
  makeDateTimesIso(out);
  return out;
}

void makeDateTimesIso(Json& value) {
  // Most values hold none: looked through before anything is written.
  if (holdsBinary(value)) convert(value);
}

}  // namespace vadavuv
