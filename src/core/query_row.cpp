#include "core/query_row.h"

#include "utils/iso8601.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <array>
#include <cstdint>

namespace vadavuv::core {

namespace {

// Binary subtypes of a date-time value.
constexpr std::uint64_t kLocalSubtype = 0x4c;  // 'L'
constexpr std::uint64_t kUtcSubtype = 0x55;    // 'U'

}  // namespace

Json dateTimeValue(const DateTime& value) {
  const auto us = static_cast<std::uint64_t>(value.microseconds());
  std::vector<std::uint8_t> bytes(8);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(us >> (8 * i));
  return Json::binary(std::move(bytes), value.isUtc() ? kUtcSubtype : kLocalSubtype);
}

bool isDateTimeValue(const Json& value) {
  if (!value.is_binary()) return false;
  const auto& b = value.get_binary();
  return b.size() == 8 && b.has_subtype() && (b.subtype() == kLocalSubtype || b.subtype() == kUtcSubtype);
}

std::optional<DateTime> dateTimeOf(const Json& value) {
  if (!isDateTimeValue(value)) return std::nullopt;
  const auto& b = value.get_binary();
  std::uint64_t us = 0;
  for (int i = 0; i < 8; ++i) us |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return DateTime::fromMicroseconds(static_cast<qint64>(us), b.subtype() == kUtcSubtype);
}

bool isNumberValue(const Json& value) { return value.is_number(); }

double numberOf(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

QString valueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (const auto dt = dateTimeOf(value)) return dt->toIso8601String();
  return QString::fromStdString(value.dump());
}

std::optional<DateTime> parseIsoDateTime(const QString& text) {
  // The extended date only, and a fraction of at most nine digits.
  const auto fields = parseIso8601(text);
  if (!fields || !fields->extendedDate || fields->fraction.size() > 9) return std::nullopt;
  const auto instant = iso8601Instant(*fields);
  if (!instant) return std::nullopt;
  return DateTime::fromMicroseconds(instant->microseconds, instant->utc);
}

std::optional<DateTime> localFromMilliseconds(qint64 ms) { return DateTime::tryFromMilliseconds(ms, false); }

}  // namespace vadavuv::core
