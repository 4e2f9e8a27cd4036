/*
 * Drives MetricsPageController and the page that draws it with a fake training reader, a fixed
 * present and fetches that finish within the call. Changes to graphs, ranges, filters and series
 * go into the controller, which fetches again and publishes graphData, and the frames of the page
 * follow on the next turn of the event loop. The store's change signal is captured and raised by
 * hand to see how often data is read during an import and that nothing is read or redrawn while
 * hidden. Controllers close their frame controllers before they are destroyed.
 */
#include <gtest/gtest.h>

#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "core/domain_reader.h"
#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "support/event_driving.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QCoreApplication>
#include <QTimer>

#include <mutex>

namespace vadavuv::metrics {
namespace {

// Every controller here takes this as the present, so the default range and the number of points
// do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0));

// One training session a day with distance and duration; records what was asked.
class DailyTraining : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("training"); }
  core::QueryRows read(const core::DomainReadRequest& request) override {
    std::lock_guard lock(mutex_);
    ++reads;
    core::QueryRows rows;
    // Day 0 is the session at 08:00 on 20 March, before the present at noon, so today counts.
    // Forty days are more than the default range of 30, so a result of 30 points shows that the
    // range was applied.
    for (int d = 0; d < 40; ++d) {
      const QDateTime start = QDateTime(kNow.date().addDays(-d), QTime(8, 0));
      if (start < request.start || start > request.end) continue;
      Json row = Json::object();
      row["training.start_time"] = core::dateTimeValue(DateTime::fromQDateTime(start));
      row["training.distance"] = 1000.0 + d + added;
      row["training.duration"] = 600.0;
      rows.push_back(std::move(row));
    }
    return rows;
  }
  // One count for each read() call, which makes a refresh of two graphs with one series each cost
  // two. Fetches run within the call, so tests can look at it directly.
  int reads = 0;
  double added = 0;  // what an import would add to each day's distance

 private:
  std::mutex mutex_;
};

// The key identifies the series within its graph, while several series may share a metric.
ui::VadavuvVariable series(const QString& key, const QString& metric) {
  ui::VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  v.calculationType = ui::CalculationType::sum;
  return v;
}

// The position is given by hand and not derived from the list, which lets a test hand in one that
// is already taken.
GraphConfiguration graphAt(const QString& id, qint64 position, std::vector<ui::VadavuvVariable> metrics = {}) {
  GraphConfiguration g;
  g.id = id;
  g.position = position;
  g.metrics = std::move(metrics);
  return g;
}

class MetricsPageControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader = std::make_shared<DailyTraining>();
    MetricsPageServices services;
    services.engine = std::make_shared<core::VadavuvMetricQuery>(
        std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
    // Makes each fetch finish before the call that caused it returns, so the tests can read
    // graphData right away.
    services.runQueriesAsync = false;
    services.now = [] { return kNow; };
    services.dashboardNames = [] { return std::vector<QString>{QStringLiteral("Main")}; };
    // Keeps the widget and the dashboard's name in memory, so that a test can inspect what would
    // have been stored.
    services.addWidgetToDashboard = [this](const Json& widget, const QString& name) {
      added.emplace_back(widget, name);
    };
    controller = std::make_unique<MetricsPageController>(std::move(services));
  }
  void TearDown() override { controller->closeFrameControllers(); }

  std::vector<qint64> positions() const {
    std::vector<qint64> out;
    for (const auto& g : controller->graphs()) out.push_back(g.position);
    return out;
  }

  std::shared_ptr<DailyTraining> reader;
  std::vector<std::pair<Json, QString>> added;
  // Declared last and so destroyed first, while added, which its callback writes to, still exists.
  std::unique_ptr<MetricsPageController> controller;
};

