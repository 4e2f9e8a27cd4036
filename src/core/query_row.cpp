/*
 * Turns single row values into numbers or text, and ISO text or epoch milliseconds into
 * date-times, with an empty optional for a date-time that cannot be read.
 */
#include "core/query_row.h"

#include "utils/iso8601.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <array>
#include <cstdint>

namespace vadavuv::core {

bool isNumberValue(const Json& value) { return value.is_number(); }

// Zero also stands for a value that is no number, so callers that must tell them apart ask
// isNumberValue first.
double numberOf(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

QString valueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  // Tested before dump(), because a date-time is stored as binary and would otherwise come out as
  // JSON of its bytes.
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
