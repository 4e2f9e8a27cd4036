/*
 * Checks the state behind the session graph and the bands drawn from it. GraphSettingsNotifier
 * holds which variables, zones and threshold lines are shown, and SessionSelectionNotifier holds a
 * dragged time range; both signal their changes. The band builders read the graph settings
 * together with the athlete's zones and return plain band lists, whose counts, limits and colours
 * the tests compare. Trim shading and lap labels are built from laps alone, without a notifier.
 */
#include <gtest/gtest.h>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/graph/session_graph_bands.h"
#include "features/training/model/lap_model.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::training {
namespace {

ThresholdLine line(const QString& id, const QString& variable, double value, const QString& label = QStringLiteral("L")) {
  ThresholdLine l;
  l.id = id;
  l.variable = variable;
  l.value = value;
  l.label = label;
  l.color = Qt::red;
  return l;
}

// Counts the changed signals sent while the action runs. The connection must be cut before
// returning, because the lambda refers to the local counter.
int countChanges(GraphSettingsNotifier& n, const std::function<void()>& action) {
  int count = 0;
  auto c = QObject::connect(&n, &GraphSettingsNotifier::changed, [&] { ++count; });
  action();
  QObject::disconnect(c);
  return count;
}

TEST(GraphSettingsNotifierTest, TheLastVisibleVariableStaysInTheSingleChart) {
  GraphSettingsNotifier n({"hr", "speed"});
  n.setUnselectedMetrics({"speed"});
  // With speed hidden, hr is the last variable in view, so the single chart refuses to hide it and
  // sends no signal either.
  EXPECT_EQ(countChanges(n, [&] { n.toggleVariable("hr"); }), 0);
  EXPECT_EQ(n.visibleMetrics(), QStringList({"hr"}));
  // Stacked charts may all be hidden.
  n.setUseMultipleGraphs(true);
  n.toggleVariable("hr");
  EXPECT_TRUE(n.visibleMetrics().isEmpty());
}

TEST(GraphSettingsNotifierTest, ZonesFollowTheirVariable) {
  GraphSettingsNotifier n({"hr", "pace", "power"});
  n.setUnselectedMetrics({"hr", "pace"});
  // Turning zones on brings a hidden variable back into view, since its zones would otherwise have
  // no curve to belong to.
  n.toggleHRZones(true);
  EXPECT_FALSE(n.unselectedMetrics().contains("hr"));
  n.togglePaceZones(true);
  n.toggleVariable("pace");  // hiding pace turns its zones off
  EXPECT_FALSE(n.showPaceZones());
  // Hiding pace affects the pace zones alone; the heart rate zones turned on earlier stay.
  EXPECT_TRUE(n.showHRZones());
  n.toggleOptimalHRZone(true);
  EXPECT_TRUE(n.showOptimalHRZone());
}

TEST(GraphSettingsNotifierTest, ThresholdLinesByVariableInOrderAndTheirChanges) {
  GraphSettingsNotifier n({"hr", "power"});
  EXPECT_TRUE(n.showThresholdLines());
  n.addThresholdLine(line("1", "hr", 150));
  n.addThresholdLine(line("2", "power", 250));
  n.addThresholdLine(line("3", "hr", 170));
  const auto& first = n.getThresholdsForVariable("hr");
  ASSERT_EQ(first.size(), 2u);
  // Comparing addresses shows that the second call returns the same list object and not an equal
  // copy. A change to the lines may replace that list, so the reference is fetched anew after the
  // update.
  EXPECT_EQ(&first, &n.getThresholdsForVariable("hr"));  // cached until the lines change
  n.updateThresholdLine(line("1", "hr", 155, "LT HR"));
  const auto& edited = n.getThresholdsForVariable("hr");
  ASSERT_EQ(edited.size(), 2u);
  EXPECT_EQ(edited[0].label, QStringLiteral("LT HR"));
  EXPECT_EQ(edited[1].id, QStringLiteral("3"));
  // Unknown ids are treated differently: an update that finds no line stays silent, while a
  // removal signals once even when nothing was removed.
  EXPECT_EQ(countChanges(n, [&] { n.updateThresholdLine(line("nope", "hr", 1)); }), 0);
  EXPECT_EQ(countChanges(n, [&] { n.removeThresholdLine("nope"); }), 1);
  // Switching the display off and on leaves the three stored lines untouched; clearing is what
  // drops them.
  n.toggleThresholdLines(false);
  n.toggleThresholdLines(true);
  EXPECT_EQ(n.thresholdLines().size(), 3u);
  n.clearThresholdLines();
  EXPECT_TRUE(n.getThresholdsForVariable("hr").empty());
}

TEST(SessionSelectionNotifierTest, ADragBackwardsEndsInOrderAndUpdatesNeedADrag) {
  SessionSelectionNotifier s;
  int changes = 0;
  QObject::connect(&s, &SessionSelectionNotifier::changed, [&] { ++changes; });
  // No drag has started yet, so this update is ignored and sends no signal.
  s.updateSelection(DateTime::utcFromSeconds(10));
  EXPECT_EQ(changes, 0);
  s.startSelection(DateTime::utcFromSeconds(1200));
  s.updateSelection(DateTime::utcFromSeconds(300));
  EXPECT_TRUE(s.isSelecting());
  // Ending the drag puts the two ends in order: it began at 1200 and went back to 300, so the
  // selection runs from 300 to 1200.
  s.endSelection();
  EXPECT_EQ(s.selectionStart(), DateTime::utcFromSeconds(300));
  EXPECT_EQ(s.selectionEnd(), DateTime::utcFromSeconds(1200));
  EXPECT_FALSE(s.isSelecting());
  s.clearSelection();
  EXPECT_FALSE(s.hasSelection());
  // Start, the accepted update, end and clear signal once each, which makes four; the early update
  // adds none.
  EXPECT_EQ(changes, 4);
}

// A threshold is a band whose start and end are both 250, so that just its border shows as a line.
// The dotted style becomes the dash pattern 2, 2, and the label takes the colour of the line.
TEST(SessionGraphBandsTest, AThresholdLineIsALabelledDashedLine) {
  auto l = line("1", "power", 250, "FTP");
  l.lineStyle = LineStyle::dotted;
  const auto bands = buildThresholdPlotBands({l});
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].start, 250);
  EXPECT_EQ(bands[0].end, 250);
  EXPECT_EQ(bands[0].border, QColor(Qt::red));
  EXPECT_EQ(bands[0].borderWidth, 2);
  EXPECT_EQ(bands[0].dashPattern, QVector<qreal>({2, 2}));
  EXPECT_EQ(bands[0].text, QStringLiteral("FTP"));
  EXPECT_EQ(bands[0].textColor, QColor(Qt::red));
}