TEST_F(MetricsPageControllerTest, AGraphIsFetchedOverThePageRangeAndItsOwnRangeWins) {
  controller->setGraphs({graphAt("g", 0, {series("a", "training.distance")})});
  controller->fetchDataForGraph(QStringLiteral("g"));
  auto data = controller->graphData().at(QStringLiteral("g"));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].data.size(), 30u);  // the default page range: the last 30 days

  const ui::VadavuvTimeRange week{kNow.date().addDays(-6).startOfDay(), kNow, ui::VadavuvTimeRangeQuickSelection::custom};
  // Setting the range fetches again by itself. The week runs from midnight on 14 March to noon on
  // the 20th and so holds seven sessions.
  controller->setGraphSpecificTimeRange(QStringLiteral("g"), week);
  data = controller->graphData().at(QStringLiteral("g"));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].data.size(), 7u);
  controller->clearGraphSpecificTimeRange(QStringLiteral("g"));
  EXPECT_FALSE(controller->graph(QStringLiteral("g"))->timeRange);
  EXPECT_EQ(controller->graphData().at(QStringLiteral("g"))[0].data.size(), 30u);
}

// An import announces its rows table by table and day by day, each change in an event loop turn
// of its own (a Polar export's thousands of days): a hidden page fetches nothing while they come
// nor after them, and once at once when shown; a shown one at most once a second of the burst.
TEST_F(MetricsPageControllerTest, StoreChangesAreFetchedAtMostOnceASecondAndNotAtAllWhileHidden) {
  // Receives the callback the controller registers through watchData; calling it stands for one
  // commit to the store.
  std::function<void()> storeChanged;
  // The controller's clock for spacing its fetches. It moves only when the test moves it, so
  // seconds pass without waiting.
  qint64 ms = 50'000;
  MetricsPageServices services;
  services.engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
  services.runQueriesAsync = false;
  services.now = [] { return kNow; };
  services.monotonicMs = [&] { return ms; };
  services.watchData = [&](QObject*, std::function<void()> onChange) { storeChanged = std::move(onChange); };
  // The services refer to storeChanged and ms by reference, so both are declared before the
  // controller and outlive it.
  MetricsPageController watching(std::move(services));
  ASSERT_TRUE(storeChanged) << "the page does not watch the store";
  // Two graphs with one series each: every refresh costs two reads, which is where the factors of
  // 2 below come from.
  watching.setGraphs({graphAt("a", 0, {series("a", "training.distance")}), graphAt("b", 1, {series("b", "training.duration")})});
  watching.updateData();
  test::processPendingEvents();
  // Commits 30 ms apart for `seconds`; a timer that came due fires as the event loop would.
  const auto daysOfAnImport = [&](int seconds) {
    // Five seconds make 167 commits, one for each step of 30 ms.
    const qint64 end = ms + seconds * 1000;
    qint64 due = -1;
    while (ms < end) {
      ms += 30;
      storeChanged();
      test::processPendingEvents();
      QTimer* timer = watching.storeChanges().timer();
      // A real timer does not follow the test's clock, so the moment it would fire is worked out
      // here: started at 50,030 with an interval of 970, it is due at 51,000. The moment is noted
      // once per start, so later commits do not push it back.
      if (timer->isActive() && due < 0) due = ms + timer->interval();
      if (due >= 0 && ms >= due) {
        // Cleared before the timer fires, so that a timer started again by that firing gets a new
        // due time on the next pass.
        due = -1;
        test::fireTimers(&watching);
      }
    }
  };
  int reads = reader->reads;

  ASSERT_FALSE(watching.isShown());
  daysOfAnImport(5);
  EXPECT_EQ(reader->reads, reads) << "fetched while hidden";
  test::fireTimers(&watching);  // the burst is over
  EXPECT_EQ(reader->reads, reads) << "fetched while hidden after the burst";

  const auto before = watching.graphData().at(QStringLiteral("a"));
  // Changes every distance, so data fetched after this point differs from the copy in before.
  reader->added += 500;
  daysOfAnImport(1);
  watching.setShown(true);
  // A single refresh of both graphs, however many commits came while the page was hidden.
  EXPECT_EQ(reader->reads, reads + 2) << "not fetched at once when shown";
  EXPECT_NE(watching.graphData().at(QStringLiteral("a")), before) << "shows what it had before the burst";
  // A timer left from the burst must find nothing to do, as showing the page has already fetched
  // everything.
  test::fireTimers(&watching);
  EXPECT_EQ(reader->reads, reads + 2) << "fetched again with nothing new";
  watching.setShown(false);
  watching.setShown(true);
  EXPECT_EQ(reader->reads, reads + 2) << "fetched again when shown with nothing new";

  // Shown: the first change after a quiet second at once, then once at each second's end.
  ms += 1000;
  reads = reader->reads;
  daysOfAnImport(3);
  // At least one refresh for each of the three seconds, and at most four, counting the one made at
  // once: between 6 and 8 reads for about 100 commits.
  EXPECT_GE(reader->reads, reads + 2 * 3);
  EXPECT_LE(reader->reads, reads + 2 * 4);
  // A change that came after the last fetch must still be pending, or the end of the import would
  // be missing from the page.
  EXPECT_TRUE(watching.storeChanges().waiting()) << "the burst's last days are not fetched";
  test::fireTimers(&watching);
  EXPECT_FALSE(watching.storeChanges().waiting());
  const int afterBurst = reader->reads;
  // Firing the pending timer is included in the limit of four refreshes.
  EXPECT_LE(afterBurst, reads + 2 * 4);
  test::fireTimers(&watching);
  EXPECT_EQ(reader->reads, afterBurst);
  watching.setShown(false);
  watching.closeFrameControllers();
}

