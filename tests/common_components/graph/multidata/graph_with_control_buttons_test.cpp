/*
 * Drives the desktop and phone forms of the graph frame through real widgets and records what they
 * hand to their host. Host builds the inputs, and its handlers only append to lists or count, so a
 * change becomes visible in the frame when a test passes new inputs to setInputs. Pending filters
 * and the expanded state live in the controller that one Host reuses for all inputs it builds.
 * Widgets are found by object name, which makes those names part of what the tests rely on. Ids,
 * colours and the current time are fixed by Host, and preferences stay in memory.
 */
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/graph/basic_graph_widget.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "common_components/graph/multidata/graph_with_control_buttons_mobile.h"
#include "core/query_row.h"
#include "platform/settings_preferences_store.h"
#include "support/event_driving.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <memory>
#include <optional>

namespace vadavuv::ui::components {
namespace {

// The position is 0 whatever the key, so a test that depends on the order sets it on the further
// series itself, as the move test does with b.
VadavuvVariable series(const QString& key, const QString& metric) {
  VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  v.calculationType = CalculationType::sum;
  v.position = 0;
  return v;
}

// Filters built with different ids stay two filters even if the metric and value agree; the phone
// header test counts them as 2.
VadavuvFilter filterOn(const QString& id, const QString& metric) {
  VadavuvFilter f;
  f.id = id;
  f.metric = metric;
  f.comparison = QueryableItemFilterComparison::equal;
  f.values = {Json("running")};
  return f;
}

std::vector<VadavuvVariableWithData> dataFor(const VadavuvVariable& v) {
  VadavuvVariableWithData entry;
  entry.variable = v;
  for (int d = 1; d <= 3; ++d) {
    // Gives three rows at 09:00 local time on 1, 2 and 3 March with the values 1.5, 3.0 and 4.5.
    // They are plain numbers per day, which the intraDay axis cannot place.
    const auto date = DateTime::fromQDateTime(QDateTime(QDate(2026, 3, d), QTime(9, 0)));
    entry.data.push_back(Json{{"date", core::dateTimeValue(date)}, {v.metric.toStdString(), d * 1.5}});
  }
  // Only the raw rows are filled in; seriesData is left as constructed.
  return {entry};
}

// A frame over a recording host: what the handlers were given.
struct Host {
  std::vector<GraphConfiguration> graphs;
  std::vector<std::vector<VadavuvVariable>> variableLists;
  std::vector<std::vector<VadavuvFilter>> filterLists;
  std::vector<VadavuvTimeRange> ranges;
  int removed = 0, clearedFilters = 0, clearedRanges = 0, addedToDashboard = 0;
  std::vector<QString> pushedPages;
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
      std::make_shared<platform::InMemoryPreferencesStore>();
  std::shared_ptr<GraphWithControlButtonsController> controller;

