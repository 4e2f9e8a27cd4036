/*
 * Drives the graph that lays several training sessions over one another, from JSON session maps
 * through the provider to the charts, menus and tooltips. The fixture initializes the provider,
 * builds the graph on it and then works the toolbar as a user would, flushing posted events after
 * each step so that the rebuilt charts can be inspected. Hovering is tested both ways: the graph
 * reports positions through its callbacks and follows positions set on a notifier. The tooltip
 * tests need no graph, as they pass hand-made series to a static function.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/graph/graph_hover_position.h"
#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/multi_session_graph_menus.h"
#include "features/training/screens/components/graph/training_multi_session_graph.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "vadavuv_ui_library/charts/chart_types.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

#include <cmath>

namespace vadavuv::training {
namespace {

// A QDateTime without a zone is in the machine's local time, so 07:00 here is 07:00 on the local
// clock wherever the tests run. The day falls in June 2024.
qint64 localMs(int d, int h, int mi, int s) { return QDateTime(QDate(2024, 6, d), QTime(h, mi, s)).toMSecsSinceEpoch(); }

// Times go out as strings of epoch milliseconds, one second apart: value i lands at start + i
// seconds, so four values reach from 0 to 3 s.
Json samples(qint64 start, std::vector<double> values) {
  Json list = Json::array();
  for (std::size_t i = 0; i < values.size(); ++i)
    list.push_back(Json{{"time", std::to_string(start + static_cast<qint64>(i) * 1000)}, {"value", values[i]}});
  return list;
}

// The three series share the same instants, so each whole second from 0 to 3 has a value for every
// variable.
Json session(const std::string& id, qint64 start) {
  return Json{{"id", id},
              {"training.integration", "garmin"},
              {"garmin.training.type", "running"},
              {"garmin.training.hr_samples", samples(start, {120, 125, 130, 135})},
              {"garmin.training.pace_samples", samples(start, {5.5, 5.4, 5.3, 5.2})},
              {"garmin.training.power_samples", samples(start, {200, 210, 220, 230})}};
}

// Deferred deletions are asked for by type, since a plain sendPostedEvents outside an event loop
// leaves them queued and replaced widgets would linger. Handling an event may post further ones,
// hence several passes.
void flushMultiSessionGraph() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The result is null when the menu has no such path, so it can be tested like a flag.
const GraphMenuEntry* entry(const std::vector<GraphMenu>& menus, const QString& menu, const QStringList& path) {
  return findGraphMenuPath(menus, menu, path);
}

// The graph holds pointers to the provider and the hover notifier. Both are declared before it and
// members are destroyed in reverse order, so the graph goes first.
class MultiSessionGraphTest : public ::testing::Test {
 protected:
  // The callbacks have to be filled before open, which hands them to the graph's constructor.
  void SetUp() override {
    callbacks.onHover = [this](const QString& id, const DateTime& t) { hovers.emplace_back(id, t); };
    callbacks.onHoverEnd = [this] { ++hoverEnds; };
  }
  // The provider gets its sessions before the graph is built on it. The flush lets the posted work
  // finish, so tests see the settled widgets.
  void open(std::vector<Json> maps) {
    provider.initialize(std::move(maps), std::nullopt);
    graph = std::make_unique<TrainingMultiSessionGraph>(&provider, callbacks, &hover);
    graph->resize(900, 600);
    graph->show();
    flushMultiSessionGraph();
  }
  // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
  // checks.
  void choose(const QString& menu, const QStringList& path) {
    ASSERT_TRUE(graph->toolbar()->trigger(menu, path)) << path.join("/").toStdString();
    flushMultiSessionGraph();
  }
  // Looks the chart up anew on each call and gives null when the layout has no combined chart.
  // Tests call it again after a menu choice instead of keeping a pointer that a rebuild could
  // leave dangling.
  ui::ChartView* single() {
    for (auto* c : graph->charts())
      if (c->objectName() == "single_graph") return c;
    return nullptr;
  }

  const qint64 t0 = localMs(3, 7, 0, 0);
  TrainingMultiSessionGraphProvider provider;
  GraphHoverPositionNotifier hover;
  TrainingMultiSessionGraph::Callbacks callbacks;
  std::unique_ptr<TrainingMultiSessionGraph> graph;
  std::vector<std::pair<QString, DateTime>> hovers;
  int hoverEnds = 0;
};

// With nothing to show there is no toolbar either, so code that reaches for it has to expect null.
TEST_F(MultiSessionGraphTest, WithoutSessionsOnlyTheEmptyText) {
  open({});
  EXPECT_EQ(graph->stateText(), "No sessions to display.");
  EXPECT_EQ(graph->toolbar(), nullptr);
  EXPECT_TRUE(graph->charts().empty());
}

TEST_F(MultiSessionGraphTest, OneChartWithASeriesPerSessionAndMenusThatSwitchTheLayout) {
  open({session("a", t0), session("b", localMs(4, 7, 0, 0))});
  ASSERT_NE(single(), nullptr);
  EXPECT_EQ(single()->seriesCount(), 2);
  EXPECT_EQ(single()->plot()->yAxis->label(), "Hr");
  EXPECT_EQ(single()->plot()->xAxis->label(), "Time from Start (HH:mm:ss)");

  choose("Variables", {"Power", "Right"});
  ASSERT_NE(single(), nullptr);
  // Two sessions times two variables, hr on the left axis and power on the right.
  EXPECT_EQ(single()->seriesCount(), 4);
  EXPECT_EQ(single()->valueAxisCount(), 2);
  EXPECT_EQ(single()->plot()->yAxis2->label(), "Power");
  choose("Variables", {"Power", "None"});
  EXPECT_EQ(single()->valueAxisCount(), 2);  // the side stays right: the axis stays, untitled
  EXPECT_EQ(single()->plot()->yAxis2->label(), "");

  choose("Options", {"Show Averages"});
  EXPECT_EQ(single()->seriesCount(), 3);  // two sessions and their average
  // The average comes after the sessions' own series, at index 2, and its dashes tell it apart
  // from them.
  EXPECT_FALSE(single()->seriesSpec(2).dashPattern.isEmpty());

  choose("Layout", {"Multiple Graphs"});
  EXPECT_EQ(single(), nullptr);
  // This layout has one chart per visible variable. Power was switched off above, so hr is the one
  // left.
  ASSERT_EQ(graph->charts().size(), 1u);
  EXPECT_EQ(graph->charts()[0]->objectName(), "graph_hr");
  choose("X-Axis", {"Time of Day"});
  // The axis reads as times of day.
  graph->charts()[0]->replotNow();
  const QCPAxis* x = graph->charts()[0]->plot()->xAxis;
  // Without this check an axis with no labels would pass, as the loop below would not run at all.
  ASSERT_FALSE(x->tickVectorLabels().isEmpty());
  for (int i = 0; i < x->tickVectorLabels().size(); ++i) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(x->tickVectorLabels()[i]).hasMatch())
        << x->tickVectorLabels()[i].toStdString();
  }

  // Hr was the last visible variable, so the charts give way to a hint. The text differs from the
  // one for no sessions.
  choose("Variables", {"Hr", "None"});
  EXPECT_EQ(graph->stateText(), "Select variables to display.");
}

TEST_F(MultiSessionGraphTest, OneSessionOffersNoAveragesAndTheToolbarFoldsBelow520) {
  open({session("a", t0)});
  const auto menus = multiSessionGraphMenus(provider);
  EXPECT_FALSE(entry(menus, "Options", {"Show Averages"}));
  // The toolbar asks this function for its menus instead of keeping a fixed list, so a later
  // change in the provider can reach it.
  GraphToolbar toolbar([this] { return multiSessionGraphMenus(provider); }, 520, 240);
  // A child widget counts as visible only while its parent is shown, so the isVisible checks below
  // depend on this call.
  toolbar.show();
  auto* more = toolbar.findChild<QWidget*>(QStringLiteral("graphMoreButton"));
  auto* bar = toolbar.findChild<QWidget*>(QStringLiteral("graphMenuBar"));
  ASSERT_TRUE(more && bar);
  // 520 is the narrowest width that keeps the full bar; one pixel less folds it into the single
  // button.
  toolbar.resize(520, 40);
  EXPECT_FALSE(more->isVisible());
  EXPECT_TRUE(bar->isVisible());
  toolbar.resize(519, 40);
  EXPECT_TRUE(more->isVisible());
  EXPECT_FALSE(bar->isVisible());
  QMenu* popup = toolbar.buildOverflowMenu();
  QStringList top;
  for (QAction* a : popup->actions()) top << a->text();
  // "Options" is absent because a single session leaves it without entries.
  EXPECT_EQ(top, (QStringList{"X-Axis", "Variables", "Layout"}));
  delete popup;
  provider.initialize({session("a", t0), session("b", t0)}, std::nullopt);
  flushMultiSessionGraph();
  // The first popup was built for one session, so a new one is needed to see the change. The
  // caller owns each popup and deletes it.
  popup = toolbar.buildOverflowMenu();
  EXPECT_EQ(popup->actions().last()->text(), "Show Averages");  // at the top level
  delete popup;
}

TEST_F(MultiSessionGraphTest, HoverReportsTheSessionTimeAndOutsideHoverMovesTheTrackball) {
  open({session("a", t0), session("b", localMs(4, 9, 0, 0))});
  ui::ChartView* chart = single();
  ASSERT_NE(chart, nullptr);
  chart->replotNow();
  // The chart's trackball and the graph's handler are called separately here, and a single hover
  // is expected from the two together.
  chart->showTrackballAt(2);
  graph->handleTrackballMoved(2);
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].first, "a");
  // The reported time is the session's own: its start plus the 2 s at the trackball, not the bare
  // axis position.
  EXPECT_EQ(hovers[0].second.milliseconds(), t0 + 2000);
  EXPECT_TRUE(chart->trackballTooltipText().contains("00:00:02"));

  chart->hideTrackball();
  // Session b began at 09:00:00, so 09:00:03.400 is 3.4 s into it, and the trackball settles on
  // the sample at 3. Milliseconds are multiplied by 1000 because the time is made from
  // microseconds.
  hover.setValue(GraphHoverPosition{"b", DateTime::fromMicroseconds((localMs(4, 9, 0, 3) + 400) * 1000, false)});
  ASSERT_TRUE(chart->isTrackballVisible());
  EXPECT_DOUBLE_EQ(chart->trackballInfo()->x, 3);
  hover.setValue(std::nullopt);
  EXPECT_FALSE(chart->isTrackballVisible());

  GraphHoverPositionNotifier other;
  graph->setExternalHoverPosition(&other);
  hover.setValue(GraphHoverPosition{"a", DateTime::fromMicroseconds(t0 * 1000, false)});
  EXPECT_FALSE(chart->isTrackballVisible());  // the old notifier is no longer followed
  other.setValue(GraphHoverPosition{"a", DateTime::fromMicroseconds(t0 * 1000, false)});
  EXPECT_TRUE(chart->isTrackballVisible());

  // The reset also comes while the local notifier the graph now follows is still alive; that
  // notifier would otherwise be destroyed before the fixture's graph.
  graph.reset();  // the provider keeps nothing that calls into the deleted view
  provider.showTrackballAtTimestamp("a", DateTime::fromMicroseconds(t0 * 1000, false));
  provider.hideTrackball();
}

// Elapsed time steps on whole clock units, as duration axes do: an 83-minute session reads
// 00:20:00, 00:40:00… rather than 00:16:40, 00:33:20.
TEST_F(MultiSessionGraphTest, TimeFromStartStepsOnWholeClockUnits) {
  // 5000 samples one second apart span 4999 s, or 83 min 19 s.
  std::vector<double> hr(5000);
  for (std::size_t i = 0; i < hr.size(); ++i) hr[i] = 120 + double(i % 40);
  Json long_ = session("a", t0);
  long_["garmin.training.hr_samples"] = samples(t0, hr);
  open({long_});
  ASSERT_NE(single(), nullptr);
  // The tick vector is filled when the plot is drawn, so it has to be redrawn before the ticks are
  // read.
  single()->plot()->replot();
  const QVector<double> ticks = single()->plot()->xAxis->tickVector();
  ASSERT_GE(ticks.size(), 3);
  const double step = ticks[1] - ticks[0];
  // clockTickStep leaves a step that is already a clock unit unchanged, so equality is the test.
  // The remainder check below also catches ticks that are evenly spaced but shifted: a tick at
  // 1000 s would leave 40.
  EXPECT_EQ(ui::clockTickStep(step), step) << step << " s is no clock unit";
  for (double t : ticks) EXPECT_EQ(std::fmod(t, 60.0), 0.0) << t << " s is not on a whole minute";
}

TEST(MultiSessionTooltip, HeaderClockAndPaceValues) {
  MultiSessionSeries pace;
  pace.name = "Running 1 - Pace";
  // The point at x = 0 carries the timestamp from which the tooltip takes its clock part, 07:00:00
  // in local time.
  pace.points = {MultiSessionPoint{0, 5.5, DateTime::fromMicroseconds(localMs(3, 7, 0, 0) * 1000, false), "a"}};
  MultiSessionSeries hr;
  hr.name = "Running 1 - Hr";
  ui::ChartTrackballInfo info;
  info.x = 0;
  // The pace of 5.5 min reads 05:30. The second series has NaN at this position and must stay
  // listed as N/A instead of dropping out.
  info.values = {ui::ChartTrackedValue{0, pace.name, Qt::red, 0, 5.5},
                 ui::ChartTrackedValue{1, hr.name, Qt::blue, 0, std::numeric_limits<double>::quiet_NaN()}};
  const QString text = TrainingMultiSessionGraph::tooltipText(info, {pace, hr}, false);
  EXPECT_TRUE(text.contains("00:00:00"));
  EXPECT_TRUE(text.contains("(07:00:00)"));
  EXPECT_TRUE(text.contains("Running 1 - Pace: 05:30"));
  EXPECT_TRUE(text.contains("Running 1 - Hr: N/A"));
  // With no tracked values the whole text is empty, so no header is left standing alone.
  info.values.clear();
  EXPECT_TRUE(TrainingMultiSessionGraph::tooltipText(info, {}, true).isEmpty());
}

// A pace series reads as minutes and seconds whatever its name: in Finnish the standard pace is
// named "Vauhti". A script's series with "pace" in its name keeps reading so.
TEST(MultiSessionTooltip, APaceSeriesNamedInFinnishReadsMinutesAndSeconds) {
  // The variable key decides here, since "Vauhti" does not contain "pace".
  MultiSessionSeries pace;
  pace.name = "Juoksu 1 - Vauhti";
  pace.variable = "pace";
  MultiSessionSeries script;
  script.name = "Juoksu 1 - Flat_pace (mukautettu)";
  script.variable = "flat_pace";
  // The counterpart: neither key nor name speaks of pace, so 142 stays a decimal number, while the
  // script's 6.25 turns into 06:15.
  MultiSessionSeries hr;
  hr.name = "Juoksu 1 - Syke";
  hr.variable = "hr";
  ui::ChartTrackballInfo info;
  info.values = {ui::ChartTrackedValue{0, pace.name, Qt::red, 0, 5.5}, ui::ChartTrackedValue{1, script.name, Qt::green, 0, 6.25},
                 ui::ChartTrackedValue{2, hr.name, Qt::blue, 0, 142.0}};
  const QString text = TrainingMultiSessionGraph::tooltipText(info, {pace, script, hr}, false);
  EXPECT_TRUE(text.contains("Juoksu 1 - Vauhti: 05:30")) << text.toStdString();
  EXPECT_TRUE(text.contains("(mukautettu): 06:15")) << text.toStdString();
  EXPECT_TRUE(text.contains("Juoksu 1 - Syke: 142.0")) << text.toStdString();
}

}  // namespace
}  // namespace vadavuv::training
