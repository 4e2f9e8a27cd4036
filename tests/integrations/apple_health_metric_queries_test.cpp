// The engine's view of stored Apple Health rows: domains from the names, the older name forms
// refused, sleep dated by its bedtime day, activity sums, daily vital statistics, and the
// activity reader carrying the Apple Health rows only when the integration filter takes them.
#include "integrations/apple_health/apple_health_metric_queries.h"

#include <gtest/gtest.h>

#include "core/query_row.h"
#include "features/activity/data/activity_summary_rows.h"
#include "features/activity/data/apple_health_activity_table.h"
#include "features/sensing/data/apple_health_vitals_table.h"
#include "features/sleep/data/apple_health_sleep_table.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

// Stores a fixed set of Apple Health rows around 1 March 2024 straight in the tables and checks
// what the query functions and the activity reader make of them. SetUp runs before each test and
// leaves the same two activity rows, three heart rates and one night, so the expected numbers can
// be worked out from it. The tests themselves only read. The first two call the query functions
// directly, while the last goes through the reader that wraps the activity domain's own.
class AppleHealthMetricQueriesTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    activity::AppleHealthActivitiesCompanion a;
    a.id = QStringLiteral("src_2024-03-01");
    a.day = QStringLiteral("2024-03-01");
    a.date = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    a.steps = 9000;
    a.activeEnergyBurned = 300.4;
    a.basalEnergyBurned = 1500.3;
    a.sourceDevices = QStringLiteral("[]");
    a.sourceName = QStringLiteral("Apple Watch");
    db_->insert(a);
    // The same day and steps under another id, with no source name. The tests expect a single
    // activity row of 9000 steps, so this one must neither show up as a second row nor raise the
    // sum to 18000.
    auto nameless = a;
    nameless.id = QStringLiteral("other_2024-03-01");
    nameless.sourceName = std::optional<QString>();
    db_->insert(nameless);
    int n = 0;
    for (double v : {50.0, 60.0, 70.0}) {
      sensing::AppleHealthVitalsCompanion c;
      c.id = QStringLiteral("v%1").arg(n);
      // The id above uses n before it is raised here, so the rows are v0 at 08:00, v1 at 09:00 and
      // v2 at 10:00.
      c.timestamp = QDateTime(QDate(2024, 3, 1), QTime(8 + n++, 0));
      c.dataType = QStringLiteral("heart_rate");
      c.value = v;
      c.unit = QStringLiteral("BEATS_PER_MINUTE");
      c.sourceDeviceId = QStringLiteral("W");
      c.sourceName = QStringLiteral("Apple Watch");
      c.recordingMethod = QStringLiteral("automatic");
      db_->insert(c);
    }
    // The day column holds the waking day, 2 March, while the bedtime is 23:00 on 1 March, so a
    // test can tell which of the two dates a query reports.
    db_->execute(QStringLiteral("INSERT INTO apple_health_sleeps (id, bedtime_start, bedtime_end, day, total_sleep_duration, "
                                "time_in_bed, source_device_id, source_name, recording_method) VALUES "
                                "('s1', ?, ?, '2024-03-02', 420, 480, 'W', 'Apple Watch', 'automatic')"),
                 {db::DateTime::toSql(QDateTime(QDate(2024, 3, 1), QTime(23, 0))),
                  db::DateTime::toSql(QDateTime(QDate(2024, 3, 2), QTime(7, 0)))},
                 {QStringLiteral("apple_health_sleeps")});
  }
  // Both bounds are the same midnight; a test that needs the hours of 1 March, such as the 23:00
  // bedtime, adds a day to the end.
  const QDateTime start{QDate(2024, 3, 1), QTime(0, 0)};
  const QDateTime end{QDate(2024, 3, 1), QTime(0, 0)};
};

TEST_F(AppleHealthMetricQueriesTest, RowsPerDomainInOrder) {
  const auto rows = queryAppleHealthData(*db_, start, end.addDays(1),
                                         {QStringLiteral("sleep.total_sleep_duration"), QStringLiteral("activity.steps"),
                                          QStringLiteral("activity.calories_total"), QStringLiteral("sensing.heart_rate_avg"),
                                          QStringLiteral("sensing.heart_rate_count")});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["domainType"], "sleep");
  EXPECT_EQ(rows[0]["sleep.total_sleep_duration"], 420);
  EXPECT_EQ(core::dateTimeOf(rows[0]["date"])->toQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)))
      << "the bedtime's day";
  EXPECT_EQ(rows[1]["activity.steps"], 9000);
  // The parts are added before rounding: 300.4 + 1500.3 = 1800.7 gives 1801, whereas rounding each
  // part first would give 1800.
  EXPECT_EQ(rows[1]["activity.calories_total"], 1801);
  EXPECT_EQ(rows[1]["integration"], "apple_health");
  EXPECT_DOUBLE_EQ(rows[2]["sensing.heart_rate_avg"].get<double>(), 60.0);
  EXPECT_EQ(rows[2]["sensing.heart_rate_count"], 3);
}

TEST_F(AppleHealthMetricQueriesTest, NamesAndForms) {
  EXPECT_TRUE(queryAppleHealthData(*db_, start, end, {QStringLiteral("activity.steps"), QStringLiteral("apple_health.sleep.duration")})
                  .empty());
  // "health_watch" also begins with "health", so the check has to compare the whole part before
  // the first dot.
  EXPECT_FALSE(detectDeprecatedAppleHealthFormat(QStringLiteral("health_watch.training.duration")));
  EXPECT_TRUE(detectDeprecatedAppleHealthFormat(QStringLiteral("health.training.duration")));
  // Letters become lower case, the space and bracket together become one underscore, and the
  // closing bracket leaves none at the end.
  EXPECT_EQ(normalizeAppleHealthVitalType(QStringLiteral("Heart Rate (bpm)")), "heart_rate_bpm");
  EXPECT_TRUE(queryAppleHealthData(*db_, start, end, {QStringLiteral("activity.hr_average")}).empty())
      << "a name the domain does not know gives no row";
}

TEST_F(AppleHealthMetricQueriesTest, TheActivityReaderAddsAppleHealthRowsForItsFilter) {
  AppleHealthAugmentedReader reader(std::make_shared<activity::ActivityDomainReader>(*db_, duck_), *db_);
  core::DomainReadRequest request;
  request.start = start;
  request.end = end;
  request.variables = {QStringLiteral("activity.steps")};
  request.requestedNames = request.variables;
  auto apple = [](const core::QueryRows& rows) {
    // A row without an integration key reads as an empty string and is not counted.
    return std::count_if(rows.begin(), rows.end(), [](const Json& r) { return r.value("integration", "") == "apple_health"; });
  };
  EXPECT_EQ(apple(reader.read(request)), 1);
  // A filter that names only another integration keeps the Apple Health rows out; with no filter
  // set, as above, they are added.
  request.integrations = QStringList{QStringLiteral("oura")};
  EXPECT_EQ(apple(reader.read(request)), 0);
}

}  // namespace
}  // namespace vadavuv::integrations