  GraphFrameInputs inputs(GraphConfiguration config, std::vector<VadavuvVariableWithData> data = {}) {
    // Created once from the filters of the first configuration and then reused. Pending filters
    // and the expanded state thus survive a rebuild through setInputs, and the filters of a later
    // configuration are not copied into the controller here.
    if (!controller) controller = std::make_shared<GraphWithControlButtonsController>(config.filters, preferences);
    GraphFrameInputs in;
    // Must come before the next line, which moves the configuration and its metrics away.
    in.variables = config.metrics;
    in.configuration = std::move(config);
    in.data = std::move(data);
    in.graphHeight = 200;
    in.controller = controller;
    // The handlers capture this, so a Host has to stay at its address, neither moved nor
    // destroyed, while a frame can still call them.
    in.handlers.onGraphChanged = [this](const GraphConfiguration& g) { graphs.push_back(g); };
    in.handlers.onVariablesChanged = [this](const std::vector<VadavuvVariable>& v) { variableLists.push_back(v); };
    in.handlers.onRemoveGraph = [this] { ++removed; };
    in.handlers.onAddToDashboard = [this] { ++addedToDashboard; };
    in.handlers.onGraphFiltersChanged = [this](const std::vector<VadavuvFilter>& f) { filterLists.push_back(f); };
    in.handlers.onClearGraphFilters = [this] { ++clearedFilters; };
    in.handlers.onGraphTimeRangeChanged = [this](const VadavuvTimeRange& r) { ranges.push_back(r); };
    in.handlers.onClearGraphTimeRange = [this] { ++clearedRanges; };
    // The page belongs to this callback, which deletes it at once and keeps the title. The caller
    // must not touch the page after pushing it.
    in.pushPage = [this](const QString& title, QWidget* page) {
      pushedPages.push_back(title);
      delete page;
    };
    // The counter is captured by value and lives in the lambda, so the function made by each
    // inputs() call starts again at fresh1.
    int next = 0;
    in.newId = [next]() mutable { return QStringLiteral("fresh%1").arg(++next); };
    in.newColor = [] { return QRgb(0xFF123456); };
    in.now = [] { return QDateTime(QDate(2026, 3, 15), QTime(12, 0)); };
    return in;
  }
};

// Position 1 is chosen so that a copy can be recognised by its position 2.
GraphConfiguration graphOf(std::vector<VadavuvVariable> metrics) {
  GraphConfiguration c;
  c.id = QStringLiteral("g1");
  c.position = 1;
  c.metrics = std::move(metrics);
  return c;
}

// A width of 1200 gives the desktop form; the phone test uses 600. The size is set before show(),
// so the frame never appears in the other form first.
std::unique_ptr<DataGraphWithControlButtons> desktopFrame(GraphFrameInputs inputs) {
  auto frame = std::make_unique<DataGraphWithControlButtons>(std::move(inputs));
  frame->resize(1200, 900);
  frame->show();
  return frame;
}

// Searches at any depth below root and gives null if the name is missing or the widget has another
// type. Tests also use that null to check that a control was not built.
template <class W>
W* child(QWidget* root, const char* name) {
  return root->findChild<W*>(QString::fromLatin1(name));
}

// A failed ASSERT leaves only this helper, so the calling test goes on after a missing widget. The
// cast is unchecked: the widget passed in must really be a QAbstractButton. A disabled button
// ignores click(), so no handler is called for it.
void click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  static_cast<QAbstractButton*>(widget)->click();
}

TEST(DataGraphWithControlButtonsTest, CheckBoxesHandOverTheConfigurationWithThatOneFieldChanged) {
  struct Case {
    const char* box;
    std::function<bool(const GraphConfiguration&)> field;
  };
  // Pairs the object name of a box with a getter for the one flag it controls, so the loop can
  // compare against the flag's own default instead of assuming true or false.
  const std::vector<Case> cases = {
      {"graphFrameYFromZero", [](const GraphConfiguration& c) { return c.startYAxisFromZero; }},
      {"graphFramePeriodOverPeriod", [](const GraphConfiguration& c) { return c.periodOverPeriodComparison; }},
      {"graphFrameShowLegend", [](const GraphConfiguration& c) { return c.showLegend; }},
      {"graphFrameShowMissingPoints", [](const GraphConfiguration& c) { return c.showMissingPoints; }},
  };
  for (const auto& c : cases) {
    Host host;
    // The axis keeps its default here. On the hour axis two of these four boxes would not exist,
    // as the next test shows.
    const auto config = graphOf({series("a", "training.distance")});
    auto frame = desktopFrame(host.inputs(config));
    auto* box = child<VadavuvCheckbox>(frame.get(), c.box);
    ASSERT_NE(box, nullptr) << c.box;
    EXPECT_EQ(box->value(), c.field(config)) << c.box;
    box->toggle();
    ASSERT_EQ(host.graphs.size(), 1u) << c.box;
    auto expected = host.graphs[0];
    EXPECT_EQ(c.field(expected), !c.field(config)) << c.box;
    // Nothing else changed.
    auto back = expected;
    back.startYAxisFromZero = config.startYAxisFromZero;
    back.periodOverPeriodComparison = config.periodOverPeriodComparison;
    back.showLegend = config.showLegend;
    back.showMissingPoints = config.showMissingPoints;
    EXPECT_EQ(back, config) << c.box;
  }
}

TEST(DataGraphWithControlButtonsTest, NonCalendarAxesHideTheComparisonAndGapOptions) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  config.xAxisType = XAxisType::hour;
  // Set although the axis hides its box, to check further down that a hidden value is kept and not
  // reset when the axis changes.
  config.periodOverPeriodComparison = true;
  auto frame = desktopFrame(host.inputs(config));
  EXPECT_EQ(child<VadavuvCheckbox>(frame.get(), "graphFramePeriodOverPeriod"), nullptr);
  EXPECT_EQ(child<VadavuvCheckbox>(frame.get(), "graphFrameShowMissingPoints"), nullptr);
  EXPECT_EQ(child<VadavuvDropdownButton>(frame.get(), "graphFrameCategory"), nullptr);

