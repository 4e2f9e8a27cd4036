/*
 * Drives the training graph and the widgets around it with a synthetic session and checks what
 * they draw, report and store. The session feeds a details controller and two notifiers, one for
 * graph settings and one for the selected range; the graph takes all three, and changes reach it
 * through synthetic mouse events, menu paths or direct notifier calls. Results are read back from
 * the charts, from widgets found by object name and from the notifiers. Rebuilds and layout are
 * partly queued, so posted events are flushed before results are read, and charts are laid out and
 * replotted before a time is turned into a pixel. Dialogs are answered through a static open hook,
 * which has to be reset after use.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/graph/graph_trackball_sync.h"
#include "features/training/screens/components/graph/samples_graph.h"
#include "features/training/screens/components/graph/session_charts.h"
#include "features/training/screens/components/graph/session_sample_graph_section.h"
#include "features/training/screens/components/graph/threshold_lines_panel.h"
#include "features/training/screens/components/graph/training_graph_full_screen_dialog.h"
#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/components/graph/training_multi_value_graph_mobile.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "support/chart_lines.h"
#include "support/training_storage_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>

#include <map>
#include <set>

namespace vadavuv::training {
namespace {

// Seconds since the epoch. The charts' time axis counts milliseconds and DateTime reports
// microseconds, so the checks below scale by 1000 or 1'000'000 before they compare.
const qint64 kStart = 1717236000;  // 10:00:00 in the stored wall clock

// Half an hour in three laps, a sample every 5 s of heart rate, speed, pace and power.
TrainingSession halfHourSession() {
  // Values follow from the offset t alone, so an expected figure can be worked out by hand. The
  // laps cover 0-600, 600-1200 and 1200-1800 s and hold 120 samples each.
  TrainingSession s;
  s.id = QStringLiteral("session-1");
  s.type = QStringLiteral("running");
  s.startTime = DateTime::utcFromSeconds(kStart);
  s.duration = seconds(1800);
  TrainingSubSession sub;
  for (int lap = 0; lap < 3; ++lap) {
    Lap l;
    l.startTime = DateTime::utcFromSeconds(kStart + lap * 600);
    l.endTime = DateTime::utcFromSeconds(kStart + lap * 600 + 600);
    // The range is half open: the sample at t = 600 belongs to the second lap and not also to the
    // first. The last sample of the session lies at 1795 s, 5 s before its end.
    for (int t = lap * 600; t < lap * 600 + 600; t += 5) {
      const auto time = DateTime::utcFromSeconds(kStart + t);
      // Integer division raises the heart rate by one beat every 30 s: 120 at the start, 140 at t
      // = 600 and 179 at t = 1795.
      l.hrSamples.insert(time, 120 + t / 30);
      // A sawtooth that starts again each minute, from 10.0 up to about 11.83 at 55 s past the
      // minute.
      l.speedSamples.insert(time, 10.0 + (t % 60) / 30.0);
      l.paceSamples.insert(time, 5.5);
      l.powerSamples.insert(time, 200.0 + t % 50);
    }
    sub.laps.push_back(l);
  }
  s.sessions.push_back(sub);
  return s;
}

// Delivers a mouse event synchronously, so its direct effects can be checked on the next line.
// Here button is the one that caused the event and buttons those still held: a drag's move passes
// NoButton with LeftButton held, and its release passes LeftButton with none held.
void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// sendEvent bypasses the real cursor, so a test has to announce the pointer's arrival and
// departure itself, with this and leave().
void enter(QWidget* w) {
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

// Turns an offset in seconds into a position on the plot, halfway up. The result depends on the
// chart's present size and time range, so it holds only until the next layout, zoom or rebuild.
QPointF pointAt(ui::ChartView* chart, qint64 secondsAfterStart) {
  return {chart->xToPixel(static_cast<double>((kStart + secondsAfterStart) * 1000)),
          static_cast<double>(chart->plotArea().center().y())};
}

// Delivers what has been posted without running the event loop, repeated for handlers that post
// further events. Use settleShow() where window events or deferred deletes matter as well.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
}

// The notifiers, the controller and the graphs are raw pointers without a delete because each is
// handed the window as its parent. Members are destroyed in reverse order, so a detail screen kept
// in opened goes before the window, and the session outlives both.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto athlete = athlete::AthleteSettings::defaultSettings();
    // The two pace zones are what the pace chart is later expected to band, one band per zone.
    athlete.paceZones = {athlete::PaceZone(QStringLiteral("Easy"), 6.0, 7.0),
                         athlete::PaceZone(QStringLiteral("Fast"), 2.0, 3.2)};
    repository = std::make_shared<fixtures::DefaultAthleteSettingsRepository>();
    // The settings are put in place before the controller is made and initialised, so whatever it
    // loads from the repository already has these zones.
    repository->own = athlete;
    controller = new TrainingSessionDetailsController(session, repository, &window);
    controller->onInit();
    // The offered variables are taken from the session at this moment. A test that alters the
    // session's samples afterwards must call setAvailableMetrics() itself.
    settings = new GraphSettingsNotifier(getAvailableVariables(session), &window);
    selection = new SessionSelectionNotifier(&window);
    window.resize(1200, 900);
  }

  // Builds a graph in the shown window and returns it ready for pixel positions. The id, the fill
  // mode and the hover callback are overwritten whatever the caller passes; an openInDetail
  // callback of the caller's is kept. The graph's settings and selection are the fixture's, so two
  // graphs made in one test share them.
  TrainingMultiValueGraph* makeGraph(TrainingMultiValueGraphOptions options = {}) {
    options.graphId = session.id;
    options.fillHeight = false;
    if (!options.openInDetail)
      options.openInDetail = [this](QWidget* screen, const QString& title) {
        // Takes ownership of the screen the graph hands over. Opening a second one deletes the
        // first, so pointers into it must not be kept across another opening.
        opened.reset(screen);
        openedTitle = title;
      };
    options.onHoverTimeChanged = [this](const DateTime& t) { hovered.push_back(t); };
    auto* graph = new TrainingMultiValueGraph(session, controller, settings, selection, std::move(options), &window);
    graph->resize(1100, 800);
    window.show();
    replotAll(graph);
    return graph;
  }

  // Brings the charts up to date after a settings change. The order matters: pending changes are
  // delivered first, then the charts are rebuilt, then laid out, and only then drawn at their
  // final size. Tests fetch their chart pointers from charts() again afterwards, since a rebuild
  // may replace the charts.
  void replotAll(TrainingMultiValueGraph* graph) {
    settle();
    graph->rebuildNow();
    QApplication::processEvents();  // lays the new charts out
    for (auto& [id, chart] : graph->charts()) chart->replotNow();
  }

  // Built before SetUp() runs, which already reads it for the controller and for the available
  // variables.
  TrainingSession session = halfHourSession();
  QWidget window;
  std::shared_ptr<fixtures::DefaultAthleteSettingsRepository> repository;
  TrainingSessionDetailsController* controller = nullptr;
  GraphSettingsNotifier* settings = nullptr;
  SessionSelectionNotifier* selection = nullptr;
  // Every time the graph reported while the pointer moved, oldest first.
  std::vector<DateTime> hovered;
  std::unique_ptr<QWidget> opened;
  QString openedTitle;
};

// The defaults over four available variables: the first two are drawn and the other two wait
// unselected. The second series has to hang on its own right-hand axis, not merely exist.
TEST_F(GraphTest, StartsWithHeartRateLeftAndSpeedRight) {
  auto* graph = makeGraph();
  EXPECT_EQ(settings->availableMetrics(), QStringList({"hr", "speed", "pace", "power"}));
  EXPECT_EQ(settings->unselectedMetrics(), QStringList({"pace", "power"}));
  ASSERT_EQ(graph->charts().size(), 1u);
  // A single combined chart is keyed by the graph id, which makeGraph() sets to the session's id.
  // Stacked charts are keyed "multi_graph_" plus the variable instead.
  ui::ChartView* chart = graph->charts().at(session.id);
  EXPECT_EQ(chart->seriesCount(), 2);
  ASSERT_EQ(chart->valueAxisCount(), 2);
  EXPECT_EQ(chart->plot()->graph(1)->valueAxis()->axisType(), QCPAxis::atRight);
  EXPECT_EQ(chart->bandCount(QStringLiteral("laps")), 3u);
  EXPECT_EQ(test::drawnPlotTexts(*chart), (QStringList{QStringLiteral("Lap 1"), QStringLiteral("Lap 2"), QStringLiteral("Lap 3")}));
}

// What one chart draws: its series, the points handed to the plot and its value range.
struct DrawnChart {
  int series = 0;
  // Counted for the first series only; it stays 0 for a chart without series.
  std::size_t points = 0;
  std::pair<double, double> values;
  // Member-wise equality lets whole maps be compared in one expectation. The value range is
  // compared exactly, without a tolerance.
  bool operator==(const DrawnChart&) const = default;
};

// Takes a snapshot by value, so it stays usable after the charts it was read from have been
// rebuilt.
std::map<QString, DrawnChart> drawnCharts(const TrainingMultiValueGraph& graph) {
  std::map<QString, DrawnChart> out;
  for (const auto& [id, chart] : graph.charts())
    out[id] = {chart->seriesCount(), chart->seriesCount() > 0 ? chart->drawnPointCount(0) : 0,
               chart->valueRange(ui::kPrimaryValueAxis)};
  return out;
}

// Runs what the event loop has queued, deferred deletes included.
void settleShow() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Deferred deletes have to be asked for by type: outside a running event loop, neither of the
    // two calls above is sure to carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Over fresh settings the variables shown at first are settled before the first build: the
// first show builds and draws each of its charts once, and they draw what a later rebuild draws.
TEST_F(GraphTest, TheFirstShowBuildsAndDrawsEachChartOnceWithTheDefaultVariables) {
  // makeGraph() cannot be used here, because it rebuilds and replots by hand and would spoil the
  // counts of one build and one draw.
  for (const bool stacked : {false, true}) {
    SCOPED_TRACE(stacked ? "stacked" : "single");
    // Each pass needs settings nobody has touched, since the choice of the first variables is part
    // of what is tested.
    auto* fresh = new GraphSettingsNotifier(getAvailableVariables(session), &window);
    fresh->setUseMultipleGraphs(stacked);
    TrainingMultiValueGraphOptions options;
    options.graphId = session.id;
    auto* graph = new TrainingMultiValueGraph(session, controller, fresh, selection, options, &window);
    graph->resize(1100, 800);
    window.show();
    settleShow();
    EXPECT_EQ(fresh->unselectedMetrics(), QStringList({"pace", "power"}));
    const std::set<QString> expected =
        stacked ? std::set<QString>{"multi_graph_hr", "multi_graph_speed"} : std::set<QString>{session.id};
    std::set<QString> shown;
    for (const auto& [id, chart] : graph->charts()) shown.insert(id);
    EXPECT_EQ(shown, expected);
    // One build in the single form and two in the stacked form, so a first build with the wrong
    // variables followed by a correction would show up as a higher count.
    EXPECT_EQ(graph->chartsBuilt(), static_cast<int>(expected.size()));
    if (!stacked) {
      ui::ChartView* chart = graph->charts().at(session.id);
      ASSERT_EQ(chart->seriesCount(), 2);
      EXPECT_EQ(chart->plot()->graph(1)->valueAxis()->axisType(), QCPAxis::atRight);
    }
    // Read before the explicit replots further down, which would raise the count.
    for (const auto& [id, chart] : graph->charts()) EXPECT_EQ(chart->replotCount(), 1) << id.toStdString();
    const auto first = drawnCharts(*graph);
    for (const auto& [id, drawn] : first) EXPECT_GT(drawn.points, 0u) << id.toStdString();
    // A forced rebuild has to give the same series, points and ranges as the first show. A
    // difference would mean that the first drawing had used unfinished settings or sizes.
    graph->rebuildNow();
    settleShow();
    for (auto& [id, chart] : graph->charts()) chart->replotNow();
    EXPECT_EQ(drawnCharts(*graph), first);
    // Removed before the next pass so that the window holds one graph at a time. The settings
    // object stays with the window.
    delete graph;
  }
}

// Heart rate and speed are shown by default and power is toggled on, which makes three stacked
// charts. Moving over one has to place the trackball of all three at the same time.
TEST_F(GraphTest, HoverMovesEverySyncedChartsTrackball) {
  auto* graph = makeGraph();
  settings->setUseMultipleGraphs(true);
  settings->toggleVariable(QStringLiteral("power"));
  replotAll(graph);
  const auto charts = graph->charts();
  ASSERT_EQ(charts.size(), 3u);
  ui::ChartView* hr = charts.at(QStringLiteral("multi_graph_hr"));
  // The pointer enters before it moves, as a real one would. The sync later asks whether any chart
  // is still active, which the leave and enter events further down change.
  enter(hr->plot());
  send(hr->plot(), QEvent::MouseMove, pointAt(hr, 600));
  settle();
  ASSERT_TRUE(hr->isTrackballVisible());
  const double x = hr->trackballInfo()->x;
  // The trackball may settle on a nearby sample, so one sampling step of 5 s is allowed. The other
  // charts must then match this x exactly.
  EXPECT_NEAR(x, (kStart + 600) * 1000.0, 5000.0);
  for (const auto& [id, chart] : charts) {
    ASSERT_TRUE(chart->isTrackballVisible()) << id.toStdString();
    EXPECT_EQ(chart->trackballInfo()->x, x) << id.toStdString();
  }
  ASSERT_FALSE(hovered.empty());
  // The callback's time and the trackball's x are the same instant in different units,
  // microseconds against milliseconds.
  EXPECT_EQ(hovered.back().microseconds() / 1000, static_cast<qint64>(x));
  // The second lap begins exactly at 600 s; a trackball on the sample at 595 s would still lie in
  // the first lap.
  EXPECT_TRUE(hr->trackballTooltipText().contains(QStringLiteral("Lap 2")));

  // Leaving one chart for the next keeps them; leaving the last hides them all.
  ui::ChartView* speed = charts.at(QStringLiteral("multi_graph_speed"));
  leave(hr->plot());
  enter(speed->plot());
  // Asked for directly, so the outcome does not depend on when the graph itself would run the
  // check. Speed has been entered by now, so the trackballs must stay.
  graph->findChild<GraphTrackballSync*>(QStringLiteral("graphTrackballSync"))->hideIfNoneActive();
  EXPECT_TRUE(speed->isTrackballVisible());
  leave(speed->plot());
  graph->findChild<GraphTrackballSync*>(QStringLiteral("graphTrackballSync"))->hideIfNoneActive();
  for (const auto& [id, chart] : charts) EXPECT_FALSE(chart->isTrackballVisible()) << id.toStdString();
}

// The drag runs backwards, from 1200 s to 300 s, and still has to give a start before its end.
TEST_F(GraphTest, ADragSelectsARangeWithItsCardAndMiniChart) {
  auto* graph = makeGraph();
  ui::ChartView* chart = graph->charts().at(session.id);
  QWidget* surface = chart->plot();
  send(surface, QEvent::MouseButtonPress, pointAt(chart, 1200), Qt::LeftButton, Qt::LeftButton);
  send(surface, QEvent::MouseMove, pointAt(chart, 300), Qt::NoButton, Qt::LeftButton);
  // Checked between move and release: the range is already being selected but not yet finished.
  EXPECT_TRUE(selection->isSelecting());
  send(surface, QEvent::MouseButtonRelease, pointAt(chart, 300), Qt::LeftButton, Qt::NoButton);
  settle();
  ASSERT_TRUE(selection->hasSelection());
  // Brought back to seconds after the session's start, so the figures compare directly with the
  // offsets dragged over. The tolerance of 5 is one sampling step.
  const qint64 start = selection->selectionStart()->microseconds() / 1'000'000 - kStart;
  const qint64 end = selection->selectionEnd()->microseconds() / 1'000'000 - kStart;
  EXPECT_NEAR(start, 300, 5);
  EXPECT_NEAR(end, 1200, 5);
  EXPECT_EQ(chart->bandCount(QStringLiteral("selection")), 1u);
  EXPECT_FALSE(graph->findChild<QWidget*>(QStringLiteral("graphStatsScroll"))->isHidden());
  EXPECT_FALSE(graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))->isHidden());
  ASSERT_EQ(graph->charts().count(session.id + QStringLiteral("_mini")), 1u);
  // The mini chart follows the pointer on the chart above it.
  ui::ChartView* mini = graph->charts().at(session.id + QStringLiteral("_mini"));
  // The mini chart appeared with the selection and has not been drawn by hand yet, so it is drawn
  // before the hover is tested on it.
  mini->replotNow();
  enter(surface);
  send(surface, QEvent::MouseMove, pointAt(chart, 600));
  settle();
  ASSERT_TRUE(chart->isTrackballVisible());
  ASSERT_TRUE(mini->isTrackballVisible());
  EXPECT_EQ(mini->trackballInfo()->x, chart->trackballInfo()->x);
  // The pointer leaves before the second half, so that no hover is left over when the secondary
  // button is pressed.
  leave(surface);

  // A secondary button starts nothing.
  selection->clearSelection();
  send(surface, QEvent::MouseButtonPress, pointAt(chart, 100), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(selection->isSelecting());
  EXPECT_TRUE(graph->findChild<QWidget*>(QStringLiteral("graphStatsScroll"))->isHidden());
  EXPECT_EQ(chart->bandCount(QStringLiteral("selection")), 0u);
}

// A page builds its graph before it stands in its window (in a default-sized one that looks
// like a phone's): put into a desktop window it still selects by dragging and draws the desktop
// charts; the window narrowed to a phone's width builds the phone charts, whose drag selects nothing.
TEST_F(GraphTest, AGraphBuiltBeforeItsWindowTakesTheFormOfTheWindowItIsShownIn) {
  // The athlete's settings have loaded (their arrival would build the charts again).
  settle();
  QCoreApplication::processEvents();
  TrainingMultiValueGraphOptions options;
  options.graphId = session.id;
  // Without a parent at first, and so in no window, while the graph is built. setParent() below
  // moves the page into the window, which then owns it.
  auto* page = new QWidget;
  auto* graph = new TrainingMultiValueGraph(session, controller, settings, selection, options, page);
  page->setParent(&window);
  // Nothing lays the page out inside the window, so both sizes are set by hand. They stay at 1100
  // pixels when the window is narrowed later, which leaves the window's width as what changes the
  // form.
  page->resize(1100, 800);
  graph->resize(1100, 800);
  // Shown as a user sees it: nothing builds the charts anew by hand.
  const auto layOut = [&] {
    settle();
    QApplication::processEvents();
    settle();
    for (auto& [id, chart] : graph->charts()) chart->replotNow();
  };
  window.show();
  layOut();
  const auto drag = [&](ui::ChartView* chart) {
    QWidget* surface = chart->plot();
    send(surface, QEvent::MouseButtonPress, pointAt(chart, 300), Qt::LeftButton, Qt::LeftButton);
    send(surface, QEvent::MouseMove, pointAt(chart, 900), Qt::NoButton, Qt::LeftButton);
    send(surface, QEvent::MouseButtonRelease, pointAt(chart, 900), Qt::LeftButton, Qt::NoButton);
    settle();
  };
  ui::ChartView* chart = graph->charts().at(session.id);
  // The tick label size tells the two forms apart: 11 pixels on the desktop charts, 9 on the
  // phone's.
  EXPECT_EQ(chart->plot()->xAxis->tickLabelFont().pixelSize(), 11) << "the desktop graph drew the phone's charts";
  drag(chart);
  ASSERT_TRUE(selection->hasSelection()) << "a drag over the desktop graph selected nothing";
  EXPECT_NEAR(selection->selectionStart()->microseconds() / 1'000'000 - kStart, 300, 5);
  EXPECT_FALSE(graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))->isHidden());
  selection->clearSelection();

  window.resize(500, 900);
  layOut();
  // Fetched anew, because the change of form builds other charts and the earlier pointer may no
  // longer be valid. The drag lambda takes the chart as a parameter for the same reason.
  chart = graph->charts().at(session.id);
  EXPECT_EQ(chart->plot()->xAxis->tickLabelFont().pixelSize(), 9) << "the phone graph kept the desktop's charts";
  drag(chart);
  EXPECT_FALSE(selection->hasSelection()) << "a drag on a phone selected a range";
  EXPECT_TRUE(graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))->isHidden());
}

// Opens the minute from 60 s to 120 s as a screen of its own. The graph passes that screen to the
// openInDetail callback, and makeGraph() keeps it in opened.
TEST_F(GraphTest, ViewInDetailOpensTheSnapshotOfTheSelection) {
  auto* graph = makeGraph();
  selection->startSelection(DateTime::utcFromSeconds(kStart + 60));
  selection->updateSelection(DateTime::utcFromSeconds(kStart + 120));
  selection->endSelection();
  graph->openSelectedAreaInDetailView(*selection->selectionStart(), *selection->selectionEnd());
  ASSERT_TRUE(opened);
  // The session stores no offset of its own: 10:00 UTC is the machine's 13:00 in June.
  EXPECT_EQ(openedTitle, QStringLiteral("Snapshot 13:00 - running"));
  // Only a view of the object that opened owns; it must not be deleted here.
  auto* wrapper = qobject_cast<SamplesGraphWrapper*>(opened.get());
  ASSERT_TRUE(wrapper);
  // Pace and power are offered too, although the graph itself was not drawing them.
  EXPECT_EQ(wrapper->graph()->controller()->availableVariables(), QStringList({"hr", "speed", "pace", "power"}));
  // The snapshot starts from the graph's axis sides.
  EXPECT_EQ(wrapper->graph()->controller()->axisSides().at(QStringLiteral("speed")), YAxisSide::right);
  // Its statistics card: every variable's figures, the duration of the selection handed in.
  TrainingSessionSamplesGraph* snapshot = wrapper->graph();
  // Lists the card's figures in the order of its widgets. Each is named "stat_" plus its label, so
  // dropping five characters turns "stat_Avg HR" into "Avg HR". The card is searched on each call,
  // as its contents change with the variables.
  const auto figures = [snapshot] {
    QStringList labels;
    for (QWidget* w : snapshot->findChild<QWidget*>(QStringLiteral("snapshotStatistics"))->findChildren<QWidget*>()) {
      if (w->objectName().startsWith(QLatin1String("stat_"))) labels << w->objectName().mid(5);
    }
    return labels;
  };
  EXPECT_EQ(figures(), (QStringList{"Avg HR", "Max HR", "Min HR", "Avg Speed", "Max Speed", "Avg Pace", "Best Pace",
                                    "Avg Power", "Max Power", "Duration"}));
  auto* duration = snapshot->findChild<QWidget*>(QStringLiteral("snapshotStatistics"))->findChild<QWidget*>(QStringLiteral("stat_Duration"));
  ASSERT_NE(duration, nullptr);
  // The selection ran from 60 s to 120 s, hence one minute.
  EXPECT_EQ(duration->findChildren<QLabel*>().first()->text(), "00:01:00");
  wrapper->graph()->controller()->toggleVariable(QStringLiteral("hr"));
  settle();
  // The snapshot starts with all four variables drawn, so hiding heart rate leaves three series.
  EXPECT_EQ(wrapper->graph()->chart()->seriesCount(), 3);
  EXPECT_EQ(figures(), (QStringList{"Avg Speed", "Max Speed", "Avg Pace", "Best Pace", "Avg Power", "Max Power",
                                    "Duration"}));
  for (const char* key : {"speed", "pace", "power"}) wrapper->graph()->controller()->toggleVariable(QString::fromLatin1(key));
  settle();
  // The duration belongs to the selection and to no variable, so it keeps the card open when
  // everything else is hidden.
  EXPECT_EQ(figures(), QStringList{"Duration"});
  EXPECT_FALSE(snapshot->findChild<QWidget*>(QStringLiteral("snapshotStatistics"))->isHidden());
}

// The snapshot's value axes are named after the first variable drawn on each side; the right
// axis stays while some variable is put on it, drawn or not.
TEST_F(GraphTest, TheSnapshotsValueAxesAreNamedAfterTheirFirstVariables) {
  // Follows one snapshot through a chain of changes. Each expectation builds on the state left by
  // the previous one, so the steps cannot be reordered.
  auto* graph = makeGraph();
  graph->openSelectedAreaInDetailView(DateTime::utcFromSeconds(kStart + 60), DateTime::utcFromSeconds(kStart + 120));
  auto* wrapper = qobject_cast<SamplesGraphWrapper*>(opened.get());
  ASSERT_TRUE(wrapper);
  auto* controller = wrapper->graph()->controller();
  // Delivers the pending change and redraws before the titles are read; otherwise they could still
  // be those of the previous state.
  const auto axes = [wrapper] {
    settle();
    wrapper->graph()->chart()->replotNow();
    return test::shownValueAxisTitles(*wrapper->graph()->chart());
  };
  EXPECT_EQ(axes(), (QStringList{"Heart Rate (bpm)", "Speed (km/h)"}));
  controller->toggleVariable(QStringLiteral("hr"));
  // Heart rate, pace and power sit on the left. With heart rate hidden, pace is the first one
  // still drawn there and names the axis.
  EXPECT_EQ(axes(), (QStringList{"Pace (min/km)", "Speed (km/h)"}));
  controller->toggleVariable(QStringLiteral("speed"));
  EXPECT_EQ(axes(), (QStringList{"Pace (min/km)", "Right Axis"})) << "the right axis left with its hidden variable";
  controller->toggleVariable(QStringLiteral("pace"));
  controller->toggleVariable(QStringLiteral("power"));
  EXPECT_EQ(axes(), (QStringList{"Left Axis", "Right Axis"}));
  controller->setVariableAxisSide(QStringLiteral("speed"), YAxisSide::left);
  EXPECT_EQ(axes(), QStringList{"Left Axis"}) << "the right axis stayed with nothing put on it";
  // The side is set while power is still hidden; the toggle after it draws power on the right,
  // where it gives the axis its name.
  controller->setVariableAxisSide(QStringLiteral("power"), YAxisSide::right);
  controller->toggleVariable(QStringLiteral("power"));
  EXPECT_EQ(axes(), (QStringList{"Left Axis", "Power (W)"}));
}

// Checks the naming rule as a plain function, without widgets. A variable missing from the sides
// counts as left, and a side with nothing drawn on it falls back to its generic title.
TEST(SampleValueAxisTitlesTest, EachSideTakesItsFirstDrawnVariableInTheUsersUnits) {
  using Sides = std::map<QString, YAxisSide>;
  // The rows go from no right axis, through a named one in metric and imperial units, to a right
  // axis held only by a variable that is not drawn. The temperature row shows that a key without a
  // title of its own is used as it stands.
  const struct {
    QStringList shown;
    Sides sides;
    bool imperial;
    QString left, right;
    // Whether the right axis is present at all, separate from its title: a title is returned even
    // when the axis is not shown.
    bool rightShown;
  } cases[] = {
      {{"cadence", "distance", "altitude"}, {}, false, "Cadence (rpm)", "Right Axis", false},
      {{"distance", "altitude"}, {{"altitude", YAxisSide::right}}, false, "Distance (m)", "Altitude (m)", true},
      {{"distance", "altitude"}, {{"altitude", YAxisSide::right}}, true, "Distance (mi)", "Altitude (ft)", true},
      {{"speed", "pace"}, {{"speed", YAxisSide::left}, {"pace", YAxisSide::right}}, true, "Speed (mph)",
       "Pace (min/mi)", true},
      {{"temperature"}, {{"hr", YAxisSide::right}}, false, "temperature", "Right Axis", true},
      {{}, {{"hr", YAxisSide::left}}, false, "Left Axis", "Right Axis", false},
  };
  for (const auto& c : cases) {
    const auto t = sampleValueAxisTitles(c.shown, c.sides, c.imperial);
    EXPECT_EQ(t.left, c.left) << c.shown.join(',').toStdString();
    EXPECT_EQ(t.right, c.right) << c.shown.join(',').toStdString();
    EXPECT_EQ(t.rightShown, c.rightShown) << c.shown.join(',').toStdString();
  }
}

// The selection's card on the graph shows the figures of the variables drawn and follows a
// variable hidden or shown.
TEST_F(GraphTest, TheSelectionCardFollowsTheVariablesShown) {
  auto* graph = makeGraph();
  // The range is set through the notifier, without any drag: the card has to follow the shared
  // selection wherever it comes from.
  selection->startSelection(DateTime::utcFromSeconds(kStart + 60));
  selection->updateSelection(DateTime::utcFromSeconds(kStart + 660));
  selection->endSelection();
  settle();
  // Searches the card afresh on each call, since its figures come and go with the variables.
  const auto figures = [graph] {
    QStringList labels;
    for (QWidget* w : graph->findChild<QWidget*>(QStringLiteral("graphStatsScroll"))->findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("stat_"))) labels << w->objectName().mid(5);
    return labels;
  };
  const QStringList visible = settings->visibleMetrics();
  // Establishes the starting point. If power were already shown, or heart rate already hidden, the
  // checks after the toggles would prove nothing.
  ASSERT_TRUE(visible.contains("hr"));
  ASSERT_FALSE(visible.contains("power"));
  EXPECT_TRUE(figures().contains("Min HR"));
  EXPECT_FALSE(figures().contains("Avg Power"));
  EXPECT_EQ(figures().last(), "Duration");

  settings->toggleVariable(QStringLiteral("power"));
  settle();
  EXPECT_TRUE(figures().contains("Max Power"));
  settings->toggleVariable(QStringLiteral("hr"));
  settle();
  EXPECT_FALSE(figures().contains("Avg HR")) << "a hidden variable kept its figures";
  EXPECT_TRUE(figures().contains("Avg Power"));
}

// Works through the toolbar's menu paths alone, so it covers the way from an entry to the settings
// and on to the charts. Naming a side shows a variable, and "None" hides it.
TEST_F(GraphTest, SettingsMenusHideVariablesAndStackTheCharts) {
  auto* graph = makeGraph();
  auto choose = [&](const QString& menu, const QStringList& path) {
    EXPECT_TRUE(graph->toolbar()->trigger(menu, path)) << menu.toStdString() << " " << path.join('/').toStdString();
  };
  choose("Variables", {"Power", "Left"});
  choose("Variables", {"Speed", "None"});
  replotAll(graph);
  EXPECT_EQ(settings->visibleMetrics(), QStringList({"hr", "power"}));
  EXPECT_EQ(graph->charts().at(session.id)->seriesCount(), 2);

  choose("Options", {"Multiple Graphs"});
  replotAll(graph);
  EXPECT_EQ(graph->charts().size(), 2u);
  // Stacking gives each visible variable a chart of its own, so the two series of the single chart
  // become two charts.
  EXPECT_EQ(graph->charts().count(QStringLiteral("multi_graph_power")), 1u);
  choose("Variables", {"Hr", "None"});
  choose("Variables", {"Power", "None"});
  replotAll(graph);
  // With no variable left, the stacked form has no charts at all rather than empty ones.
  EXPECT_TRUE(graph->charts().empty());

  // Pace zones show the pace chart down to the slowest zone's end plus 20.
  choose("Zones", {"Pace Zones", "Left"});
  replotAll(graph);
  // Every variable was hidden just before, so this chart exists only because choosing a side for
  // the pace zones also shows pace.
  ui::ChartView* pace = graph->charts().at(QStringLiteral("multi_graph_pace"));
  EXPECT_EQ(pace->valueRange(ui::kPrimaryValueAxis), std::make_pair(0.0, 24.0));
  // One band for each of the two pace zones set up in the fixture.
  EXPECT_EQ(pace->bandCount(QStringLiteral("zones")), 2u);
}

// The menus as the user sees them: check marks, sides and what each entry changes.
TEST_F(GraphTest, MenusFollowTheSettingsAndTheAxisSides) {
  auto* graph = makeGraph();
  // Kept outside the lambda because the entry found is read from this list after the lambda has
  // returned. The next call replaces the list, so an entry must be used at once and not stored.
  std::vector<GraphMenu> shown;
  auto entry = [&](const QString& menu, const QStringList& path) {
    shown = graph->menus();
    return findGraphMenuPath(shown, menu, path);
  };

  QStringList titles;
  for (const auto& m : graph->menus()) titles << m.title;
  EXPECT_EQ(titles, QStringList({"Variables", "Zones", "Thresholds", "Options", "View"}));
  // Heart rate starts left and speed right.
  EXPECT_TRUE(entry("Variables", {"Hr", "Left"})->checked);
  EXPECT_TRUE(entry("Variables", {"Speed", "Right"})->checked);

  // "Right" under HR Zones turns them on, shows hr and puts the zone key right; "None" turns
  // them off and leaves hr shown.
  graph->toolbar()->trigger("Variables", {"Hr", "None"});
  settle();
  EXPECT_FALSE(entry("Variables", {"Hr"})->checked);
  graph->toolbar()->trigger("Zones", {"HR Zones", "Right"});
  settle();
  EXPECT_TRUE(settings->showHRZones());
  EXPECT_TRUE(settings->visibleMetrics().contains("hr"));
  // The zones have a side under their own key, separate from the side of the heart-rate line.
  EXPECT_EQ(graph->axisSides().at("hr_zones"), YAxisSide::right);
  EXPECT_TRUE(entry("Zones", {"HR Zones", "Right"})->checked);
  graph->toolbar()->trigger("Zones", {"HR Zones", "None"});
  settle();
  EXPECT_FALSE(settings->showHRZones());
  EXPECT_TRUE(settings->visibleMetrics().contains("hr"));
  ASSERT_TRUE(entry("Zones", {"Show Optimal HR Zone"}));
  ASSERT_TRUE(entry("Zones", {"Power Zones"}));

  // Threshold entries: the count follows, "Clear All" only once a line exists and asks first.
  EXPECT_TRUE(entry("Thresholds", {"Manage Thresholds (0)"}));
  EXPECT_FALSE(entry("Thresholds", {"Clear All"}));
  // Added straight to the settings. The menus are built from the current settings each time they
  // are asked for, so the count is right without settling first.
  ThresholdLine line;
  line.id = "t1";
  line.variable = "hr";
  line.value = 150;
  line.label = "LT";
  settings->addThresholdLine(line);
  EXPECT_TRUE(entry("Thresholds", {"Manage Thresholds (1)"}));
  ASSERT_TRUE(entry("Thresholds", {"Clear All"}));
  EXPECT_TRUE(entry("Thresholds", {"Clear All"})->destructive);
  // Refusing comes first: the line has to survive it, so that the second pass still has something
  // to clear.
  for (const bool confirm : {false, true}) {
    // The hook gets the dialog as it opens and presses a button in the user's place: action 0
    // cancels and action 1 confirms.
    ui::VadavuvDialog::setOpenHookForTesting([confirm](QDialog* d) {
      auto* dialog = static_cast<ui::VadavuvDialog*>(d);
      confirm ? dialog->chooseAction(1) : dialog->chooseAction(0);
    });
    graph->confirmClearAllThresholds();
    // The hook is static and would otherwise go on answering dialogs opened by later tests.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    EXPECT_EQ(settings->thresholdLines().size(), confirm ? 0u : 1u);
  }
  EXPECT_FALSE(entry("Thresholds", {"Clear All"}));

  // View: one step in, then out or reset back to 100 %.
  EXPECT_TRUE(entry("View", {"Zoom In"})->enabled);
  EXPECT_FALSE(entry("View", {"Zoom Out"})->enabled);
  graph->toolbar()->trigger("View", {"Zoom In"});
  EXPECT_FALSE(entry("View", {"Zoom In"})->enabled);
  EXPECT_TRUE(entry("View", {"Zoom: 150%"}));
  EXPECT_TRUE(graph->toolbar()->trigger("View", {"Zoom Out"}));
  EXPECT_TRUE(entry("View", {"Zoom: 100%"}));
  EXPECT_FALSE(entry("View", {"Zoom: 150%"}));
}

TEST_F(GraphTest, ASessionWithoutPowerOrHeartRateOffersNoSuchZones) {
  for (auto& sub : session.sessions)
    for (auto& lap : sub.laps) {
      lap.powerSamples = {};
      lap.hrSamples = {};
    }
  // SetUp() read the variables while the session still had heart rate and power, so the settings
  // must be told of the change before the graph is built.
  settings->setAvailableMetrics(getAvailableVariables(session));
  auto* graph = makeGraph();
  QStringList zoneEntries;
  for (const auto& m : graph->menus())
    if (m.title == "Zones")
      for (const auto& e : m.entries) zoneEntries << e.text;
  // The entry for the optimal heart-rate zone has to go together with the zones themselves, so
  // pace is all that remains.
  EXPECT_EQ(zoneEntries, QStringList({"Pace Zones"}));
}

TEST_F(GraphTest, TheToolbarFoldsIntoMoreBelow760Pixels) {
  auto* graph = makeGraph();
  // Both sides of the limit: at 760 pixels the menu bar still shows, and at 759 the "More" button
  // takes its place.
  for (const auto& [width, more] : {std::pair{760, false}, std::pair{759, true}}) {
    graph->resize(width, graph->height());
    // Applies the new width now instead of when the queued layout request arrives.
    graph->layout()->activate();
    EXPECT_EQ(graph->toolbar()->findChild<QWidget*>(QStringLiteral("graphMoreButton"))->isVisibleTo(graph->toolbar()), more) << width;
    EXPECT_EQ(graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"))->isVisibleTo(graph->toolbar()), !more) << width;
  }
  QMenu* popup = graph->toolbar()->buildOverflowMenu();
  QStringList titles;
  // Only entries that open a submenu are collected, so plain actions and separators do not disturb
  // the comparison.
  for (QAction* a : popup->actions())
    if (a->menu()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"Variables", "Zones", "Thresholds", "Options", "View"}));
  // The popup is built for the caller, who has to delete it.
  delete popup;
}

// The menubar's menus are filled as they open (a click on the title), and each refresh replaces
// them rather than leaving the old ones hidden under the bar.
TEST_F(GraphTest, TheMenubarMenusFillAsTheyOpenAndRefreshesLeaveNoneBehind) {
  auto* graph = makeGraph();
  QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
  // Counts the bar's direct children only, not submenus nested deeper. Deferred deletes are
  // carried out first, so that menus already replaced but still waiting to be destroyed are not
  // counted.
  const auto menusUnderTheBar = [bar] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
  };
  const auto before = menusUnderTheBar();
  for (int i = 0; i < 4; ++i) graph->toolbar()->refresh();
  EXPECT_EQ(menusUnderTheBar(), before);

  QAction* view = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == QStringLiteral("View")) view = a;
  ASSERT_TRUE(view && view->menu());
  // Must be checked before the click, because opening is what fills the menu.
  EXPECT_TRUE(view->menu()->actions().isEmpty());
  // The click goes to the bar at the place where the title is drawn, since a QAction is not a
  // widget and cannot be clicked itself.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
  QMenu* menu = view->menu();
  ASSERT_TRUE(menu->isVisible());
  QAction* zoomIn = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Zoom In")) zoomIn = a;
  ASSERT_TRUE(zoomIn);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(zoomIn).center());
  // Choosing the zoom may refresh the toolbar and replace its menus, so the check below asks the
  // graph for its menus and no longer uses the pointers taken above.
  settleShow();
  // The view menu now names the zoom the press chose.
  const std::vector<GraphMenu> menus = graph->menus();
  EXPECT_TRUE(findGraphMenuPath(menus, "View", {"Zoom: 150%"}));
}

TEST_F(GraphTest, FullScreenIsOfferedOnlyWithItsCallback) {
  TrainingMultiValueGraphOptions options;
  options.showFullScreenOption = true;
  int opens = 0;
  options.onFullScreen = [&] { ++opens; };
  // The options are copied, but the callback refers to the local counter, which therefore has to
  // stay in scope while the entry is triggered.
  auto* graph = makeGraph(options);
  ASSERT_TRUE(graph->toolbar()->trigger("Options", {"Full Screen"}));
  EXPECT_EQ(opens, 1);
  // This graph sets neither the flag nor the callback; trigger() reports false for a path that is
  // not offered.
  auto* plain = makeGraph();
  EXPECT_FALSE(plain->toolbar()->trigger("Options", {"Full Screen"}));
}

// At phone width a settings button replaces the toolbar and opens the "Metrics" sheet.
TEST_F(GraphTest, PhoneWidthsUseTheMetricsSheet) {
  // Narrowed before the graph is made, so that it is built in the phone form from the start.
  window.resize(400, 900);
  auto* graph = makeGraph();
  graph->resize(380, 800);
  settle();
  EXPECT_TRUE(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton"))->isVisibleTo(graph));
  EXPECT_FALSE(graph->toolbar()->isVisibleTo(graph));
  bool sawSheet = false;
  // All dealings with the sheet happen inside the hook, because that is when the dialog is open.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
    auto* dialog = static_cast<ui::VadavuvDialog*>(d);
    auto* sheet = dialog->findChild<QWidget*>(QStringLiteral("metricsSheet"));
    ASSERT_TRUE(sheet);
    // Set only after the sheet has been found. A failed ASSERT leaves just this lambda, so the
    // flag checked at the end shows whether the hook ran this far.
    sawSheet = true;
    // Speed starts on the right; moving power right puts its line there at once.
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("axis_speed_Right"))->isChecked());
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("axis_hr_Left"))->isChecked());
    // Power is hidden at first: it has no axis row until it is ticked.
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("axis_power_Right")));
    sheet->findChild<ui::VadavuvCheckbox*>(QStringLiteral("metric_power"))->toggle();
    // Looked up only after the tick, as the row with the axis buttons is created by it.
    auto* powerRight = sheet->findChild<QPushButton*>(QStringLiteral("axis_power_Right"));
    ASSERT_TRUE(powerRight);
    powerRight->click();
    sheet->findChild<ui::VadavuvCheckbox*>(QStringLiteral("metric_speed"))->toggle();
    sheet->findChild<ui::VadavuvCheckbox*>(QStringLiteral("showHrZones"))->toggle();
    EXPECT_FALSE(sheet->findChild<ui::VadavuvCheckbox*>(QStringLiteral("showPowerZones")) == nullptr);
    // Dismisses the sheet as a tap beside it would. There is no confirming step: the settings
    // checked afterwards were applied while the sheet was open.
    dialog->tapBarrier();
  });
  graph->openMetricsSheet();
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  EXPECT_TRUE(sawSheet);
  EXPECT_EQ(graph->axisSides().at("power"), YAxisSide::right);
  EXPECT_TRUE(settings->visibleMetrics().contains("power"));
  EXPECT_FALSE(settings->visibleMetrics().contains("speed"));
  EXPECT_TRUE(settings->showHRZones());
}

TEST(GraphVariableNamesTest, SheetNames) {
  // The last pair shows the fallback: a key without a name of its own, such as "torque", is
  // returned unchanged.
  for (const auto& [key, name] : {std::pair{"hr", "Heart Rate"}, std::pair{"temperature", "Temperature"},
                                  std::pair{"elevation", "Elevation"}, std::pair{"torque", "torque"}})
    EXPECT_EQ(TrainingMultiValueGraphMobile::variableDisplayName(key), QString::fromLatin1(name));
}

TEST_F(GraphTest, TheFullScreenDialogSharesThePagesSettingsAndSelection) {
  SessionSampleGraphSection section(controller, repository, &window);
  settle();
  section.showGraphFullScreen();
  // Found through the window, among whose descendants the dialog has to be; the section hands out
  // no pointer to it.
  auto* dialog = window.findChild<TrainingGraphFullScreenDialog*>();
  ASSERT_TRUE(dialog);
  // The 1800 s of the whole session.
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("figure_Duration"))->text(), QStringLiteral("00:30:00"));
  dialog->graph()->rebuildNow();
  EXPECT_EQ(dialog->graph()->charts().count(QStringLiteral("training_graph")), 1u);
  // Changed through the page's notifiers and not the dialog's own graph, to prove that both use
  // the same objects. Starting and ending without a move in between still counts as a selection.
  section.selection()->startSelection(DateTime::utcFromSeconds(kStart + 60));
  section.selection()->endSelection();
  section.settings()->setUseMultipleGraphs(true);
  settle();
  EXPECT_FALSE(dialog->graph()->findChild<QWidget*>(QStringLiteral("graphStatsScroll"))->isHidden());
  // No rebuild is asked for after the change; the dialog's graph has to stack its charts on its
  // own once the events are delivered.
  EXPECT_EQ(dialog->graph()->charts().count(QStringLiteral("multi_graph_hr")), 1u);
  dialog->close();
}

// The page's optimal heart-rate zone is banded on the full-screen graph too, without a second look-up.
TEST_F(GraphTest, TheFullScreenGraphBandsThePagesOptimalZone) {
  int lookUps = 0;
  auto* zoned = new TrainingSessionDetailsController(session, repository, &window);
  // The source is set before onInit(), so no look-up can slip past the counter. It returns a fixed
  // zone of 140 to 150 bpm whatever it is asked for.
  zoned->setOptimalZoneSource([&lookUps](const QString&) {
    ++lookUps;
    return std::optional<OptimalZoneResult>(OptimalZoneResult{140, 150, 12, 0.4});
  });
  zoned->onInit();
  SessionSampleGraphSection section(zoned, repository, &window);
  section.settings()->toggleOptimalHRZone(true);
  window.show();
  settle();
  section.showGraphFullScreen();
  auto* dialog = window.findChild<TrainingGraphFullScreenDialog*>();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->controller()->optimalZone());
  EXPECT_EQ(dialog->controller()->optimalZone()->minBpm, 140);
  EXPECT_EQ(dialog->controller()->optimalZone()->maxBpm, 150);
  // Still one after the full-screen dialog has opened: its controller has to be given the page's
  // result and not ask for it again.
  EXPECT_EQ(lookUps, 1);
  // The page's chart and the full-screen one band the zone alike (the only band shown).
  section.graph()->rebuildNow();
  dialog->graph()->rebuildNow();
  // The two graphs use different ids for their single chart: the page's is the session's id, the
  // dialog's is "training_graph".
  auto* page = section.graph()->charts().at(session.id);
  auto* full = dialog->graph()->charts().at(QStringLiteral("training_graph"));
  ASSERT_TRUE(page && full);
  EXPECT_EQ(page->bandCount(QStringLiteral("zones")), 1u);
  EXPECT_EQ(full->bandCount(QStringLiteral("zones")), 1u);
  dialog->close();
}

// The variable chosen in the form's list.
QString chosenVariable(const ThresholdLineDialog& dialog) {
  // Reads the key stored with the list entry, not its text, so the result does not depend on how
  // the variable is displayed. Without a field the result is an empty string.
  auto* field = dialog.findChild<QComboBox*>(QStringLiteral("thresholdVariableField"));
  return field ? field->currentData().toString() : QString();
}

// The line style whose filled button shows; -1 when none or more than one does.
int chosenStyle(const ThresholdLineDialog& dialog) {
  int chosen = -1;
  for (int i = 0; i < 3; ++i) {
    auto* filled = dialog.findChild<QWidget*>(QStringLiteral("style_%1_selected").arg(i));
    if (filled && !filled->isHidden()) chosen = chosen < 0 ? i : -2;
  }
  return chosen < 0 ? -1 : chosen;
}

// The error under a field as shown; empty while it is hidden.
QString shownError(const ThresholdLineDialog& dialog, const char* name) {
  // Tests isHidden() and not isVisible(), because the first holds for a label inside a dialog that
  // was never shown, while the second would be false for everything in it.
  auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label && !label->isHidden() ? label->text() : QString();
}

TEST(ThresholdLineDialogTest, ChecksAndResult) {
  // No line to edit means a new one: the first variable, the red preset colour and a dashed style
  // are its starting values.
  ThresholdLineDialog dialog({"hr", "power"}, std::nullopt);
  EXPECT_EQ(chosenVariable(dialog), QStringLiteral("hr"));
  EXPECT_EQ(dialog.selectedColor(), QColor::fromRgba(0xFFEF4444));
  EXPECT_EQ(chosenStyle(dialog), static_cast<int>(LineStyle::dashed));
  // Errors stay hidden until the first attempt to submit, so a fresh form does not open with
  // complaints.
  EXPECT_EQ(shownError(dialog, "thresholdLabelError"), QString());
  // With label and value both empty nothing is returned, and both errors appear together rather
  // than one after the other.
  EXPECT_FALSE(dialog.submit());
  EXPECT_EQ(shownError(dialog, "thresholdLabelError"), QStringLiteral("Please enter a label"));
  EXPECT_EQ(shownError(dialog, "thresholdValueError"), QStringLiteral("Please enter a value"));
  dialog.selectVariable(QStringLiteral("power"));
  // A preset is a shortcut that writes its name into the label field; the value is still typed in
  // below.
  dialog.findChild<QAbstractButton*>(QStringLiteral("preset_FTP"))->click();
  auto* label = dialog.findChild<QLineEdit*>(QStringLiteral("thresholdLabelField"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("FTP"));
  dialog.valueField()->setText(QStringLiteral("250"));
  dialog.selectLineStyle(LineStyle::dotted);
  const auto line = dialog.submit();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->variable, QStringLiteral("power"));
  EXPECT_EQ(line->value, 250);
  EXPECT_EQ(line->lineStyle, LineStyle::dotted);
  // A new line gets an id on submitting. The editing step below relies on it when it checks that
  // the same id is kept.
  EXPECT_FALSE(line->id.isEmpty());

  // Editing keeps the id and starts from the line.
  ThresholdLineDialog edit({"hr"}, line);
  // The stored number 250 is put back into the field with one decimal.
  EXPECT_EQ(edit.valueField()->text(), QStringLiteral("250.0"));
  EXPECT_EQ(edit.submit()->id, line->id);
  // A new line without variables starts on heart rate.
  ThresholdLineDialog empty({}, std::nullopt);
  empty.findChild<QLineEdit*>(QStringLiteral("thresholdLabelField"))->setText(QStringLiteral("Easy"));
  empty.valueField()->setText(QStringLiteral("140"));
  const auto onHeartRate = empty.submit();
  ASSERT_TRUE(onHeartRate);
  EXPECT_EQ(onHeartRate->variable, QStringLiteral("hr"));
}

// The selected style is the filled one, in any language; the heart-rate presets wrap inside
// the dialog's width rather than being cut.
TEST(ThresholdLineDialogTest, ShowsTheSelectedStyleAndWholePresetNames) {
  ThresholdLineDialog dialog({"hr"}, std::nullopt);
  // The dialog is really shown here, since the checks below use isVisible() and the laid-out
  // widths of the buttons.
  dialog.show();
  QApplication::processEvents();
  // Each style has a filled and an outlined button, and exactly one of the pair may show. The
  // result joins the numbers of the filled ones, so one selected style gives a single digit; a
  // pair with both or neither showing gives "mixed".
  auto shownStyle = [&]() -> QString {
    QString shown;
    for (int i = 0; i < 3; ++i) {
      auto* filled = dialog.findChild<QWidget*>(QStringLiteral("style_%1_selected").arg(i));
      auto* outlined = dialog.findChild<QWidget*>(QStringLiteral("style_%1").arg(i));
      if (!filled || !outlined || filled->isVisible() == outlined->isVisible()) return QStringLiteral("mixed");
      if (filled->isVisible()) shown += QString::number(i);
    }
    return shown;
  };
  EXPECT_EQ(shownStyle(), QString::number(static_cast<int>(LineStyle::dashed)));
  // A style that is not selected shows its outlined button, so that is the one to click.
  auto* dotted = qobject_cast<QAbstractButton*>(dialog.findChild<QWidget*>(QStringLiteral("style_%1").arg(static_cast<int>(LineStyle::dotted))));
  ASSERT_TRUE(dotted);
  dotted->click();
  QApplication::processEvents();
  EXPECT_EQ(chosenStyle(dialog), static_cast<int>(LineStyle::dotted));
  EXPECT_EQ(shownStyle(), QString::number(static_cast<int>(LineStyle::dotted)));

  const auto presets = dialog.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^preset_")));
  ASSERT_EQ(presets.size(), 4);
  for (auto* preset : presets) {
    // A button narrower than its size hint would cut its text.
    EXPECT_GE(preset->width(), preset->sizeHint().width()) << preset->objectName().toStdString();
    // Moved into the dialog's coordinates, because a button's own position is relative to its
    // direct parent and could not be compared with the dialog's rectangle.
    const QRect inDialog(preset->mapTo(&dialog, QPoint(0, 0)), preset->size());
    EXPECT_TRUE(dialog.rect().contains(inDialog)) << preset->objectName().toStdString();
  }
}

TEST(ThresholdLinesPanelTest, DeleteAndClearAskFirst) {
  // Declared before the panel, which keeps working with its address and is therefore destroyed
  // first.
  GraphSettingsNotifier settings({"hr"});
  ThresholdLinesPanel panel({"hr"}, &settings);
  EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("thresholdLinesEmpty")));
  ThresholdLine line;
  line.id = QStringLiteral("1");
  line.label = QStringLiteral("FTP");
  line.variable = QStringLiteral("hr");
  // Title and text of each question, joined by "|", in the order asked.
  std::vector<QString> asked;
  bool answer = false;
  ThresholdLinesPanel::Dialogs dialogs;
  // The real dialogs are replaced: adding returns the prepared line at once, and confirming
  // records the question and returns the current answer. Both refer to the locals, so changing
  // answer later changes the reply without setting the dialogs again.
  dialogs.add = [&](const QStringList&, QWidget*) { return std::optional<ThresholdLine>(line); };
  dialogs.confirm = [&](QWidget*, const QString& title, const QString& text, const QString&) {
    asked.push_back(title + QStringLiteral("|") + text);
    return answer;
  };
  panel.setDialogs(dialogs);
  panel.addThreshold();
  ASSERT_EQ(settings.thresholdLines().size(), 1u);
  // The answer is still false, so the question must be asked and the line must stay.
  panel.deleteThreshold(line);
  EXPECT_EQ(settings.thresholdLines().size(), 1u);  // cancelled
  EXPECT_EQ(asked.back(), QStringLiteral("Delete Threshold Line|Delete \"FTP\"?"));
  // From here on each question is answered with yes, which lets the clearing go through.
  answer = true;
  panel.clearAll();
  EXPECT_EQ(asked.back(), QStringLiteral("Clear All Threshold Lines|Delete all threshold lines?"));
  EXPECT_TRUE(settings.thresholdLines().empty());
}

}  // namespace
}  // namespace vadavuv::training
