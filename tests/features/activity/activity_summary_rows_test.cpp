// The daily activity rows as dashboards get them: the app's database, the analytical store and
// the metric query engine with the activity reader.
#include "features/activity/data/activity_summary_rows.h"

#include "activity_test_rows.h"
#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/activity/activity_samples.h"
#include "data/vadavuv_database.h"
#include "support/duckdb_fixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::activity {
namespace {

using testing::garminDay;
using testing::may3;
using testing::ouraDay;
using testing::polarDay;
using testing::store;


// Options for tests that call the engine directly but need what the fixture's query() gets: stored
// day rows left apart rather than combined by date.
core::MetricQueryOptions undividedDays() {
  core::MetricQueryOptions options;
  options.performDateCombining = false;
  return options;
}

class ActivityRowsTest : public duck::testing::DuckDBFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first because the lines below use dir_ and service_, which this class
    // inherits.
    DuckDBFixture::SetUp();
    database_ = std::make_unique<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
    engine_ = std::make_unique<core::VadavuvMetricQuery>(
        std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<ActivityDomainReader>(*database_, service_)},
        nullptr);
  }

  // The engine's rows of the days, each provider's row apart.
  core::QueryRows query(const QStringList& metrics, const QStringList& integrations = {},
                        const QDateTime& end = QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59, 999))) {
    core::MetricQueryOptions options;
    options.performDateCombining = false;
    // An empty list adds no filter at all, which leaves the choice of providers to the reader.
    // That differs from asking for no provider.
    if (!integrations.isEmpty()) {
      ui::VadavuvFilter f;
      f.metric = QStringLiteral("integration");
      f.comparison = ui::QueryableItemFilterComparison::equal;
      // All names go into one filter, where a row passes if it equals any of them. Three names
      // therefore give three providers' rows.
      for (const QString& i : integrations) f.values.push_back(i.toStdString());
      options.filters.push_back(f);
    }
    const auto result = engine_->query(metrics, DateTimeRange{may3(), end}, options);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(result.errors.empty());
    return result.rows;
  }

  // Provider names in row order, so a comparison checks the order as well as the set. A row
  // without the key shows up as an empty string.
  static QStringList integrationsOf(const core::QueryRows& rows) {
    QStringList out;
    for (const Json& r : rows) out << QString::fromStdString(r.value("integration", std::string()));
    return out;
  }

  std::unique_ptr<db::VadavuvDatabase> database_;
  // Declared after database_ so that it is destroyed first: its reader was given a reference to
  // that database.
  std::unique_ptr<core::VadavuvMetricQuery> engine_;
};

TEST_F(ActivityRowsTest, ProvidersAreOuraAndPolarUnlessGarminIsNamed) {
  store(*database_, ouraDay(may3()));
  store(*database_, polarDay(may3()));
  store(*database_, garminDay(may3()));
  // The Garmin day is stored too, yet it stays out until a filter names it.
  EXPECT_EQ(integrationsOf(query({"activity.steps"})), (QStringList{"oura", "polar"}));
  EXPECT_EQ(integrationsOf(query({"activity.steps"}, {"garmin"})), (QStringList{"garmin"}));
  // The checks below index the rows, so they also fix the order Oura, Polar, Garmin.
  const auto all = query({"activity.steps"}, {"oura", "polar", "garmin"});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["activity.steps"], 8000);
  EXPECT_EQ(all[1]["activity.steps"], 9000);
  EXPECT_EQ(all[2]["activity.steps"], 10000);
  EXPECT_TRUE(core::isDateTimeValue(all[2]["activity.date"]));
  EXPECT_EQ(all[2]["domainType"], "activity");
  EXPECT_EQ(all[2]["activity.id"], "g-1");
}

