/*
 * Falls back to elapsed milliseconds from the day's start, so a skipped 02:30 becomes 03:30.
 */
#include "utils/local_day_time.h"

namespace vadavuv {

QDateTime localDateTimeOnDay(const QDate& day, const QTime& time) {
  const QDateTime direct(day, time, Qt::LocalTime);
  if (direct.isValid()) return direct;
  return day.startOfDay(Qt::LocalTime).addMSecs(time.msecsSinceStartOfDay());
}

}  // namespace vadavuv
