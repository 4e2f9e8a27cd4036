#include "features/sleep/data/sleep_queries.h"

#include "data/duckdb/duckdb_service.h"
#include "sleep_store_fixture.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

namespace vadavuv::sleep {
namespace {

using testing::appleNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

QStringList idsOf(const std::vector<Sleep>& sleeps) {
  QStringList ids;
  for (const Sleep& s : sleeps) ids << s.id;
  return ids;
}

class SleepQueries : public testing::SleepStoreTest {
 protected:
  // Monday 4 March to Sunday 10 March 2024, one night of each provider, plus the edges.
  void storeWeek() {
    store(ouraNight("oura-tue", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
    store(ouraNight("oura-nap", "2024-03-06", localTime(2024, 3, 6, 14, 0), localTime(2024, 3, 6, 14, 30),
                    QStringLiteral("sleep")));
    store(polarNight("2024-03-07", localTime(2024, 3, 6, 23, 30), localTime(2024, 3, 7, 6, 45)));
    store(garminNight("garmin-fri", "2024-03-08", localTime(2024, 3, 7, 22, 45), localTime(2024, 3, 8, 6, 15)));
    store(appleNight("apple-sat", "2024-03-09", localTime(2024, 3, 8, 23, 15), localTime(2024, 3, 9, 7, 15)));
    // Ends the Monday after: within a day of the range end.
    store(ouraNight("oura-next-mon", "2024-03-11", localTime(2024, 3, 10, 23, 0), localTime(2024, 3, 11, 7, 0)));
    // Starts the Monday after at 01:00: outside.
    store(polarNight("2024-03-11", localTime(2024, 3, 11, 1, 0), localTime(2024, 3, 11, 8, 0)));
    // Ended before the range.
    store(ouraNight("oura-before", "2024-03-03", localTime(2024, 3, 2, 23, 0), localTime(2024, 3, 3, 7, 0)));
  }
  const QDateTime weekStart = localTime(2024, 3, 4);
  const QDateTime weekEnd = QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59));
};

TEST_F(SleepQueries, RangeHoldsEveryProviderLatestEndFirst) {
  storeWeek();
  EXPECT_EQ(idsOf(getSleepForRange(db(), weekStart, weekEnd)),
            (QStringList{"oura-next-mon", "apple-sat", "garmin-fri", "2024-03-07-polar", "oura-nap", "oura-tue"}));
  EXPECT_EQ(idsOf(getSleepForRange(db(), weekStart, weekEnd, std::nullopt, true)),
            (QStringList{"oura-next-mon", "apple-sat", "garmin-fri", "2024-03-07-polar", "oura-tue"}));
  struct Case {
    const char* integration;
    QStringList ids;
  };
  const Case cases[] = {{"oura", {"oura-next-mon", "oura-nap", "oura-tue"}},
                        {"Oura", {"oura-next-mon", "oura-nap", "oura-tue"}},
                        {"polar", {"2024-03-07-polar"}},
                        {"garmin", {"garmin-fri"}},
                        {"apple_health", {"apple-sat"}},
                        {"intervals", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.integration);
    EXPECT_EQ(idsOf(getSleepForRange(db(), weekStart, weekEnd, QString::fromLatin1(c.integration))), c.ids);
  }
  const auto apple = getSleepForRange(db(), weekStart, weekEnd, QStringLiteral("apple_health"));
  ASSERT_EQ(apple.size(), 1u);
  EXPECT_EQ(apple[0].duration, 420 * 60) << "Apple Health nights reach their readers in seconds";
}

// Readiness reads years of nights through the figures alone: they must be the nights' own.
TEST_F(SleepQueries, NightFiguresAreTheRangeNightsOwnInTheirOrder) {
  storeWeek();
  PolarSleep noAverage = polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 6, 0));
  noAverage.heartRateAvg.reset();
  noAverage.hrvAvg.reset();
  store(noAverage);
  GarminSleep noHrv = garminNight("garmin-thu", "2024-03-07", localTime(2024, 3, 6, 22, 0), localTime(2024, 3, 7, 5, 0));
  noHrv.hrvAverage.reset();
  noHrv.sleepScore.reset();
  store(noHrv);
  AppleHealthSleep withVitals = appleNight("apple-sun", "2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 6, 0));
  withVitals.hrvAvg = 61;
  withVitals.healthDataJson = QStringLiteral(R"({"source": "watch"})");
  store(withVitals);
  // Rows the nights' mappers refuse stay out of the figures as well.
  AppleHealthSleep badDocument = appleNight("apple-bad", "2024-03-08", localTime(2024, 3, 7, 23, 0), localTime(2024, 3, 8, 5, 0));
  badDocument.healthDataJson = QStringLiteral("[1, 2]");
  store(badDocument);
  store(garminNight("garmin-bad", "2024-03-0x", localTime(2024, 3, 5, 22, 0), localTime(2024, 3, 6, 5, 0)));
  store(ouraNight("oura-bad", "March 5th", localTime(2024, 3, 5, 1, 0), localTime(2024, 3, 5, 3, 0)));

  for (const bool longOnly : {false, true}) {
    SCOPED_TRACE(longOnly);
    const auto nights = getSleepForRange(db(), weekStart, weekEnd, std::nullopt, longOnly);
    const auto figures = getSleepFiguresForRange(db(), weekStart, weekEnd, longOnly);
    ASSERT_EQ(figures.size(), nights.size());
    ASSERT_GE(nights.size(), 8u);
    for (std::size_t i = 0; i < nights.size(); ++i) {
      SCOPED_TRACE(nights[i].id.toStdString());
      EXPECT_EQ(figures[i].date, nights[i].date);
      EXPECT_EQ(figures[i].endTime, nights[i].endTime);
      EXPECT_EQ(figures[i].duration, nights[i].duration);
      EXPECT_EQ(figures[i].sleepScore, nights[i].sleepScore);
      EXPECT_EQ(figures[i].hrvAvg, nights[i].hrvAvg);
      EXPECT_EQ(figures[i].hrAvg, nights[i].hrAvg);
    }
  }
}

TEST_F(SleepQueries, ADayHoldsTheNightsTheProvidersFileUnderIt) {
  storeWeek();
  store(ouraNight("oura-tue-nap", "2024-03-05", localTime(2024, 3, 5, 13, 0), localTime(2024, 3, 5, 13, 40),
                  QStringLiteral("sleep")));
  struct Case {
    QDate day;
    QStringList ids;
  };
  const Case cases[] = {
      {QDate(2024, 3, 5), {"oura-tue-nap", "oura-tue"}},
      // The Polar night of the 7th began on the 6th; the Oura night of the 7th is not the 6th's.
      {QDate(2024, 3, 6), {"oura-nap"}},
      {QDate(2024, 3, 7), {"2024-03-07-polar"}},
      {QDate(2024, 3, 8), {"garmin-fri"}},
      {QDate(2024, 3, 9), {"apple-sat"}},
      {QDate(2024, 3, 12), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(idsOf(getSleepForDate(db(), QDateTime(c.day, QTime(15, 0)))), c.ids);
  }
  EXPECT_EQ(idsOf(getSleepForDate(db(), localTime(2024, 3, 7), QStringLiteral("OURA"))), QStringList{});
  EXPECT_EQ(idsOf(getSleepForDate(db(), localTime(2024, 3, 7), QStringLiteral("polar"))), QStringList{"2024-03-07-polar"});
}

TEST_F(SleepQueries, ById) {
  storeWeek();
  struct Case {
    const char* id;
    std::optional<QString> integration;
    std::optional<QString> found;
  };
  const Case cases[] = {
      {"2024-03-07-polar", QStringLiteral("polar"), QStringLiteral("2024-03-07-polar")},
      {"2024-03-07-polar", std::nullopt, QStringLiteral("2024-03-07-polar")},
      {"2024-03-07", QStringLiteral("Polar"), QStringLiteral("2024-03-07-polar")},
      {"oura-tue", QStringLiteral("OURA"), QStringLiteral("oura-tue")},
      {"oura-tue", std::nullopt, QStringLiteral("oura-tue")},
      {"garmin-fri", std::nullopt, QStringLiteral("garmin-fri")},
      {"apple-sat", std::nullopt, QStringLiteral("apple-sat")},
      {"oura-tue", QStringLiteral("garmin"), std::nullopt},
      {"oura-tue", QStringLiteral("intervals"), std::nullopt},
      {"nothing", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto s = getSleepById(db(), QString::fromLatin1(c.id), c.integration);
    EXPECT_EQ(s ? std::optional<QString>(s->id) : std::nullopt, c.found);
  }
}

TEST_F(SleepQueries, AppleHealthNightByIdCarriesItsVitals) {
  store(appleNight("apple-1", "2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 7, 0)));
  storeVital("v1", localTime(2024, 3, 9, 23, 0), "heart_rate", 50.4);
  storeVital("v2", localTime(2024, 3, 10, 2, 0), "HEART_RATE", 52.5);
  storeVital("v3", localTime(2024, 3, 10, 7, 0), "heart_rate", 61);
  storeVital("v4", localTime(2024, 3, 10, 7, 30), "heart_rate", 70);
  storeVital("v5", localTime(2024, 3, 10, 3, 0), "respiratory_rate", 14.5);
  storeVital("v6", localTime(2024, 3, 10, 4, 0), "respiratory_rate", 15.0);
  storeVital("v7", localTime(2024, 3, 10, 4, 0), "blood_oxygen", 96.6);
  const auto s = getSleepById(db(), QStringLiteral("apple-1"), QStringLiteral("apple_health"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hrSamples, (IntSleepSeries{{localTime(2024, 3, 9, 23, 0), 50},
                                          {localTime(2024, 3, 10, 2, 0), 53},
                                          {localTime(2024, 3, 10, 7, 0), 61}}));
  EXPECT_EQ(s->hrMin, 50);
  EXPECT_EQ(s->hrMax, 61);
  EXPECT_EQ(s->hrAvg, 55);
  EXPECT_EQ(s->breathingMin, 14.5);
  EXPECT_EQ(s->breathingAvg, 14.75);
  EXPECT_EQ(s->spo2Samples, (IntSleepSeries{{localTime(2024, 3, 10, 4, 0), 97}}));
  EXPECT_TRUE(s->hrvSamples.empty());
  EXPECT_EQ(s->hrvAvg, 0);
  EXPECT_EQ(s->providerLabel(), QStringLiteral("Apple Health / Apple Watch"));
}

TEST_F(SleepQueries, VitalsOfManySleepsGoInStatementsOfAtMostFourHundredAndEachReadingToItsFirstSleep) {
  std::vector<Sleep> sleeps;
  const QDateTime base = localTime(2023, 1, 1, 23, 0);
  db().transaction([&] {
    for (int i = 0; i < 401; ++i) {
      Sleep s;
      s.id = QStringLiteral("s%1").arg(i);
      s.startTime = base.addDays(i);
      s.endTime = s.startTime.addSecs(8 * 3600);
      sleeps.push_back(s);
      storeVital(QStringLiteral("v%1").arg(i), s.startTime.addSecs(3600), "heart_rate", 40 + i % 30);
    }
  });
  // The last sleep overlaps the first: the first in the list takes the reading.
  sleeps.back().startTime = base;
  sleeps.back().endTime = base.addSecs(8 * 3600);
  const auto enriched = enrichSleepWithVitalsBatch(db(), sleeps);
  ASSERT_EQ(enriched.size(), 401u);
  EXPECT_EQ(enriched[0].hrSamples.size(), 1u);
  EXPECT_EQ(enriched[399].hrSamples.size(), 1u);
  EXPECT_EQ(enriched[399].hrAvg, 40 + 399 % 30);
  EXPECT_TRUE(enriched[400].hrSamples.empty());
  EXPECT_TRUE(enrichSleepWithVitalsBatch(db(), {}).empty());
}

TEST_F(SleepQueries, ANightByIdWithItsStoredSamples) {
  QTemporaryDir duckDir;
  duck::DuckDBService analytical(duckDir.path(), QStringLiteral("sleep.duckdb"));
  analytical.initialize();
  ASSERT_TRUE(analytical.isInitialized());
  store(polarNight("2024-03-07", localTime(2024, 3, 6, 23, 30), localTime(2024, 3, 7, 6, 45)));
  const qint64 at = localTime(2024, 3, 7, 1, 0).toMSecsSinceEpoch();
  duck::savePolarSleepSamples(&analytical, QStringLiteral("2024-03-07"),
                              QStringLiteral("%1;52,%2;64").arg(at).arg(at + 60000), std::nullopt, std::nullopt,
                              QStringLiteral(R"({"%1": 2})").arg(at));
  const auto s = getSleepByIdWithSamples(db(), &analytical, QStringLiteral("2024-03-07-polar"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hrSamples.size(), 2u);
  EXPECT_EQ(s->hrMax, 64);
  EXPECT_EQ(s->hypnogram, (Hypnogram{{localTime(2024, 3, 7, 1, 0), SleepPhase::deep}}));
  const auto without = getSleepByIdWithSamples(db(), nullptr, QStringLiteral("2024-03-07-polar"));
  ASSERT_TRUE(without);
  EXPECT_TRUE(without->hrSamples.empty());
  analytical.close();
}

}  // namespace
}  // namespace vadavuv::sleep