TEST_F(ActivityRowsTest, EachNameAddsOnlyItsProvidersColumns) {
  OuraActivity oura = ouraDay(may3());
  // Cleared for the average_heart_rate case below, which expects an unset value to leave its key
  // out of the row.
  oura.averageHeartRate = std::nullopt;
  store(*database_, oura);
  PolarActivity polar = polarDay(may3());
  // Gives 90 active minutes in the table below: 60 + 30, with the 59 seconds dropped rather than
  // rounded up.
  polar.duration = QStringLiteral("PT1H30M59S");
  store(*database_, polar);
  // Stored one day earlier so that it stays out of the table's queries; the last check of this
  // test reads it.
  PolarActivity emptyDuration = polarDay(may3().addDays(-1), 2);
  store(*database_, emptyDuration);
  store(*database_, garminDay(may3()));

  // The name asked for and the key looked up are separate, since a name can fill a differently
  // named column: steps_target on Oura arrives as target_meters, and calories_total on Garmin also
  // brings calories_bmr.
  struct Case {
    const char* name;
    const char* integration;
    const char* key;
    Json expected;  // null: no such key
  };
  const Case cases[] = {
      {"activity.sedentary_time", "oura", "activity.sedentary_time", 30000},
      {"activity.sedentary_time", "polar", "activity.sedentary_time", 28000},
      {"activity.sedentary_time", "garmin", "activity.sedentary_time", nullptr},
      {"activity.active_time_minutes", "oura", "activity.active_time_minutes", 91},
      {"activity.active_time_minutes", "polar", "activity.active_time_minutes", 90},
      {"activity.steps_target", "oura", "activity.target_meters", 9000},
      {"activity.steps_target", "oura", "activity.steps_target", nullptr},
      {"activity.calories_total", "garmin", "activity.calories_bmr", 1700},
      {"activity.average_heart_rate", "oura", "activity.average_heart_rate", nullptr},
  };
  for (const Case& c : cases) {
    const auto rows = query({QString::fromLatin1(c.name)}, {"oura", "polar", "garmin"});
    // Matching the day as well as the provider keeps the Polar row of 2 May from ever standing in
    // for that of 3 May.
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Json& r) {
      return r["integration"] == c.integration && core::dateTimeOf(r["activity.date"])->toQDateTime() == may3();
    });
    ASSERT_NE(it, rows.end()) << c.name << " " << c.integration;
    if (c.expected.is_null()) {
      EXPECT_FALSE(it->contains(c.key)) << c.name << " " << c.integration;
    } else {
      EXPECT_EQ(it->value(c.key, Json()), c.expected) << c.name << " " << c.integration;
    }
  }
  // A provider-qualified name adds its column to that provider's selection only.
  ActivitySummaryRequest qualified;
  qualified.start = may3();
  qualified.end = may3();
  qualified.integrations = QStringList{"oura", "garmin"};
  qualified.variables = QStringList{"garmin.activity.steps"};
  const auto rows = readActivitySummaryRows(*database_, service_.get(), qualified);
  ASSERT_EQ(rows.size(), 2u);
  // The Oura day is still returned as a row; it only lacks the column that was asked of Garmin.
  EXPECT_FALSE(rows[0].contains("activity.steps"));
  EXPECT_EQ(rows[0]["integration"], "oura");
  EXPECT_EQ(rows[1]["activity.steps"], 10000);

  // A Polar day without a duration text has no active minutes.
  const auto earlier = engine_->query({"activity.active_time_minutes"}, DateTimeRange{may3().addDays(-1), may3().addMSecs(-1)},
                                      undividedDays());
  // The range ends one millisecond before 3 May, so only the day without a duration can match.
  ASSERT_EQ(earlier.rows.size(), 1u);
  // The value is a present 0, not an absent key as with an unset heart rate.
  EXPECT_EQ(earlier.rows[0]["activity.active_time_minutes"], 0);
}

// Every day-activity name the metric picker offers for Oura, Polar or Garmin charts that
// provider's stored day under the picked name.
TEST_F(ActivityRowsTest, EveryPickedNameOfAProviderChartsItsStoredDay) {
  OuraActivity oura = ouraDay(may3());
  // The optional fields are filled in because an unset one leaves its column out, and the loop
  // below would then report the picked name as empty.
  oura.averageHeartRate = 61;
  oura.maxHeartRate = 150;
  oura.minHeartRate = 48;
  store(*database_, oura);
  PolarActivity polar = polarDay(may3());
  polar.averageHeartRate = 62;
  polar.maxHeartRate = 151;
  polar.minHeartRate = 49;
  polar.nonWearTimeSeconds = 60;
  polar.averageMetMinutes = 2;
  polar.equivalentWalkingDistanceMeters = 300;
  polar.inactivityAlertCount = 2;
  store(*database_, polar);
  store(*database_, garminDay(may3()));

  int checked = 0;
  for (const auto& metric : core::canonicalMetrics()) {
    // Sample metrics are skipped since they arrive as separate rows per point, not as a column of
    // the day's row.
    if (!metric.variable.startsWith(QLatin1String("activity.")) || metric.kind == ui::MetricKind::sample) continue;
    // A start time in seconds has no chartable meaning of its own.
    if (metric.variable == QLatin1String("activity.start_time")) continue;
    for (const QString& provider : metric.supportedIntegrations) {
      if (provider != QLatin1String("oura") && provider != QLatin1String("polar") && provider != QLatin1String("garmin"))
        continue;
      const auto rows = query({metric.variable}, {provider});
      // One provider with one stored day must give exactly one row; a fatal check, as rows[0] is
      // read next.
      ASSERT_EQ(rows.size(), 1u) << metric.variable.toStdString() << " " << provider.toStdString();
      EXPECT_TRUE(rows[0].contains(metric.variable.toStdString()))
          << metric.variable.toStdString() << " is empty for " << provider.toStdString();
      ++checked;
    }
  }
  // Keeps the test from passing on nothing: if the metric list or the provider names stopped
  // matching, the loop would check no pair at all.
  EXPECT_GT(checked, 50);
  const auto garmin = query({"activity.hr_resting", "activity.stress_qualifier"}, {"garmin"});
  ASSERT_EQ(garmin.size(), 1u);
  EXPECT_EQ(garmin[0]["activity.stress_qualifier"], "calm");
  EXPECT_EQ(query({"activity.hr_average"}, {"polar"})[0]["activity.hr_average"], 62);
  // The total is a sum of two stored parts, 2400 here; the 1700 is the part that is also returned
  // as calories_bmr.
  EXPECT_EQ(query({"activity.calories_total"}, {"garmin"})[0]["activity.calories_total"], 700 + 1700);
}