TEST_F(MetricsPageControllerTest, ACopyIsInsertedAfterItsSourceAndMovesTheRestOn) {
  controller->setGraphs({graphAt("a", 0), graphAt("b", 1), graphAt("c", 2)});
  // Position 2 is already held by "c". The copy takes it and "c" moves on to 3.
  auto copy = graphAt("copy", 2);
  controller->onChangeGraphChanged(copy);
  EXPECT_EQ(positions(), (std::vector<qint64>{0, 1, 2, 3}));
  EXPECT_EQ(controller->graphs()[2].id, QStringLiteral("copy"));
  EXPECT_EQ(controller->graphs()[3].id, QStringLiteral("c"));
  controller->addGraph();
  // A new graph goes after the last position, 3, and starts with one series whose metric is still
  // to be chosen.
  EXPECT_EQ(controller->graphs().back().position, 4);
  ASSERT_EQ(controller->graphs().back().metrics.size(), 1u);
  EXPECT_TRUE(controller->graphs().back().metrics[0].metric.isEmpty());
}

TEST_F(MetricsPageControllerTest, OnlyAnAxisChangeEmptiesTheDrawnDataAtOnce) {
  controller->setGraphs({graphAt("g", 0, {series("a", "training.distance")})});
  controller->fetchDataForGraph(QStringLiteral("g"));
  std::vector<std::size_t> seen;
  // Notes the number of series at each publication of the data, with 0 for a graph that is missing
  // or empty. The subscription lasts as long as sub.
  auto sub = controller->graphData.listen([&](const auto& map) {
    const auto it = map.find(QStringLiteral("g"));
    seen.push_back(it == map.end() ? 0 : it->second.size());
  });
  auto legend = *controller->graph(QStringLiteral("g"));
  legend.showLegend = false;
  controller->onChangeGraphChanged(legend);
  EXPECT_EQ(seen, std::vector<std::size_t>{1});  // straight to the refetched data
  seen.clear();
  auto axis = legend;
  axis.xAxisType = ui::XAxisType::week;
  controller->onChangeGraphChanged(axis);
  // With another axis the old points no longer fit, so they are taken away first and the new ones
  // follow. The legend change above published only once, with no empty step between.
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
}