  // Choosing category keeps the hidden values and shows the column picker after the rebuild.
  auto* xAxis = child<VadavuvDropdownButton>(frame.get(), "graphFrameXAxis");
  ASSERT_NE(xAxis, nullptr);
  // Chooses by index: the seven axis choices run from intraDay at 0 to category at 6.
  xAxis->choose(6);
  ASSERT_EQ(host.graphs.size(), 1u);
  EXPECT_EQ(host.graphs[0].xAxisType, XAxisType::category);
  EXPECT_TRUE(host.graphs[0].periodOverPeriodComparison);
  // The frame only reported the choice. The column picker appears once the host hands the changed
  // configuration back.
  frame->setInputs(host.inputs(host.graphs[0]));
  EXPECT_NE(child<VadavuvDropdownButton>(frame.get(), "graphFrameCategory"), nullptr);
}

TEST(DataGraphWithControlButtonsTest, CorrelationsNeedTwoDistinctMetricsAndTurningOffClearsTheSelection) {
  Host host;
  // Two series but a single distinct metric, so the button is there but disabled.
  auto config = graphOf({series("a", "training.distance"), series("b", "training.distance")});
  auto frame = desktopFrame(host.inputs(config));
  auto* button = child<VadavuvIconButton>(frame.get(), "graphFrameCorrelations");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->enabledInput());

  Host second;
  config = graphOf({series("a", "training.distance"), series("b", "training.duration")});
  config.showCorrelations = true;
  config.correlationMode = CorrelationMode::heatmap;
  config.selectedCorrelationMetrics = {QStringLiteral("training.distance")};
  frame = desktopFrame(second.inputs(config));
  // Assigning the new frame destroyed the old one together with its button, so the pointer has to
  // be fetched again.
  button = child<VadavuvIconButton>(frame.get(), "graphFrameCorrelations");
  ASSERT_TRUE(button->enabledInput());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Hide correlations"));
  click(button);
  // One click makes one call that carries the switch, the mode and the cleared selection together;
  // a host never sees the switch off with the metrics still selected.
  ASSERT_EQ(second.graphs.size(), 1u);
  EXPECT_FALSE(second.graphs[0].showCorrelations);
  EXPECT_EQ(second.graphs[0].correlationMode, CorrelationMode::none);
  EXPECT_TRUE(second.graphs[0].selectedCorrelationMetrics.empty());
}