TEST_F(ActivityRowsTest, SamplesAreReadOnlyForSampleNamesAndReachTheChartAsRows) {
  store(*database_, ouraDay(may3()));
  duck::saveOuraActivitySamples(service_.get(), QStringLiteral("oura-1"), QStringLiteral("1.0,2.0"), QStringLiteral("rest,low"),
                                may3().addSecs(4 * 3600), 60);

  const auto steps = query({"activity.steps"});
  ASSERT_EQ(steps.size(), 1u);
  // Samples are stored for this day, so their absence shows that a plain day metric does not load
  // them.
  EXPECT_FALSE(steps[0].contains("activity.duckdb_samples"));
  EXPECT_FALSE(steps[0].contains("activity.activity_classes"));

  const auto samples = query({"activity.met_samples"});
  // Two MET points and two class slots (one shared instant), then the day's own row.
  std::size_t sampleRows = 0;
  // Sample rows are told from the day's row by their "metric" key. Four of them plus the one day
  // row make the five expected below.
  for (const Json& r : samples)
    if (r.contains("metric")) {
      ++sampleRows;
      EXPECT_TRUE(core::isDateTimeValue(r["timestamp"]));
      EXPECT_EQ(r["domainType"], "activity");
    }
  EXPECT_EQ(sampleRows, 4u);
  EXPECT_EQ(samples.size(), 5u);
}

TEST_F(ActivityRowsTest, ARangeHoldsItsOwnDaysOnly) {
  store(*database_, ouraDay(may3(), "a"));
  store(*database_, ouraDay(may3().addDays(1), "b"));
  store(*database_, ouraDay(may3().addDays(2), "c"));
  // Ending at the last instant of 3 May: the next day's row stays out.
  EXPECT_EQ(query({"activity.steps"}, {"oura"}).size(), 1u);
  // Ending at the midnight of 4 May: that day is in.
  EXPECT_EQ(query({"activity.steps"}, {"oura"}, may3().addDays(1)).size(), 2u);
}

TEST_F(ActivityRowsTest, TwoProvidersOfADayStayTwoRowsWhenTheEngineCombinesDays) {
  store(*database_, ouraDay(may3()));
  store(*database_, polarDay(may3()));
  // No options are passed, so the engine's default date combining applies. Oura's 8000 and Polar's
  // 9000 steps must still not be merged into one row for the day.
  const auto result = engine_->query({"activity.steps"}, DateTimeRange{may3(), may3().addSecs(86399)});
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0]["activity.steps"], 8000);
  EXPECT_EQ(result.rows[1]["activity.steps"], 9000);
}

TEST_F(ActivityRowsTest, AnEmptyProviderListQueriesNobody) {
  store(*database_, ouraDay(may3()));
  ActivitySummaryRequest r;
  r.start = may3();
  r.end = may3();
  // A present but empty list means no provider and gives no rows, while an absent list falls back
  // to the default providers and finds the Oura day. Treating the two alike would break one of
  // these checks.
  r.integrations = QStringList{};
  EXPECT_TRUE(readActivitySummaryRows(*database_, service_.get(), r).empty());
  r.integrations = std::nullopt;
  EXPECT_EQ(readActivitySummaryRows(*database_, service_.get(), r).size(), 1u);
}

}  // namespace
}  // namespace vadavuv::activity
