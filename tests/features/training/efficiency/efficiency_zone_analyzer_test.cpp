/*
 * Runs the heart rate zone analysis and the trend queries against a database filled with hand-made
 * sessions. Each test inserts rows through the fixture, some meant to count and others that would
 * win or shift a mean if a filter failed, then reads the result back. Sessions are placed relative
 * to one fixed instant, which is also passed in as the present, so results do not depend on the
 * clock. The trend test additionally needs the process to run in the Helsinki time zone.
 */
#include "features/training/efficiency/efficiency_trend_query.h"
#include "features/training/efficiency/efficiency_zone_analyzer.h"

#include "data/table/database.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

constexpr qint64 kNow = 1717200000;  // 2024-06-01 00:00 UTC
constexpr qint64 kDay = 86400;

class EfficiencyZoneAnalyzerTest : public fixtures::TrainingStorageTest {
 protected:
  // The base set-up has to come first because db_ is used right after it. The device row must
  // exist before the sessions, which carry its id.
  void SetUp() override {
    TrainingStorageTest::SetUp();
    db_->execute(QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) "
                                "VALUES ('s', 'm', 'p', 't')"));
    device_ = count(QStringLiteral("SELECT MAX(id) FROM devices"));
  }

  // `n` sessions of one band, started `daysAgo` before kNow.
  void add(int n, const QString& type, qint64 hr, std::optional<double> pace, std::optional<double> power,
           qint64 daysAgo = 400, const QString& integration = QStringLiteral("garmin")) {
    // Start times differ by one second within a batch, and ids come from a counter shared by all
    // inserts of a test. An absent factor is bound as SQL NULL, not as 0.
    for (int i = 0; i < n; ++i) {
      db_->execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, start_time, hr_average, "
                                  "hr_pace_factor, hr_power_factor, device_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("s%1").arg(next_++), type, integration, qint64(kNow - daysAgo * kDay + i), hr,
                    pace ? db::SqlValue(*pace) : db::SqlValue(), power ? db::SqlValue(*power) : db::SqlValue(),
                    device_});
    }
  }

  EfficiencyZoneAnalyzer analyzer() { return EfficiencyZoneAnalyzer(*db_); }
  static QDateTime now() { return QDateTime::fromSecsSinceEpoch(kNow); }

  qint64 device_ = 0;
  int next_ = 0;
};

TEST_F(EfficiencyZoneAnalyzerTest, BandsOfTenBpmWithFiveSessionsAndTheHighestSpeedPerBeatBest) {
  // An average of 149 falls in band 140 and 150 opens the next, so the lower bound is inclusive.
  // The sport text matches as a substring regardless of case. The 0.090 band and the cycling rows
  // at 0.2 would each win if the session minimum or the sport filter were missing.
  add(5, QStringLiteral("Running"), 149, 0.060, {});
  add(6, QStringLiteral("trail_running"), 150, 0.070, {});
  add(4, QStringLiteral("running"), 165, 0.090, {});  // four sessions: never a band
  add(5, QStringLiteral("RUNNING"), 171, {}, 3.0);   // power only: after every speed band
  add(5, QStringLiteral("cycling"), 130, 0.2, {});   // another sport

  const auto zone = analyzer().getOptimalZone(QStringLiteral("run"));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->minBpm, 150);
  EXPECT_EQ(zone->maxBpm, 160);
  EXPECT_EQ(zone->sessionCount, 6);
  // Six sessions out of 30.
  EXPECT_DOUBLE_EQ(zone->confidence, 0.2);
  EXPECT_EQ(zone->zoneLabel(), QStringLiteral("150–160 bpm"));

  // The caller passes the best band's lower bound to have it flagged. The list is not best first:
  // 140 at 0.060 precedes 150 at 0.070, and the four-session band is absent.
  const auto bands = analyzer().getZoneDistribution(zone->minBpm, QStringLiteral("run"));
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].minBpm, 140);
  EXPECT_NEAR(*bands[0].avgPaceFactor, 0.060, 1e-12);
  EXPECT_FALSE(bands[0].avgPowerFactor);
  EXPECT_FALSE(bands[0].isOptimal);
  EXPECT_TRUE(bands[1].isOptimal);
  EXPECT_EQ(bands[2].minBpm, 170);
  EXPECT_FALSE(bands[2].avgPaceFactor);
  EXPECT_DOUBLE_EQ(*bands[2].avgPowerFactor, 3.0);
}

TEST_F(EfficiencyZoneAnalyzerTest, PowerBandsRankByTheHighestPowerPerBeat) {
  add(5, QStringLiteral("cycling"), 140, {}, 1.8);
  add(7, QStringLiteral("cycling"), 120, {}, 2.1);
  const auto zone = analyzer().getOptimalZone(QStringLiteral("cycling"));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->minBpm, 120);
  EXPECT_NEAR(zone->confidence, 7 / 30.0, 1e-12);
  // A sport without sessions gives an empty list and no zone rather than an error.
  EXPECT_TRUE(analyzer().getZoneDistribution(std::nullopt, QStringLiteral("swim")).empty());
  EXPECT_FALSE(analyzer().getOptimalZone(QStringLiteral("swim")));
}