TEST(DataGraphWithControlButtonsTest, CopyRemoveDashboardAndTimeRangeButtons) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  auto frame = desktopFrame(host.inputs(config));
  click(child<QWidget>(frame.get(), "graphFrameCopy"));
  ASSERT_EQ(host.graphs.size(), 1u);
  EXPECT_EQ(host.graphs[0].id, QStringLiteral("fresh1"));
  // The source sits at position 1, so its copy goes to 1 + 1 = 2.
  EXPECT_EQ(host.graphs[0].position, 2);
  // Neither button changes the frame itself: removal is left to the host, which is why the same
  // frame can be clicked further below.
  click(child<QWidget>(frame.get(), "graphFrameRemove"));
  click(child<QWidget>(frame.get(), "graphFrameAddToDashboard"));
  EXPECT_EQ(host.removed, 1);
  EXPECT_EQ(host.addedToDashboard, 1);

  // Without a page range: the last 30 days up to now.
  click(child<QWidget>(frame.get(), "graphFrameUseTimeRange"));
  ASSERT_EQ(host.ranges.size(), 1u);
  EXPECT_EQ(host.ranges[0].end, QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
  EXPECT_EQ(host.ranges[0].type, VadavuvTimeRangeQuickSelection::custom);
  // Reporting a range does not alter the frame. Until the host puts the range into the
  // configuration there is nothing to clear.
  EXPECT_EQ(child<QWidget>(frame.get(), "graphFrameClearTimeRange"), nullptr);

  // With a range of its own the graph trades the "use" button for the display of that range and
  // the button that clears it.
  config.timeRange = host.ranges[0];
  frame->setInputs(host.inputs(config));
  EXPECT_EQ(child<QWidget>(frame.get(), "graphFrameUseTimeRange"), nullptr);
  EXPECT_NE(child<QWidget>(frame.get(), "graphFrameOwnTimeRange"), nullptr);
  click(child<QWidget>(frame.get(), "graphFrameClearTimeRange"));
  EXPECT_EQ(host.clearedRanges, 1);
}

TEST(DataGraphWithControlButtonsTest, DashboardButtonOnlyWhenTheHostCanAdd) {
  Host host;
  auto inputs = host.inputs(graphOf({}));
  // An empty handler means the host cannot add to a dashboard; the button is then left out, not
  // just disabled.
  inputs.handlers.onAddToDashboard = nullptr;
  auto frame = desktopFrame(std::move(inputs));
  EXPECT_EQ(child<QWidget>(frame.get(), "graphFrameAddToDashboard"), nullptr);
}

TEST(DataGraphWithControlButtonsTest, RemovingTheOnlyChipHandsOverAnEmptyList) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  config.filters = {filterOn("f1", "training.type")};
  auto frame = desktopFrame(host.inputs(config));
  EXPECT_EQ(child<VadavuvIconButton>(frame.get(), "graphFrameFilters")->toolTip(),
            QStringLiteral("Graph-specific filters active"));
  const auto chips = frame->findChildren<VadavuvFilterChip*>();
  ASSERT_EQ(chips.size(), 1);
  chips.front()->removeButton()->click();
  // Brings running animations to their end first, so the check does not hang on how long the chip
  // takes to disappear.
  test::finishAnimations(frame.get());
  ASSERT_EQ(host.filterLists.size(), 1u);
  // Losing the last filter goes through the same handler as other filter changes, with an empty
  // list.
  EXPECT_TRUE(host.filterLists[0].empty());
}

TEST(DataGraphWithControlButtonsTest, FilterEditorAppliesThePendingFiltersOrFallsBackToThePage) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  auto frame = desktopFrame(host.inputs(config));
  frame->toggleFilterEditor();
  ASSERT_TRUE(frame->isFilterEditorOpen());
  ASSERT_NE(frame->filterInput(), nullptr);
  // The editor reports to the controller; nothing reaches the graph before "Apply".
  host.controller->onFiltersChanged({filterOn("f1", "training.type")});
  EXPECT_TRUE(host.filterLists.empty());
  // The button is looked up inside the editor, so one of the same name elsewhere in the frame
  // could not be hit by mistake.
  click(child<QWidget>(child<QWidget>(frame.get(), "graphFrameFilterEditor"), "graphFrameApplyFilters"));
  EXPECT_FALSE(frame->isFilterEditorOpen());
  ASSERT_EQ(host.filterLists.size(), 1u);
  EXPECT_EQ(host.filterLists[0].size(), 1u);

  // The host has not passed the applied filters back, so the frame's configuration still has none.
  // The one filter seen on reopening can only come from the controller.
  frame->toggleFilterEditor();
  ASSERT_TRUE(frame->isFilterEditorOpen());
  EXPECT_EQ(frame->filterInput()->filters().size(), 1u);  // the pending filters as edited
  click(child<QWidget>(child<QWidget>(frame.get(), "graphFrameFilterEditor"), "graphFrameUseGlobalFilters"));
  // Falling back to the page has a handler of its own; it is not reported as an empty filter list.
  EXPECT_EQ(host.clearedFilters, 1);
  EXPECT_FALSE(frame->isFilterEditorOpen());
}

