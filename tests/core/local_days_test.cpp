#include "core/local_days.h"

#include "support/local_time.h"

#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

// Every day of three years, at instants early, midday and late on it: each day the arithmetic
// gives is Qt's own day (its start where Qt says the day starts), and only days near an offset
// change are left to Qt. Zones with changes at 03:00 and 04:00 local, one whose day starts in
// the gap at midnight, one with a half-hour change, and one without changes.
TEST(LocalDaysTest, EachDayItGivesIsQtsLocalDay) {
  for (const char* zone : {"Europe/Helsinki", "America/Santiago", "Australia/Lord_Howe", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    const ScopedTimeZone scoped(zone);
    LocalDays days;
    int given = 0, left = 0;
    for (QDate d(2023, 1, 1); d < QDate(2026, 1, 1); d = d.addDays(1)) {
      const qint64 start = d.startOfDay(Qt::LocalTime).toMSecsSinceEpoch() * 1000;
      const qint64 next = d.addDays(1).startOfDay(Qt::LocalTime).toMSecsSinceEpoch() * 1000;
      for (const qint64 us : {start, start + 3'600'000'000LL * 5 / 2, (start + next) / 2, next - 1}) {
        const auto day = days.plainDay(us);
        if (!day) {
          ++left;
          continue;
        }
        ++given;
        EXPECT_EQ(day->first, start) << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(day->second, next) << d.toString(Qt::ISODate).toStdString();
      }
    }
    // Three days around each change at most are left to Qt.
    EXPECT_LE(left, 4 * 3 * 2 * 4) << "given " << given;
    EXPECT_GE(given, 4 * 1000);
  }
}

}  // namespace
}  // namespace vadavuv::core
