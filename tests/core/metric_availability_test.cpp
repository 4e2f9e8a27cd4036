/*
 * Checks how the names of metrics are matched against the data that is there, from the rule tables
 * up to the provider that publishes the result. evaluateMetricAvailability turns names into table
 * checks and asks a probe whether each passes. FakeProbe answers from a set and counts its calls,
 * while the DatabaseProbeTest fixture runs the same kind of check on real SQLite and DuckDB files.
 * The provider test then follows loading, listening, refreshing and disposing on top of a fake
 * probe.
 */
#include "core/metric_availability.h"

#include "core/canonical_metrics.h"
#include "core/queryable_metrics_provider.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

// Passes the checks it is told to; counts every check it runs by its statement and arguments.
class FakeProbe : public AvailabilityProbe {
 public:
  // Names the checks that succeed: the bare table, the table with its first bound argument, or the
  // table with its required columns joined by commas, as in "training_samples|hr".
  QSet<QString> passing;  // "table" or "table|arg"
  QHash<QString, int> runs;
  bool passes(const TableCheck& check) override {
    QString key = check.table;
    if (!check.whereArgs.empty()) key += QLatin1Char('|') + QString::fromStdString(check.whereArgs[0].get<std::string>());
    // The statement alone would not tell two integrations apart, as their names are bound to a
    // "?". The argument inside the key keeps them separate counts.
    ++runs[tableCheckSql(check) + key];
    return passing.contains(key) || passing.contains(check.table + QStringLiteral("|") + check.notNullColumns.join(','));
  }
};

// With Garmin sessions and heart-rate samples present, the distance needs the sessions alone, and
// the hr metrics need the samples too. Speed and position samples stay unavailable although their
// sessions exist. Tags and custom metrics are offered without any passing check of their own.
TEST(MetricAvailabilityTest, GarminSessionsOnlyWithHeartRateSamples) {
  FakeProbe probe;
  probe.passing = {"training_sessions|garmin", "training_samples|hr"};
  const QStringList names = kAllQueryableVariables() << "custom.my_metric";
  const auto available = evaluateMetricAvailability(names, probe);
  EXPECT_TRUE(available.value("training.distance"));
  EXPECT_TRUE(available.value("training.hr_samples"));
  EXPECT_TRUE(available.value("training.hr_zone_3"));
  EXPECT_FALSE(available.value("training.speed_samples"));
  EXPECT_FALSE(available.value("training.position_samples"));
  EXPECT_FALSE(available.value("training.power_average"));  // only lap power of Intervals.icu counts
  EXPECT_FALSE(available.value("sleep.duration"));
  EXPECT_FALSE(available.value("stress.stress"));
  EXPECT_TRUE(available.value("tags"));
  EXPECT_TRUE(available.value("custom.my_metric"));
  EXPECT_TRUE(available.value("training.tags"));
  // Each distinct check ran once, whatever the number of metrics behind it.
  for (auto it = probe.runs.cbegin(); it != probe.runs.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// Pins the exact text of the statements. LIMIT 1 means a check asks whether there is a row, not
// how many. Several required columns are joined with AND, so one row must have them all.
TEST(MetricAvailabilityTest, CheckStatements) {
  const auto& training = metricAvailabilitySpecs().at("training");
  EXPECT_EQ(tableCheckSql(training.integrationChecks.front().second.front()),
            "SELECT 1 FROM training_sessions WHERE integration = ? LIMIT 1");
  // The index ties this line to the order of the conditional checks: a check inserted before the
  // position one shifts it.
  EXPECT_EQ(tableCheckSql(training.conditionalChecks[7].check),
            "SELECT 1 FROM training_samples WHERE latitude IS NOT NULL AND longitude IS NOT NULL LIMIT 1");
  // A condition made of blanks counts as none, so no WHERE is written, though a second space
  // remains in front of LIMIT.
  EXPECT_EQ(tableCheckSql(TableCheck{"oura_sleeps", "  ", {}, {}, DatabaseType::sqlite}), "SELECT 1 FROM oura_sleeps  LIMIT 1");
  EXPECT_EQ(training.conditionalChecks.size(), 13u);
  // The two counts fail when a rule is added or dropped, which makes such a change a deliberate
  // one.
  EXPECT_EQ(metricAvailabilitySpecs().size(), 5u);
}

// Gives each test fresh databases in a temporary directory. TearDown closes both while the
// directory still exists, and dir_ is declared first so that it is destroyed last, after the
// handles on the files in it.
class DatabaseProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_shared<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
    duck_ = std::make_shared<duck::DuckDBService>(dir_.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
    duck_->initialize();
  }
  void TearDown() override {
    duck_->close();
    db_->close();
  }
  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
  std::shared_ptr<duck::DuckDBService> duck_;
};

// The same check can fail for several reasons: no row matches the bound id, the row is there but a
// required column is NULL, the table doesn't exist, or no analytical store was given. Each must
// come back as false and not as an exception.
TEST_F(DatabaseProbeTest, RunsBoundRelationalChecksAndAnalyticalOnesWhenTheStoreIsThere) {
  db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                              "VALUES ('a1', 'race', NULL, 'vadavuv', '#f00')"));
  DatabaseAvailabilityProbe probe(*db_, duck_);
  const TableCheck byId{"abstract_tags", "id = ?", {Json("a1")}, {}, DatabaseType::sqlite};
  EXPECT_TRUE(probe.passes(byId));
  EXPECT_FALSE(probe.passes(TableCheck{"abstract_tags", "id = ?", {Json("a2")}, {}, DatabaseType::sqlite}));
  // The row a1 was stored with custom_name NULL, so it meets the condition on the id and still
  // fails the one on the column.
  EXPECT_FALSE(probe.passes(TableCheck{"abstract_tags", "id = ?", {Json("a1")}, {"custom_name"}, DatabaseType::sqlite}));
  EXPECT_FALSE(probe.passes(TableCheck{"no_such_table", {}, {}, {}, DatabaseType::sqlite}));

  const TableCheck heartRate{"training_samples", {}, {}, {"hr"}, DatabaseType::duckdb};
  EXPECT_FALSE(probe.passes(heartRate));
  // The check was false just before and must be true after this one row: the probe looks at the
  // store again and keeps no earlier answer.
  duck_->getConnection()->execute(QStringLiteral(
      "INSERT INTO training_samples (duckdb_session_id, timestamp, hr) VALUES (1, TIMESTAMP '2024-05-04 06:30:00', 120)"));
  EXPECT_TRUE(probe.passes(heartRate));
  EXPECT_FALSE(DatabaseAvailabilityProbe(*db_, nullptr).passes(heartRate));
}