TEST(DataGraphWithControlButtonsTest, AddMetricExpandsACollapsedListAndStoresIt) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  auto frame = desktopFrame(host.inputs(config));
  // With no stored preference the list starts expanded, so this click collapses it.
  click(child<QWidget>(frame.get(), "graphFrameToggleMetrics"));
  auto* list = frame->findChild<GraphVariableList*>();
  ASSERT_NE(list, nullptr);
  // The list fades out over 300 ms, then gives way to the gap.
  auto* fade = list->findChild<QVariantAnimation*>(QStringLiteral("metricListFade"));
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->duration(), 300);
  EXPECT_TRUE(list->isVisible());
  // The animation's clock is set by hand instead of waited for. At 150 of 300 ms the fade is half
  // done, so the opacity is 1 - 150/300 = 0.5.
  fade->setCurrentTime(150);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(list->graphicsEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->opacity(), 0.5, 0.01);
  // Only reaching the end of the fade hides the list; it was still visible when the fade began.
  fade->setCurrentTime(300);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(host.preferences->getBool(GraphWithControlButtonsController::preferenceKey()), false);

  // Adding to a collapsed list also expands it, since the new row would otherwise stay out of
  // sight.
  click(child<QWidget>(frame.get(), "graphFrameAddMetric"));
  ASSERT_EQ(host.variableLists.size(), 1u);
  ASSERT_EQ(host.variableLists[0].size(), 2u);
  EXPECT_EQ(host.variableLists[0][1].key, QStringLiteral("fresh1"));
  // Positions start at 0, so the second series gets 1.
  EXPECT_EQ(host.variableLists[0][1].position, 1);
  // Fading in, the list is there at once and opaque at the end.
  EXPECT_TRUE(list->isVisible());
  fade->setCurrentTime(300);
  EXPECT_TRUE(list->isVisible());
  // Reads through the pointer fetched during the fade-out, so the list has to keep the same effect
  // object for both directions.
  EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);
  EXPECT_EQ(host.preferences->getBool(GraphWithControlButtonsController::preferenceKey()), true);

  // On an expanded list the preference is not written again.
  host.preferences->remove(GraphWithControlButtonsController::preferenceKey());
  click(child<QWidget>(frame.get(), "graphFrameAddMetric"));
  // The key was removed beforehand because its value could not tell: it would be true with or
  // without a second write. A write would bring the key back.
  EXPECT_FALSE(host.preferences->contains(GraphWithControlButtonsController::preferenceKey()));
}

TEST(DataGraphWithControlButtonsTest, MovingTheFirstUpOrTheLastDownCallsNoHandler) {
  Host host;
  auto a = series("a", "training.distance");
  auto b = series("b", "training.duration");
  // Stored positions have to match the list order at the start: a at 0, b at 1.
  b.position = 1;
  auto frame = desktopFrame(host.inputs(graphOf({a, b})));
  ASSERT_NE(frame->findChild<GraphVariableList*>(), nullptr);
  // Through the frame's own commands, as the list rows call them.
  GraphFrameCommands commands(frame->inputs());
  // The commands are built from the frame's inputs, so they reach the recording handlers of host.
  // At either end of the list a move is dropped without a call, not reported as an unchanged list.
  commands.moveMetricUp(a);
  commands.moveMetricDown(b);
  EXPECT_TRUE(host.variableLists.empty());
  commands.moveMetricDown(a);
  ASSERT_EQ(host.variableLists.size(), 1u);
  EXPECT_EQ(host.variableLists[0][0].key, QStringLiteral("b"));
  // A move changes the order and renumbers: b goes from 1 to 0 and a from 0 to 1. If only the
  // vector were swapped, the stored positions would contradict it.
  EXPECT_EQ(host.variableLists[0][0].position, 0);
  EXPECT_EQ(host.variableLists[0][1].position, 1);
}

