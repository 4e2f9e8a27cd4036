// Apple Health vital points as rows, their stored type names and a day's statistics.
#include "features/sensing/integrations/apple_health/apple_health_vitals_processor.h"

#include <gtest/gtest.h>

namespace vadavuv::sensing {
namespace {

// The stored name is not simply the lower-cased type name: HEART_RATE_VARIABILITY_SDNN becomes
// hrv_sdnn and ACTIVE_ENERGY_BURNED loses its last word, so each pair is spelled out.
TEST(AppleHealthVitalsProcessorTest, TypeNamesMapToTheStoredTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"HEART_RATE", "heart_rate"}, {"RESTING_HEART_RATE", "resting_heart_rate"},
      {"HEART_RATE_VARIABILITY_SDNN", "hrv_sdnn"}, {"RESPIRATORY_RATE", "respiratory_rate"},
      {"BLOOD_OXYGEN", "blood_oxygen"}, {"STEPS", "steps"}, {"ACTIVE_ENERGY_BURNED", "active_energy"},
      {"BASAL_ENERGY_BURNED", "basal_energy"}, {"DISTANCE_WALKING_RUNNING", "walking_running_distance"},
      {"FLIGHTS_CLIMBED", "flights_climbed"}, {"EXERCISE_TIME", "exercise_time"}, {"BODY_MASS", "body_mass"}};
  // The name is streamed into the expectation so that a failure tells which pair broke, not just
  // that the loop did.
  for (const auto& [name, stored] : cases) EXPECT_EQ(mapHealthDataTypeToString(QString::fromLatin1(name)), stored) << name;
}

TEST(AppleHealthVitalsProcessorTest, OneRowPerPointInOrder) {
  health::HealthDataPoint p;
  p.uuid = QStringLiteral("U1");
  p.type = QStringLiteral("HEART_RATE");
  p.unit = QStringLiteral("BEATS_PER_MINUTE");
  p.value = 61.0;
  p.dateFrom = QDateTime(QDate(2024, 5, 3), QTime(1, 0));
  p.dateTo = p.dateFrom;
  p.sourceId = QStringLiteral("com.apple.health");
  p.sourceDeviceId = QStringLiteral("W");
  p.sourceName = QStringLiteral("Apple Watch");
  p.recordingMethod = QStringLiteral("automatic");
  auto second = p;
  second.uuid = QStringLiteral("U2");
  const auto rows = AppleHealthVitalsProcessor::processVitalsData({p, second});
  ASSERT_EQ(rows.size(), 2u);
  // The row id is the source id with its dots turned into underscores, then an underscore and the
  // point's uuid: com.apple.health and U1 give com_apple_health_U1.
  EXPECT_EQ(rows[0].id.value(), "com_apple_health_U1");
  EXPECT_EQ(rows[1].id.value(), "com_apple_health_U2");
  EXPECT_EQ(rows[0].dataType.value(), "heart_rate");
  EXPECT_DOUBLE_EQ(rows[0].value.value(), 61.0);
  EXPECT_EQ(rows[0].unit.value(), "BEATS_PER_MINUTE");
  EXPECT_EQ(rows[0].recordingMethod.value(), "automatic");
  // The point's sourceDeviceId is W, yet the row's deviceId stays absent.
  EXPECT_FALSE(rows[0].deviceId.isPresent());
  // A point that holds no value at all is refused with an exception; it is neither skipped nor
  // stored as zero.
  second.value = std::monostate{};
  EXPECT_THROW(AppleHealthVitalsProcessor::processVitalsData({second}), std::invalid_argument);
}

TEST(AppleHealthVitalsProcessorTest, DailyStatistics) {
  EXPECT_FALSE(calculateDailyVitalStats(std::vector<double>{}));
  // The input is unsorted on purpose: min and max must not depend on position, and (70 + 50 + 60)
  // / 3 gives 60.
  const auto s = calculateDailyVitalStats(std::vector<double>{70, 50, 60});
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->average, 60.0);
  EXPECT_DOUBLE_EQ(s->min, 50.0);
  EXPECT_DOUBLE_EQ(s->max, 70.0);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->samples, 3);
}

}  // namespace
}  // namespace vadavuv::sensing
