/*
 * Writes Garmin, Polar and Oura samples through their save functions into the fixture's DuckDB and
 * reads them back, grouped by local day or as metric/value entries for a time range. The cases
 * cover repeated timestamps, malformed items, a failed write, day boundaries and a null service.
 * Times are built as Qt::LocalTime, so the UTC equivalents given in comments hold only when the
 * process runs in the Helsinki zone.
 */
#include "support/duckdb_fixture.h"

#include "data/duckdb/activity/activity_samples.h"

namespace vadavuv::duck::testing {
namespace {

// 2024-05-04 local midnight in Helsinki (UTC+3) is 2024-05-03 21:00 UTC.
QDateTime local(int h, int m) { return QDateTime(QDate(2024, 5, 4), QTime(h, m), Qt::LocalTime); }
// Polar text carries absolute epoch milliseconds, whereas Garmin keys are second offsets from a
// start given in epoch seconds.
QString ms(const QDateTime& t) { return QString::number(t.toMSecsSinceEpoch()); }

class ActivitySamplesTest : public DuckDBFixture {
 protected:
  // Indexing with [d] creates an empty entry if the day is missing, so isEmpty() on this result
  // can't tell an absent day from an empty one.
  ActivitySamplesData day(const QString& integration, QDate d = QDate(2024, 5, 4)) {
    return getMultipleActivitySamplesFromDuckDB(*service_, {d}, integration)[d];
  }
};

TEST_F(ActivitySamplesTest, DuplicateTimestampInOneBatchKeepsTheDayWithLaterValue) {
  const QDateTime start = local(8, 0);
  // "60" and "060" name the same second; the later entry wins instead of failing the insert.
  saveGarminActivitySamples(service_.get(), QStringLiteral("g1"), QDate(2024, 5, 4), QStringLiteral("{\"0\": 60, \"60\": 70, \"060\": 75}"),
                            start.toSecsSinceEpoch(), 10800);
  const auto d = day(QStringLiteral("garmin"));
  ASSERT_EQ(d.hrSamples.size(), 2u);
  // Offset 60 s from 08:00 is 08:01, where 75 has replaced 70; the other sample is 60 at 08:00.
  EXPECT_EQ(d.hrSamples.at(local(8, 1)), 75);

  // Polar: a zone item repeating a time overwrites the earlier one; steps share the row.
  savePolarActivitySamples(service_.get(), local(0, 0), QStringLiteral("%1;100,%1;120,%2;1;2;3").arg(ms(local(9, 0)), ms(local(9, 5))),
                           QStringLiteral("%1;2;600,%1;3;900,%2;4").arg(ms(local(9, 0)), ms(local(9, 5))));
  const auto p = day(QStringLiteral("polar"));
  ASSERT_EQ(p.stepSamples.size(), 1u);
  EXPECT_EQ(p.stepSamples.at(local(9, 0)), 120);
  auto range = getActivitySamplesForRange(service_.get(), local(0, 0), local(0, 0).addDays(1), QStringLiteral("polar"));
  // All three entries belong to 09:00: steps 120, zone 3, duration 900. The 09:05 items add
  // nothing, as one has too many fields and the other lacks a duration.
  ASSERT_EQ(range[QDate(2024, 5, 4)].size(), 3u);  // steps, zone_index, zone_duration
  EXPECT_EQ(range[QDate(2024, 5, 4)][1].metric, QStringLiteral("zone_index"));
  EXPECT_EQ(range[QDate(2024, 5, 4)][1].value, Json(3));
}

TEST_F(ActivitySamplesTest, FailedWriteKeepsPreviousSamples) {
  const QDateTime start = local(8, 0);
  saveGarminActivitySamples(service_.get(), QStringLiteral("g1"), QDate(2024, 5, 4), QStringLiteral("{\"0\": 60}"), start.toSecsSinceEpoch(), 0);
  // The 600 makes this write throw, and the earlier 60 must survive, so replacing a day's rows has
  // to succeed or fail as a whole.
  EXPECT_ANY_THROW(saveGarminActivitySamples(service_.get(), QStringLiteral("g1"), QDate(2024, 5, 4), QStringLiteral("{\"0\": 600}"),
                                             start.toSecsSinceEpoch(), 0));
  EXPECT_EQ(day(QStringLiteral("garmin")).hrSamples.at(start), 60);
  // "{}" stores nothing but clears the day.
  saveGarminActivitySamples(service_.get(), QStringLiteral("g1"), QDate(2024, 5, 4), QStringLiteral("{}"), start.toSecsSinceEpoch(), 0);
  EXPECT_TRUE(day(QStringLiteral("garmin")).isEmpty());
}

TEST_F(ActivitySamplesTest, OuraMetAndClassesMergeByTime) {
  saveOuraActivitySamples(service_.get(), QStringLiteral("o1"), QStringLiteral("1.5,x,2.5"), QStringLiteral(" HIGH ,rest,unknown"),
                          local(4, 0), 300);
  const auto d = day(QStringLiteral("oura"));
  // Values are 300 s apart by position. The unparsable "x" is dropped but keeps its 04:05 slot, so
  // 2.5 lands on 04:10.
  ASSERT_EQ(d.metSamples.size(), 2u);
  EXPECT_DOUBLE_EQ(d.metSamples.at(local(4, 10)), 2.5);
  // Class names are matched after trimming and ignoring case, so " HIGH " gives 4, while "unknown"
  // is stored as 0.
  EXPECT_EQ(d.activityClassSamples.at(local(4, 0)), 4);
  EXPECT_EQ(d.activityClassSamples.at(local(4, 10)), 0);
  // MET and class share a row per time; 04:05 has a class only, which makes three rows.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity_samples")), 3);
}

TEST_F(ActivitySamplesTest, LocalDayBoundaries) {
  // 23:59 local belongs to that day, midnight to the next: under UTC+3 both are the previous UTC day.
  savePolarActivitySamples(service_.get(), local(0, 0),
                           QStringLiteral("%1;5,%2;6").arg(ms(local(23, 59)), ms(local(0, 0).addDays(1))), QString());
  auto days = getMultipleActivitySamplesFromDuckDB(*service_, {QDate(2024, 5, 4), QDate(2024, 5, 5)},
                                                   QStringLiteral("polar"));
  EXPECT_EQ(days[QDate(2024, 5, 4)].stepSamples.size(), 1u);
  EXPECT_EQ(days[QDate(2024, 5, 5)].stepSamples.size(), 1u);
  // Days not asked for are ignored; asked-for days without rows are present and empty.
  auto one = getMultipleActivitySamplesFromDuckDB(*service_, {QDate(2024, 5, 6)}, QStringLiteral("polar"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one.begin()->second.isEmpty());
}

TEST(ActivitySamplesWithoutServiceTest, RangeReadIsEmptyWithoutService) {
  EXPECT_TRUE(getActivitySamplesForRange(nullptr, local(0, 0), local(23, 0), QStringLiteral("polar")).empty());
  // With a null service the write returns quietly instead of throwing, so callers needn't check
  // first.
  EXPECT_NO_THROW(savePolarActivitySamples(nullptr, local(0, 0), QStringLiteral("1;2"), QString()));
}

}  // namespace
}  // namespace vadavuv::duck::testing
