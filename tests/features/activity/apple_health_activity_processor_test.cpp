// Apple Health activity points summed into one row per source and local day.
#include "features/activity/integrations/apple_health/apple_health_activity_processor.h"

#include <gtest/gtest.h>

namespace vadavuv::activity {
namespace {

// Makes a one-minute point at a full local hour. Source and device take no part in the uuid, so
// points that differ only in those share one.
health::HealthDataPoint ahaPoint(const char* type, double value, int day, int hour, const char* source = "a.b.c",
                                 const char* device = "A") {
  health::HealthDataPoint p;
  p.uuid = QStringLiteral("%1-%2-%3-%4").arg(QString::fromLatin1(type)).arg(value).arg(day).arg(hour);
  p.type = QString::fromLatin1(type);
  p.value = value;
  p.dateFrom = QDateTime(QDate(2024, 5, day), QTime(hour, 0));
  p.dateTo = p.dateFrom.addSecs(60);
  p.sourceId = QString::fromLatin1(source);
  p.sourceDeviceId = QString::fromLatin1(device);
  p.sourceName = QStringLiteral("Apple Watch");
  return p;
}

// An empty optional means the column must be absent, not zero. The sum is rounded, not the single
// points: 12.4 + 3.2 = 15.6 gives 16, while rounding first would give 12 + 3 = 15. Halves go up,
// so 12.5 gives 13 and 2 + 1.5 flights give 4.
TEST(AppleHealthActivityProcessorTest, SumsRoundAndLeaveMissingTypesAbsent) {
  struct Case {
    std::vector<health::HealthDataPoint> points;
    std::optional<qint64> steps, flights, exercise;
  } cases[] = {
      {{ahaPoint("STEPS", 12.4, 3, 8), ahaPoint("STEPS", 3.2, 3, 9)}, 16, std::nullopt, std::nullopt},
      {{ahaPoint("STEPS", 12.5, 3, 8), ahaPoint("STEPS", 0.0, 3, 9)}, 13, std::nullopt, std::nullopt},
      {{ahaPoint("EXERCISE_TIME", 30, 3, 8), ahaPoint("EXERCISE_TIME", 15, 3, 9)}, std::nullopt, std::nullopt, 1},
      {{ahaPoint("FLIGHTS_CLIMBED", 2, 3, 8), ahaPoint("FLIGHTS_CLIMBED", 1.5, 3, 9)}, std::nullopt, 4, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto rows = AppleHealthActivityProcessor::processActivityData(c.points);
    ASSERT_EQ(rows.size(), 1u);
    // Presence and value are folded into one optional, so a single comparison covers both and
    // value() is not called on an absent column.
    EXPECT_EQ(rows[0].steps.isPresent() ? std::optional<qint64>(rows[0].steps.value()) : std::nullopt, c.steps);
    EXPECT_EQ(rows[0].flightsClimbed.isPresent() ? std::optional<qint64>(rows[0].flightsClimbed.value()) : std::nullopt,
              c.flights);
    EXPECT_EQ(rows[0].exerciseTime.isPresent() ? std::optional<qint64>(rows[0].exerciseTime.value()) : std::nullopt,
              c.exercise);
    // No case supplies energy or distance points, so a zero here would be an invented reading.
    EXPECT_FALSE(rows[0].activeEnergyBurned.isPresent());
    EXPECT_FALSE(rows[0].basalEnergyBurned.isPresent());
    EXPECT_FALSE(rows[0].distanceWalkingRunning.isPresent());
  }
}

// Six points make three groups: a.b.c on 3 May, x.y on 3 May and a.b.c on 4 May. The points at
// 23:00 and 00:00 are an hour apart but on two local days; at UTC+2 both would fall on 3 May in
// UTC, so the day has to come from local time.
TEST(AppleHealthActivityProcessorTest, OneRowPerSourceAndLocalDayWithItsDevicesInOrder) {
  const auto rows = AppleHealthActivityProcessor::processActivityData({
      ahaPoint("STEPS", 100, 3, 8, "a.b.c", "A"),
      ahaPoint("ACTIVE_ENERGY_BURNED", 20.5, 3, 9, "a.b.c", "B"),
      ahaPoint("STEPS", 50, 3, 10, "x.y", "C"),
      ahaPoint("HEART_RATE", 60, 3, 11, "a.b.c", "A"),
      ahaPoint("STEPS", 7, 3, 23, "a.b.c", "A"),
      ahaPoint("STEPS", 9, 4, 0, "a.b.c", "A"),
  });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id.value(), "a_b_c_2024-05-03");
  EXPECT_EQ(rows[0].day.value(), "2024-05-03");
  EXPECT_EQ(rows[0].date.value(), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
  EXPECT_EQ(rows[0].steps.value(), 107) << "the whole local day, 23:00 included";
  EXPECT_DOUBLE_EQ(rows[0].activeEnergyBurned.value(), 20.5);
  // Device A sent three of this row's points but is listed once, and C is missing because it
  // belongs to the other source.
  EXPECT_EQ(rows[0].sourceDevices.value(), R"(["A","B"])") << "a heart-rate point adds its device, no value";
  EXPECT_EQ(rows[0].sourceName.value(), "Apple Watch");
  EXPECT_FALSE(rows[0].deviceId.isPresent());
  EXPECT_EQ(rows[1].id.value(), "x_y_2024-05-03");
  EXPECT_EQ(rows[2].id.value(), "a_b_c_2024-05-04");
}

// A value without a number is not counted as zero: the exception ends the whole call, so no rows
// come back for the batch.
TEST(AppleHealthActivityProcessorTest, ASummedPointThatIsNoNumberThrows) {
  auto p = ahaPoint("STEPS", 1, 3, 8);
  p.value = std::monostate{};
  EXPECT_THROW(AppleHealthActivityProcessor::processActivityData({p}), std::invalid_argument);
}

}  // namespace
}  // namespace vadavuv::activity
