// Cleaning Apple Health points before any step saves them: validity, duplicates, grouping, the
// size cap of stored JSON texts and source-id cleaning.
#include "data/health/health_data_point.h"

#include <gtest/gtest.h>

namespace vadavuv::health {
namespace {

// A fixed clock handed to the processor as the current time, so results do not depend on the day
// the tests run.
const QDateTime kHdpNow(QDate(2024, 6, 10), QTime(12, 0));

// Sets just these five fields and leaves the rest at their defaults. An empty uuid gives the point
// without an id that validation must drop.
HealthDataPoint hdpPoint(const char* uuid, const char* type, double value, QDateTime from, QDateTime to) {
  HealthDataPoint p;
  p.uuid = QString::fromLatin1(uuid);
  p.type = QString::fromLatin1(type);
  p.value = value;
  p.dateFrom = std::move(from);
  p.dateTo = std::move(to);
  return p;
}

TEST(AppleHealthDataProcessorTest, ValidationKeepsOnlyPlausiblePoints) {
  const QDateTime hourAgo = kHdpNow.addSecs(-3600);
  struct Case {
    const char* what;
    HealthDataPoint point;
    bool kept;
  } cases[] = {
      {"ends 23 hours ahead", hdpPoint("a", "STEPS", 1, hourAgo, kHdpNow.addSecs(23 * 3600)), true},
      {"ends 25 hours ahead", hdpPoint("b", "STEPS", 1, hourAgo, kHdpNow.addSecs(25 * 3600)), false},
      {"starts a second ahead", hdpPoint("c", "STEPS", 1, kHdpNow.addSecs(1), kHdpNow.addSecs(2)), false},
      {"ends before it starts", hdpPoint("d", "STEPS", 1, hourAgo, hourAgo.addSecs(-1)), false},
      {"no id", hdpPoint("", "STEPS", 1, hourAgo, hourAgo), false},
      {"zero", hdpPoint("e", "STEPS", 0, hourAgo, hourAgo), true},
      {"negative", hdpPoint("f", "STEPS", -1, hourAgo, hourAgo), false},
      {"not a number", hdpPoint("g", "HEART_RATE", std::nan(""), hourAgo, hourAgo), false},
      {"infinite", hdpPoint("h", "HEART_RATE", INFINITY, hourAgo, hourAgo), false},
  };
  // Each point is validated alone, so the result size is 1 or 0 and one case cannot hide another.
  // The table sets the limits: an end 23 hours ahead passes and 25 does not, while a start even
  // one second ahead is refused. A zero value and equal start and end times pass.
  for (const auto& c : cases) {
    EXPECT_EQ(AppleHealthDataProcessor::validateDataPoints({c.point}, kHdpNow).size(), c.kept ? 1u : 0u) << c.what;
  }
  HealthDataPoint workout = hdpPoint("w", "WORKOUT", 0, hourAgo, kHdpNow);
  // Replaces the number with a workout value, so the checks for negative, NaN and infinite numbers
  // have no number to test and must let it through.
  workout.value = WorkoutHealthValue{QStringLiteral("RUNNING"), std::nullopt};
  EXPECT_EQ(AppleHealthDataProcessor::validateDataPoints({workout}, kHdpNow).size(), 1u) << "a value that is no number";
}

TEST(AppleHealthDataProcessorTest, DuplicatesByIdAcrossTypesAndGroupsKeepInputOrder) {
  const QDateTime t = kHdpNow.addSecs(-60);
  const auto kept = AppleHealthDataProcessor::removeDuplicates(
      {hdpPoint("1", "HEART_RATE", 60, t, t), hdpPoint("1", "RESTING_HEART_RATE", 50, t, t), hdpPoint("2", "STEPS", 5, t, t),
       hdpPoint("3", "HEART_RATE", 61, t, t)});
  // The second point shares id 1 with the first, so it goes although its type differs: four points
  // become three and the earlier one wins.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].type, "HEART_RATE");
  const auto groups = AppleHealthDataProcessor::groupDataPointsByType(kept);
  ASSERT_EQ(groups.size(), 2u);
  // Groups stand in the order their type first appears. The late heart rate point 3 joins the
  // first group and does not open a third after STEPS.
  EXPECT_EQ(groups[0].first, "HEART_RATE");
  ASSERT_EQ(groups[0].second.size(), 2u);
  EXPECT_EQ(groups[0].second[1].uuid, "3");
  EXPECT_EQ(groups[1].first, "STEPS");
}

TEST(AppleHealthDataProcessorTest, JsonTextsAreCappedAtTheLimitInUtf16Units) {
  // A JSON string costs its two quotes.
  const Json atLimit = std::string(102'398, 'x');
  // 102,398 letters plus two quotes make 102,400, which is exactly the cap and still passes.
  EXPECT_EQ(AppleHealthDataProcessor::encodeJsonSafely(atLimit, kHdpNow).size(), 102'400);
  const Json over = std::string(102'399, 'x');
  // One letter more gives 102,401. The text is replaced by a small error object, not cut off, so
  // it still parses as JSON.
  const Json capped = Json::parse(AppleHealthDataProcessor::encodeJsonSafely(over, kHdpNow).toStdString());
  EXPECT_EQ(capped["error"], "data_too_large");
  EXPECT_EQ(capped["original_size"], 102'401);
  EXPECT_EQ(capped["max_allowed_size"], 102'400);
  // Three fields are checked by value; the count also notices a field gained or lost.
  EXPECT_EQ(capped.size(), 4u);
  // Two-byte characters count once each: 60,000 of them stay under the cap.
  std::string umlauts;
  // Each of these takes two bytes in UTF-8, 120,000 in all, so a cap measured in bytes would
  // refuse the text.
  for (int i = 0; i < 60'000; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(AppleHealthDataProcessor::encodeJsonSafely(Json(umlauts), kHdpNow).size(), 60'002);
  // These two bytes never occur in valid UTF-8, so the text cannot be serialised. The caller gets
  // a parsable error object and no exception.
  const Json broken = std::string("\xFF\xFE");
  EXPECT_EQ(Json::parse(AppleHealthDataProcessor::encodeJsonSafely(broken, kHdpNow).toStdString())["error"],
            "encoding_failed");
}

TEST(AppleHealthDataProcessorTest, SourceIdsLoseOnlyTheirPoints) {
  // Each dot becomes an underscore; letters, the digit, the hyphen and the underscore already
  // there stay.
  EXPECT_EQ(AppleHealthDataProcessor::sanitizeSourceId(QStringLiteral("com.apple.health.A-1_b")), "com_apple_health_A-1_b");
}

}  // namespace
}  // namespace vadavuv::health
