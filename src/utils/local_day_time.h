#pragma once

#include <QDateTime>

namespace vadavuv {

// The local date-time of a wall-clock time on a day; a time inside a daylight-saving gap (a day
// may even start in one) moves on by the gap, from Qt's own start of that day.
QDateTime localDateTimeOnDay(const QDate& day, const QTime& time);

}  // namespace vadavuv
