/*
 * Checks how fromEntitySession turns a stored session row into a TrainingSession summary. Each
 * test builds its input with row(), converts it, and compares the result with values worked out
 * from kSummaryStart. Between them the tests cover the shift to local time, which fields survive
 * the conversion, and the exception for incomplete rows.
 */
#include "features/training/data/session_entity_summary.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::training {
namespace {

// 2024-05-04 06:00:00 UTC.
constexpr qint64 kSummaryStart = 1714802400;

// Builds a fully timed one-hour row; only the offset varies, in seconds, and nullopt stands for a
// row that has none.
training::TrainingSessionEntity row(std::optional<qint64> offset) {
  training::TrainingSessionEntity r;
  r.id = QStringLiteral("s-1");
  r.type = QStringLiteral("Running");
  r.integration = QStringLiteral("garmin");
  r.startTime = QDateTime::fromSecsSinceEpoch(kSummaryStart, QTimeZone::utc());
  r.endTime = QDateTime::fromSecsSinceEpoch(kSummaryStart + 3600, QTimeZone::utc());
  r.startTimeUtcOffset = offset;
  r.durationSeconds = 3600;
  // The device, load, benefit and protein values are deliberately non-empty, so the summary test
  // can tell a dropped field from one that was never set.
  r.deviceId = 7;
  r.exerciseLoad = 120.0;
  r.aerobicTrainingEffect = 3.1;
  r.primaryBenefit = QStringLiteral("tempo");
  r.polarCardioLoad = 50.0;
  r.proteinPercentage = 20.0;
  r.hrPaceFactor = 1.5;
  r.totalDistance = 10000.0;
  return r;
}

TEST(SessionEntitySummaryTest, TimesAreShiftedByTheRowsOwnOffset) {
  struct Case {
    std::optional<qint64> offset;
    qint64 shift;
  };
  for (const Case& c : {Case{7200, 7200}, Case{std::nullopt, 0}, Case{-18000, -18000}}) {
    SCOPED_TRACE(c.shift);
    const TrainingSession s = fromEntitySession(row(c.offset));
    // The offset is added to the instant itself: 7200 turns 06:00 into 08:00, scaled from seconds
    // to microseconds.
    EXPECT_EQ(s.startTime.microseconds(), (kSummaryStart + c.shift) * 1000000);
    EXPECT_EQ(s.endTime.microseconds(), (kSummaryStart + 3600 + c.shift) * 1000000);
    // A missing offset comes out as 0, not as an empty value.
    EXPECT_EQ(s.startTimeUtcOffset, c.shift);
    // The wall-clock day: 08:00 and 06:00 stay on the 4th, 01:00 too.
    EXPECT_EQ(s.date.year(), 2024);
    EXPECT_EQ(s.date.month(), 5);
    EXPECT_EQ(s.date.day(), 4);
    EXPECT_EQ(s.duration, Duration(3600LL * 1000000));
  }
}

TEST(SessionEntitySummaryTest, SummaryKeepsTotalsAndDropsLoadsDeviceAndSubSessions) {
  const TrainingSession s = fromEntitySession(row(7200));
  // The row holds "Running", so the conversion must also lower-case the type.
  EXPECT_EQ(s.type, "running");
  EXPECT_DOUBLE_EQ(s.totalDistance, 10000.0);
  EXPECT_EQ(s.hrPaceFactor, 1.5);
  // Dropped loads read as 0.0, whereas the optional fields below must hold no value at all.
  EXPECT_EQ(s.exerciseLoad, 0.0);
  EXPECT_EQ(s.aerobicTrainingEffect, 0.0);
  EXPECT_TRUE(s.primaryBenefit.isEmpty());
  EXPECT_FALSE(s.polarCardioLoad.has_value());
  EXPECT_FALSE(s.proteinPercentage.has_value());
  EXPECT_FALSE(s.device.has_value());
  EXPECT_FALSE(s.deviceId.has_value());
  EXPECT_TRUE(s.sessions.empty());
  EXPECT_TRUE(s.notes.isEmpty());
}

TEST(SessionEntitySummaryTest, RowWithoutStartEndOrDurationRaises) {
  // Each row lacks exactly one required value, so no other gap can cause the throw.
  auto noStart = row(0);
  noStart.startTime.reset();
  auto noEnd = row(0);
  noEnd.endTime.reset();
  auto noDuration = row(0);
  noDuration.durationSeconds.reset();
  for (const auto& r : {noStart, noEnd, noDuration}) EXPECT_THROW(fromEntitySession(r), std::runtime_error);
}

}  // namespace
}  // namespace vadavuv::training