TEST(QueryableMetricsProviderTest, LoadsOnceTellsListenersAndRefreshesFromScratch) {
  // The provider and the test share this probe, so the test can change what passes after the
  // provider has been built.
  auto probe = std::make_shared<FakeProbe>();
  probe->passing = {"training_sessions|garmin"};
  QueryableMetricsProvider provider(probe);
  std::vector<bool> loading;
  QObject::connect(&provider, &QueryableMetricsProvider::loadingChanged, &provider,
                   [&loading](bool value) { loading.push_back(value); });
  EXPECT_FALSE(provider.isLoaded());
  // Loading is finished when the call returns. The listener has then seen one true and one false,
  // in that order.
  provider.initialize();
  EXPECT_TRUE(provider.isLoaded());
  EXPECT_FALSE(provider.isLoading());
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  // Every known metric is listed with an availability, whether or not it has data. What can be
  // offered is the smaller list of availableMetrics.
  EXPECT_EQ(provider.allMetrics().size(), 310u);
  EXPECT_EQ(provider.metricAvailability().size(), 310);
  // Readiness is scored from whatever there is (the training load alone will do), so its names
  // stand beside the training ones.
  for (const auto& m : provider.availableMetrics())
    EXPECT_TRUE(m.variable.startsWith("training.") || m.variable.startsWith("wellness.readiness_")) << m.variable.toStdString();
  EXPECT_FALSE(provider.availableMetrics().empty());
  for (const auto& m : provider.appleHealthMetrics()) EXPECT_TRUE(supportsIntegration(m, "apple_health"));

  provider.initialize();
  EXPECT_EQ(loading.size(), 2u);  // nothing ran again
  // Clearing the counts before the refresh makes the size below the number of distinct checks of
  // the refresh alone.
  probe->runs.clear();
  probe->passing.clear();
  provider.refresh();
  // Every integration check ran again; without data no conditional one is needed.
  EXPECT_EQ(probe->runs.size(), 23);
  // Readiness follows the nights: without them it is not offered either.
  EXPECT_TRUE(provider.availableMetrics().empty());
  provider.dispose();
  EXPECT_TRUE(provider.allMetrics().empty());
}

}  // namespace
}  // namespace vadavuv::core
