#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>

#include "utils/date_time_range.h"

namespace vadavuv {

// Full English weekday name ("Monday") of the date as the value holds it.
QString getWeekDayString(const QDateTime& date);

// The shared "yyyy-MM-dd" form of the date as the value holds it (the key of Polar sleep dates).
QString sleepDateFormat(const QDateTime& date);

// ISO-8601 time duration as Polar writes it ("PT1H30M", "PT45.5S", "-PT5M"): hours, minutes and
// seconds only, seconds rounded to whole milliseconds. Days are not read; no match gives zero.
std::chrono::milliseconds parseDuration(const QString& text);

// Whole elapsed days from start to end (fractions dropped) plus one. Counts elapsed time, so a
// range over a daylight-saving change can count one day fewer than the calendar shows.
int countOfDaysInRange(const DateTimeRange& range);

// The start, then the start plus 24 hours, 48 hours ... countOfDaysInRange entries.
// Throws std::invalid_argument when the end lies two days or more before the start.
QList<QDateTime> daysInRange(const DateTimeRange& range);

}  // namespace vadavuv
