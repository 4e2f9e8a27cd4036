#pragma once

#include <QDateTime>

namespace vadavuv::ui {

struct IsoWeekAndYear {
  int week = 1;
  int year = 1970;
};

// ISO-8601 week of a local date-time, counting whole elapsed 24-hour spans from the Thursday of
// week 1, so a time shortly after midnight can land one week short across a DST change.
IsoWeekAndYear getIsoWeekAndYear(const QDateTime& date);

// Monday 00:00 local of the date's week.
QDateTime weekOnly(const QDateTime& date);

// Monday of the ISO week, reached by adding exact hours to the Monday of week 1: after a DST change
// the result is 01:00 (or 23:00 the day before) instead of midnight.
QDateTime getMondayOfIsoWeek(int week, int year);

// Monday of the same ISO week number in the reference year (week 53 of a 52-week year rolls over).
QDateTime normalizeWeekToReferenceYear(const QDateTime& date, int referenceYear);

}  // namespace vadavuv::ui
