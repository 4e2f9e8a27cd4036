#include "core/query_row.h"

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
  static const QRegularExpression pattern(QStringLiteral(
      R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
  const auto m = pattern.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
  const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
  const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  qint64 micros = 0;
  if (const QString f = m.captured(7); !f.isEmpty()) micros = f.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();
  const QString zone = m.captured(8);
  if (zone.isEmpty()) {
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return DateTime::fromMicroseconds(local.toMSecsSinceEpoch() * 1000 + micros, false);
  }
  qint64 offsetSeconds = 0;
  if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
    const QString digits = QString(zone).remove(QLatin1Char(':'));
    offsetSeconds = digits.mid(1, 2).toInt() * 3600 + (digits.size() > 3 ? digits.mid(3, 2).toInt() * 60 : 0);
    if (zone.startsWith(QLatin1Char('-'))) offsetSeconds = -offsetSeconds;
  }
  const QDateTime utc(date, time, Qt::UTC);
  return DateTime::fromMicroseconds((utc.toMSecsSinceEpoch() - offsetSeconds * 1000) * 1000 + micros, true);
}

std::optional<DateTime> localFromMilliseconds(qint64 ms) { return DateTime::tryFromMilliseconds(ms, false); }

}  // namespace vadavuv::core
