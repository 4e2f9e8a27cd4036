/*
 * Checks duration parsing, day counts over a range, weekday names and date texts against fixed
 * values. The local() helper builds the range ends in 2024 and in the machine's zone, so the
 * result around the clock change needs the tests to run under Helsinki time.
 */
#include "utils/time_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv {
namespace {

using std::chrono::milliseconds;

TEST(ParseDuration, HoursMinutesAndRoundedSeconds) {
  struct Case {
    const char* text;
    qint64 ms;
  };
  const Case cases[] = {
      {"", 0},
      {"PT1H30M", 90 * 60'000},
      {"PT45.5S", 45'500},
      {"PT0.0004S", 0},
      {"PT0.0005S", 1},
      {"-PT5M", -5 * 60'000},
      {"P1DT2H", 2 * 3'600'000},
      {"PT2H3M4.25S", 2 * 3'600'000 + 3 * 60'000 + 4'250},
      {"nonsense", 0},
      {"PT10S", 10'000},
  };
  // Text that is no duration gives zero, not an error. Half a millisecond rounds up: 0.0005 s
  // becomes 1 ms, 0.0004 s becomes 0.
  for (const Case& c : cases) EXPECT_EQ(parseDuration(c.text), milliseconds(c.ms)) << c.text;
}

QDateTime local(int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::LocalTime);
}

TEST(DaysInRange, CountsWholeElapsedDaysPlusOne) {
  EXPECT_EQ(countOfDaysInRange({local(3, 1), local(3, 1, 23, 59)}), 1);
  EXPECT_EQ(countOfDaysInRange({local(3, 1, 10), local(3, 3, 10)}), 3);
  const QList<QDateTime> days = daysInRange({local(3, 1, 10), local(3, 3, 10)});
  ASSERT_EQ(days.size(), 3);
  EXPECT_EQ(days[0], local(3, 1, 10));
  EXPECT_EQ(days[2], local(3, 3, 10));
}

TEST(DaysInRange, ElapsedTimeOverTheSpringChangeCountsOneDayFewer) {
  // Helsinki moves to summer time on 31 March 2024; those two calendar days last 47 hours.
  EXPECT_EQ(countOfDaysInRange({local(3, 30), local(4, 1)}), 2);
  // 47 hours hold one whole 24-hour day, plus one makes two entries.
  const QList<QDateTime> days = daysInRange({local(3, 30), local(4, 1)});
  ASSERT_EQ(days.size(), 2);
  EXPECT_EQ(days[1], local(3, 31, 0));
}

// The elapsed time is cut towards zero before one is added: -11 hours give 0 + 1 = 1 day, -35
// hours give -1 + 1 = 0 and an empty list, -49 hours give -2 + 1 = -1, which throws.
TEST(DaysInRange, EndBeforeStart) {
  EXPECT_EQ(daysInRange({local(3, 2, 12), local(3, 2, 1)}), QList<QDateTime>{local(3, 2, 12)});
  EXPECT_TRUE(daysInRange({local(3, 3, 12), local(3, 2, 1)}).isEmpty());
  EXPECT_THROW(daysInRange({local(3, 5), local(3, 2, 23)}), std::invalid_argument);
}

TEST(GetWeekDayString, EnglishFullNames) {
  EXPECT_EQ(getWeekDayString(local(3, 4)), "Monday");
  EXPECT_EQ(getWeekDayString(local(3, 10)), "Sunday");
}

TEST(SleepDateFormat, DateAsHeldWithPadding) {
  EXPECT_EQ(sleepDateFormat(local(3, 4, 23, 59)), "2024-03-04");
  EXPECT_EQ(sleepDateFormat(QDateTime(QDate(2024, 1, 9), QTime(23, 30), Qt::UTC)), "2024-01-09");
}

}  // namespace
}  // namespace vadavuv
