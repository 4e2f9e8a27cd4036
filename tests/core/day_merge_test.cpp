/*
 * Checks how rows of several domains are folded into rows per calendar day, and how a row's domain
 * is found. The tests build rows with local or UTC instants, pass them to mergeRowsByDay and look
 * at the row count, the key order and the "date" the merge adds. A day gets as many rows as its
 * busiest domain has, so two sessions of one day never overwrite each other. One test also sends
 * its rows through applyRollup, to show that both agree on where a day starts.
 */
#include "core/day_merge.h"

#include "core/vadavuv_metric_query.h"
#include "support/local_time.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

Json at(int y, int m, int d, int h) {
  return dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime)));
}
DateTime midnight(int y, int m, int d) { return DateTime::localMidnight(y, m, d); }

// Lists the keys in the order the row holds them, which lets a test check the column order as well
// as the content.
QStringList keys(const Json& row) {
  QStringList out;
  for (auto it = row.begin(); it != row.end(); ++it) out << QString::fromStdString(it.key());
  return out;
}

TEST(DayMergeTest, DomainsOfOneDayBecomeOneRowWithDateLast) {
  // The night at 23:00 and the session at 18:00 share 2 May and differ in domain, so they fold
  // into one row. The session of 1 May gets its own, and the days come out in the order they were
  // first seen.
  const QueryRows rows{
      Json{{"sleep.start_time", at(2024, 5, 2, 23)}, {"sleep.duration", 28000}, {"domainType", "sleep"}},
      Json{{"training.start_time", at(2024, 5, 2, 18)}, {"training.distance", 10000}, {"domainType", "training"}},
      Json{{"training.start_time", at(2024, 5, 1, 7)}, {"training.distance", 5000}, {"domainType", "training"}},
  };
  const QueryRows out = mergeRowsByDay(rows);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(keys(out[0]), QStringList({"sleep.start_time", "sleep.duration", "domainType", "training.start_time",
                                        "training.distance", "date"}));
  EXPECT_EQ(dateTimeOf(out[0]["date"]), midnight(2024, 5, 2));
  EXPECT_EQ(out[0]["domainType"], "training");  // the later value in place
  EXPECT_EQ(out[1]["training.distance"], 5000);
  EXPECT_EQ(dateTimeOf(out[1]["date"]), midnight(2024, 5, 1));
}

TEST(DayMergeTest, TwoSessionsOfOneDayBothKeepTheirValues) {
  const QueryRows rows{
      Json{{"training.start_time", at(2024, 5, 2, 7)}, {"training.distance", 5000}, {"domainType", "training"}},
      Json{{"training.start_time", at(2024, 5, 2, 18)}, {"training.distance", 10000}, {"domainType", "training"}},
      Json{{"sleep.start_time", at(2024, 5, 2, 1)}, {"sleep.duration", 28000}, {"domainType", "sleep"}},
  };
  // Traced: the 07:00 session opens the first row of 2 May. The 18:00 one is of the same domain,
  // so it opens a second. The sleep row finds no sleep in the first row yet and joins it there.
  const QueryRows out = mergeRowsByDay(rows);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["training.distance"], 5000);
  EXPECT_EQ(out[0]["sleep.duration"], 28000);  // the day's sleep joins the first row of the day
  EXPECT_EQ(out[1]["training.distance"], 10000);
  EXPECT_FALSE(out[1].contains("sleep.duration"));
  // Rows of one day share the same "date" value, so later steps can still group them.
  EXPECT_EQ(out[1]["date"], out[0]["date"]);
}

// A row needs a readable day to be placed. Text that is no date counts as no date here: the row is
// left out and nothing is raised, so one bad row doesn't cost the others.
TEST(DayMergeTest, RowsWithoutOrWithUnreadableDatesAreDropped) {
  const QueryRows rows{
      Json{{"training.distance", 1}},
      Json{{"date", "not a date"}, {"training.distance", 2}},
      Json{{"date", "2024-05-02"}, {"training.distance", 3}},
  };
  const QueryRows out = mergeRowsByDay(rows);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]["training.distance"], 3);
}