TEST_F(EfficiencyZoneAnalyzerTest, SportPatternsMatchWildcardCharactersLiterally) {
  // As a LIKE wildcard the underscore would also match the X, and band 150 with its 2.5 would then
  // beat 140.
  add(5, QStringLiteral("indoor_row"), 140, {}, 1.5);
  add(5, QStringLiteral("indoorXrow"), 150, {}, 2.5);
  const auto zone = analyzer().getOptimalZone(QStringLiteral("indoor_row"));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->minBpm, 140);
  EXPECT_EQ(containsLikePattern(QStringLiteral("a%b_c\\")), QStringLiteral("%a\\%b\\_c\\\\%"));
}

TEST_F(EfficiencyZoneAnalyzerTest, RecentNinetyDaysAgainstAllTimeAndTheMetricRow) {
  add(5, QStringLiteral("running"), 140, 0.080, {}, 200);
  add(5, QStringLiteral("running"), 160, 0.070, {}, 10);
  // All time, band 140 wins with 0.080 against 0.070. Its sessions are 200 days old and drop out
  // of the recent window, which leaves 160.
  const auto comparison = analyzer().compareRecentVsAllTime(QStringLiteral("running"), now());
  ASSERT_TRUE(comparison.allTime && comparison.recent);
  EXPECT_EQ(comparison.allTime->minBpm, 140);
  EXPECT_EQ(comparison.recent->minBpm, 160);

  const auto rows = getOptimalHrZoneForSport(*db_, QStringLiteral("running"), now().addDays(-30), now());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["training.optimal_hr_zone_min"], 160);
  EXPECT_EQ(rows[0]["training.optimal_hr_zone_max"], 170);
  EXPECT_EQ(rows[0]["domainType"], "training");
  EXPECT_EQ(rows[0]["type"], "running");
  EXPECT_EQ(rows[0].value("training.type", std::string()), "running") << "a filter on training.type would drop the row";
  // The row is dated at the start of the requested range, in milliseconds, not at a session. The
  // plain day arithmetic agrees with addDays because no clock change falls within these 30 days.
  EXPECT_EQ(rows[0]["date"], (kNow - 30 * kDay) * 1000);
  EXPECT_TRUE(getOptimalHrZoneForSport(*db_, QStringLiteral("running"), now().addDays(-5), now()).empty());
}

TEST_F(EfficiencyZoneAnalyzerTest, TrendIsOneMeanPerLocalDayOfTheSameTypeAndIntegration) {
  // TZ=Europe/Helsinki: 22:30 UTC on 31 May is 01:30 on 1 June locally.
  const qint64 june1Local = kNow - 90 * 60;
  auto insert = [&](qint64 start, const QString& type, const QString& integration, std::optional<double> f) {
    db_->execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, start_time, hr_average, "
                                "hr_power_factor, device_id) VALUES (?, ?, ?, ?, 150, ?, ?)"),
                 {QStringLiteral("t%1").arg(next_++), type, integration, start, f ? db::SqlValue(*f) : db::SqlValue(),
                  device_});
  };
  // These two fall at 01:30 and 02:30 on 1 June local time and average to 2.5. Grouped by UTC day
  // they would belong to 31 May.
  insert(june1Local, QStringLiteral("cycling"), QStringLiteral("garmin"), 2.0);
  insert(june1Local + 3600, QStringLiteral("cycling"), QStringLiteral("garmin"), 3.0);
  insert(june1Local - 2 * kDay, QStringLiteral("cycling"), QStringLiteral("garmin"), 1.0);
  // Each 9.0 from here on breaks one filter: integration, type or the 90-day range. The row
  // without a factor must not count as zero, which would pull the mean down to 1.67.
  insert(june1Local, QStringLiteral("cycling"), QStringLiteral("polar"), 9.0);
  insert(june1Local, QStringLiteral("running"), QStringLiteral("garmin"), 9.0);
  insert(june1Local, QStringLiteral("cycling"), QStringLiteral("garmin"), std::nullopt);
  insert(june1Local - 100 * kDay, QStringLiteral("cycling"), QStringLiteral("garmin"), 9.0);

  const auto points = loadEfficiencyTrend(*db_, EfficiencyFactor::power, QStringLiteral("cycling"),
                                          QStringLiteral("garmin"), now().addDays(-90), now().addDays(1));
  // Days come back oldest first although 1 June was inserted first, and 31 May, having no
  // sessions, gets no point.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].date, DateTime::localMidnight(2024, 5, 30));
  EXPECT_DOUBLE_EQ(points[0].value, 1.0);
  EXPECT_EQ(points[1].date, DateTime::localMidnight(2024, 6, 1));
  EXPECT_DOUBLE_EQ(points[1].value, 2.5);
}

}  // namespace
}  // namespace vadavuv::training
