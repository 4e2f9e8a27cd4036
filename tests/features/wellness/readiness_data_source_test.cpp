// Readiness over stored nights and the analytical store's training load, as the Home widget and
// the engine's "wellness" domain read it.
#include "features/wellness/readiness/readiness_data_source.h"
#include "features/wellness/readiness/wellness_domain_reader.h"

#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/wellness/readiness/readiness_sleep_source.h"
#include "data/duckdb/duckdb_connection.h"
#include "features/training/load/training_load_repository.h"
#include "support/duckdb_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::wellness {
namespace {

QDateTime night(int month, int day) { return QDateTime(QDate(2024, month, day), QTime(0, 0)); }

// Fields are passed in declaration order, and hrv comes before hr. Both are plain doubles, so
// swapping them still compiles.
ReadinessSleep sleepOn(const QDateTime& date, qint64 seconds, std::optional<int> score, double hrv, double hr) {
  return ReadinessSleep{date, seconds, score, hrv, hr};
}

// Nights in a list, read as the sleep query would: those of the asked window.
struct StoredNights {
  std::vector<ReadinessSleep> nights;
  int reads = 0;
  // The returned function keeps a pointer to this object, so the object must outlive every source
  // built from it. Nights added after a source was built show up in its next fetch. Both ends of
  // the asked window are inclusive.
  ReadinessSleepLoader loader() {
    return [this](const QDateTime& from, const QDateTime& to) {
      // Counts calls, not nights, so a test can tell one range query from a query per day.
      ++reads;
      std::vector<ReadinessSleep> out;
      for (const auto& n : nights)
        if (n.date >= from && n.date <= to) out.push_back(n);
      return out;
    };
  }
};

class ReadinessDataSourceTest : public duck::testing::DuckDBFixture {
 protected:
  // One training session's effort, a single sample on the day.
  void storeEffort(int session, const QDateTime& at, double effort) {
    // Each call adds a single row. Callers pass a different session number for each effort so that
    // they count as separate sessions.
    service_->getConnection()->execute(
        QStringLiteral("INSERT INTO training_samples (duckdb_session_id, timestamp, effort_score) VALUES ($1, $2, $3)"),
        {qint64(session), duck::DuckTimestamp::fromDateTime(at), effort});
  }
  StoredNights nights_;
};

// No store and an empty store are different cases. Without a store there is no balance, so no
// factor exists and the score falls back to 50 with confidence 0. An empty store yields a balance
// of zero, which is a real value and scores 80.
TEST_F(ReadinessDataSourceTest, NothingStoredScoresFiftyAndAnEmptyStoreGivesABalanceOfZero) {
  const ReadinessDataSource noStore(nights_.loader(), nullptr);
  const ReadinessScore none = calculateReadiness(noStore, night(5, 20));
  EXPECT_EQ(none.score, 50);
  EXPECT_EQ(none.level, ReadinessLevel::reduced);
  EXPECT_EQ(none.confidence, 0.0);
  EXPECT_EQ(none.recommendation, QStringLiteral("Easy or recovery session only. Avoid high intensity."));
  EXPECT_TRUE(none.insights.isEmpty());

  const ReadinessDataSource emptyStore(nights_.loader(), service_);
  const ReadinessScore tsbOnly = calculateReadiness(emptyStore, night(5, 20));
  EXPECT_EQ(tsbOnly.factors.tsb, 80);
  // The balance is the only factor present, so it decides the whole score: 80 in, 80 out. The
  // missing factors lower the confidence, not the score.
  EXPECT_EQ(tsbOnly.score, 80);
  EXPECT_EQ(tsbOnly.level, ReadinessLevel::optimal);
  EXPECT_EQ(tsbOnly.confidence, 0.25);
}

TEST_F(ReadinessDataSourceTest, TheBaselineNeedsSevenOtherNightsAndTheLongerNightOfTheDayIsScored) {
  for (int d = 1; d <= 6; ++d) nights_.nights.push_back(sleepOn(night(5, 10 + d), 28'800, 80, 60, 50));
  nights_.nights.push_back(sleepOn(night(5, 20), 3'600, 40, 20, 70));  // a nap
  nights_.nights.push_back(sleepOn(night(5, 20), 27'000, 90, 61, 49));
  const ReadinessDataSource source(nights_.loader(), nullptr);
  ReadinessInputBundle six = source.fetch(night(5, 20));
  // Eight nights are stored, but the two dated the 20th do not count towards the baseline of that
  // same day. Six others remain, one short of seven, so the baselines keep their default value.
  EXPECT_EQ(six.baselines, ReadinessBaselines{});
  // All four values come from the 27,000 s night, though the 3,600 s nap was stored first. Length
  // decides, not order.
  EXPECT_EQ(six.today.sleepScore, 90);
  EXPECT_EQ(six.today.hrv, 61);
  EXPECT_EQ(six.today.restingHr, 49);
  EXPECT_EQ(six.today.sleepDurationSeconds, 27'000);

  // The seventh other night, 19 days back. Its values differ from the other six, so the means show
  // that it was counted: HRV (360 + 40) / 7 = 57.14 and heart rate (300 + 60) / 7 = 51.43.
  nights_.nights.push_back(sleepOn(night(5, 1), 28'800, 80, 40, 60));
  const ReadinessInputBundle seven = source.fetch(night(5, 20));
  EXPECT_EQ(seven.baselines.sampleCount, 7);
  EXPECT_NEAR(seven.baselines.hrvMean, (6 * 60 + 40) / 7.0, 1e-9);
  EXPECT_NEAR(seven.baselines.restingHrMean, (6 * 50 + 60) / 7.0, 1e-9);
  // A night 31 days back is outside the window.
  nights_.nights.push_back(sleepOn(night(4, 19), 28'800, 80, 10, 90));
  // Had the April night been counted, its HRV of 10 would pull the mean from 57.14 to 410 / 8 =
  // 51.25, so equal baselines prove it was left out.
  EXPECT_EQ(source.fetch(night(5, 20)).baselines, seven.baselines);
}

// The sleep score is optional, so a stored 0 is a genuine score. HRV and heart rate are plain
// numbers in which 0 stands for not measured, and they must give no factor rather than a very bad
// one.
TEST_F(ReadinessDataSourceTest, ZerosAreAbsentButASleepScoreOfZeroIsAValue) {
  nights_.nights.push_back(sleepOn(night(5, 20), 28'800, 0, 0, 0));
  const ReadinessScore s = calculateReadiness(ReadinessDataSource(nights_.loader(), nullptr), night(5, 20));
  EXPECT_EQ(s.factors.sleep, 0);
  EXPECT_FALSE(s.factors.hrv.has_value());
  EXPECT_FALSE(s.factors.restingHr.has_value());
}

TEST_F(ReadinessDataSourceTest, APastDayUsesItsOwnBalanceAndARangeReadsOnce) {
  const QDate today = QDate::currentDate();
  // A hard block ten days ago, nothing since: the balance then was low, today it has recovered.
  for (int i = 0; i < 5; ++i) storeEffort(i + 1, today.addDays(-14 + i).startOfDay().addSecs(10 * 3600), 200);
  const ReadinessDataSource source(nights_.loader(), service_);
  const QDate past = today.addDays(-10);
  training::TrainingLoadRepository repository(*service_);
  // The expected balances come straight from the repository. The test therefore checks which day
  // the source picks, not how the balance is computed.
  const auto load = repository.getTrainingLoadData(training::localMidnightOf(past), training::localMidnightOf(today));
  const double pastTsb = training::valueAt(load.tsb, past);
  const double todayTsb = training::valueAt(load.tsb, today);
  // If both balances were equal, the checks below would also pass for a source that used today's
  // balance for every day.
  ASSERT_NE(pastTsb, todayTsb);
  EXPECT_EQ(source.fetch(past.startOfDay()).today.tsb, pastTsb);
  // The argument carries the current time of day, not midnight, and must still resolve to today's
  // balance.
  EXPECT_EQ(source.fetch(QDateTime::currentDateTime()).today.tsb, todayTsb);

  // The two fetches above have already read the nights, so the count restarts here.
  nights_.reads = 0;
  const auto days = source.fetchDays(past, today);
  // Both ends are included: ten days ago up to today makes 11 entries, oldest first.
  ASSERT_EQ(days.size(), 11u);
  EXPECT_EQ(nights_.reads, 1);
  EXPECT_EQ(days.front().second.today.tsb, pastTsb);
  EXPECT_EQ(days.back().second.today.tsb, todayTsb);
}

TEST_F(ReadinessDataSourceTest, TheEngineGivesOneRowPerDayWithTheAskedNames) {
  nights_.nights.push_back(sleepOn(night(5, 20), 28'800, 85, 45, 62));
  auto source = std::make_shared<WellnessDomainReader>(ReadinessDataSource(nights_.loader(), nullptr));
  core::VadavuvMetricQuery engine({source}, nullptr);
  const auto result = engine.query({"wellness.readiness_score", "wellness.readiness_sleep", "wellness.readiness_tsb"},
                                   DateTimeRange{night(5, 19), night(5, 20).addSecs(86399)});
  ASSERT_TRUE(result.errors.empty());
  // The range touches two calendar days, and the 19th gets a row although no night is stored for
  // it.
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(core::dateTimeOf(result.rows[1]["date"])->toQDateTime(), night(5, 20));
  EXPECT_EQ(result.rows[1]["wellness.readiness_sleep"], 85.0);
  // Worked out: 25.5 + 30 + 20 = 75.5, divided by 0.8 gives 94.375, rounded to 94. The divisor is
  // the sum of the weights present, as there is no training load store and so no balance.
  EXPECT_EQ(result.rows[1]["wellness.readiness_score"], 94.0);  // (0.3*85 + 0.3*100 + 0.2*100) / 0.8, rounded
  // A metric without a value is left out of the row instead of being stored as null, so readers
  // must look the key up before using it.
  EXPECT_FALSE(result.rows[1].contains("wellness.readiness_tsb"));
  EXPECT_FALSE(result.rows[0].contains("wellness.readiness_sleep"));
  EXPECT_EQ(result.rows[0]["wellness.readiness_score"], 50.0);
  EXPECT_EQ(nights_.reads, 1);
}

// Every readiness name the metric picker offers charts the day of a stored night under the picked
// name, read as the app reads it: the stored nights of every provider and the analytical store's
// training load.
TEST_F(ReadinessDataSourceTest, EveryPickedReadinessNameChartsTheDayOfAStoredNight) {
  // Declared before the database so that the directory is removed only after the local database
  // pointer is gone.
  QTemporaryDir sqliteDir;
  auto database = std::make_shared<db::VadavuvDatabase>(sqliteDir.filePath(QStringLiteral("v.sqlite")));
  // Eight nights before the day give the baselines; the day's own night is scored against them.
  for (int d = 11; d <= 20; ++d) {
    // Each night runs from 23:00 on the evening before to 07:00 on day d, and is filed under the
    // day of waking.
    auto n = sleep::testing::ouraNight(QStringLiteral("oura-%1").arg(d), QDate(2024, 5, d).toString(Qt::ISODate),
                                       QDateTime(QDate(2024, 5, d - 1), QTime(23, 0)),
                                       QDateTime(QDate(2024, 5, d), QTime(7, 0)));
    n.averageHrv = 40 + d % 3;
    n.averageHeartRate = 50 + d % 2;
    database->insert(sleep::OuraSleepsCompanion::fromRow(n));
  }
  storeEffort(1, night(5, 18).addSecs(10 * 3600), 120);
  auto reader = std::make_shared<WellnessDomainReader>(ReadinessDataSource(storedNightsLoader(database), service_));
  core::VadavuvMetricQuery engine({reader}, nullptr);
  core::MetricQueryOptions apart;
  apart.performDateCombining = false;
  const DateTimeRange theDay{night(5, 20), night(5, 20).addSecs(86399)};
  int checked = 0;
  // The names come from the canonical list, not from a copy here, so a wellness metric added there
  // is tested without a change to this loop.
  for (const auto& metric : core::canonicalMetrics()) {
    if (!metric.variable.startsWith(QLatin1String("wellness.")) || metric.kind == ui::MetricKind::sample) continue;
    const auto result = engine.query({metric.variable}, theDay, apart);
    ASSERT_TRUE(result.errors.empty()) << metric.variable.toStdString();
    ASSERT_EQ(result.rows.size(), 1u) << metric.variable.toStdString();
    EXPECT_EQ(core::dateTimeOf(result.rows[0]["date"])->toQDateTime(), night(5, 20));
    const auto value = result.rows[0].find(metric.variable.toStdString());
    EXPECT_TRUE(value != result.rows[0].end() && value->is_number()) << metric.variable.toStdString() << " is empty";
    ++checked;
  }
  // Without this lower bound the test would pass even if the filter matched no metric at all.
  EXPECT_GE(checked, 6);
  database->close();
}

}  // namespace
}  // namespace vadavuv::wellness