TEST_F(MetricsPageControllerTest, FiltersSeriesAndRemoval) {
  controller->setGraphs({graphAt("g", 0, {series("a", "training.distance")})});
  ui::VadavuvFilter f;
  f.id = QStringLiteral("f");
  f.metric = QStringLiteral("training.distance");
  controller->setGraphSpecificFilters(QStringLiteral("g"), {f});
  EXPECT_EQ(controller->graph(QStringLiteral("g"))->filters.size(), 1u);
  controller->clearGraphSpecificFilters(QStringLiteral("g"));
  EXPECT_TRUE(controller->graph(QStringLiteral("g"))->filters.empty());

  // The range belongs to this series alone and lies within the page's, so clearing it must leave
  // the series "a" and the order of the two as they were.
  auto ranged = series("b", "training.duration");
  ranged.timeRange = ui::VadavuvTimeRange{kNow.addDays(-2), kNow, ui::VadavuvTimeRangeQuickSelection::custom};
  controller->saveVariables(QStringLiteral("g"), {series("a", "training.distance"), ranged});
  EXPECT_EQ(controller->graphData().at(QStringLiteral("g")).size(), 2u);
  controller->onClearVariableTimeRange(QStringLiteral("g"), QStringLiteral("b"));
  const auto metrics = controller->graph(QStringLiteral("g"))->metrics;
  ASSERT_EQ(metrics.size(), 2u);
  EXPECT_EQ(metrics[1].key, QStringLiteral("b"));
  EXPECT_FALSE(metrics[1].timeRange);
  // An unknown graph id is an error here and does not create a graph.
  EXPECT_THROW(controller->saveVariables(QStringLiteral("missing"), {}), std::logic_error);

  // A weak pointer does not keep the frame controller alive, and the returned shared pointer is
  // gone after this statement. Whether it has expired therefore tells if the page controller holds
  // it.
  std::weak_ptr<ui::components::GraphWithControlButtonsController> frame = controller->frameController(QStringLiteral("g"));
  EXPECT_FALSE(frame.expired()) << "the page does not keep the graph's frame controller";
  controller->removeGraph(QStringLiteral("g"));
  EXPECT_TRUE(frame.expired()) << "the removed graph's frame controller is kept";
  EXPECT_TRUE(controller->graphs().empty());
  EXPECT_FALSE(controller->graphData().count(QStringLiteral("g")));
}

TEST_F(MetricsPageControllerTest, AGraphGoesToADashboardAsAChartWidgetOfThePageScope) {
  auto g = graphAt("g", 0, {series("a", "training.distance")});
  g.xAxisType = ui::XAxisType::week;
  controller->setGraphs({g});
  // No graph of the page has the id "unknown", yet the checks below expect the week axis of "g",
  // the only graph there is.
  controller->addToDashboard(QStringLiteral("Main"), QStringLiteral("unknown"), QStringLiteral("New graph"));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].second, QStringLiteral("Main"));
  const auto widget = ui::VadavuvWidgetSpecV2::fromMap(added[0].first);
  EXPECT_EQ(widget.title, QStringLiteral("New graph"));
  EXPECT_EQ(widget.layout.width, 5);
  EXPECT_EQ(widget.layout.height, 4);
  // The widget gets an id of its own, so it is not confused with the graph it was made from.
  EXPECT_NE(widget.id, QStringLiteral("g"));
  const auto* chart = widget.presentation.as<ui::ChartPresentation>();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->xAxisType, ui::XAxisType::week);
  // The graph has no range of its own, so the widget takes over the page's.
  EXPECT_EQ(widget.timeRange, *controller->globalTimeRange());
}

TEST_F(MetricsPageControllerTest, ThePageDrawsAFramePerGraphAndStoresWhatAFrameChanges) {
  controller->setGraphs({graphAt("g", 0, {series("a", "training.distance")})});
  controller->updateData();
  // The fixture owns the controller through a unique_ptr. The empty deleter lets the page hold a
  // shared_ptr without deleting the controller a second time.
  MetricsExplorerPage page(std::shared_ptr<MetricsPageController>(controller.get(), [](MetricsPageController*) {}), nullptr);
  page.resize(1300, 900);
  page.show();
  test::processPendingEvents();
  auto frames = page.frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->inputs().data.size(), 1u);
  auto* legend = frames[0]->findChild<ui::VadavuvCheckbox*>(QStringLiteral("graphFrameShowLegend"));
  ASSERT_NE(legend, nullptr);
  legend->toggle();
  // The controller has the change as soon as the box is toggled; the frame shows it after the
  // events have been processed.
  EXPECT_FALSE(controller->graph(QStringLiteral("g"))->showLegend);
  test::processPendingEvents();
  // The frames are asked for again, since the page may have rebuilt them in the meantime.
  EXPECT_FALSE(page.frames()[0]->inputs().configuration.showLegend);

  controller->addGraph();
  test::processPendingEvents();
  EXPECT_EQ(page.frames().size(), 2u);
}

