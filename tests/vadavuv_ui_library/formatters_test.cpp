/*
 * Checks the texts that metric values, axis labels, durations and small numbers are turned into.
 * The unit comes from the metric's key, so most cases pair a key with a stored value and the
 * expected text. Imperial output is requested either by an argument of the call or by a setting
 * shared by the whole process, and tests that change the setting restore it through a local guard
 * object. Input that does not suit its key is expected to come back as plain text, not as an
 * error.
 */
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"
#include "utils/numbers.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cctype>
#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::seconds;

// One row of the table below. The value is a QVariant because the formatter has to cope with
// integers, doubles, text and an invalid variant under the same key.
struct VariableCase {
  const char* key;
  QVariant value;
  bool imperial;
  const char* expected;
};

class AttemptToFormatVariableData : public ::testing::TestWithParam<VariableCase> {};

TEST_P(AttemptToFormatVariableData, WritesTheUnitOfTheMetricName) {
  const auto& c = GetParam();
  // Passes the unit flag explicitly, unlike the tests of the shared setting further down.
  EXPECT_EQ(attemptToFormatVariableData(QString::fromLatin1(c.key), c.value, c.imperial),
            QString::fromUtf8(c.expected))
      << c.key;
}


// The user's unit system reaches every caller, also those that pass no flag of their own (table
// cells, chart axes, tooltips): the same stored metres read as miles once Imperial is chosen.
TEST(DisplayUnitSystem, ImperialAppliesToEveryCaller) {
  // Restores metric units when the scope ends, however the test leaves it; otherwise later tests
  // would inherit miles.
  struct Reset {
    ~Reset() { setDisplayImperialUnits(false); }
  } reset;
  setDisplayImperialUnits(true);
  // Miles are metres / 1609.344, here 6.85, shown as 6.9. A pace goes the other way, since a mile
  // takes longer than a kilometre: 5 min x 1.609344 = 8.047 min, or 8:03.
  EXPECT_EQ(attemptToFormatVariableData("training.distance", 11025.0), "6.9 mi");
  EXPECT_EQ(attemptToFormatVariableData("polar.training.distance", 5407.0), "3.4 mi");
  EXPECT_EQ(attemptToFormatVariableData("training.speed_average", 12.0), "7.5 mph");
  EXPECT_EQ(attemptToFormatVariableData("training.pace_average", 5.0), "8:03 /mi");
  setDisplayImperialUnits(false);
  EXPECT_EQ(attemptToFormatVariableData("training.distance", 11024.0), "11.0 km");
  EXPECT_EQ(attemptToFormatVariableData("training.speed_average", 12.0), "12.0 km/h");
  EXPECT_EQ(attemptToFormatVariableData("training.pace_average", 5.0), "5:00 /km");
}

