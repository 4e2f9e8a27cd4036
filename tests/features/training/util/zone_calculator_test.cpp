/*
 * Checks how timed samples of power, heart rate or pace are shared out as seconds per zone.
 * Samples are ordered by timestamp, and each one credits the time up to the next sample to the
 * zone of its own value, so n samples one second apart give n - 1 seconds. A sharing object first
 * splits the zones into a ladder, where a value has one place, and bands that count beside it. The
 * cases cover gaps between zones, values beyond the ends, unusable samples and the optional window
 * that lets the end samples count too.
 */
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/util/zone_calculator/zone_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace vadavuv::training {
namespace {

using athlete::AthleteSettings;
using athlete::HeartRateZone;
using athlete::PaceZone;

// The same instant as 2024-05-04T06:30:00Z, which the timestamp test at the end relies on. The
// power test uses it in seconds.
constexpr qint64 kZoneTestStartMs = 1714804200000;

// Samples one second apart with epoch-millisecond texts, as the range query passes them.
Json samplesOf(const std::vector<Json>& values) {
  // Each value keeps its JSON kind, integer or real. The cases that skip a value of the wrong kind
  // depend on that.
  Json out = Json::array();
  for (std::size_t i = 0; i < values.size(); ++i)
    out.push_back(Json{{"timestamp", std::to_string(kZoneTestStartMs + qint64(i) * 1000)}, {"value", values[i]}});
  return out;
}

// Watts count as per cent of the FTP against the power zones, credited like heart rates.
TEST(ZoneCalculatorTest, PowerSecondsCountAgainstTheFtp) {
  const std::vector<ZoneBounds> zones{{"Z1", 0, 55}, {"Z2", 56, 75}, {"Z3", 76, 90}, {"Z4", 91, 150}};
  RealSeries power;
  const double watts[] = {100, 100, 130, 170, 400, 400};  // at FTP 200: 50 %, 50 %, 65 %, 85 %, 200 %
  for (int i = 0; i < 6; ++i) power.insert(DateTime::utcFromSeconds(1714804200 + i), watts[i]);
  // Six samples make five seconds. The last 400 W only ends the second before it, so Z4 gets 1 and
  // not 2, and 200 % counts in Z4 although that zone stops at 150.
  EXPECT_EQ(powerZoneSeconds(power, zones, 200.0), (std::vector<std::int64_t>{2, 1, 1, 1}));
  // Doubling the FTP halves the percentages to 25, 25, 32.5, 42.5 and 100, so four seconds fall in
  // Z1 and one in Z4.
  EXPECT_EQ(powerZoneSeconds(power, zones, 400.0), (std::vector<std::int64_t>{4, 0, 0, 1}));
  EXPECT_EQ(powerZoneSeconds(power, zones, 0.0), (std::vector<std::int64_t>{0, 0, 0, 0})) << "no FTP, no zones";
  EXPECT_EQ(powerZoneSeconds(RealSeries(), zones, 200.0), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

// The ladder holds every value once; a zone reaching well into others is a band beside it,
// while neighbours that share a bound or overlap by a rounding step stay on the ladder.
TEST(ZoneCalculatorTest, ZonesShareOutEveryValueOnceWithBandsBesideTheLadder) {
  const auto power = intensityZoneSharing(zoneBoundsOf(AthleteSettings::getDefaultPowerZones()));
  // Only the last default power zone, index 7, is a band. It spans 84 to 97 % and so lies across
  // ladder zones 2 and 3.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(power.isBand(i), i == 7) << i;
  struct Case {
    double percent;
    int ladder;
    bool sweetSpot;
  };
  // Bounds are whole numbers but values are not: 55.99 lies between 55 and 56 and stays in the
  // lower zone until 56 is reached. The band takes nothing from the ladder: 90.5 is in ladder zone
  // 2 and in the band at once.
  const Case cases[] = {{0, 0, false},    {55.0, 0, false}, {55.2, 0, false}, {55.99, 0, false}, {56, 1, false},
                        {75.9, 1, false}, {83.9, 2, false}, {84, 2, true},    {90.5, 2, true},   {91, 3, true},
                        {97, 3, true},    {97.1, 3, false}, {150.5, 5, false}, {300, 6, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(power.ladderZone(c.percent), c.ladder) << c.percent;
    bool inBand = false;
    power.forEachBand(c.percent, [&](std::size_t) { inBand = true; });
    EXPECT_EQ(inBand, c.sweetSpot) << c.percent;
  }
  for (const auto unit : {athlete::SpeedUnit::meters, athlete::SpeedUnit::miles}) {
    const auto pace = paceZoneSharing(zoneBoundsOf(AthleteSettings::getDefaultPaceZones(unit)));
    for (std::size_t i = 0; i < pace.size(); ++i) EXPECT_FALSE(pace.isBand(i)) << "pace zone " << i + 1;
  }
  // A zone wholly inside another becomes the band (85-89 within 76-90), while the wider one keeps
  // its place on the ladder.
  const std::vector<ZoneBounds> inside{{"Z3", 76, 90}, {"Z4", 91, 105}, {"Tempo high", 85, 89}};
  EXPECT_TRUE(intensityZoneSharing(inside).isBand(2));
  EXPECT_FALSE(intensityZoneSharing(inside).isBand(0));
}

// A sample stands up to the next one; the first and last also up to the window's ends, for at
// most one interval each.
TEST(ZoneCalculatorTest, AWindowLetsTheEndSamplesStandForUpToOneInterval) {
  const auto sharing = intensityZoneSharing({{"low", 0, 100}, {"high", 101, 200}});
  const std::vector<ZoneSample> samples{{1'000'000, 50}, {2'000'000, 50}, {3'000'000, 150}};
  // Without a window the last sample credits nothing, so the 150 at three seconds leaves the high
  // zone at 0.
  EXPECT_EQ(zoneMicroseconds(samples, sharing), (std::vector<qint64>{2'000'000, 0}));
  EXPECT_EQ(zoneMicroseconds(samples, sharing, ZoneWindow{0, 3'000'000}), (std::vector<qint64>{3'000'000, 0}));
  // The window reaches a minute past both ends, but each end sample gains only one interval of a
  // second: low grows from 2 to 3 seconds and high gets 1.
  EXPECT_EQ(zoneMicroseconds(samples, sharing, ZoneWindow{-60'000'000, 60'000'000}),
            (std::vector<qint64>{3'000'000, 1'000'000}));
  // A lone sample has no interval to measure by, so even a wide window credits it nothing.
  EXPECT_EQ(zoneMicroseconds({{5'000'000, 50}}, sharing, ZoneWindow{0, 60'000'000}), (std::vector<qint64>{0, 0}));
  EXPECT_EQ(zoneMicroseconds({{0, std::nan("")}, {1'000'000, 50}, {2'000'000, 50}}, sharing),
            (std::vector<qint64>{1'000'000, 0}))
      << "a value that is no number has no zone";
}

TEST(ZoneCalculatorTest, HeartRateSecondsGoToTheZoneOfTheSampleThatStartsThem) {
  const auto defaults = AthleteSettings::defaultHeartRateZones();  // 0-117 ... 172-180
  const std::vector<HeartRateZone> gap{{"Zone 1", 0, 110}, {"Zone 2", 120, 135}};
  struct Case {
    const char* what;
    std::vector<HeartRateZone> zones;
    std::vector<Json> values;
    std::vector<std::int64_t> expected;
  };
  // A skipped sample leaves no hole: with 120.5 left out, the 100 before it stands until the 140
  // two seconds later and earns 2 seconds. A value of 0 is a real reading and counts.
  const std::vector<Case> cases{
      {"one second in each zone, 185 above the top", defaults, {100, 120, 140, 160, 185, 185}, {1, 1, 1, 1, 1}},
      {"0 counts in the lowest zone", defaults, {0, 0, 0}, {2, 0, 0, 0, 0}},
      {"a value in a gap between zones counts in the zone below", gap, {115, 115, 125}, {2, 0}},
      {"a real where an integer belongs is skipped", defaults, {100, 120.5, 140, 140}, {2, 0, 1, 0, 0}},
      {"no samples", defaults, {}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(calculateHrZoneDurations(samplesOf(c.values), c.zones), c.expected) << c.what;
  // The result has one entry for each zone, so no zones give an empty list and not a list of
  // zeros.
  EXPECT_TRUE(calculateHrZoneDurations(samplesOf({100, 120}), {}).empty());
}

TEST(ZoneCalculatorTest, PaceSecondsUseSixtyOverSpeedAndZonesStoredEitherWay) {
  const auto defaults = AthleteSettings::getDefaultPaceZones(athlete::SpeedUnit::meters);  // lower above upper
  struct Case {
    const char* what;
    std::vector<Json> speeds;  // km/h
    bool miles;
    std::vector<std::int64_t> expected;
  };
  // Pace is 60 / speed in minutes, so a higher speed is a lower number, and a speed of 0 needs its
  // own rule. In the last case the integer 10 is skipped and the first 12.0 (5:00/km) covers both
  // seconds.
  const std::vector<Case> cases{
      {"standing counts in the slowest zone", {0.0, 0.0}, false, {1, 0, 0, 0, 0}},
      {"5:30/km lies between the bounds of zone 2", {60.0 / 5.5, 1.0}, false, {0, 1, 0, 0, 0}},
      {"7:00/km is above the highest upper bound", {60.0 / 7.0, 1.0}, false, {1, 0, 0, 0, 0}},
      // 12 km/h is 5:00/km but 8:03/mi, beyond zone 1's 6.07 read as minutes per mile
      {"miles convert the speed first", {12.0, 12.0}, true, {1, 0, 0, 0, 0}},
      {"an integer where a speed belongs is skipped", {12.0, 10, 12.0}, false, {0, 0, 2, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(calculatePaceZoneDurations(samplesOf(c.speeds), defaults, c.miles), c.expected) << c.what;
  // Zones stored lower below upper hold the paces between their bounds too.
  const std::vector<PaceZone> ascending{{"slow", 5.5, 8.0}, {"fast", 2.0, 5.0}};
  // 10 km/h is 6:00/km, in the slow zone, and 20 km/h is 3:00/km, in the fast one. The second 20.0
  // only closes the interval.
  EXPECT_EQ(calculatePaceZoneDurations(samplesOf({10.0, 20.0, 20.0}), ascending, false), (std::vector<std::int64_t>{1, 1}));
}

TEST(ZoneCalculatorTest, SamplesSortByTimestampTextAndBadOnesAreSkipped) {
  const auto zones = AthleteSettings::defaultHeartRateZones();
  // Given out of order on purpose. The 185 values have an unreadable or absent timestamp; if
  // either were counted, the top zone would not stay 0.
  Json samples = Json::array({
      Json{{"timestamp", "2024-05-04T06:30:02Z"}, {"value", 160}},
      Json{{"timestamp", "2024-05-04T06:30:00Z"}, {"value", 100}},
      Json{{"timestamp", "not a time"}, {"value", 185}},
      Json{{"value", 185}},
      Json{{"timestamp", "2024-05-04T06:30:05Z"}, {"value", 100}},
  });
  // 100 from :00 to :02, 160 from :02 to :05.
  EXPECT_EQ(calculateHrZoneDurations(samples, zones), (std::vector<std::int64_t>{2, 0, 0, 3, 0}));
  // Texts with different zone suffixes sort as texts, not as instants: "...07:30:01+01:00"
  // (06:30:01 UTC) comes after "...06:30:09Z": the walk goes back in time and credits nothing.
  Json mixed = Json::array({
      Json{{"timestamp", "2024-05-04T06:30:09Z"}, {"value", 100}},
      Json{{"timestamp", "2024-05-04T07:30:01+01:00"}, {"value", 100}},
  });
  EXPECT_EQ(calculateHrZoneDurations(mixed, zones), (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
}

TEST(ZoneCalculatorTest, BoundaryZonesPreferTheLaterZoneOnTies) {
  // Zones a and b share the lowest bound 0, and a and c share the highest bound 150. In both ties
  // the one later in the list wins.
  const std::vector<HeartRateZone> zones{{"a", 0, 150}, {"b", 0, 120}, {"c", 100, 150}};
  EXPECT_EQ(lowestBoundaryZone(zones).name, QStringLiteral("b"));
  EXPECT_EQ(highestBoundaryZone(zones).name, QStringLiteral("c"));
  const auto pace = AthleteSettings::getDefaultPaceZones(athlete::SpeedUnit::meters);
  // The lowest pace number is the fastest pace, so the lowest boundary belongs to Zone 5 and the
  // highest to Zone 1.
  EXPECT_EQ(lowestBoundaryPaceZone(pace).name, QStringLiteral("Zone 5"));
  EXPECT_EQ(highestBoundaryPaceZone(pace).name, QStringLiteral("Zone 1"));
}

TEST(ZoneCalculatorTest, TimestampsAreIsoTextsOrEpochMilliseconds) {
  EXPECT_EQ(parseZoneTimestamp(QStringLiteral("2024-05-04T06:30:00Z")).microseconds(), kZoneTestStartMs * 1000);
  const DateTime fromDigits = parseZoneTimestamp(QString::number(kZoneTestStartMs));
  EXPECT_EQ(fromDigits.microseconds(), kZoneTestStartMs * 1000);
  // Digits give the same instant as the ISO text but a DateTime that is not marked UTC, so the two
  // forms differ in kind though their microseconds agree.
  EXPECT_FALSE(fromDigits.isUtc());
  try {
    parseZoneTimestamp(QStringLiteral("yesterday"));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid timestamp format: yesterday");
  }
}

}  // namespace
}  // namespace vadavuv::training
