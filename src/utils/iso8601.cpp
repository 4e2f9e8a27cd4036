/*
 * Parses a date or date-time into fields with one anchored pattern, then turns those fields into
 * microseconds since the epoch. parseIso8601 checks the calendar date and the clock time through
 * Qt, so iso8601Instant builds its date-times without checking ranges again. There, only a local
 * time without a zone can still give null.
 */
#include "utils/iso8601.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace vadavuv {

std::optional<Iso8601Fields> parseIso8601(const QString& text) {
  // The dashes are optional, so backtracking splits "20240305": the year first takes 202403, then
  // gives digits back until 2024, 03 and 05 fit.
  static const QRegularExpression pattern(QStringLiteral(
      "^([+-]?\\d{4,6})(-?)(\\d{2})(-?)(\\d{2})"
      "(?:[T ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?)?"
      "(\\s*)(?:(Z|z)|([+-])(\\d{2})(?::?(\\d{2}))?)?$"));
  const QString trimmed = text.trimmed();
  const auto m = pattern.match(trimmed);
  if (!m.hasMatch()) return std::nullopt;
  Iso8601Fields fields;
  fields.date = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(5).toInt());
  if (!fields.date.isValid()) return std::nullopt;
  fields.extendedDate = !m.captured(2).isEmpty() && !m.captured(4).isEmpty();
  fields.hasTime = !m.captured(6).isEmpty();
  fields.hour = fields.hasTime ? m.captured(6).toInt() : 0;
  fields.minute = m.captured(7).isEmpty() ? 0 : m.captured(7).toInt();
  fields.second = m.captured(8).isEmpty() ? 0 : m.captured(8).toInt();
  if (!QTime(fields.hour, fields.minute, fields.second).isValid()) return std::nullopt;
  fields.fraction = m.captured(9);
  fields.zoneGap = m.captured(10);
  if (!m.captured(11).isEmpty()) {
    fields.hasZone = true;
  } else if (!m.captured(12).isEmpty()) {
    fields.hasZone = true;
    fields.offsetMinutes = m.captured(13).toInt() * 60 + (m.captured(14).isEmpty() ? 0 : m.captured(14).toInt());
    // Negating the sum covers hours and minutes together: "-05:30" gives 330, then -330.
    if (m.captured(12) == QLatin1String("-")) fields.offsetMinutes = -fields.offsetMinutes;
  }
  fields.surroundingBlanks = trimmed.size() != text.size();
  return fields;
}

std::optional<Iso8601Instant> iso8601Instant(const Iso8601Fields& fields) {
  const QTime time(fields.hour, fields.minute, fields.second);
  qint64 fractionMicros = 0;
  // Padding keeps the place value: "5" becomes 500000 microseconds, while "1234567" is cut to
  // 123456.
  if (!fields.fraction.isEmpty()) fractionMicros = fields.fraction.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();
  if (!fields.hasZone) {
    const QDateTime local(fields.date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return Iso8601Instant{local.toMSecsSinceEpoch() * 1000 + fractionMicros, false};
  }
  const QDateTime utc(fields.date, time, Qt::UTC);
  // Clocks east of UTC run ahead, so the offset is subtracted: 12:00 at +120 minutes is 10:00 UTC.
  return Iso8601Instant{(utc.toMSecsSinceEpoch() - qint64(fields.offsetMinutes) * 60000) * 1000 + fractionMicros, true};
}

}  // namespace vadavuv
