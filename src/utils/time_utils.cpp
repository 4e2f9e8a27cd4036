/*
 * Stateless helpers that turn dates and durations into text or numbers and back. Day lists are
 * built on the elapsed-time count: daysInRange takes its length from countOfDaysInRange, so a
 * change to the counting rule also changes the list.
 */
#include "utils/time_utils.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace vadavuv {

QString getWeekDayString(const QDateTime& date) {
  // The locale is fixed, so the weekday name does not follow the user's system language.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(date.date(), QStringLiteral("dddd"));
}

QString sleepDateFormat(const QDateTime& date) { return date.date().toString(QStringLiteral("yyyy-MM-dd")); }

std::chrono::milliseconds parseDuration(const QString& input) {
  if (input.isEmpty()) return std::chrono::milliseconds(0);
  QString text = input;
  // The sign is taken off first and put back on the finished total, so "-PT5M" is read as 300000
  // ms and returned as -300000.
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const qsizetype pt = text.indexOf(QStringLiteral("PT"));
  if (pt >= 0) text.remove(pt, 2);

  static const QRegularExpression hoursPattern(QStringLiteral("(\\d+)H"));
  static const QRegularExpression minutesPattern(QStringLiteral("(\\d+)M"));
  static const QRegularExpression secondsPattern(QStringLiteral("(\\d+\\.?\\d*)S"));
  // Each unit is searched for by itself, so a missing one counts as zero: "PT1H30M" gives 3600000
  // + 1800000 = 5400000 ms.
  const auto h = hoursPattern.match(text);
  const auto m = minutesPattern.match(text);
  const auto s = secondsPattern.match(text);
  const qint64 hours = h.hasMatch() ? h.captured(1).toLongLong() : 0;
  const qint64 minutes = m.hasMatch() ? m.captured(1).toLongLong() : 0;
  const double seconds = s.hasMatch() ? s.captured(1).toDouble() : 0.0;

  // std::llround rounds halves away from zero.
  const qint64 total = hours * 3'600'000 + minutes * 60'000 + std::llround(seconds * 1000.0);
  return std::chrono::milliseconds(negative ? -total : total);
}

int countOfDaysInRange(const DateTimeRange& range) {
  const qint64 elapsedMs = range.start.msecsTo(range.end);
  // Division truncates toward zero, as whole days of a signed duration do.
  return static_cast<int>(elapsedMs / 86'400'000LL) + 1;
}

QList<QDateTime> daysInRange(const DateTimeRange& range) {
  const int count = countOfDaysInRange(range);
  // A count of 0 passes and gives an empty list: an end 30 hours before the start truncates to -1
  // day, plus one.
  if (count < 0) throw std::invalid_argument("daysInRange: the range ends before it starts");
  QList<QDateTime> days;
  days.reserve(count);
  for (int i = 0; i < count; ++i) days << range.start.addMSecs(qint64(i) * 86'400'000LL);
  return days;
}

}  // namespace vadavuv
