/*
 * Checks the calculations behind the single-session map without building a widget. Sample values
 * are normalised to 0..1, turned into colours and laid on the segments of each lap's line; other
 * checks cover connectors between laps, lookups by time or position, and the markers. The inputs
 * come from the shared session builders, where the second t fixes both time and place, so expected
 * positions can be worked out by hand. Much of the weight is on boundaries: ties, gaps of exactly
 * a minute, distances of exactly 5 s, flat series and laps without samples.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/map/intensity_source.h"
#include "features/training/screens/components/map/map_markers.h"
#include "features/training/screens/components/map/training_session_map_data.h"
#include "map_test_sessions.h"

namespace vadavuv::training {
namespace {

using maptest::mapTime;
using maptest::lapOf;
using maptest::sessionOf;

// Expected stops at 0, 1/3, 2/3 and 1, written out here rather than read from the gradient, so
// that a change to the gradient makes the tests fail.
const QColor kBlue(0x21, 0x96, 0xF3), kGreen(0x4C, 0xAF, 0x50), kOrange(0xFF, 0x98, 0x00), kRed(0xD3, 0x2F, 0x2F);

TEST(IntensityColours, StopsAndSegmentsOfTheUnifiedGradient) {
  const auto& g = unifiedIntensityGradient();
  struct Case {
    double x;
    QColor color;
  };
  for (const auto& c : {Case{0.0, kBlue}, Case{-3.0, kBlue}, Case{1.0 / 3.0, kGreen}, Case{2.0 / 3.0, kOrange},
                        Case{1.0, kRed}, Case{7.0, kRed},
                        // Halfway between green and orange.
                        Case{0.5, QColor(0xA6, 0xA4, 0x28)}}) {
    // Inputs outside 0..1 take the end colours. At 0.5 each channel is the mean of green and
    // orange, rounded: red is (76 + 255) / 2 = 165.5, hence 166 or 0xA6.
    SCOPED_TRACE(c.x);
    EXPECT_EQ(colorForNormalizedIntensity(c.x, g), c.color);
  }
  // Without middle stops the two end colours are blended directly: 255 * 0.25 = 63.75, rounded to
  // 64.
  EXPECT_EQ(colorForNormalizedIntensity(0.25, IntensityColorGradient{Qt::black, Qt::white, {}}), QColor(64, 64, 64));
  EXPECT_EQ(defaultIntensityColorGradients().size(), 6u);
  EXPECT_EQ(defaultIntensityColorGradients().count(IntensitySource::none), 0u);
}

TEST(IntensityColours, NormalisationInvertsPaceAndFlatSeriesSitInTheMiddle) {
  const IntensityRange r{100, 200};
  EXPECT_DOUBLE_EQ(normalizeIntensity(100, r, IntensitySource::heartRate), 0.0);
  // (175 - 100) / (200 - 100) = 0.75. Pace runs the other way, since a smaller figure is faster,
  // so its minimum gives 1.0.
  EXPECT_DOUBLE_EQ(normalizeIntensity(175, r, IntensitySource::power), 0.75);
  EXPECT_DOUBLE_EQ(normalizeIntensity(100, r, IntensitySource::pace), 1.0);
  EXPECT_DOUBLE_EQ(normalizeIntensity(300, r, IntensitySource::speed), 1.0);
  // A range of zero width would mean dividing by zero; it gives the middle instead, as do a
  // missing range and the source none.
  EXPECT_DOUBLE_EQ(normalizeIntensity(120, IntensityRange{120, 120}, IntensitySource::heartRate), 0.5);
  EXPECT_DOUBLE_EQ(normalizeIntensity(120, std::nullopt, IntensitySource::heartRate), 0.5);
  EXPECT_DOUBLE_EQ(normalizeIntensity(150, r, IntensitySource::none), 0.5);
}

TEST(IntensityColours, ValueAtATimeTakesTheNearerSampleAndTheLaterOnATie) {
  const std::vector<std::pair<qint64, double>> s{{1'000'000, 10}, {3'000'000, 30}};
  struct Case {
    qint64 us;
    double value;
  };
  for (const auto& c : {Case{1'000'000, 10}, Case{2'000'000, 30}, Case{1'999'000, 10}, Case{0, 10}, Case{9'000'000, 30},
                        Case{2'000'500, 30}}) {
    SCOPED_TRACE(c.us);
    // At 2'000'000 both samples are 1 s away and the later one wins. At 1'999'000 the first is
    // nearer by 2 ms. Times before the first or after the last sample take that end's value.
    EXPECT_EQ(intensityAtTime(s, c.us), c.value);
  }
  EXPECT_FALSE(intensityAtTime({}, 0));
}

TEST(SessionTrack, PlainTrackJoinsLapsLessThanAMinuteApart) {
  Lap first = lapOf(0, 10);
  struct Case {
    double gapStart;
    bool joined;
  };
  for (const auto& c : {Case{10 + 59.9, true}, Case{10 + 60.0, false}, Case{10 - 59.0, true}}) {
    Lap second = lapOf(100, 110);
    // Only the start time moves; the positions stay at 100 to 110 s. The gap is therefore taken
    // from the laps' times, here first.endTime at 10 s: 69.9 joins, 70 does not, and an overlap of
    // 59 s joins too.
    second.startTime = mapTime(c.gapStart);
    const auto lines = plainTrackLines(sessionOf({{first, second}}), true, Qt::white);
    // A joined pair gives lap, connector, lap, so the connector is at index 1 and is thinner than
    // the laps.
    ASSERT_EQ(lines.size(), c.joined ? 3u : 2u) << c.gapStart;
    if (c.joined) {
      EXPECT_EQ(lines[1].width, 3);
      EXPECT_EQ(lines[1].points.front(), lines[0].points.back());
      EXPECT_EQ(lines[1].points.back(), lines[2].points.front());
    }
    EXPECT_EQ(lines[0].width, 4);
    EXPECT_EQ(lines[0].color, QColor(Qt::white));
  }
  EXPECT_TRUE(plainTrackLines(sessionOf({{first}}), false, Qt::white).empty());
}

TEST(SessionTrack, IntensityTrackColoursEachSegmentAndGreysALapWithoutValues) {
  Lap withHr = lapOf(0, 2);
  withHr.hrSamples.insert(mapTime(0), 100);
  withHr.hrSamples.insert(mapTime(1), 150);
  withHr.hrSamples.insert(mapTime(2), 200);
  Lap without = lapOf(3, 4);
  Lap single = lapOf(5, 5);
  const auto lines = intensityTrackLines(sessionOf({{withHr, without, single}}), IntensitySource::heartRate);
  ASSERT_EQ(lines.size(), 2u);  // a lap of one position draws nothing
  // Three positions make two segments, each coloured by the value at its start: 100 gives 0 and
  // 150 gives 0.5 in the range 100 to 200. The last value sets the range but colours no segment.
  EXPECT_EQ(lines[0].segmentColors, (std::vector<QColor>{kBlue, colorForNormalizedIntensity(0.5, unifiedIntensityGradient())}));
  EXPECT_EQ(lines[1].segmentColors, std::vector<QColor>{QColor(0x9E, 0x9E, 0x9E)});
  // A flat series is coloured at 0.5.
  Lap flat = lapOf(0, 2);
  for (int t = 0; t <= 2; ++t) flat.powerSamples.insert(mapTime(t), 250.0);
  const auto flatLines = intensityTrackLines(sessionOf({{flat}}), IntensitySource::power);
  EXPECT_EQ(flatLines[0].segmentColors.front(), colorForNormalizedIntensity(0.5, unifiedIntensityGradient()));
  // Pace: the smallest figure (fastest) is red.
  Lap pace = lapOf(0, 2);
  pace.paceSamples.insert(mapTime(0), 4.0);
  pace.paceSamples.insert(mapTime(1), 6.0);
  EXPECT_EQ(intensityTrackLines(sessionOf({{pace}}), IntensitySource::pace)[0].segmentColors,
            (std::vector<QColor>{kRed, kBlue}));
}

TEST(SessionTrack, SourcesStartAndEndAndTimeAtAPosition) {
  Lap a = lapOf(0, 10);
  a.hrSamples.insert(mapTime(0), 100);
  a.altitudeSamples.insert(mapTime(0), 10.0);
  Lap noPositions;
  noPositions.startTime = mapTime(20);
  // Only the second sub-session ends in a lap without positions, so the start and end lookups take
  // different paths.
  TrainingSession s = sessionOf({{a}, {lapOf(11, 20), noPositions}});
  EXPECT_EQ(availableIntensitySources(s),
            (std::vector<IntensitySource>{IntensitySource::none, IntensitySource::heartRate, IntensitySource::altitude}));
  EXPECT_EQ(toString(IntensitySource::heartRate), "IntensitySource.heartRate");
  EXPECT_EQ(toString(TileStyle::light), "TileStyle.light");
  EXPECT_EQ(sessionStartPosition(s), (ui::GeoPoint{60.0, 25.0}));
  // The last sub-session's last lap has no positions: the first sub-session's end counts.
  EXPECT_EQ(sessionEndPosition(s), (ui::GeoPoint{60.001, 25.002}));
  EXPECT_EQ(sessionEndPosition(TrainingSession{}), ui::GeoPoint{});
  // A tap off the track finds the nearest sample's time.
  EXPECT_EQ(findTimeAtPosition(s, {60.0005 + 0.00001, 25.001}), mapTime(5));
  EXPECT_FALSE(findTimeAtPosition(TrainingSession{}, {60, 25}));
  // Seconds 3 and 4; the limits 2 and 5 are left out.
  EXPECT_EQ(positionsBetween(s, mapTime(2), mapTime(5)).size(), 2u);  // strictly between
}

TEST(MapMarkers, CurrentTimeWithinFiveSecondsEarliestInSessionOrder) {
  // The second lap overlaps the first in time: session order wins over time order.
  Lap late = lapOf(100, 101);
  Lap early = lapOf(90, 99, 61.0);
  const SessionPositionIndex index(sessionOf({{late, early}}));
  struct Case {
    double time;
    std::optional<ui::GeoPoint> at;
  };
  for (const auto& c : {Case{104.9, ui::GeoPoint{60.0 + 0.0001 * 100, 25.0 + 0.0002 * 100}},
                        Case{106.0, std::nullopt},
                        Case{96.0, ui::GeoPoint{60.0 + 0.0001 * 100, 25.0 + 0.0002 * 100}},
                        Case{94.5, ui::GeoPoint{61.0 + 0.0001 * 90, 25.0 + 0.0002 * 90}},
                        Case{84.0, std::nullopt}}) {
    SCOPED_TRACE(c.time);
    // The first sample in session order less than 5 s away wins, not the nearest. At 96 the late
    // lap's second 100 is 4 s away and beats the early lap's exact sample. At 94.5 that one is 5.5
    // s away, so the early lap's second 90 is taken, at 4.5 s. At 106 the closest, 101, is exactly
    // 5 s away and doesn't count.
    const auto found = index.positionAt(mapTime(c.time));
    ASSERT_EQ(found.has_value(), c.at.has_value());
    if (found) {
      EXPECT_NEAR(found->lat, c.at->lat, 1e-12);
      EXPECT_NEAR(found->lng, c.at->lng, 1e-12);
    }
  }
  // Exactly 5 s from the only sample is outside.
  const SessionPositionIndex one(sessionOf({{lapOf(0, 0)}}));
  EXPECT_TRUE(one.positionAt(mapTime(4.9)));
  EXPECT_FALSE(one.positionAt(mapTime(5.0)));
  EXPECT_FALSE(currentTimeMarker(one, std::nullopt));
  const auto marker = currentTimeMarker(one, mapTime(-4));
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->size, QSizeF(20, 20));
}

TEST(MapMarkers, LapEndsAreNumberedAndSummarised) {
  Lap a = lapOf(0, 83);
  a.paceAverage = 5.5;  // min/km
  a.hrAverage = 0;
  a.totalDistance = 1234;
  Lap noPositions;
  const auto three = lapChangeMarkers(sessionOf({{noPositions, a}, {lapOf(90, 95)}}));
  // The lap without positions gets no marker but still uses up number 1. Lap 2 ends its
  // sub-session yet is marked, because another lap follows; only the session's last lap goes
  // without.
  ASSERT_EQ(three.size(), 1u);
  EXPECT_TRUE(three[0].tooltip.startsWith("Lap 2\n"));
  // 83 s reads 1:23 and 5.5 min/km reads 5:30. A heart rate of 0 counts as no value.
  EXPECT_EQ(three[0].tooltip, "Lap 2\nTime: 1:23\nPace: 5:30/km\nHR: N/A\nDistance: 1.23 km");
  EXPECT_EQ(lapChangeMarkers(sessionOf({{a, lapOf(90, 95), lapOf(96, 99)}})).size(), 2u);
  EXPECT_TRUE(lapChangeMarkers(sessionOf({{a}})).empty());
  Lap longLap;
  longLap.duration = seconds(75 * 60);
  longLap.hrAverage = 151;
  // Minutes are not carried into hours, so 75 * 60 s reads 75:00.
  EXPECT_EQ(lapSummaryTooltip(longLap, 3), "Lap 3\nTime: 75:00\nPace: N/A\nHR: 151 bpm\nDistance: N/A");
  const auto ab = selectionMarkers(ui::GeoPoint{1, 2}, std::nullopt);
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(ab[0].label, "A");
  EXPECT_EQ(ab[0].fill, QColor(0xFF, 0xB5, 0xB5));
}

}  // namespace
}  // namespace vadavuv::training