TEST(DayMergeTest, UtcDatesMergeOnTheirUtcCalendarDay) {
  // 22:30 UTC on 2 May is already 3 May in Helsinki; the UTC value keeps its own day.
  const Json late = dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(22, 30), Qt::UTC)));
  const QueryRows out = mergeRowsByDay({Json{{"time", late}, {"v", 1}}});
  ASSERT_EQ(out.size(), 1u);
  // The added "date" is a local midnight even though the source was UTC: the year, month and day
  // are read in UTC and then used as a local calendar day.
  EXPECT_EQ(dateTimeOf(out[0]["date"]), midnight(2024, 5, 2));
}

// "domainType" wins over the keys. Without it the first dotted key decides, so an undotted "date"
// is skipped, and a leading integration as in "garmin.training.distance" gives way to the part
// after it. With no dotted key the result is empty.
TEST(DayMergeTest, RowDomainFromTypeOrFirstDottedKey) {
  EXPECT_EQ(rowDomain(Json{{"domainType", "sleep"}, {"training.x", 1}}), QStringLiteral("sleep"));
  EXPECT_EQ(rowDomain(Json{{"date", 1}, {"wellness.readiness_score", 80.0}}), QStringLiteral("wellness"));
  EXPECT_EQ(rowDomain(Json{{"garmin.training.distance", 1}}), QStringLiteral("training"));
  EXPECT_EQ(rowDomain(Json{{"tags", 1}}), QString());
}

TEST(DayMergeTest, ADayThatStartsInADaylightSavingGapMergesAndRollsUpAtItsFirstInstant) {
  // Must stand before any local QDateTime is made, because local values are converted with the
  // zone in force at that moment.
  const ScopedTimeZone santiago("America/Santiago");
  const QDateTime opening = QDate(2024, 9, 8).startOfDay();  // 01:00: midnight is skipped
  // Guards the premise: if the zone data had no gap on this day, the checks below would pass
  // without testing anything.
  ASSERT_EQ(opening.time(), QTime(1, 0));
  const DateTime day = DateTime::fromQDateTime(opening);
  EXPECT_EQ(DateTime::localMidnight(2024, 9, 8), day);
  const auto onTheEighth = [](int h) {
    return dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 9, 8), QTime(h, 0))));
  };
  const QueryRows rows{Json{{"training.start_time", onTheEighth(9)}, {"training.distance", 5.0}, {"domainType", "training"}},
                       Json{{"training.start_time", onTheEighth(18)}, {"training.distance", 7.0}, {"domainType", "training"}}};
  const QueryRows merged = mergeRowsByDay(rows);
  // The merge keeps both sessions as rows of their own, while the daily sum below folds them into
  // one, 5.0 + 7.0 = 12.0. Both must carry 01:00 as the start of the day.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(dateTimeOf(merged[0]["date"]), day);
  const QueryRows rolled = applyRollup(rows, ui::RollupType::sum, ui::RollupTimeframe::day);
  ASSERT_EQ(rolled.size(), 1u);
  EXPECT_EQ(dateTimeOf(rolled[0]["date"]), day);
  EXPECT_DOUBLE_EQ(rolled[0]["training.distance"].get<double>(), 12.0);
}

TEST(DayMergeTest, ManyRowsOfOneDomainOnADayEachGetTheirOwnRowInOrder) {
  QueryRows rows;
  const DateTime noon = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
  for (int i = 0; i < 500; ++i) {
    // One activity row a second, and after each hundredth a training row with the same time: i =
    // 0, 100, 200, 300 and 400 give five of them.
    rows.push_back(Json{{"time", dateTimeValue(noon.plusSeconds(i))}, {"v", i}, {"domainType", "activity"}});
    if (i % 100 == 0) rows.push_back(Json{{"time", dateTimeValue(noon.plusSeconds(i))}, {"t", i}, {"domainType", "training"}});
  }
  const QueryRows merged = mergeRowsByDay(rows);
  // Still 500 and not 505, since the training rows join existing rows and add none.
  ASSERT_EQ(merged.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(merged[i]["v"], i);
    // The n-th training row of the day joins the day's n-th row.
    EXPECT_EQ(merged[i].contains("t"), i < 5) << i;
  }
  // The fifth training row, made at i = 400, sits in row 4. It is placed by its rank among the
  // day's training rows, not by its time.
  EXPECT_EQ(merged[4]["t"], 400);
}

}  // namespace
}  // namespace vadavuv::core