// An import stores batch after batch while another page is in view: the metrics page is not
// rebuilt for each of them, and shows what the controller holds as soon as it is shown again,
// before its first paint.
TEST_F(MetricsPageControllerTest, AHiddenPageIsBroughtInLineWhenShown) {
  const ui::VadavuvTimeRange week{kNow.date().addDays(-6).startOfDay(), kNow, ui::VadavuvTimeRangeQuickSelection::custom};
  // Each case makes one kind of change while the page is hidden, by the store's callback or by a
  // call on the controller.
  const struct {
    const char* change;
    std::function<void(MetricsPageController&, const std::function<void()>& storeChanged)> make;
  } cases[] = {
      {"the store changed", [&](MetricsPageController&, const std::function<void()>& storeChanged) {
         reader->added += 500;
         for (int i = 0; i < 3; ++i) storeChanged();
       }},
      {"a graph was added", [](MetricsPageController& c, const std::function<void()>&) { c.addGraph(); }},
      {"the page range changed", [&](MetricsPageController& c, const std::function<void()>&) { c.setDashboardWidgetTimeRange(week); }},
  };
  // This variable does not hide the namespace test: a name in front of :: is looked up among
  // namespaces and types only, so the helpers below still resolve.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.change);
    std::function<void()> storeChanged;
    MetricsPageServices services;
    services.engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
    services.runQueriesAsync = false;
    services.now = [] { return kNow; };
    services.watchData = [&](QObject*, std::function<void()> onChange) { storeChanged = std::move(onChange); };
    auto watching = std::make_shared<MetricsPageController>(std::move(services));
    watching->setGraphs({graphAt("g", 0, {series("a", "training.distance")})});
    watching->updateData();
    {
      // The inner block destroys the page before the controller closes its frame controllers.
      MetricsExplorerPage page(watching, nullptr);
      page.resize(1300, 900);
      page.show();
      test::processPendingEvents();
      ASSERT_EQ(page.frames().size(), 1u);
      // A copy of the inputs, so that it still holds what was drawn after the frame has changed.
      const auto drawn = page.frames()[0]->inputs();
      ASSERT_EQ(drawn.data, watching->graphData().at(QStringLiteral("g")));

      page.hide();
      test.make(*watching, storeChanged);
      test::processPendingEvents();
      ASSERT_EQ(page.frames().size(), 1u);
      // Compared with the old copy and not with the controller, which may already hold newer data.
      EXPECT_EQ(page.frames()[0]->inputs().data, drawn.data) << "rebuilt while out of view";
      EXPECT_EQ(page.frames()[0]->inputs().globalTimeRange, drawn.globalTimeRange) << "rebuilt while out of view";

      page.show();  // no event loop turn: what the first paint shows
      const auto graphs = watching->graphs();
      const auto frames = page.frames();
      ASSERT_EQ(frames.size(), graphs.size());
      for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->inputs().configuration, graphs[i]);
        EXPECT_EQ(frames[i]->inputs().data, watching->graphData().at(graphs[i].id));
        EXPECT_EQ(frames[i]->inputs().globalTimeRange, watching->globalTimeRange());
      }
      // Guards the case itself: a change that alters neither the number of graphs, the data nor
      // the range would pass the checks above without proving anything.
      const bool changed = frames.size() != 1 || !(frames[0]->inputs().data == drawn.data) ||
                           !(frames[0]->inputs().globalTimeRange == drawn.globalTimeRange);
      EXPECT_TRUE(changed) << "the case changes nothing the page draws";
    }
    watching->closeFrameControllers();
    // The reader is shared by all cases, so the next one must start from the same distances.
    reader->added = 0;
  }
}

}  // namespace
}  // namespace vadavuv::metrics