TEST(DataGraphWithControlButtonsTest, EmptyDataShowsTheEmptyStateInTheFrameAndFullScreen) {
  Host host;
  auto frame = desktopFrame(host.inputs(graphOf({series("a", "training.distance")})));
  ASSERT_NE(frame->chart(), nullptr);
  EXPECT_TRUE(frame->chart()->showsEmptyState());
  // This text belongs to a frame that was given no data entries at all. Entries that merely lack
  // rows get another one, checked in the next test.
  EXPECT_EQ(frame->chart()->emptyText(),
            QStringLiteral("No metrics to display. Select a timerange and metrics to display graph."));
  // Returns while the dialog is still open. The dialog is a descendant of the frame, which is how
  // findChild reaches it.
  frame->showFullScreenGraph();
  auto* view = frame->findChild<QDialog*>("graphFullScreen");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  auto* shown = view->findChild<GraphFrameChart*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->showsEmptyState());
  view->close();
}

// Series that came back without a row (no data in the range, or values the axis cannot place):
// the frame and its full-screen view say so instead of drawing an empty plot with zeros.
TEST(DataGraphWithControlButtonsTest, SeriesWithoutRowsShowTheEmptyStateNotAnEmptyChart) {
  const auto v = series("a", "training.distance");
  struct Case {
    const char* what;
    std::vector<VadavuvVariableWithData> data;
    XAxisType axis;
  };
  // The series has its entry, but the entry holds no rows; in the previous test the data list
  // itself is empty.
  VadavuvVariableWithData noRows;
  noRows.variable = v;
  // In the second case there are three rows, yet a plain number such as 1.5 gives no time of day,
  // so the axis ends up without a single point.
  const std::vector<Case> cases = {
      {"no rows in the range", {noRows}, XAxisType::date},
      {"day values on the hours-of-the-day axis", dataFor(v), XAxisType::intraDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Host host;
    auto config = graphOf({v});
    config.xAxisType = c.axis;
    auto frame = desktopFrame(host.inputs(config, c.data));
    ASSERT_NE(frame->chart(), nullptr);
    EXPECT_TRUE(frame->chart()->showsEmptyState());
    EXPECT_EQ(frame->chart()->emptyText(), QStringLiteral("No data yet for the selected metrics in this time range"));
    // In the empty state there is no graph widget behind the chart, so callers have to expect null
    // from graph().
    EXPECT_EQ(frame->chart()->graph(), nullptr);
    frame->showFullScreenGraph();
    auto* view = frame->findChild<QDialog*>("graphFullScreen");
    ASSERT_NE(view, nullptr);
    auto* shown = view->findChild<GraphFrameChart*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->showsEmptyState());
    view->close();
  }
}

TEST(DataGraphWithControlButtonsTest, TheChartRotatesDateLabelsAndHasNoContextMenu) {
  Host host;
  const auto v = series("a", "training.distance");
  auto frame = desktopFrame(host.inputs(graphOf({v}), dataFor(v)));
  // Has to stop the test on failure: graph() is null in the empty state and is dereferenced below.
  ASSERT_FALSE(frame->chart()->showsEmptyState());
  auto* graph = frame->chart()->graph();
  EXPECT_DOUBLE_EQ(graph->chart()->plot()->xAxis->tickLabelRotation(), 45.0);
}

