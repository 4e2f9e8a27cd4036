/*
 * Date texts are parsed by regular expression and rebuilt through a day count from 1970-01-01, so
 * that months and days out of range roll over instead of failing. Both readers share daysOf, whose
 * smallest qint64 result means that no valid first of the month exists; they turn that, and a
 * count QDate can't hold, into nullopt. titleDate goes the other way, from a date to a text with
 * fixed English month names.
 */
#include "features/assistant_tools/tool_date_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>

namespace vadavuv::assistant_tools {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (any month and day, rolled over).
qint64 daysOf(qint64 year, qint64 month, qint64 day) {
  // Months roll into years first, then days count from the first of that month.
  qint64 m0 = month - 1;
  // Rounds down for negative months too: month 0 gives m0 = -1, so the year drops by (1 + 11) / 12
  // = 1 and the month becomes December, while month 14 gives m0 = 13, the next year's February.
  year += m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  const QDate first(static_cast<int>(year), static_cast<int>(m0 + 1), 1);
  // QDate has no year 0, so such a year ends here; the smallest qint64 can't be mistaken for a
  // real day count.
  if (!first.isValid()) return std::numeric_limits<qint64>::min();
  return QDate(1970, 1, 1).daysTo(first) + (day - 1);
}

}  // namespace

std::optional<ToolDateTime> readToolDateTime(const QString& text) {
  // With the dashes left out, the year's four to six digits give way by backtracking: "20250105"
  // can only match as 2025, 01, 05.
  static const QRegularExpression form(QStringLiteral(
      "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
      "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
      "(?: ?([zZ]|[+-]\\d\\d(?::?\\d\\d)?))?)?$"));
  const auto m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  // Digits only up to six for the year, so these cannot overflow.
  const qint64 year = m.captured(1).toLongLong();
  const qint64 month = m.captured(2).toLongLong();
  const qint64 day = m.captured(3).toLongLong();
  const qint64 hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong();
  const qint64 minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toLongLong();
  const qint64 second = m.captured(6).isEmpty() ? 0 : m.captured(6).toLongLong();
  qint64 micros = 0;
  // Pads or cuts the fraction to six digits: "5" becomes 500000 and "1234567" becomes 123456.
  if (!m.captured(7).isEmpty()) micros = (m.captured(7) + QStringLiteral("000000")).left(6).toLongLong();
  qint64 days = daysOf(year, month, day);
  if (days == std::numeric_limits<qint64>::min()) return std::nullopt;
  qint64 timeMicros = ((hour * 60 + minute) * 60 + second) * 1'000'000 + micros;
  // Carries whole days out of the time: "2025-01-05T25:00" holds 90,000 seconds, so the date moves
  // to 6 January and 01:00 remains.
  days += timeMicros / 86'400'000'000LL;
  timeMicros %= 86'400'000'000LL;
  const QDate date = QDate(1970, 1, 1).addDays(days);
  if (!date.isValid()) return std::nullopt;
  // QTime holds milliseconds only, so the microseconds below that are kept in subMillis and added
  // back for local times.
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(timeMicros / 1000));
  const qint64 subMillis = timeMicros % 1000;
  ToolDateTime out;
  out.writtenDate = date;
  const QString zone = m.captured(8);
  if (!zone.isEmpty()) {
    out.hasZone = true;
    qint64 offsetSeconds = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
      const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
      // "+05:30" becomes "0530" and so 19,800 seconds; the offset is subtracted below because a
      // positive zone is ahead of UTC.
      offsetSeconds = digits.left(2).toLongLong() * 3600 + (digits.size() > 2 ? digits.mid(2, 2).toLongLong() * 60 : 0);
      if (zone.startsWith(QLatin1Char('-'))) offsetSeconds = -offsetSeconds;
    }
    const qint64 us = (days * 86'400'000'000LL + timeMicros) - offsetSeconds * 1'000'000;
    out.moment = DateTime::fromMicroseconds(us, true);
    return out;
  }
  const QDateTime local(date, time, Qt::LocalTime);
  if (!local.isValid()) return std::nullopt;
  const DateTime base = DateTime::fromQDateTime(local);
  out.moment = DateTime::fromMicroseconds(base.microseconds() + subMillis, false);
  return out;
}

std::optional<QDate> readToolDay(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,6})-(\\d{1,4})-(\\d{1,4})"));
  const auto m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  // "2025-2-30" counts 29 days on from 1 February and gives 2 March.
  const qint64 days = daysOf(m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong());
  if (days == std::numeric_limits<qint64>::min()) return std::nullopt;
  const QDate date = QDate(1970, 1, 1).addDays(days);
  if (!date.isValid()) return std::nullopt;
  return date;
}

QString titleDate(const QDate& day) {
  // The day must be valid: an invalid QDate has month 0, which has no entry in this table.
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QStringLiteral("%1 %2, %3")
      .arg(QString::fromLatin1(months[day.month() - 1]))
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(day.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace vadavuv::assistant_tools
