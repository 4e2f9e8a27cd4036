/*
 * Converts between local date-times and ISO weeks, taking week 1 as the week that holds 4 January.
 */
#include "vadavuv_ui_library/utils/calendar_weeks.h"

namespace vadavuv::ui {
namespace {

constexpr qint64 kDay = 24 * 3600;

QDateTime localJanuary4(int year) { return QDate(year, 1, 4).startOfDay(); }

}  // namespace

IsoWeekAndYear getIsoWeekAndYear(const QDateTime& dateIn) {
  const QDateTime date = dateIn.toLocalTime();
  // The week's Thursday decides its year: Friday 1 January 2021 moves to Thursday 31 December
  // 2020, which gives week 53 of 2020.
  const QDateTime thursday = date.addSecs((4 - date.date().dayOfWeek()) * kDay);
  const QDateTime jan4 = localJanuary4(thursday.date().year());
  const QDateTime firstThursday = jan4.addSecs((4 - jan4.date().dayOfWeek()) * kDay);
  const qint64 days = firstThursday.msecsTo(thursday) / (kDay * 1000);
  return {static_cast<int>(days / 7 + 1), thursday.date().year()};
}

QDateTime weekOnly(const QDateTime& dateIn) {
  const QDate d = dateIn.toLocalTime().date();
  // Steps by calendar days, not seconds, so the result is the start of Monday even across a DST
  // change.
  return d.addDays(1 - d.dayOfWeek()).startOfDay();
}

QDateTime getMondayOfIsoWeek(int week, int year) {
  const QDateTime jan4 = localJanuary4(year);
  const QDateTime mondayOfWeek1 = jan4.addSecs(-(jan4.date().dayOfWeek() - 1) * kDay);
  return mondayOfWeek1.addSecs(static_cast<qint64>(week - 1) * 7 * kDay);
}

QDateTime normalizeWeekToReferenceYear(const QDateTime& date, int referenceYear) {
  return getMondayOfIsoWeek(getIsoWeekAndYear(date).week, referenceYear);
}

}  // namespace vadavuv::ui
