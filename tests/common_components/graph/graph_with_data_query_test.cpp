/*
 * Feeds a few fixed training sessions through the query engine, a controller and the chart widget,
 * then checks what a user would see: drawn points, messages, notices, trackballs and context
 * menus. The controller has to be registered under the spec's id before the widget is built with
 * that id, and pending events must run before the widget's state means anything. Tests share the
 * reader and engine through the fixture, so changing either one affects charts loaded afterwards.
 * Mouse and menu events are sent straight to the chart's inner child widget, at pixels worked out
 * from dates. The last test needs no widget and checks only how correlation JSON is turned into
 * display data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/graph/day_context_menu.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "support/event_driving.h"
#include "support/local_time.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>

namespace vadavuv::ui::components {
namespace {


// Three days of training, one session a day; `value` can be made unreadable.
class DailyReader : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("training"); }
  // The request is ignored, so the same three rows come back whatever range is asked for. With
  // `value` null the distances are 1.5, 3.0 and 4.5, at 09:00 on 1, 2 and 3 March.
  core::QueryRows read(const core::DomainReadRequest&) override {
    core::QueryRows rows;
    for (int day = 1; day <= 3; ++day) {
      rows.push_back(Json{{"training.start_time", core::dateTimeValue(DateTime::fromQDateTime(localTime(2024, 3, day, 9)))},
                          {"training.distance", value.is_null() ? Json(day * 1.5) : value}});
    }
    return rows;
  }
  // Null by default, which selects the generated distances. Any other JSON value replaces the
  // distance in all three rows from the next read on.
  Json value;
};

// A domain whose store cannot be read.
class UnreadableSleepReader : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("sleep"); }
  // Throws on every read, so a query that touches this domain meets a failing store rather than an
  // empty one.
  core::QueryRows read(const core::DomainReadRequest&) override { throw std::runtime_error("database disk image is malformed"); }
};

// Builds a bar chart spec with one series. The series and the metric share the key "d", which ties
// the drawn series to its query result; a test that adds a series must add a metric with the same
// key. The range runs from 1 March to 23:00 on 3 March, so all three 09:00 sessions fall inside
// it.
ui::VadavuvWidgetSpecV2 chartSpec(const QString& id, const QString& metric,
                                  ui::CalculationType calc = ui::CalculationType::sum) {
  ui::ChartPresentation chart;
  ui::ChartSeries series;
  series.key = "d";
  series.graphType = ui::GraphType::bar;
  chart.series = {series};
  ui::AnalyticsQueryData query;
  query.metrics = {ui::QueryMetric{"d", metric, "Distance", calc, {}, std::nullopt}};
  query.timeRange = ui::VadavuvTimeRange{localTime(2024, 3, 1), localTime(2024, 3, 3, 23), ui::VadavuvTimeRangeQuickSelection::custom};
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.presentation = chart;
  spec.data = query;
  return spec;
}

class GraphWithDataQueryTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so a changed `value` or a replaced engine does
  // not leak into the next test. The reader is kept as a member as well as handed to the engine,
  // which lets a test alter the data behind a live engine.
  void SetUp() override {
    reader = std::make_shared<DailyReader>();
    engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
  }
  // Registers a controller, builds and shows the widget, then lets the load finish and forces a
  // replot, so callers can read state and pixel positions at once. The id serves as registry key,
  // which is why each chart within a test gets its own. The engine is taken from the fixture when
  // the controller is made, so a test that swaps it must do so before this call.
  std::unique_ptr<GraphWithDataQuery> chartFor(const ui::VadavuvWidgetSpecV2& spec, ui::ChartHoverBus* bus = nullptr,
                                               DayContextMenuSources dayMenu = {}) {
    auto controller = getOrCreateWidgetController<GraphWithDataQueryController>(registry, spec.id, [&] {
      return std::make_shared<GraphWithDataQueryController>(spec, engine,
                                                            GraphWithDataQueryController::Options{false, localTime(2024, 3, 4)});
    });
    auto widget = std::make_unique<GraphWithDataQuery>(registry, spec, spec.id, std::move(dayMenu), bus);
    widget->resize(800, 400);
    widget->show();
    test::processPendingEvents();  // the controller's first update
    widget->graph()->chart()->replotNow();
    return widget;
  }
  // Finds the child widget in the middle of the plot area. sendEvent does no hit testing of its
  // own, so events have to be addressed to this child. childAt gives null when no child lies
  // there.
  QWidget* surface(GraphWithDataQuery& w) {
    auto* chart = w.graph()->chart();
    return chart->childAt(chart->plotArea().center());
  }
  // Gives the pixel for a date in the chart's own coordinates, halfway up the plot. The x axis is
  // in milliseconds since the epoch. Callers must map the result to the child from surface()
  // before putting it in an event as a local position.
  QPoint pointAt(GraphWithDataQuery& w, const QDateTime& day) {
    auto* chart = w.graph()->chart();
    return QPoint(static_cast<int>(chart->xToPixel(static_cast<double>(day.toMSecsSinceEpoch()))),
                  chart->plotArea().center().y());
  }

  // Fixture members outlive the widgets that a test holds in local variables, so the registry is
  // still there while those are destroyed.
  WidgetControllerRegistry registry;
  std::shared_ptr<DailyReader> reader;
  std::shared_ptr<core::VadavuvMetricQuery> engine;
};

TEST_F(GraphWithDataQueryTest, ShowsTheStateOfItsController) {
  // Built directly instead of through chartFor, so no controller exists under "none" and the
  // widget has nothing to take its state from.
  GraphWithDataQuery orphan(registry, chartSpec("none", "training.distance"), "none", {});
  EXPECT_EQ(orphan.state(), GraphWithDataQuery::State::unavailable);
  EXPECT_EQ(orphan.message(), "Graph state unavailable.");

  auto drawn = chartFor(chartSpec("a", "training.distance"));
  EXPECT_EQ(drawn->state(), GraphWithDataQuery::State::chart);
  EXPECT_EQ(drawn->graph()->chart()->drawnPointCount(0), 3u);
  EXPECT_TRUE(drawn->graph()->legendText().contains("Distance"));

  // An empty metric name leads to the no-data state, not to an error.
  auto nothing = chartFor(chartSpec("b", ""));
  EXPECT_EQ(nothing->state(), GraphWithDataQuery::State::noData);
  EXPECT_TRUE(nothing->message().startsWith("No data to display."));

  // A running total over a value that is no number fails the load.
  reader->value = true;
  // The changed value reaches this chart because the engine reads from the same reader object. The
  // two earlier charts had already loaded and been checked.
  auto failed = chartFor(chartSpec("c", "training.distance", ui::CalculationType::cumulative));
  EXPECT_EQ(failed->state(), GraphWithDataQuery::State::error);
  EXPECT_EQ(failed->message(), "Failed to load graph data. Please try again.");
}

TEST_F(GraphWithDataQueryTest, ADomainThatCannotBeReadIsNamedAndTheOtherSeriesAreDrawn) {
  // Must come before chartFor, since the controller receives whichever engine the fixture holds at
  // that moment.
  engine = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{reader, std::make_shared<UnreadableSleepReader>()}, nullptr);
  auto spec = chartSpec("mixed", "training.distance");
  // A copy is taken, extended and assigned back, for the presentation here and the query below.
  // The new series and metric are paired by the key "s".
  auto chart = *spec.presentation.as<ui::ChartPresentation>();
  ui::ChartSeries sleepSeries;
  sleepSeries.key = "s";
  chart.series.push_back(sleepSeries);
  spec.presentation = chart;
  auto query = *spec.data.analyticsQuery();
  query.metrics.push_back(ui::QueryMetric{"s", "sleep.duration", "Sleep", ui::CalculationType::sum, {}, std::nullopt});
  spec.data = query;

  auto drawn = chartFor(spec);
  EXPECT_EQ(drawn->state(), GraphWithDataQuery::State::chart);
  EXPECT_EQ(drawn->graph()->chart()->drawnPointCount(0), 3u);
  EXPECT_EQ(drawn->notice(), "Could not read the sleep data");
  // A chart of readable domains says nothing of the kind.
  EXPECT_EQ(chartFor(chartSpec("plain", "training.distance"))->notice(), "");
}

TEST_F(GraphWithDataQueryTest, HoverOnOneChartMovesTheTrackballOfEveryChartOnTheBus) {
  // Declared before the charts so that it is destroyed after them, as locals go in reverse order.
  ui::ChartHoverBus bus;
  auto first = chartFor(chartSpec("first", "training.distance"), &bus);
  auto second = chartFor(chartSpec("second", "training.distance"), &bus);
  auto third = chartFor(chartSpec("third", "training.distance"), &bus);

  QWidget* target = surface(*first);
  ASSERT_NE(target, nullptr);
  const QPointF at = pointAt(*first, localTime(2024, 3, 2));
  // The pointer enters first and then moves, as with a real mouse. Both events carry the position
  // of 2 March on the first chart; only the move is mapped into the child's coordinates.
  QEnterEvent enter(at, at, first->graph()->chart()->mapToGlobal(at));
  QApplication::sendEvent(target, &enter);
  QMouseEvent move(QEvent::MouseMove, target->mapFrom(first->graph()->chart(), at), at, Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  test::processPendingEvents();

  const double march2 = static_cast<double>(localTime(2024, 3, 2).toMSecsSinceEpoch());
  // Only the charts that got no mouse event are checked, so their trackballs can have moved only
  // through the bus. The expected x is midnight, the start of the day's bucket, although the
  // session is at 09:00. Exact comparison works because epoch milliseconds fit a double without
  // rounding.
  for (auto* chart : {second.get(), third.get()}) {
    ASSERT_TRUE(chart->graph()->chart()->isTrackballVisible());
    EXPECT_EQ(chart->graph()->chart()->trackballInfo()->x, march2);
  }
}

TEST_F(GraphWithDataQueryTest, TheContextMenuRefersToTheBucketUnderThePointer) {
  auto widget = chartFor(chartSpec("menu", "training.distance"));
  std::vector<Json> asked;
  GraphFeatureConfig features;
  features.contextMenuEnabled = true;
  features.contextMenuItemsBuilder = [&](const GraphContextMenuData& data) {
    asked.push_back(data.xValue);
    return std::vector<ui::VadavuvMenuItem>{};  // nothing to show
  };
  widget->setFeatures(features);

  // Going from day 3 back to day 2 shows that each click is resolved from its own position and
  // that no earlier answer is reused.
  for (int day : {3, 2}) {
    QWidget* target = surface(*widget);
    const QPoint at = target->mapFrom(widget->graph()->chart(), pointAt(*widget, localTime(2024, 3, day)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], Json(localTime(2024, 3, 3).toMSecsSinceEpoch()));
  EXPECT_EQ(asked[1], Json(localTime(2024, 3, 2).toMSecsSinceEpoch()));

  // The dashboard's own menu heads with the day (the theme's pattern, "yyyy-MM-dd" without one).
  const auto items = defaultGraphContextMenuItems(GraphContextMenuData{asked[1]}, {});
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].label, "2024-03-02");
  EXPECT_FALSE(items[0].enabled);
  // An x value that is not a time, such as the text "run", has no day to head the menu with, so no
  // items are made.
  EXPECT_TRUE(defaultGraphContextMenuItems(GraphContextMenuData{Json("run")}, {}).empty());
}

// A right click on a dashboard chart's day: the date, the day's records, then tagging and manual
// input, in English or Finnish; each entry acts on the day under the pointer.
TEST_F(GraphWithDataQueryTest, TheDayMenuListsTheDaysRecordsAndActionsInTheUsersLanguage) {
  std::vector<QDate> asked;
  std::vector<QString> opened;
  std::vector<QDate> typedFor;
  DayContextMenuSources sources;
  // Both records get the clicked day. The second has an empty open handler and is still expected
  // in the menu; no case triggers it.
  sources.activities = [&](const QDate& d) {
    asked.push_back(d);
    return std::vector<DayMenuRecord>{{"oura", d, [&](QWidget*, const QString& t) { opened.push_back(t); }},
                                      {"polar", d, {}}};
  };
  // The sleep record is dated one day before the clicked day, so a click on 2 March must open
  // "Sleep 2024-03-01". This shows that the title follows the record's date and not the pointer's.
  sources.sleeps = [&](const QDate& d) {
    return std::vector<DayMenuRecord>{{"Oura", d.addDays(-1), [&](QWidget*, const QString& t) { opened.push_back(t); }}};
  };
  sources.manualInput = [&](QWidget* context, const QDate& d) {
    EXPECT_NE(context, nullptr);
    typedFor.push_back(d);
  };
  // `sources` is passed by value, so the widget works on its own copy and the change to
  // `sources.sleeps` further down does not reach it.
  auto widget = chartFor(chartSpec("daymenu", "training.distance"), nullptr, sources);
  struct Case {
    const char* locale;
    QStringList labels;
    QString chosen;
  };
  const std::vector<Case> cases = {
      {"en",
       {"2024-03-02", "Open oura activity", "Open polar activity", "Open Oura sleep", "Custom Metric Manual Input"},
       "Open Oura sleep"},
      {"fi",
       {"2024-03-02", "Avaa oura -aktiivisuus", "Avaa polar -aktiivisuus", "Avaa Oura -uni",
        "Mukautetun mittarin manuaalinen syöttö"},
       "Avaa oura -aktiivisuus"},
      {"fi", {}, "Mukautetun mittarin manuaalinen syöttö"},
  };
  for (const auto& c : cases) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    QStringList shown;
    // The hook stands in for the user: it records the entries, triggers the chosen one and closes
    // the menu so none is left open for the next case. It holds references to this pass's `shown`
    // and `c`, so it is set again on every pass. A failed ASSERT here leaves only the lambda, not
    // the test.
    ui::setContextMenuOpenHookForTesting([&](QWidget* w) {
      auto* menu = qobject_cast<QMenu*>(w);
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) shown << a->text();
      for (QAction* a : menu->actions())
        if (a->text() == c.chosen) a->trigger();
      menu->close();
    });
    QWidget* target = surface(*widget);
    const QPoint at = target->mapFrom(widget->graph()->chart(), pointAt(*widget, localTime(2024, 3, 2)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    test::processPendingEvents();
    // An empty label list means the case is run only for the entry it chooses.
    if (!c.labels.isEmpty()) {
      EXPECT_EQ(shown, c.labels) << c.locale;
    }
  }
  // Hook and locale are set outside the fixture and would carry over into later tests. The hook
  // would also keep references to loop variables that no longer exist.
  ui::setContextMenuOpenHookForTesting(nullptr);
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(opened, (std::vector<QString>{"Sleep 2024-03-01", "Aktiivisuus 2024-03-02"}));
  EXPECT_EQ(typedFor, std::vector<QDate>{QDate(2024, 3, 2)});
  // One activities lookup per right click, three in all. This is counted before the direct calls
  // below, which use the same `sources`.
  EXPECT_EQ(asked.size(), 3u);

  // Records that cannot be read leave no menu at all rather than a partial one.
  sources.sleeps = [](const QDate&) -> std::vector<DayMenuRecord> { throw std::runtime_error("locked"); };
  EXPECT_TRUE(defaultGraphContextMenuItems(GraphContextMenuData{Json(localTime(2024, 3, 2).toMSecsSinceEpoch())}, sources).empty());
  const auto plain = defaultGraphContextMenuItems(GraphContextMenuData{Json(localTime(2024, 3, 2).toMSecsSinceEpoch())}, {});
  ASSERT_EQ(plain.size(), 1u);  // no sources: the date alone
}

// Gap filling is bounded: a range that would fill more than 100,000 empty buckets (here four
// centuries of days, or of weeks) shows why on the widget instead of building every row; the
// same range without gap filling draws the sessions it has.
TEST_F(GraphWithDataQueryTest, ARangeTooLongToFillSaysSoInsteadOfFillingIt) {
  struct Case {
    const char* id;
    ui::XAxisType axis;
    int endYear;
    bool fill;
    const char* message;
  };
  // Up to 2400 there are about 137,000 days, over the limit, but only some 19,600 weeks. The week
  // case therefore runs to the year 4000, which gives about 103,000. A null message marks the case
  // that is expected to draw.
  const Case cases[] = {
      {"days", ui::XAxisType::date, 2400, true,
       "The range is too long to fill its gaps: more than 100,000 days. Choose a shorter range."},
      {"weeks", ui::XAxisType::week, 4000, true,
       "The range is too long to fill its gaps: more than 100,000 weeks. Choose a shorter range."},
      {"unfilled", ui::XAxisType::date, 2400, false, nullptr},
  };
  for (const Case& c : cases) {
    auto spec = chartSpec(c.id, "training.distance");
    ui::ChartPresentation chart = *spec.presentation.as<ui::ChartPresentation>();
    chart.xAxisType = c.axis;
    chart.showMissingPoints = c.fill;
    spec.presentation = chart;
    ui::AnalyticsQueryData query = *spec.data.analyticsQuery();
    query.timeRange = ui::VadavuvTimeRange{localTime(2024, 3, 1), localTime(c.endYear, 1, 1),
                                           ui::VadavuvTimeRangeQuickSelection::custom};
    spec.data = query;
    auto widget = chartFor(spec);
    if (c.message) {
      EXPECT_EQ(widget->state(), GraphWithDataQuery::State::error) << c.id;
      EXPECT_EQ(widget->message(), c.message) << c.id;
    } else {
      EXPECT_EQ(widget->state(), GraphWithDataQuery::State::chart) << c.id;
    }
  }
}

TEST(CorrelationDisplayDataFrom, EmptyMapIsNoneAndMissingPartsAreEmpty) {
  // An empty object gives an empty optional, while an object with just one known key gives a value
  // whose other parts are empty.
  EXPECT_FALSE(correlationDisplayDataFrom(Json::object()));
  const auto onlyMatrix = correlationDisplayDataFrom(Json{{"correlationMatrix", Json::object()}});
  ASSERT_TRUE(onlyMatrix);
  EXPECT_TRUE(onlyMatrix->correlationMatrix.empty());
  EXPECT_TRUE(onlyMatrix->variableColors.empty());

  // "Power" is listed before "HR", against alphabetical order, so a container that sorts its keys
  // would fail the order check below. The nulls stand where a number is missing.
  const Json full{{"correlationMatrix", {{"HR", {{"HR", 1.0}, {"Power", nullptr}}}}},
                  {"variableColors", {{"Power", 0xFFFF0000u}, {"HR", 0xFF00FF00u}}},
                  {"variableDataPoints", {{"HR", {1, nullptr}}}}};
  const auto data = correlationDisplayDataFrom(full);
  ASSERT_TRUE(data);
  EXPECT_DOUBLE_EQ(data->correlationMatrix.at("HR").at("HR"), 1.0);
  // A JSON null becomes NaN rather than 0, which would read as a real correlation. NaN never
  // equals itself, so isnan is needed here.
  EXPECT_TRUE(std::isnan(data->correlationMatrix.at("HR").at("Power")));
  ASSERT_EQ(data->variableColors.size(), 2u);
  EXPECT_EQ(data->variableColors[0].first, "Power");  // series order is kept
  EXPECT_EQ(data->variableColors[0].second.rgba(), 0xFFFF0000u);
  EXPECT_TRUE(std::isnan(data->variableDataPoints.at("HR")[1]));
}

}  // namespace
}  // namespace vadavuv::ui::components
