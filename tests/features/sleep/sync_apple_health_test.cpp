/*
 * Turns lists of Apple Health points into nightly records and checks the figures, with no store
 * involved. The points are grouped by source and cut into sessions at long gaps, and each session
 * becomes one record with durations in minutes. Figures that do not apply are left absent instead
 * of zero, so the tests check presence as well as value. The hypnogram and the health details
 * travel as JSON text inside the record.
 */
#include "features/sleep/sync/apple_health_sleep_processor.h"

#include <gtest/gtest.h>

namespace vadavuv::sleep {
namespace {

// Synthetic points of one night in local time.
QDateTime ahAt(int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second));
}

// Only the device id can vary between points built here. The source name is the same for all, so a
// split by source in these tests comes from the id.
HealthDataPoint ahPoint(const char* type, QDateTime from, QDateTime to, const char* device = "watch-1") {
  return HealthDataPoint{QString::fromLatin1(type), from, to, QString::fromLatin1(device), QStringLiteral("com.apple.health"),
                         QStringLiteral("Apple Watch"), QStringLiteral("automatic")};
}

// value() throws when the text is absent, so a missing column fails the test before any parsing.
Json ahJson(const std::optional<QString>& text) { return Json::parse(text.value().toStdString()); }

TEST(AppleHealthSleepProcessing, AStagedNightBecomesOneRecordInMinutes) {
  // The in-bed point opens the session at 22:50, but sleep begins at 23:00. The in-bed point also
  // ends latest, at 07:00, yet the session ends at 04:35 with the point that starts last.
  const auto records = AppleHealthSleepProcessor::processSleepData({
      ahPoint("SLEEP_IN_BED", ahAt(3, 22, 50), ahAt(4, 7, 0)),
      ahPoint("SLEEP_LIGHT", ahAt(3, 23, 0), ahAt(4, 2, 0)),
      ahPoint("SLEEP_DEEP", ahAt(4, 2, 0), ahAt(4, 3, 0)),
      ahPoint("SLEEP_AWAKE", ahAt(4, 3, 0), ahAt(4, 3, 10)),
      ahPoint("SLEEP_REM", ahAt(4, 3, 10), ahAt(4, 3, 17)),
      ahPoint("SLEEP_OUT_OF_BED", ahAt(4, 4, 30), ahAt(4, 4, 35)),
      ahPoint("HEART_RATE", ahAt(4, 1, 0), ahAt(4, 1, 1)),
  });
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  EXPECT_EQ(r.id.value(), QStringLiteral("apple_health_watch-1_%1_%2")
                              .arg(ahAt(3, 23, 0).toMSecsSinceEpoch())
                              .arg(ahAt(4, 4, 35).toMSecsSinceEpoch()));  // the end of the last point by start
  EXPECT_EQ(r.day.value(), "2024-05-04");  // the wake-up day
  EXPECT_EQ(r.totalSleepDuration.value(), 180 + 60 + 7);
  EXPECT_EQ(r.lightSleepDuration.value(), 180);  // the in-bed point counts nothing in a staged night
  EXPECT_EQ(r.awakeDuration.value(), 10);
  // Minutes from the session's start at 22:50 to the first sleep at 23:00.
  EXPECT_EQ(r.latency.value(), 10);
  EXPECT_EQ(r.timeInBed.value(), 335);  // sleep start to session end
  EXPECT_DOUBLE_EQ(r.sleepEfficiency.value(), 247.0 / 335.0 * 100.0);
  // The base is sleep plus awake time, 247 + 10 = 257 minutes, not the 335 in bed that the
  // efficiency uses.
  EXPECT_DOUBLE_EQ(r.awakePercentage.value(), 10.0 / 257.0 * 100.0);
  EXPECT_FALSE(r.unrecognizedSleepDuration.isPresent());
  EXPECT_FALSE(r.deviceId.isPresent());
  const Json hypnogram = ahJson(r.hypnogramJson.optional());
  // A 7-minute REM point: 03:10, 03:15 and its end 03:17.
  EXPECT_EQ(hypnogram[ahAt(4, 3, 15).toString(Qt::ISODateWithMs).toStdString()], "rem");
  EXPECT_EQ(hypnogram[ahAt(4, 3, 17).toString(Qt::ISODateWithMs).toStdString()], "rem");
  // The end of one point gives way to the start of the next.
  EXPECT_EQ(hypnogram[ahAt(4, 2, 0).toString(Qt::ISODateWithMs).toStdString()], "deep");
  const Json health = ahJson(r.healthDataJson.optional());
  // All seven points are counted, including the heart rate and in-bed ones that add nothing to the
  // sleep total.
  EXPECT_EQ(health["data_points_count"], 7);
  EXPECT_EQ(health["out_of_bed_duration_minutes"], 5);
  EXPECT_EQ(health["unique_sources"].size(), 1u);
}