TEST(SessionGraphBandsTest, ZoneBandsBySettings) {
  auto athlete = athlete::AthleteSettings::defaultSettings();
  // The default settings bring five heart rate zones. The sixth has a name without a palette
  // colour, which exercises the grey fallback.
  athlete.heartRateZones.push_back({QStringLiteral("Zone 6"), 181, 200});
  GraphSettingsNotifier n({"hr", "power"});
  // Zones are off in a new notifier, so settings full of zones still give no bands.
  EXPECT_TRUE(buildZonePlotBands(n, athlete, std::nullopt, {"hr", "power"}).empty());
  n.toggleHRZones(true);
  auto bands = buildZonePlotBands(n, athlete, std::nullopt, {"hr", "power"});
  ASSERT_EQ(bands.size(), 6u);
  EXPECT_EQ(bands[0].text, QStringLiteral("Zone 1"));
  EXPECT_EQ(bands[0].fill, ui::withOpacity(QColor::fromRgba(0xFFF8B195), 0.2));
  EXPECT_EQ(bands[5].fill, ui::withOpacity(QColor(0x9E, 0x9E, 0x9E), 0.2));  // no colour of its own
  // Thresholds of visible variables only; an optimal zone only when there is one.
  n.addThresholdLine(line("1", "power", 250));
  n.toggleOptimalHRZone(true);
  // Six zones, one optimal zone and the power threshold make eight bands.
  EXPECT_EQ(buildZonePlotBands(n, athlete, OptimalZone{130, 150}, {"hr", "power"}).size(), 8u);
  n.setUseMultipleGraphs(true);
  // Power is now hidden in the notifier, so its threshold goes although the list passed in still
  // names it. Without an optimal zone the six heart rate zones remain.
  n.toggleVariable("power");
  EXPECT_EQ(buildZonePlotBands(n, athlete, std::nullopt, {"hr", "power"}).size(), 6u);
  // No athlete settings, no zones.
  EXPECT_EQ(buildZonePlotBands(n, std::nullopt, std::nullopt, {"hr"}).size(), 0u);
}

TEST(SessionGraphBandsTest, StackedChartsDrawThresholdsOnlyWithTheirZones) {
  auto athlete = athlete::AthleteSettings::defaultSettings();
  GraphSettingsNotifier n({"hr", "power"});
  n.addThresholdLine(line("1", "power", 250));
  n.addThresholdLine(line("2", "hr", 160));
  const QStringList visible = {"hr", "power"};
  // Both variables have a threshold line and lines are shown by default, yet neither stacked chart
  // draws one while no zones are switched on.
  EXPECT_TRUE(buildStackedPlotBands("power", n, athlete, std::nullopt, visible).empty());
  EXPECT_TRUE(buildStackedPlotBands("hr", n, athlete, std::nullopt, visible).empty());
  n.toggleOptimalHRZone(true);
  // The optimal zone counts as a zone here: it brings its own band and the hr threshold along, two
  // in all.
  EXPECT_EQ(buildStackedPlotBands("hr", n, athlete, OptimalZone{130, 150}, visible).size(), 2u);
}

TEST(SessionGraphBandsTest, TrimShadingNeedsBothEnds) {
  Lap a, b;
  a.startTime = DateTime::utcFromSeconds(0);
  b.endTime = DateTime::utcFromSeconds(3600);
  EXPECT_TRUE(buildTrimPlotBands({a, b}, DateTime::utcFromSeconds(60), std::nullopt, Qt::blue).empty());
  EXPECT_TRUE(buildTrimMarkers(DateTime::utcFromSeconds(60), std::nullopt, Qt::blue).empty());
  // The laps span 0 to 3600 s and the trim keeps 60 to 600 s, so one band shades the part before
  // and one the part after. Limits are in milliseconds. The span comes from the start of the first
  // lap and the end of the last.
  const auto bands = buildTrimPlotBands({a, b}, DateTime::utcFromSeconds(60), DateTime::utcFromSeconds(600), Qt::blue);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].start, 0);
  EXPECT_EQ(bands[0].end, 60'000);
  EXPECT_EQ(bands[1].end, 3'600'000);
  const auto labels = buildLapAnnotations({a, b, b}, {Qt::red});
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[2].text, QStringLiteral("Lap 3"));
  EXPECT_EQ(labels[2].background, QColor(Qt::red));  // a short palette starts again
}

}  // namespace
}  // namespace vadavuv::training
