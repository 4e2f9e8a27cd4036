/*
 * Checks which key of a row supplies its date and how the value under it is read. Whole names such
 * as "date" and "time" are tried first, in a fixed priority, and after them the keys that qualify
 * by their suffix, in row order. The two groups treat bad text differently: under a suffix key it
 * is passed over, under an own key it raises RowDateError.
 */
#include "core/data/row_date.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

DateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
  return DateTime::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime));
}

TEST(RowDateTest, FindsTheDateByKeyPriorityThenBySuffix) {
  // Late in the evening of 2 May, so a result taken from it can't be confused with the 3 May of
  // the date texts.
  const DateTime sleepStart = local(2024, 5, 2, 23, 10);
  struct Case {
    const char* what;
    Json row;
    std::optional<DateTime> date;
  };
  const Case cases[] = {
      {"date text wins over a start time", Json{{"sleep.start_time", dateTimeValue(sleepStart)}, {"date", "2024-05-03"}},
       local(2024, 5, 3)},
      {"time before date", Json{{"date", "2024-05-03"}, {"time", dateTimeValue(sleepStart)}}, sleepStart},
      {"null date passes to the next key", Json{{"date", nullptr}, {"training.start_time", dateTimeValue(sleepStart)}},
       sleepStart},
      {"a real under date is passed over", Json{{"date", 1.5}}, std::nullopt},
      {"calendar_date and end_time do not qualify",
       Json{{"sleep.calendar_date", "2024-05-03"}, {"sleep.end_time", "2024-05-03T07:00:00"}}, std::nullopt},
      {"first qualifying key in row order", Json{{"activity.date", "2024-05-01"}, {"x.timestamp", "2024-05-09"}},
       local(2024, 5, 1)},
      {"unreadable suffix text is passed over", Json{{"a.date", "soon"}, {"b.created_at", "2024-05-04"}},
       local(2024, 5, 4)},
      {"a bare suffix key qualifies", Json{{"timestamp", 0}}, DateTime::fromMicroseconds(0, false)},
      {"an integer is milliseconds in local time", Json{{"date", 0}}, DateTime::fromMicroseconds(0, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares optionals, so a row that must give no date is checked by the same line as the
    // others.
    EXPECT_EQ(getSuitableDateTimeFromDataPoint(c.row), c.date);
  }
}

TEST(RowDateTest, UnreadableOwnDateKeyRaises) {
  EXPECT_THROW(getSuitableDateTimeFromDataPoint(Json{{"date", "tomorrow"}}), RowDateError);
  // An integer counts as milliseconds, and this one times 1000 does not fit in 64 bits of
  // microseconds. An error is expected in place of a wrapped date.
  EXPECT_THROW(getSuitableDateTimeFromDataPoint(Json{{"week", std::numeric_limits<qint64>::max()}}), RowDateError);
}

}  // namespace
}  // namespace vadavuv::core
