/*
 * Checks how workout steps become the figures of a preview chart: points over time, the vertical
 * range, labels, legend, bands and texts. Small builders make steps, repeat blocks and settings;
 * the tests hand these to the functions under test and compare plain values, with no widget
 * involved. Settings go in as a pointer to a local that outlives the call, or as null. The larger
 * tests run a table of cases and print the label of the one that fails.
 */
#include <gtest/gtest.h>

#include "features/planning/screens/template_preview/template_preview_data.h"
#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::planning {
namespace {

// Lengths go in as seconds while the chart counts minutes, so 600 here ends at 10.0 there. A step
// without a target still takes up its time on the chart.
WorkoutStep timed(const QString& name, double seconds, std::optional<IntensityTarget> target = std::nullopt,
                  IntensityClass cls = IntensityClass::active) {
  WorkoutStep s;
  s.name = name;
  s.length = {LengthUnit::second, seconds};
  s.intensityTarget = target;
  s.intensityClass = cls;
  return s;
}

// The condition decides how many rounds of the steps are drawn. An empty list of steps is allowed
// and is one of the cases below.
WorkoutStep block(std::vector<WorkoutStep> steps, std::optional<RepeatCondition> condition) {
  WorkoutStep s;
  s.name = QStringLiteral("Block");
  s.type = StepType::repetition;
  s.steps = std::move(steps);
  s.repeatCondition = condition;
  return s;
}

IntensityTarget hr(double v, std::optional<double> lo = {}, std::optional<double> hi = {}) {
  return {IntensityUnit::heartRate, v, lo, hi};
}

// With both zone lists empty, a zone target has no zone of the athlete's to be looked up in, and
// the axis follows the values alone. The other defaults stay, apart from the speed unit.
athlete::AthleteSettings withoutZones(athlete::SpeedUnit unit = athlete::SpeedUnit::meters) {
  auto s = athlete::AthleteSettings::defaultSettings();
  s.heartRateZones.clear();
  s.paceZones.clear();
  s.speedUnit = unit;
  return s;
}

TEST(TemplatePreviewData, ATenMinuteStepGivesHalfMinutePointsAndOneLabel) {
  const auto settings = withoutZones();
  const auto data = buildPreviewChartData({timed("Steady", 600, hr(150, 140, 160))}, QStringLiteral("heartRate"),
                                          &settings, false, false);
  // 600 s at one point every 30 s make 20 intervals, and both ends have a point, hence 21.
  ASSERT_EQ(data.points.size(), 21u);
  EXPECT_EQ(data.points.front().timeMinutes, 0.0);
  EXPECT_EQ(data.points.back().timeMinutes, 10.0);
  ASSERT_EQ(data.annotations.size(), 1u);
  EXPECT_EQ(data.annotations.front().text, "150");
  // The label sits in the middle of its step, at half of 10 minutes.
  EXPECT_EQ(data.annotations.front().x, 5.0);
  ASSERT_TRUE(data.range);
  // The axis reaches past the bounds by a tenth of their span at each end: 160 - 140 = 20, so 2
  // more on either side.
  EXPECT_DOUBLE_EQ(data.range->minimum, 138);
  EXPECT_DOUBLE_EQ(data.range->maximum, 162);
}

// A tenth of the span is added at each end. Zones from 0 to 180 give 18, so the top is 198, but
// the bottom stays at 0 instead of going to -18. Data that is itself below zero is not held at 0:
// -20 to 0 becomes -22 to 2. A single pace has no span to take a tenth of and gets 0.1 on either
// side.
TEST(TemplatePreviewData, AxisRanges) {
  const auto defaults = athlete::AthleteSettings::defaultSettings();
  const auto none = withoutZones();
  struct Case {
    const char* label;
    const athlete::AthleteSettings* settings;
    std::vector<double> values;
    QString key;
    bool zones;
    // Empty means that no range may come back, as for power without values. Heart rate without
    // values has a fixed range instead.
    std::optional<std::pair<double, double>> range;
  };
  const std::vector<Case> cases{
      {"bounds of the target, zones off", &none, {140, 150, 160}, "heartRate", false, std::pair{138.0, 162.0}},
      {"the default zones shown reach 0 to 180", &defaults, {140, 150, 160}, "heartRate", true, std::pair{0.0, 198.0}},
      {"nothing to show for heart rate", &none, {}, "heartRate", false, std::pair{95.0, 190.0}},
      {"nothing to show for power", &none, {}, "power", false, std::nullopt},
      {"one pace value", &none, {5.0}, "pace", false, std::pair{4.9, 5.1}},
      {"negative values keep their lower end", &none, {-20, 0}, "power", false, std::pair{-22.0, 2.0}},
  };
  for (const auto& c : cases) {
    // The case's one flag goes in for both switches, so they are on or off together here.
    const auto r = computePreviewYAxisRange(c.settings, c.values, c.key, c.zones, c.zones);
    ASSERT_EQ(r.has_value(), c.range.has_value()) << c.label;
    // The assertion above has shown that both are absent together, so past this line c.range holds
    // a value too.
    if (!r) continue;
    EXPECT_NEAR(r->minimum, c.range->first, 1e-9) << c.label;
    EXPECT_NEAR(r->maximum, c.range->second, 1e-9) << c.label;
  }
}

TEST(TemplatePreviewData, RepeatsAndLengthsSpanTheirTime) {
  const auto work = timed("Work", 60);
  const auto rest = timed("Rest", 60, std::nullopt, IntensityClass::rest);
  WorkoutStep twoKm;
  twoKm.name = QStringLiteral("2 km");
  twoKm.length = {LengthUnit::kilometer, 2};
  struct Case {
    const char* label;
    std::vector<WorkoutStep> steps;
    double end;
  };
  // A time repeat divides its time by the length of the block: 1200 s / 120 s = 10 rounds of 2
  // minutes. 30 s is less than one block and still gives one round. The limit of 100 rounds holds
  // for counts and times alike, so a huge number cannot make the list of points grow without
  // bound; with a one-minute step it ends at 100.
  const std::vector<Case> cases{
      {"three rounds of work and rest", {block({work, rest}, RepeatCondition::stepCount(3))}, 6},
      {"a distance counts five minutes", {twoKm}, 5},
      {"an empty block draws nothing, the next step starts at 0", {block({}, RepeatCondition::stepCount(3)), work}, 1},
      {"a count of 0 draws nothing", {block({work}, RepeatCondition::stepCount(0)), work}, 1},
      {"a 20-minute repeat of a 2-minute block runs 10 rounds", {block({work, rest}, RepeatCondition::time(1200))}, 20},
      {"a time repeat shorter than its block runs once", {block({work, rest}, RepeatCondition::time(30))}, 2},
      {"a distance repeat is drawn once", {block({work, rest}, RepeatCondition::distance(5000))}, 2},
      {"a huge count stops at 100 rounds", {block({work}, RepeatCondition::stepCount(1e9))}, 100},
      {"a huge time stops at 100 rounds", {block({work}, RepeatCondition::time(1e9))}, 100},
  };
  for (const auto& c : cases) {
    const auto points = previewChartPoints(c.steps, QStringLiteral("heartRate"), nullptr);
    // back() on an empty vector is undefined, so an empty result has to end the test here.
    ASSERT_FALSE(points.empty()) << c.label;
    EXPECT_DOUBLE_EQ(points.back().timeMinutes, c.end) << c.label;
  }
}

TEST(TemplatePreviewData, TargetsInDisplayFigures) {
  const auto km = withoutZones();
  const auto mi = withoutZones(athlete::SpeedUnit::miles);
  const auto defaults = athlete::AthleteSettings::defaultSettings();
  struct Case {
    const char* label;
    IntensityTarget target;
    const athlete::AthleteSettings* settings;
    QString key;
    // An empty value stands for a gap in the line. The bounds must be equal exactly, the value
    // only to within 1e-9.
    std::optional<double> value, min, max;
  };
  // The value of a zone target is the zone's index from 0, so 0 is a real value there, whereas a
  // power of 0 gives way to (200 + 300) / 2 = 250. The zone from 118 to 135 reads 126.5, its
  // middle. km and mi hold no zones, so zone targets with them take fixed figures; the fixed pace
  // of 5.0 is multiplied by 1.60934 for miles. 148 is 80 per cent of 185.
  const std::vector<Case> cases{
      {"pace per kilometre", {IntensityUnit::pace, 300, std::nullopt, std::nullopt}, &km, "pace", 5.0, {}, {}},
      // Stored paces are per the athlete's own unit: 300 s reads 5:00 min/mi.
      {"pace per mile", {IntensityUnit::pace, 300, std::nullopt, std::nullopt}, &mi, "pace", 5.0, {}, {}},
      {"a value of 0 takes the middle of its bounds", {IntensityUnit::power, 0, 200.0, 300.0}, &km, "power", 250.0, 200.0, 300.0},
      {"threshold per cent", {IntensityUnit::percentOfThresholdHr, 80, std::nullopt, std::nullopt}, &km, "heartRate", 148.0, {}, {}},
      {"the first heart-rate zone is its middle", {IntensityUnit::heartRateZone, 0, 0.0, 117.0}, &defaults, "heartRate", 58.5, 0.0, 117.0},
      {"the second zone keeps its bounds", {IntensityUnit::heartRateZone, 1, 118.0, 135.0}, &defaults, "heartRate", 126.5, 118.0, 135.0},
      {"beyond the athlete's zones the fixed figure", {IntensityUnit::heartRateZone, 4, std::nullopt, std::nullopt}, &km, "heartRate", 190.0, {}, {}},
      {"a fixed pace zone per mile", {IntensityUnit::paceZone, 1, std::nullopt, std::nullopt}, &mi, "pace", 5.0 * 1.60934, {}, {}},
      {"another unit is a gap", {IntensityUnit::power, 250, std::nullopt, std::nullopt}, &km, "heartRate", {}, {}, {}},
  };
  for (const auto& c : cases) {
    const auto points = previewChartPoints({timed("x", 60, c.target)}, c.key, c.settings);
    ASSERT_FALSE(points.empty()) << c.label;
    const auto& p = points.front();
    ASSERT_EQ(p.intensity.has_value(), c.value.has_value()) << c.label;
    if (c.value) {
      EXPECT_NEAR(*p.intensity, *c.value, 1e-9) << c.label;
    }
    EXPECT_EQ(p.intensityMin, c.min) << c.label;
    EXPECT_EQ(p.intensityMax, c.max) << c.label;
  }
  EXPECT_EQ(formatPreviewValue(QStringLiteral("pace"), 5.0), "5:00");
  EXPECT_EQ(previewUnitDisplayName(QStringLiteral("pace"), &mi), "Pace (min/mi)");
  // Without settings the unit is the kilometre.
  EXPECT_EQ(previewUnitDisplayName(QStringLiteral("pace"), nullptr), "Pace (min/km)");
}

TEST(TemplatePreviewData, TextsOfTimesAndPaces) {
  // Hours appear from 60 minutes on: 75.5 minutes are 1 h 15 min 30 s. Below that the text has
  // minutes and seconds only.
  const std::vector<std::pair<double, QString>> durations{{75.5, "1:15:30"}, {12.25, "12:15"}, {0, "00:00"}, {60, "1:00:00"}};
  for (const auto& [minutes, text] : durations) EXPECT_EQ(formatPreviewDuration(minutes), text) << minutes;
  // The pace is rounded to whole seconds before it is split: 5.999 min is 359.94 s, which becomes
  // 360 s and so 6:00, never 5:60. 6.07 min is 364.2 s and gives 6:04.
  const std::vector<std::pair<double, QString>> paces{{5.5, "5:30"}, {5.999, "6:00"}, {6.07, "6:04"}};
  for (const auto& [minutes, text] : paces) EXPECT_EQ(formatPreviewPace(minutes), text) << minutes;
  const auto points = previewChartPoints({timed("Warm", 300), timed("Run", 300, hr(150))}, QStringLiteral("heartRate"), nullptr);
  // Minute 7 lies in the second step, which runs from 5 to 10. An entry without a value, here Min,
  // gets no line.
  EXPECT_EQ(previewTooltipLines(points, 7.0, QStringLiteral("heartRate"), {{"Target Heart Rate (bpm)", 150.0}, {"Min", std::nullopt}}),
            (QStringList{"Time: 07:00", "Step: Run", "Target Heart Rate (bpm): 150"}));
  EXPECT_EQ(previewTooltipLines({}, 1.0, QStringLiteral("heartRate"), {}), (QStringList{"Time: 01:00", "Step: N/A"}));
}

TEST(TemplatePreviewData, UnitsLegendAndBands) {
  const std::vector<WorkoutStep> powerAndPace{timed("a", 60, IntensityTarget{IntensityUnit::pace, 300, {}, {}}),
                                              timed("b", 60, IntensityTarget{IntensityUnit::power, 250, {}, {}})};
  EXPECT_EQ(availablePreviewUnits(powerAndPace), (QStringList{"pace", "power"}));
  // Power wins although the pace step comes first, so the order of the steps does not decide.
  EXPECT_EQ(preferredPreviewUnit(powerAndPace), "power");
  // Steps without any target still offer heart rate, so the list of units is not empty.
  EXPECT_EQ(availablePreviewUnits({timed("a", 60)}), QStringList{"heartRate"});
  const auto tree = std::vector<WorkoutStep>{
      block({timed("Work", 60), timed("Rest", 60, std::nullopt, IntensityClass::rest)}, RepeatCondition::stepCount(3))};
  // The block and its steps are listed once each, parent first, however many rounds are drawn.
  const auto legend = previewLegendEntries(tree);
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0].name, "Block");
  EXPECT_EQ(legend[1].name, "Work");
  EXPECT_EQ(legend[2].name, "Rest");
  // Neighbouring stretches of one phase are one band: work and rest alternate six times.
  const auto bands = previewPhaseBands(previewChartPoints(tree, QStringLiteral("heartRate"), nullptr));
  EXPECT_EQ(bands.size(), 6u);
  const auto defaults = athlete::AthleteSettings::defaultSettings();
  // With the first flag off there are no bands even if the second is on, and power has none with
  // both on.
  EXPECT_EQ(previewZoneBands(&defaults, QStringLiteral("heartRate"), true, true).size(), 5u);
  EXPECT_TRUE(previewZoneBands(&defaults, QStringLiteral("heartRate"), false, true).empty());
  EXPECT_TRUE(previewZoneBands(&defaults, QStringLiteral("power"), true, true).empty());
}

}  // namespace
}  // namespace vadavuv::planning