TEST(AppleHealthSleepProcessing, SessionsSplitOnlyAfterMoreThanTwoHoursAndNeverAcrossSources) {
  struct Case {
    int gapSeconds;
    std::size_t sessions;
  };
  // A gap of exactly 7200 seconds still joins the points, and one second more splits them. At -600
  // the second point begins at 00:50, inside the first, and the two stay together.
  for (const Case& c : {Case{7200, 1}, Case{7201, 2}, Case{-600, 1}}) {
    const QDateTime secondStart = ahAt(4, 1, 0).addSecs(c.gapSeconds);
    const auto records = AppleHealthSleepProcessor::processSleepData(
        {ahPoint("SLEEP_LIGHT", ahAt(3, 23, 0), ahAt(4, 1, 0)), ahPoint("SLEEP_DEEP", secondStart, secondStart.addSecs(3600))});
    EXPECT_EQ(records.size(), c.sessions) << c.gapSeconds;
  }
  const auto twoSources = AppleHealthSleepProcessor::processSleepData(
      {ahPoint("SLEEP_LIGHT", ahAt(3, 23, 0), ahAt(4, 6, 0), "watch-1"),
       ahPoint("SLEEP_ASLEEP", ahAt(3, 23, 0), ahAt(4, 6, 0), "phone-1")});
  ASSERT_EQ(twoSources.size(), 2u);
  // The nights have identical times, so the source part of the id is what keeps them from
  // colliding.
  EXPECT_NE(twoSources[0].id.value(), twoSources[1].id.value());
}

TEST(AppleHealthSleepProcessing, InBedOnlyAndAwakeOnlyNights) {
  const auto inBed = AppleHealthSleepProcessor::processSleepData(
      {ahPoint("SLEEP_IN_BED", ahAt(3, 23, 0), ahAt(4, 1, 0)), ahPoint("SLEEP_IN_BED", ahAt(4, 2, 0), ahAt(4, 6, 0))});
  ASSERT_EQ(inBed.size(), 1u);
  // Without any sleep stage, time in bed is taken as light sleep: 2 + 4 hours = 360 minutes. The
  // hour between the points is not counted, though the span is 420.
  EXPECT_EQ(inBed[0].lightSleepDuration.value(), 360);
  EXPECT_EQ(inBed[0].timeInBed.value(), 360);  // the points' own minutes, not the span
  EXPECT_DOUBLE_EQ(inBed[0].sleepEfficiency.value(), 100.0);
  EXPECT_FALSE(inBed[0].latency.isPresent());
  EXPECT_DOUBLE_EQ(inBed[0].lightSleepPercentage.value(), 100.0);
  EXPECT_DOUBLE_EQ(inBed[0].remSleepPercentage.value(), 0.0);
  const Json inBedHypnogram = ahJson(inBed[0].hypnogramJson.optional());
  for (const auto& [key, phase] : inBedHypnogram.items()) EXPECT_EQ(phase, "light") << key;

  const auto awake = AppleHealthSleepProcessor::processSleepData({ahPoint("SLEEP_AWAKE", ahAt(4, 5, 0), ahAt(4, 5, 30)),
                                                                  ahPoint("SLEEP_AWAKE", ahAt(4, 5, 40), ahAt(4, 5, 40, 59))});
  ASSERT_EQ(awake.size(), 1u);
  EXPECT_EQ(awake[0].totalSleepDuration.value(), 0);
  // Each point is cut to whole minutes by itself: 30 for the first and none for the second.
  EXPECT_EQ(awake[0].awakeDuration.value(), 30);  // 59.9 seconds count 0 minutes
  EXPECT_DOUBLE_EQ(awake[0].sleepEfficiency.value(), 0.0);
  // With no sleep there is nothing to take shares of, so the phase percentages are absent, while
  // the efficiency is a real 0.
  EXPECT_FALSE(awake[0].remSleepPercentage.isPresent());
  EXPECT_FALSE(awake[0].latency.isPresent());
  EXPECT_TRUE(AppleHealthSleepProcessor::processSleepData({}).empty());
}

TEST(AppleHealthSleepProcessing, TheSourceKeyReplacesRunsOfOtherCharacters) {
  HealthDataPoint p = ahPoint("SLEEP_LIGHT", ahAt(3, 23, 0), ahAt(4, 6, 0), "  ");
  p.sourceName = QStringLiteral("Anna's  iPhone (2)");
  // The blank device id gives way to the name. Each run becomes one underscore, also at the end,
  // where the closing bracket leaves one; buildSleepProviderKey() drops such an ending.
  EXPECT_EQ(AppleHealthSleepProcessor::sleepSourceKey(p), "Anna_s_iPhone_2_");
  const Json huge = Json(std::string(102'401, 'x'));
  // An oversized value is replaced by a small object naming the error, so the result still parses
  // as JSON.
  EXPECT_EQ(Json::parse(encodeAppleHealthJsonSafely(huge).toStdString())["error"], "data_too_large");
}

}  // namespace
}  // namespace vadavuv::sleep