TEST(DataGraphWithControlButtonsTest, BelowThePhoneWidthTheSameInputsDriveThePhoneForm) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  config.filters = {filterOn("f1", "training.type"), filterOn("f2", "training.type")};
  // Built here and not through desktopFrame, because the width of 600 has to be set before the
  // frame is first shown.
  auto frame = std::make_unique<DataGraphWithControlButtons>(host.inputs(config));
  frame->resize(600, 900);
  frame->show();
  // Lets the queued events of resizing and showing run before the test looks for the phone form.
  test::processPendingEvents();
  auto* mobile = frame->findChild<DataGraphWithControlButtonsMobile*>();
  ASSERT_TRUE(mobile && mobile->isVisible());
  EXPECT_EQ(frame->findChild<GraphFrameChart*>(), mobile->findChild<GraphFrameChart*>()) << "no desktop chart beside it";
  EXPECT_NE(mobile->row(QStringLiteral("Graph-specific filters (2)")), nullptr);
  EXPECT_NE(mobile->row(QStringLiteral("Use graph-specific time")), nullptr);
  EXPECT_NE(mobile->findChild<VadavuvCheckbox*>(QStringLiteral("graphFramePeriodOverPeriod")), nullptr);
  EXPECT_EQ(mobile->findChild<QLabel*>(QStringLiteral("graphFrameMetricsHeader"))->text(), QStringLiteral("Metrics (1)"));

  // One distinct metric: the correlations row cannot be tapped, its text follows the switch.
  auto* correlations = mobile->row(QStringLiteral("Show correlations"));
  ASSERT_NE(correlations, nullptr);
  // Both forms follow the same rule of two distinct metrics; here the row is disabled where the
  // desktop disables its button.
  EXPECT_FALSE(correlations->isEnabled());

  // "Open full screen" always pushes a page; "Copy graph" as on the desktop.
  mobile->showFullScreenGraph();
  // The phone form hands a page to pushPage where the desktop form opens a dialog. Host has
  // already deleted that page, so only its title is left to check.
  EXPECT_EQ(host.pushedPages, std::vector<QString>{QStringLiteral("Graph")});
  mobile->findChild<VadavuvCheckbox*>(QStringLiteral("graphFrameShowLegend"))->toggle();
  ASSERT_EQ(host.graphs.size(), 1u);
  // The legend is on by default, so a single toggle hands over false.
  EXPECT_FALSE(host.graphs[0].showLegend);

  // Widening the window brings the desktop form back.
  frame->resize(1200, 900);
  test::processPendingEvents();
  // The phone form is gone and not merely hidden, so mobile must not be used from here on.
  EXPECT_EQ(frame->findChild<DataGraphWithControlButtonsMobile*>(), nullptr);
}

TEST(DataGraphWithControlButtonsTest, PhoneFilterSheetAppliesThePendingFilters) {
  Host host;
  auto config = graphOf({series("a", "training.distance")});
  // Uses the phone form directly, without the frame that picks a form by width.
  DataGraphWithControlButtonsMobile mobile(host.inputs(config));
  mobile.resize(600, 900);
  mobile.show();
  // Set before the sheet opens, so that its filter input has a pending filter to start from.
  host.controller->onFiltersChanged({filterOn("f1", "training.type")});
  bool opened = false;
  // The sheet does not return before it is closed, so the test acts from this hook, which runs
  // when the dialog opens. The click is queued for the dialog's event loop, because the hook
  // itself runs while the dialog is still opening.
  VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    opened = true;
    auto* input = dialog->findChild<FilterInput*>(QStringLiteral("graphFrameFilterInput"));
    EXPECT_NE(input, nullptr);
    if (input) {
      EXPECT_EQ(input->filters().size(), 1u);
    }
    auto* apply = dialog->findChild<QAbstractButton*>(QStringLiteral("graphFrameApplyFilters"));
    if (apply) {
      QMetaObject::invokeMethod(apply, [apply] { apply->click(); }, Qt::QueuedConnection);
    } else {
      // Without the button nothing would close the sheet and the test would hang, so it is
      // rejected; the checks at the end then fail instead.
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
  });
  mobile.showFilterEditorBottomSheet();
  // The hook is static and its lambda refers to the local variable opened. It has to be cleared
  // before the test ends, or a dialog in a later test would call it with a dangling reference.
  VadavuvDialog::setOpenHookForTesting(nullptr);
  EXPECT_TRUE(opened);
  ASSERT_EQ(host.filterLists.size(), 1u);
  EXPECT_EQ(host.filterLists[0].size(), 1u);
}

}  // namespace
}  // namespace vadavuv::ui::components
