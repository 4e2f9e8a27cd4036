/*
 * Writes durations and date spans by filling the patterns of the language in effect. Durations
 * fill numbered places from values the caller has already split; the titles all go through
 * spanTitle, which picks a pattern by the months and years the span touches and fills named
 * places.
 */
#include "l10n/period_format.h"
#include "l10n/calendar_names.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"

#include <utility>

namespace vadavuv::l10n {

// Nothing is carried over: 90 minutes are written as 90, not as an hour and a half. With
// omitZeroMinutes, 0 hours and 0 minutes give the hours form with 0.
QString hoursMinutesText(qint64 hours, qint64 minutes, bool omitZeroMinutes) {
  if (omitZeroMinutes && minutes == 0) return uiText(CommonText::durationHours).arg(hours);
  return uiText(CommonText::durationHoursMinutes).arg(hours).arg(minutes);
}

QString minutesText(qint64 minutes) { return uiText(CommonText::durationMinutes).arg(minutes); }

QString minutesSecondsText(qint64 minutes, qint64 seconds) {
  return uiText(CommonText::durationMinutesSeconds).arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

QString secondsText(qint64 seconds) { return uiText(CommonText::durationSeconds).arg(seconds); }

namespace {

// `oneMonth`, `twoMonths` or `twoYears` as the span from `first` to `last` needs, its named places
// filled: the languages take them in different orders.
QString spanTitle(const QDate& first, const QDate& last, TextKey oneMonth, TextKey twoMonths, TextKey twoYears) {
  // The year is compared first, since a span over New Year differs in month too: 29 December 2025
  // to 4 January 2026 takes twoYears.
  const TextKey pattern = first.year() != last.year() ? twoYears : first.month() != last.month() ? twoMonths : oneMonth;
  QString title = uiText(pattern);
  // dayOfWeek() counts Monday as 1 while weekdayName takes 0 for it, hence the - 1.
  const std::pair<const char*, QString> places[] = {
      {"{week}", QString::number(first.weekNumber())},  {"{weekday}", weekdayName(first.dayOfWeek() - 1)},
      {"{firstDay}", QString::number(first.day())},     {"{firstMonth}", monthName(first.month())},
      {"{firstMonthNumber}", QString::number(first.month())}, {"{firstYear}", QString::number(first.year())},
      {"{lastDay}", QString::number(last.day())},       {"{lastMonth}", monthName(last.month())},
      {"{lastMonthNumber}", QString::number(last.month())}, {"{lastYear}", QString::number(last.year())},
  };
  // A place the pattern lacks is simply not found, so a language may leave any out. The closing
  // brace keeps "{firstMonth}" from matching inside "{firstMonthNumber}".
  for (const auto& [place, value] : places) title.replace(QLatin1String(place), value);
  return title;
}

}  // namespace

QString weekRangeTitle(const QDate& monday) {
  return spanTitle(monday, monday.addDays(6), PlanningText::planningWeekTitleOneMonth, PlanningText::planningWeekTitleTwoMonths,
                   PlanningText::planningWeekTitleTwoYears);
}

QString calendarWeekTitle(const QDate& first) {
  return spanTitle(first, first.addDays(6), CommonText::calendarWeekTitleOneMonth, CommonText::calendarWeekTitleTwoMonths,
                   CommonText::calendarWeekTitleTwoYears);
}

// First and last day are the same, so spanTitle always takes the first pattern; the other two only
// fill its parameters.
QString calendarDayTitle(const QDate& day) {
  return spanTitle(day, day, CommonText::calendarDayTitle, CommonText::calendarDayTitle, CommonText::calendarDayTitle);
}

}  // namespace vadavuv::l10n
