// The records the activity screens show, read from the app's database and analytical store.
#include "features/activity/data/daily_activity_reads.h"

#include "activity_test_rows.h"
#include "core/query_row.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/vadavuv_database.h"
#include "support/duckdb_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::activity {
namespace {

using testing::garminDay;
using testing::may3;
using testing::ouraDay;
using testing::polarDay;
using testing::store;


// Pairs the two stores the reads draw on: the SQLite database opened here holds the provider rows,
// and service_ from the base fixture holds the samples.
class DailyActivityReadsTest : public duck::testing::DuckDBFixture {
 protected:
  void SetUp() override {
    DuckDBFixture::SetUp();
    database_ = std::make_unique<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
  }
  std::unique_ptr<db::VadavuvDatabase> database_;
};

TEST_F(DailyActivityReadsTest, ADayGivesOneRecordPerProviderInProviderOrder) {
  store(*database_, ouraDay(may3()));
  store(*database_, polarDay(may3()));
  store(*database_, garminDay(may3()));
  // The rows are stored at midnight and asked for at 15:00, so only the calendar day of the
  // argument may count.
  const auto all = getDailyActivitySummaryForDate(*database_, service_.get(), may3(15));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].integration, "oura");
  EXPECT_EQ(all[1].integration, "polar");
  EXPECT_EQ(all[2].integration, "garmin");
  EXPECT_EQ(getDailyActivitySummaryForDate(*database_, service_.get(), may3(), QStringLiteral("garmin")).size(), 1u);
  // Unlike "garmin", this name does not narrow the result: all three records come back although no
  // Apple Health row is stored.
  EXPECT_EQ(getDailyActivitySummaryForDate(*database_, service_.get(), may3(), QStringLiteral("apple_health")).size(), 3u);
}

TEST_F(DailyActivityReadsTest, ProviderRowsMapAsTheirTablesSay) {
  PolarActivity polar = polarDay(may3());
  const DailyActivity p = polarActivityToDailyActivity(polar, {}, {}, {});
  // Seconds become whole minutes with the remainder dropped: 1799 gives 29, 3600 gives 60 and 120
  // gives 2. The sedentary figure follows the same rule, 28000 / 60 = 466.
  EXPECT_EQ(p.activeTimeMinutes, 29 + 60 + 2);
  EXPECT_EQ(p.mediumActivityTime, 1799);
  EXPECT_EQ(p.lowActivityTime, 3600);
  EXPECT_EQ(p.highActivityTime, 120);
  EXPECT_EQ(p.sedentaryMetMinutes, 466);
  // With no sedentary seconds the dependent fields fall back to zero. The active time now follows
  // the duration text: 1 h 30 min is 90, and the 59 seconds are dropped.
  polar.sedentaryTimeSeconds = std::nullopt;
  polar.duration = QStringLiteral("PT1H30M59S");
  const DailyActivity noSedentary = polarActivityToDailyActivity(polar, {}, {}, {});
  EXPECT_EQ(noSedentary.sedentaryMetMinutes, 0);
  EXPECT_EQ(noSedentary.restingTime, 0);
  EXPECT_EQ(noSedentary.sedentaryTime, 0);
  EXPECT_EQ(noSedentary.activeTimeMinutes, 90);

  const DailyActivity g = garminActivityToDailyActivity(garminDay(may3()));
  EXPECT_EQ(g.equivalentWalkingDistanceMeters, 54);
  EXPECT_EQ(g.activeTimeMinutes, 1);
  EXPECT_EQ(g.caloriesTotal, 2400);
  EXPECT_EQ(g.stepsTarget, 12000);

  OuraActivity oura = ouraDay(may3());
  oura.class5min = QStringLiteral("0123");
  const DailyActivity o = ouraSummaryToDailyActivity(oura, true);
  EXPECT_EQ(o.activeTimeMinutes, 3600 + 1800 + 119);
  EXPECT_EQ(o.stepsTarget, 9000);
  // Each character is the class of one five-minute slot, counted from the row's day: the fourth
  // one, "3", lands at 00:15.
  const std::map<QDateTime, int> classes{{may3(0, 0), 0}, {may3(0, 5), 1}, {may3(0, 10), 2}, {may3(0, 15), 3}};
  EXPECT_EQ(o.activityClasses, classes);
  // Class samples from the store replace the text entirely; none of the four slots of "0123" may
  // remain beside the 01:00 entry.
  duck::ActivitySamplesData fromStore;
  fromStore.activityClassSamples = {{may3(1, 0), 5}};
  EXPECT_EQ(ouraSummaryToDailyActivity(oura, true, &fromStore).activityClasses, fromStore.activityClassSamples);
  // A character that is no class digit fails the conversion instead of leaving a gap in the day.
  oura.class5min = QStringLiteral("01x");
  EXPECT_THROW(ouraSummaryToDailyActivity(oura, true), std::runtime_error);
}

TEST_F(DailyActivityReadsTest, ARangeGivesEachOuraDayItsOwnHeartRateAndWorksWithoutTheStore) {
  OuraActivity first = ouraDay(may3(), QStringLiteral("a"));
  first.class5min = QStringLiteral("12");
  store(*database_, first);
  store(*database_, ouraDay(may3().addDays(1), QStringLiteral("b")));
  store(*database_, garminDay(may3()));
  // One batch dated 3 May also carries a sample from 4 May. Samples must be assigned by their own
  // time, giving two to the first day and one to the second.
  duck::ContinuousHrData hr;
  hr.integration = QStringLiteral("oura");
  hr.date = QDate(2024, 5, 3);
  hr.data = {{may3(8), 60}, {may3(9), 62}, {may3(8).addDays(1), 70}};
  duck::saveHrSamples(service_.get(), {hr});

  // 86399 seconds after midnight is 23:59:59, so the range covers all of 4 May.
  const QDateTime end = may3().addDays(1).addSecs(86399);
  const auto records = getDailyActivitySummariesForRange(*database_, service_.get(), may3(), end);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].hrSamples.size(), 2u);
  EXPECT_EQ(records[1].hrSamples.size(), 1u);
  EXPECT_EQ(records[1].hrSamples[0]["oura.activity.hr_samples"], 70.0);
  // The store is available but this test saved no class samples in it, so the two classes come
  // from the text "12".
  EXPECT_EQ(records[0].activityClasses.size(), 2u);

  // A null store is allowed: the records still come from SQLite, and only what the store alone
  // holds, such as heart rate, stays empty.
  const auto withoutStore = getDailyActivitySummariesForRange(*database_, nullptr, may3(), end);
  ASSERT_EQ(withoutStore.size(), 3u);
  EXPECT_EQ(withoutStore[0].activityClasses.size(), 2u);  // from the class text
  EXPECT_TRUE(withoutStore[2].hrSamples.empty());
}

// A list that does not name polar suppresses the stored row, whereas an empty list means no
// restriction.
TEST_F(DailyActivityReadsTest, PolarOfAnotherProviderListIsNotRead) {
  store(*database_, polarDay(may3()));
  EXPECT_TRUE(getPolarDailyActivityForRange(*database_, service_.get(), may3(), may3(23), true, nullptr, QStringList{"oura"}).empty());
  EXPECT_EQ(getPolarDailyActivityForRange(*database_, service_.get(), may3(), may3(23), true, nullptr, QStringList{}).size(), 1u);
}

}  // namespace
}  // namespace vadavuv::activity
