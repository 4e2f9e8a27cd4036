#include "features/sleep/model/sleep_mappers.h"

#include "sleep_store_fixture.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vadavuv::sleep {
namespace {

using testing::appleNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

IntSleepSeries intSeries(std::initializer_list<int> values) {
  IntSleepSeries s;
  int minute = 0;
  for (int v : values) s[localTime(2024, 3, 10, 1, minute++)] = v;
  return s;
}

TEST(SleepMappers, AggregatesOfSeries) {
  EXPECT_EQ(averageIntSample(intSeries({1, 2})), 2);
  EXPECT_EQ(averageIntSample(intSeries({-1, -2})), -2);
  EXPECT_EQ(minIntSample(intSeries({5, 3, 9})), 3);
  EXPECT_EQ(maxIntSample(intSeries({5, 3, 9})), 9);
  RealSleepSeries reals{{localTime(2024, 3, 10, 1, 0), 1.0}, {localTime(2024, 3, 10, 1, 1), 2.0}};
  EXPECT_EQ(averageDoubleSample(reals), 1.5);
  EXPECT_EQ(minDoubleSample(reals), 1.0);
  EXPECT_EQ(maxDoubleSample(reals), 2.0);
  EXPECT_EQ(averageIntSample({}), std::nullopt);
  EXPECT_EQ(minIntSample({}), std::nullopt);
  EXPECT_EQ(maxDoubleSample({}), std::nullopt);
  EXPECT_EQ(averageDoubleSample({}), std::nullopt);
}

TEST(SleepMappers, GarminWithoutStoreSamplesBuildsItsSeriesFromTheRow) {
  GarminSleep row = garminNight("g1", "2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 7, 0));
  row.timeOffsetSleepSpo2 = QStringLiteral(R"({"0": 95, "60": 94.5, "120": 96})");
  row.timeOffsetSleepRespiration = QStringLiteral(R"({"0": 14, "60": 13.5})");
  const Sleep s = sleepFromGarmin(row);
  EXPECT_EQ(s.integration, QStringLiteral("garmin"));
  EXPECT_EQ(s.type, QStringLiteral("long_sleep"));
  EXPECT_EQ(s.date, localTime(2024, 3, 10));
  EXPECT_EQ(s.weekday, QStringLiteral("Sunday"));
  EXPECT_EQ(s.weekdayNumber, 7);
  EXPECT_EQ(s.hrAvg, 0);
  EXPECT_EQ(s.hrMax, 0);
  EXPECT_EQ(s.hrMin, std::nullopt);
  EXPECT_EQ(s.hrvAvg, 45);
  EXPECT_EQ(s.duration, 28800);
  EXPECT_EQ(s.totalTimeInBed, 28800);
  const Hypnogram levels{{localTime(2024, 3, 9, 23, 0), SleepPhase::light},
                         {localTime(2024, 3, 9, 23, 30), SleepPhase::deep},
                         {localTime(2024, 3, 10, 0, 0), SleepPhase::rem}};
  EXPECT_EQ(s.hypnogram, levels);
  // 94.5 is no integer reading: the series stops there, keeping what came before.
  EXPECT_EQ(s.spo2Samples, (IntSleepSeries{{localTime(2024, 3, 9, 23, 0), 95}}));
  EXPECT_EQ(s.breathingSamples.size(), 2u);
  EXPECT_DOUBLE_EQ(*s.breathingAvg, 13.75);
  EXPECT_EQ(s.providerKeyOverride, QStringLiteral("integration:garmin"));
  EXPECT_EQ(s.startTimeFromMidnightMinutes, 1380);
}

TEST(SleepMappers, GarminTakesStoreSamplesAndItsHrvRule) {
  GarminSleep row = garminNight("g1", "2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 7, 0));
  duck::SleepSamplesData stored;
  stored.hrSamples = intSeries({50, 61});
  stored.hrvSamples = intSeries({40, 60, 71});
  stored.stressSamples = intSeries({20});
  stored.sleepPhaseSamples = {{localTime(2024, 3, 10, 2, 0), SleepPhase::deep}};

  const Sleep s = sleepFromGarmin(row, &stored);
  EXPECT_EQ(s.hrAvg, 56);  // 55.5 rounds up
  EXPECT_EQ(s.hrMax, 61);
  EXPECT_EQ(s.hrMin, 50);
  // No stored minimum or maximum: all three from the series.
  EXPECT_EQ(s.hrvMin, 40);
  EXPECT_EQ(s.hrvMax, 71);
  EXPECT_EQ(s.hrvAvg, 57);
  EXPECT_EQ(s.hypnogram, stored.sleepPhaseSamples) << "the levels column is not read";
  EXPECT_EQ(s.stressSamples, stored.stressSamples);

  row.hrvMin = 30;
  const Sleep columns = sleepFromGarmin(row, &stored);
  EXPECT_EQ(columns.hrvMin, 30);
  EXPECT_EQ(columns.hrvMax, 0);
  EXPECT_EQ(columns.hrvAvg, 45);

  // Store samples that are all empty: the row's own series.
  const duck::SleepSamplesData empty;
  EXPECT_EQ(sleepFromGarmin(row, &empty).hypnogram.size(), 3u);
}

TEST(SleepMappers, PolarNight) {
  PolarSleep row = polarNight("2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 6, 30));
  row.nightlyRechargeStatus.reset();
  row.heartRateAvg.reset();
  duck::SleepSamplesData stored;
  stored.hrSamples = intSeries({60, 61});
  stored.spo2Samples = intSeries({97});
  stored.stressSamples = intSeries({10});
  const Sleep s = sleepFromPolar(row, &stored);
  EXPECT_EQ(s.id, QStringLiteral("2024-03-10-polar"));
  EXPECT_EQ(s.type, QStringLiteral("sleep"));
  EXPECT_EQ(s.readinessScore, 0);
  EXPECT_EQ(s.hrAvg, 60) << "the mean of 60 and 61, truncated";
  EXPECT_EQ(s.duration, 27000);
  EXPECT_EQ(s.awakeDuration, 1500);
  EXPECT_TRUE(s.spo2Samples.empty());
  EXPECT_TRUE(s.stressSamples.empty());
  EXPECT_EQ(s.breathingMax, 0.0);
  EXPECT_EQ(s.breathingMin, std::nullopt);
}

TEST(SleepMappers, OuraClockCountsAnAfterMidnightStartFromTheMidnightBefore) {
  struct Case {
    int hour, minute;
    qint64 minutes, hours, seconds;
  };
  const Case cases[] = {{0, 30, 1470, 24, 1800}, {23, 15, 1395, 23, 83700}, {11, 59, 2159, 35, 43140}, {12, 0, 720, 12, 43200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    const QDateTime start = localTime(2024, 3, 10, c.hour, c.minute);
    const Sleep s = sleepFromOura(ouraNight("o1", "2024-03-10", start, start.addSecs(3600)));
    EXPECT_EQ(s.startTimeFromMidnightMinutes, c.minutes);
    EXPECT_EQ(s.startTimeFromMidnightHours, c.hours);
    EXPECT_EQ(s.startTimeFromMidnightSeconds, c.seconds);
  }
  const Sleep s = sleepFromOura(ouraNight("o1", "2024-03-10", localTime(2024, 3, 9, 23, 0), localTime(2024, 3, 10, 7, 0)));
  EXPECT_EQ(s.hrAvg, 57) << "57.9 truncated";
  EXPECT_EQ(s.type, QStringLiteral("long_sleep"));
  EXPECT_EQ(s.latency, 540);
  EXPECT_EQ(s.totalTimeInBed, 28800);
  // The row's five-minute phases ("4422") stand in for the analytical store's.
  ASSERT_EQ(s.hypnogram.size(), 4u);
  EXPECT_EQ(s.hypnogram.begin()->first, localTime(2024, 3, 9, 23, 0));
  EXPECT_EQ(s.hypnogram.begin()->second, SleepPhase::awake);
  EXPECT_EQ(s.hypnogram.rbegin()->first, localTime(2024, 3, 9, 23, 15));
  EXPECT_EQ(s.hypnogram.rbegin()->second, SleepPhase::light);
}

// Oura writes 255 for a five-minute step without a heart-rate reading; the store keeps the items
// as sent. The night's highest heart rate is that of its readings, and the series the charts draw
// holds the readings alone.
TEST(SleepMappers, OuraNoReadingMarkIsNoHeartRate) {
  const OuraSleep row = ouraNight("o1", "2024-03-10", localTime(2024, 3, 10, 1, 0), localTime(2024, 3, 10, 7, 0));
  duck::SleepSamplesData stored;
  stored.hrSamples = intSeries({52, 255, 48, 61, 255});
  stored.hrvSamples = intSeries({40, 255});  // HRV has no such mark: 255 ms counts
  const Sleep s = sleepFromOura(row, &stored);
  const IntSleepSeries readings = intSeries({52, 255, 48, 61, 255});
  IntSleepSeries expected;
  for (const auto& [when, bpm] : readings)
    if (bpm != 255) expected[when] = bpm;
  qint64 highest = 0;
  for (const auto& [when, bpm] : expected) highest = std::max<qint64>(highest, bpm);
  EXPECT_EQ(s.hrMax, highest);
  EXPECT_EQ(s.hrSamples, expected);
  EXPECT_EQ(s.hrvMax, 255);
  EXPECT_EQ(s.hrvSamples.size(), 2u);
}

TEST(SleepMappers, AppleHealthNightInSecondsWithItsSourceAndStages) {
  AppleHealthSleep row = appleNight("apple_health_watch-1_1_2", "2024-03-10", localTime(2024, 3, 9, 23, 0),
                                    localTime(2024, 3, 10, 7, 0));
  row.healthDataJson = QStringLiteral(R"({"source": "apple_health", "data_points_count": 3})");
  row.hypnogramJson = QStringLiteral(R"({"2024-03-09T23:00:00.000": "light", "2024-03-09T23:05:00.000": "REM"})");
  const Sleep s = sleepFromAppleHealth(row);
  EXPECT_EQ(s.duration, 420 * 60);
  EXPECT_EQ(s.remDuration, 90 * 60);
  EXPECT_EQ(s.latency, 15 * 60);
  EXPECT_EQ(s.awakeDuration, 20 * 60);
  EXPECT_EQ(s.totalTimeInBed, std::nullopt);
  EXPECT_EQ((*s.integrationData)["awake_sleep_percentage"], 12.5);
  EXPECT_EQ((*s.integrationData)["data_points_count"], 3);
  EXPECT_EQ(std::get<Json>(s.data)["source"], "apple_health");
  EXPECT_EQ(s.deviceId, QStringLiteral("watch-1"));
  EXPECT_EQ(s.providerKey(), QStringLiteral("apple_health:watch-1"));
  EXPECT_EQ(s.providerLabel(), QStringLiteral("Apple Health / Apple Watch"));
  EXPECT_EQ(s.weekday, QStringLiteral("Sunday"));
  EXPECT_EQ(s.startTimeFromMidnightHours, 0);
  EXPECT_EQ(s.startTimeFromMidnightMinutes, 1380);
  const Hypnogram stages{{localTime(2024, 3, 9, 23, 0), SleepPhase::light}, {localTime(2024, 3, 9, 23, 5), SleepPhase::awake}};
  EXPECT_EQ(s.hypnogram, stages);
  EXPECT_TRUE(sleepFromAppleHealth(row, nullptr, false).hypnogram.empty());

  row.hypnogramJson = QStringLiteral("[1]");
  EXPECT_TRUE(sleepFromAppleHealth(row).hypnogram.empty());
  row.healthDataJson = QStringLiteral("[1]");
  EXPECT_THROW(sleepFromAppleHealth(row), SleepMapError);
}

TEST(SleepMappers, ACalendarDayThatIsNoDateFailsTheMapping) {
  const QDateTime a = localTime(2024, 3, 9, 23, 0), b = localTime(2024, 3, 10, 7, 0);
  EXPECT_THROW(sleepFromOura(ouraNight("o", "10.3.2024", a, b)), SleepMapError);
  EXPECT_THROW(sleepFromPolar(polarNight("x", a, b)), SleepMapError);
  EXPECT_THROW(sleepFromGarmin(garminNight("g", "", a, b)), SleepMapError);
  EXPECT_THROW(sleepFromAppleHealth(appleNight("a", "yesterday", a, b)), SleepMapError);
}

}  // namespace
}  // namespace vadavuv::sleep
