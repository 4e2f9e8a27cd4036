/*
 * Resolves a preset or a pair of dates into a concrete start and end around a given "now", and
 * maps presets to and from their names. toDateTimeRange() reads the clock and passes it to
 * toDateTimeRangeAt(), which tries the preset first and otherwise uses the stored ends with
 * defaults for missing ones. Results are in local time, and the ends of some presets keep the time
 * of day of "now" while others fall on midnight.
 */
#include "vadavuv_ui_library/common/models/vadavuv_time_range.h"

#include <array>

namespace vadavuv::ui {
namespace {

// Indexed by the enum's value, so the order must match the enum exactly. An extra name does not
// compile, but a missing one would leave a null pointer at the end.
constexpr std::array<const char*, kQuickSelectionCount> kNames = {
    "currentCalendarWeek",  "previousCalendarWeek", "previousYearCurrentCalendarWeek",
    "pastRolling7days",     "currentCalendarMonth", "previousCalendarMonth",
    "previousYearCurrentCalendarMonth", "pastRolling28Days", "pastRolling6Months",
    "previousYearPastRolling6Months", "currentCalendarYear", "currentCalendarYearToDate",
    "previousCalendarYear", "pastRolling365Days", "allTime", "customDynamicFromCurrentDate",
    "custom"};

constexpr qint64 kDay = 24 * 3600;

// Steps are 24 hours of elapsed time, not calendar days. Across a change to summer time, noon
// minus 7 days is 11:00 local.
QDateTime minusDays(const QDateTime& t, qint64 days) { return t.addSecs(-days * kDay); }

// Local midnight of a calendar date whose month and day may overflow (13th month, 29 Feb).
QDateTime localMidnight(int year, int month, int day) {
  // Months are counted from 0 to carry into the year. Month 13 of 2024 gives 12, so January 2025;
  // month 0 gives -1, so December 2023.
  int m0 = month - 1;
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  // Days are added from the first of the month, so a day past its end runs on: 29 February 2023
  // becomes 1 March.
  const QDate first(year, m0 + 1, 1);
  return QDateTime(first.addDays(day - 1), QTime(0, 0));
}

}  // namespace

QString quickSelectionName(VadavuvTimeRangeQuickSelection value) {
  return QString::fromLatin1(kNames[static_cast<std::size_t>(value)]);
}

QString toString(VadavuvTimeRangeQuickSelection value) {
  return QStringLiteral("VadavuvTimeRangeQuickSelection.") + quickSelectionName(value);
}

std::optional<VadavuvTimeRangeQuickSelection> parseQuickSelection(const QString& text) {
  // Takes the text after the last dot, or all of it when there is none, so both toString() output
  // and a bare name are accepted. Case matters, and an unknown name gives nullopt.
  const QString name = text.section(QLatin1Char('.'), -1);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == QLatin1String(kNames[i])) return static_cast<VadavuvTimeRangeQuickSelection>(i);
  }
  return std::nullopt;
}

bool VadavuvTimeRange::operator==(const VadavuvTimeRange& other) const {
  // QDateTime compares instants, so the same moment in another zone is equal.
  return start == other.start && end == other.end && type == other.type;
}

DateTimeRange VadavuvTimeRange::toDateTimeRange(bool isDynamic) const {
  return toDateTimeRangeAt(QDateTime::currentDateTime(), isDynamic);
}

DateTimeRange VadavuvTimeRange::toDateTimeRangeAt(const QDateTime& nowIn, bool isDynamic) const {
  using Q = VadavuvTimeRangeQuickSelection;
  // The weekday, month and year below must be those of the local day, whatever zone the caller's
  // time is in.
  const QDateTime now = nowIn.toLocalTime();
  const QDate today = now.date();
  // A dynamic call skips the preset and goes straight to the stored ends.
  if (!isDynamic && type) {
    switch (*type) {
      case Q::currentCalendarWeek:
        // Qt counts Monday as 1, so a Wednesday steps back 2 days to Monday, at the current time
        // of day.
        return {minusDays(now, today.dayOfWeek() - 1), now};
      case Q::previousCalendarWeek:
        return {minusDays(now, 7), minusDays(now, 1)};
      case Q::previousYearCurrentCalendarWeek: {
        const QDateTime t = minusDays(now, 365);
        return {minusDays(t, t.date().dayOfWeek() - 1), t};
      }
      case Q::pastRolling7days:
        return {minusDays(now, 7), now};
      case Q::currentCalendarMonth:
        return {localMidnight(today.year(), today.month(), 1), now};
      case Q::previousCalendarMonth: {
        // One day before the first of this month lies in the previous month, whatever its length.
        // On 15 March 2024 this is 29 February, and the range starts on 1 February.
        const QDateTime e = minusDays(localMidnight(today.year(), today.month(), 1), 1);
        return {localMidnight(e.date().year(), e.date().month(), 1), e};
      }
      case Q::previousYearCurrentCalendarMonth: {
        const QDate t = minusDays(now, 365).date();
        // The month may be 13 here: for December, localMidnight() yields 1 January of the next
        // year, and a day less is 31 December.
        return {localMidnight(t.year(), t.month(), 1),
                minusDays(localMidnight(t.year(), t.month() + 1, 1), 1)};
      }
      case Q::pastRolling28Days:
        return {minusDays(now, 28), now};
      case Q::pastRolling6Months:
        return {minusDays(now, 180), now};
      case Q::previousYearPastRolling6Months: {
        const QDateTime t = localMidnight(today.year() - 1, today.month(), today.day());
        return {minusDays(t, 180), t};
      }
      case Q::currentCalendarYear:
        return {localMidnight(today.year(), 1, 1), localMidnight(today.year(), 12, 31)};
      case Q::currentCalendarYearToDate:
        return {localMidnight(today.year(), 1, 1), now};
      case Q::previousCalendarYear:
        return {localMidnight(today.year() - 1, 1, 1), localMidnight(today.year() - 1, 12, 31)};
      case Q::pastRolling365Days:
        return {minusDays(now, 365), now};
      case Q::allTime:
        // Not unbounded: 20 × 365 = 7300 days back.
        return {minusDays(now, 20 * 365), now};
      case Q::customDynamicFromCurrentDate:
      case Q::custom:
        // The custom presets have no span of their own and use the stored ends below.
        break;
    }
  }
  QDateTime s = start ? start->toLocalTime() : minusDays(now, 30);
  QDateTime e = end ? end->toLocalTime() : now;
  // Guarantees start <= end on this path. A future start without an end is paired with now, for
  // instance, and has to be turned round.
  if (s > e) std::swap(s, e);
  return {s, e};
}

VadavuvTimeRange vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection selection) {
  return VadavuvTimeRange{std::nullopt, std::nullopt, selection};
}

}  // namespace vadavuv::ui