// A distance axis in miles reads in miles from its first tick: the labels of ticks at 0, 500 m
// and 5 km are 0.0, 0.3 and 3.1 mi (m / 1609.344), not "0 ft" and "1640 ft" below the miles.
TEST(DisplayUnitSystem, ADistanceAxisInMilesReadsInMilesThroughout) {
  struct Reset {
    ~Reset() { setDisplayImperialUnits(false); }
  } reset;
  setDisplayImperialUnits(true);
  for (double metres : {0.0, 500.0, 5000.0, 12345.0}) {
    SCOPED_TRACE(metres);
    // Computes the label straight from the conversion, so 500 m must read 0.3 mi on an axis
    // although the same value formats as 1640 ft elsewhere.
    const QString expected = QString::number(metres / 1609.344, 'f', 1) + " mi";
    EXPECT_EQ(formatAxisValue("training.distance", metres), expected);
    EXPECT_EQ(formatAxisValue("training.total_distance", metres), expected);
  }
  // The other metrics label as their values read.
  EXPECT_EQ(formatAxisValue("training.speed_average", 30.0), "18.6 mph");
  EXPECT_EQ(formatAxisValue("training.hr_average", 140.0), attemptToFormatVariableData("training.hr_average", 140.0));
  setDisplayImperialUnits(false);
  // In metric units the axis still switches unit between ticks, with metres below 1000 and
  // kilometres from there on.
  EXPECT_EQ(formatAxisValue("training.distance", 500.0), "500 m");
  EXPECT_EQ(formatAxisValue("training.distance", 5000.0), "5.0 km");
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttemptToFormatVariableData,
    ::testing::Values(
        // Distances, metric and imperial.
        VariableCase{"training.distance", 12345.6, false, "12.3 km"},
        VariableCase{"training.distance", 12345.6, true, "7.7 mi"},
        VariableCase{"training.distance", 500, true, "1640 ft"},
        VariableCase{"training.distance", 999.6, false, "1000 m"},
        VariableCase{"garmin.training.total_distance", 1000, false, "1.0 km"},
        VariableCase{"training.distance", 0, false, "0 m"},
        VariableCase{"training.distance", 0, true, "0 ft"},
        VariableCase{"training.distance", QString("far"), false, "far"},
        VariableCase{"training.distance", QVariant(), false, "null"},
        VariableCase{"training.distance", kNaN, false, "NaN"},
        // Durations and hour/minute texts.
        VariableCase{"sleep.deep_sleep_duration", 5400, false, "01:30:00"},
        VariableCase{"sleep.deep_sleep_duration", 5400.9, false, "01:30:00"},
        VariableCase{"training.hr_zone_8", 360000, false, "100:00:00"},
        VariableCase{"training.pace_zone_5", 0, false, "00:00:00"},
        VariableCase{"training.hr_zone_9", 5400, false, "5400"},
        VariableCase{"training.duration", QString("n/a"), false, "n/a"},
        VariableCase{"training.duration", kInf, false, "Infinity"},
        VariableCase{"sleep.latency", 1500, false, "0h 25m"},
        VariableCase{"activity.recovery_high", 3900, false, "1h 5m"},
        VariableCase{"stress.stress_high", 135, false, "2h 15m"},
        VariableCase{"stress.stress_high", 0, false, "0h 0m"},
        // Speeds, stored in km/h whatever the source.
        VariableCase{"training.speed_max", 18, false, "18.0 km/h"},
        VariableCase{"training.speed_max", 18, true, "11.2 mph"},
        VariableCase{"training.speed_avg", 0.0, false, "0.0 km/h"},
        // Paces, stored in minutes per km; 0 is no pace.
        VariableCase{"training.pace_average", 5.5, false, "5:30 /km"},
        VariableCase{"training.pace_average", 5.5, true, "8:51 /mi"},
        VariableCase{"training.pace_max", 0.0, false, "0.0"},
        // Times of day after midnight.
        VariableCase{"sleep.start_time_from_midnight_hours", 23.75, false, "23:45"},
        VariableCase{"sleep.end_time_from_midnight_hours", 25.5, false, "01:30"},
        VariableCase{"sleep.start_time_from_midnight_minutes", 90.9, false, "01:30"},
        VariableCase{"sleep.start_time_from_midnight_seconds", 3661, false, "01:01"},
        VariableCase{"sleep.start_time_from_midnight_hours", kNaN, false, "NaN"},
        VariableCase{"activity.start_time", QString("soon"), false, "soon"},
        // Fallback and key reduction.
        VariableCase{"training.whatever", 3.14159, false, "3.14"},
        VariableCase{"training.whatever", 7, false, "7"},
        VariableCase{"training.whatever", QString("text"), false, "text"},
        VariableCase{"training.whatever", QVariant(), false, "null"},
        VariableCase{"training.duration.sum", 5400, false, "5400"},
        VariableCase{"training.duration.sum", 5400.0, false, "5400.00"},
        VariableCase{"p.training.distance.max", 2000, false, "2.0 km"},
        VariableCase{"p.training.distance.x", 2000, false, "2000"},
        VariableCase{"p.training.distance.x.average", 2000, false, "2.0 km"},
        VariableCase{"p.training.distance.x.sum", 2000, false, "2000"},
        VariableCase{"distance", 2000, false, "2.0 km"}),
    // A readable name per case: its index and key.
    [](const ::testing::TestParamInfo<VariableCase>& info) {
      // GoogleTest needs unique names, and several rows share a key, so the index goes first: the
      // first row becomes "0_training_distance".
      std::string name = std::to_string(info.index) + "_";
      // Dots are not allowed in test names and become underscores. The cast matters because
      // isalnum is undefined for negative char values.
      for (const char* c = info.param.key; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(AttemptToFormatVariableDataClock, StartTimeIsTheLocalTimeOfDay) {
  // 2024-07-01 09:15 UTC is 12:15 in Helsinki (EEST); the test runs under TZ=Europe/Helsinki.
  const QDateTime utc(QDate(2024, 7, 1), QTime(9, 15), Qt::UTC);
  // Converting through Qt gives the right expectation in whatever time zone the test runs.
  const QString local = utc.toLocalTime().toString("HH:mm");
  EXPECT_EQ(attemptToFormatVariableData("training.start_time", utc), local);
  // The same instant is accepted as a QDateTime, as epoch milliseconds in an integer or a double,
  // and as a string of digits; the extra 0.7 ms must not disturb the result.
  EXPECT_EQ(attemptToFormatVariableData("training.start_time", utc.toMSecsSinceEpoch()), local);
  EXPECT_EQ(attemptToFormatVariableData("training.end_time", double(utc.toMSecsSinceEpoch()) + 0.7), local);
  EXPECT_EQ(attemptToFormatVariableData("training.end_time", QString::number(utc.toMSecsSinceEpoch())),
            local);
  // The fixed text holds only for this zone, so it is checked only when the variable names it.
  if (qgetenv("TZ") == "Europe/Helsinki") {
    EXPECT_EQ(local, "12:15");
  }
}

TEST(AttemptToFormatVariableDataClock, OutOfRangeEpochGivesPlainText) {
  // 1e300 milliseconds fits no 64-bit epoch, so the number is written as it stands instead of as a
  // made-up time.
  EXPECT_EQ(attemptToFormatVariableData("training.start_time", 1e300), "1e+300");
  EXPECT_EQ(attemptToFormatVariableData("training.start_time", kNaN), "NaN");
}

struct DurationCase {
  microseconds d;
  const char* printed;
  const char* pretty;
};

TEST(DurationTexts, PrintAndPrettyFormat) {
  // Hours are not folded into days, so 100 hours stays 100:00:00, and a part of a second is cut:
  // 59,999,999 microseconds gives 59 seconds, not a minute. -3700 s is 1 h 1 min 40 s with a sign
  // in front, and there the two functions differ, since only printDuration pads the hour.
  const DurationCase cases[] = {
      {seconds(3723), "01:02:03", "01:02:03"},
      {hours(100), "100:00:00", "100:00:00"},
      {hours(37), "37:00:00", "37:00:00"},
      {hours(123), "123:00:00", "123:00:00"},
      {seconds(0), "00:00:00", "00:00:00"},
      {microseconds(59'999'999), "00:00:59", "00:00:59"},
      {seconds(-3700), "-01:01:40", "-1:01:40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printDuration(c.d), c.printed);
    EXPECT_EQ(prettyFormat(c.d), c.pretty);
  }
  // For durations from zero up the two must agree. The step of 997 s shares no factor with 60, so
  // the seconds field passes through all its values on the way to 100 hours.
  for (qint64 s = 0; s < 100 * 3600; s += 997) EXPECT_EQ(printDuration(seconds(s)), prettyFormat(seconds(s)));
}

TEST(DataFormatters, DurationAndDistance) {
  // With hours present the minutes are always written, even as 0m, and seconds are left out; below
  // an hour a single unit remains, so 300 s is "5m" and 45 s is "45s".
  EXPECT_EQ(DataFormatters::formatDuration(seconds(3900)), "1h 5m");
  EXPECT_EQ(DataFormatters::formatDuration(seconds(300)), "5m");
  EXPECT_EQ(DataFormatters::formatDuration(seconds(45)), "45s");
  EXPECT_EQ(DataFormatters::formatDuration(seconds(0)), "0s");
  EXPECT_EQ(DataFormatters::formatDuration(hours(25)), "25h 0m");
  EXPECT_EQ(DataFormatters::formatDistance(1000), "1.0 km");
  EXPECT_EQ(DataFormatters::formatDistance(999.4), "999 m");
  EXPECT_EQ(DataFormatters::formatDistance(0), "0 m");
}

TEST(SmallFormats, CapFieldNamePercentageProgress) {
  EXPECT_EQ(cap(""), "");
  // The first letter is raised and the rest lowered, so inner capitals are lost.
  EXPECT_EQ(cap("dEEP sleep"), "Deep sleep");
  EXPECT_EQ(getVariableFieldName("training.avg_hr"), "Avg_hr");
  EXPECT_EQ(getVariableFieldName("hr"), "Hr");
  // The trailing .max is an aggregation and is dropped first, leaving max_hr as the field; plain
  // splitting at the last dot would give "Max".
  EXPECT_EQ(getVariableFieldName("p.training.max_hr.max"), "Max_hr");
  EXPECT_EQ(getVariableFieldName("training."), "");
  EXPECT_EQ(formatPercentage(0.456), "46%");
  // 0.005 is half a percent and rounds up to 1%.
  EXPECT_EQ(formatPercentage(0.005), "1%");
  EXPECT_EQ(formatPercentage(0), "0%");
  EXPECT_EQ(formatProgressValue(12345), "12.3k");
  EXPECT_EQ(formatProgressValue(1000), "1.0k");
  EXPECT_EQ(formatProgressValue(999), "999");
  // The k form is decided on the raw value. 999.95 lies below 1000, so it keeps one decimal and
  // rounds to 1000.0 rather than 1.0k.
  EXPECT_EQ(formatProgressValue(999.95), "1000.0");
  EXPECT_EQ(formatProgressValue(7.26), "7.3");
  // Whole numbers below 1000 are written without a decimal, unlike 7.26, which becomes 7.3.
  EXPECT_EQ(formatProgressValue(42), "42");
  EXPECT_EQ(formatProgressValue(0), "0");
  EXPECT_EQ(formatProgressValue(kNaN), "NaN");
}

TEST(ToFixed, RoundsHalfAwayFromZero) {
  // 0.25 and 2.5 are stored exactly in binary, so they are true ties; rounding half to even would
  // give 0.2 and 2.
  EXPECT_EQ(toFixed(0.25, 1), "0.3");
  EXPECT_EQ(toFixed(-0.25, 1), "-0.3");
  EXPECT_EQ(toFixed(2.5, 0), "3");
  EXPECT_EQ(toFixed(1.005, 2), "1.00");  // 1.005 is stored just below the tie
}

}  // namespace
}  // namespace vadavuv::ui
