#include <gtest/gtest.h>

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/graph/graph_widget_state_notifier.h"
#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "support/local_time.h"
#include "support/signal_count.h"
#include "utils/date_time.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <mutex>

namespace vadavuv::ui::components {
namespace {

using ui::CalculationType;
using ui::GraphType;
using ui::VadavuvTimeRange;
using ui::VadavuvTimeRangeQuickSelection;

const QDateTime kNow = localTime(2024, 3, 20, 12);

// Training sessions with a date, a sport and two figures; answers a read with the sessions in
// the requested range, and records every read.
class FakeTrainingReader : public core::DomainReader {
 public:
  struct Session {
    QDateTime start;
    QString sport;
    double distance;
    double duration;
  };
  explicit FakeTrainingReader(std::vector<Session> sessions) : sessions_(std::move(sessions)) {}
  QString domain() const override { return QStringLiteral("training"); }
  core::QueryRows read(const core::DomainReadRequest& request) override {
    std::lock_guard lock(mutex_);
    requests.push_back(request);
    if (fail) throw std::runtime_error("storage is gone");
    core::QueryRows rows;
    for (const auto& s : sessions_) {
      if (s.start < request.start || s.start > request.end) continue;
      Json row = Json::object();
      row["training.start_time"] = core::dateTimeValue(DateTime::fromQDateTime(s.start));
      row["training.sport"] = s.sport.toStdString();
      if (request.variables.contains("training.distance")) row["training.distance"] = s.distance;
      if (request.variables.contains("training.duration")) row["training.duration"] = s.duration;
      rows.push_back(std::move(row));
    }
    return rows;
  }
  std::vector<core::DomainReadRequest> requests;
  bool fail = false;

 private:
  std::mutex mutex_;
  std::vector<Session> sessions_;
};

struct Series {
  QString key;
  QString metric;
  CalculationType calc = CalculationType::sum;
  std::vector<ui::VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};
};

ui::VadavuvFilter sportIs(const QString& sport) {
  ui::VadavuvFilter f;
  f.id = sport;
  f.metric = "training.sport";
  f.comparison = ui::QueryableItemFilterComparison::equal;
  f.values = {Json(sport.toStdString())};
  return f;
}

VadavuvTimeRange custom(const QDateTime& start, const QDateTime& end) {
  return VadavuvTimeRange{start, end, VadavuvTimeRangeQuickSelection::custom};
}

ui::VadavuvWidgetSpecV2 chartSpec(const std::vector<Series>& series, std::optional<VadavuvTimeRange> range = {}) {
  ui::ChartPresentation chart;
  ui::AnalyticsQueryData query;
  query.timeRange = range;
  for (const auto& s : series) {
    ui::ChartSeries cs;
    cs.key = s.key;
    chart.series.push_back(cs);
    query.metrics.push_back(ui::QueryMetric{s.key, s.metric, "", s.calc, s.filters, s.timeRange});
  }
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = "chart-1";
  spec.presentation = chart;
  spec.data = query;
  return spec;
}

class GraphControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader = std::make_shared<FakeTrainingReader>(std::vector<FakeTrainingReader::Session>{
        {localTime(2024, 1, 10, 8), "running", 10, 3600},
        {localTime(2024, 3, 2, 8), "running", 5, 1800},
        {localTime(2024, 3, 2, 18), "cycling", 30, 3600},
        {localTime(2024, 3, 5, 8), "running", 8, 2400},
    });
    engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
  }
  std::shared_ptr<GraphWithDataQueryController> controller(const ui::VadavuvWidgetSpecV2& spec, bool async = false) {
    return std::make_shared<GraphWithDataQueryController>(spec, engine,
                                                          GraphWithDataQueryController::Options{async, kNow});
  }
  std::vector<QStringList> queriedMetrics() const {
    std::vector<QStringList> out;
    for (const auto& r : reader->requests) out.push_back(r.requestedNames);
    return out;
  }

  std::shared_ptr<FakeTrainingReader> reader;
  std::shared_ptr<core::VadavuvMetricQuery> engine;
  const VadavuvTimeRange march = custom(localTime(2024, 3, 1), localTime(2024, 3, 31, 23));
};

TEST_F(GraphControllerTest, ScopeFromTheWidgetDocument) {
  // Not a chart: nothing changes and nothing is fetched.
  auto spec = chartSpec({{"d", "training.distance"}});
  spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
  auto c = controller(spec);
  const auto before = c->configuration();
  c->updateWidget(spec);
  EXPECT_EQ(c->configuration(), before);
  EXPECT_TRUE(reader->requests.empty());

  // No data-level filters or range: the widget level gives both.
  spec = chartSpec({{"d", "training.distance"}});
  spec.filters = {sportIs("running")};
  spec.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::pastRolling7days);
  c->updateWidget(spec);
  EXPECT_EQ(c->configuration().filters, spec.filters);
  EXPECT_EQ(c->filters(), spec.filters);
  ASSERT_TRUE(c->configuration().timeRange.has_value());
  EXPECT_EQ(c->configuration().timeRange->type, VadavuvTimeRangeQuickSelection::custom);
  EXPECT_EQ(*c->configuration().timeRange->end, kNow);
  EXPECT_EQ(*c->configuration().timeRange->start, kNow.addDays(-7));
  EXPECT_EQ(c->spec(), spec);
  ASSERT_EQ(reader->requests.size(), 1u);  // one update, one fetch
}

TEST_F(GraphControllerTest, SharedAndSeparateQueries) {
  const auto january = custom(localTime(2024, 1, 1), localTime(2024, 3, 15, 23));
  auto c = controller(chartSpec({{"d", "training.distance"},
                                 {"d2", "training.distance", CalculationType::max},
                                 {"t", "training.duration", CalculationType::sum, {}, january}},
                                march));
  c->updateWidget(c->spec());
  // The range widens over the series' own ranges.
  EXPECT_EQ(c->dateRange().start, localTime(2024, 1, 1));
  EXPECT_EQ(c->dateRange().end, localTime(2024, 3, 31, 23));
  // One metric in the shared query for the two series of the same scope; one query of its own.
  EXPECT_EQ(queriedMetrics(), (std::vector<QStringList>{{"training.distance"}, {"training.duration"}}));
  EXPECT_EQ(reader->requests[1].start, localTime(2024, 1, 1));

  const auto& series = c->seriesWithData();
  ASSERT_EQ(series.size(), 3u);
  EXPECT_TRUE(c->hasData());
  EXPECT_FALSE(c->isLoading());
  // March 2 has two sessions: 5 + 30 summed, 30 the max.
  EXPECT_EQ(series[0].seriesData[0]["training.distance.sum"].get<double>(), 35.0);
  EXPECT_EQ(series[1].seriesData[0]["training.distance.max"].get<double>(), 30.0);
  EXPECT_EQ(series[2].seriesData.size(), 3u);  // January 10, March 2 and 5 fall in its own range
}

TEST_F(GraphControllerTest, CompositeChildrenOfOneMetricSitApartUnderTheirKeys) {
  ui::ChartPresentation chart;
  ui::ChartSeries range;
  range.key = "r";
  range.graphType = GraphType::range;
  range.children = {ui::ChartSeriesChild{"all", 0xFF000000, 0, false}, ui::ChartSeriesChild{"runs", 0xFF000000, 1, false}};
  chart.series = {range};
  chart.showTags = true;
  ui::AnalyticsQueryData query;
  query.timeRange = march;
  query.metrics = {ui::QueryMetric{"all", "training.distance", "", CalculationType::max, {}, std::nullopt},
                   ui::QueryMetric{"runs", "training.distance", "", CalculationType::max, {sportIs("running")},
                                   std::nullopt}};
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = "c";
  spec.presentation = chart;
  spec.data = query;
  auto c = controller(spec);
  c->updateWidget(spec);

  // "tags" goes with the shared query (one metric shares the base scope) and with every separate
  // one.
  EXPECT_EQ(queriedMetrics(),
            (std::vector<QStringList>{{"training.distance", "tags"}, {"training.distance", "tags"}}));
  ASSERT_EQ(c->seriesWithData().size(), 1u);
  const auto& raw = c->seriesWithData()[0].data;
  ASSERT_EQ(raw.size(), 5u);  // three sessions in March from the shared rows, two runs of its own
  EXPECT_TRUE(raw[0].contains("all") && !raw[0].contains("runs"));
  EXPECT_TRUE(raw[3].contains("runs") && !raw[3].contains("all"));
  const auto& day = c->seriesWithData()[0].seriesData[0];  // March 2
  EXPECT_EQ(day["all"].get<double>(), 30.0);
  EXPECT_EQ(day["runs"].get<double>(), 5.0);
}

TEST_F(GraphControllerTest, CorrelationDataOnlyWhenShown) {
  auto spec = chartSpec({{"d", "training.distance"}, {"t", "training.duration"}}, march);
  auto c = controller(spec);
  c->updateWidget(spec);
  EXPECT_TRUE(c->correlationData().empty());

  auto chart = *spec.presentation.as<ui::ChartPresentation>();
  chart.showCorrelations = true;
  chart.correlationMode = ui::CorrelationMode::heatmap;
  spec.presentation = chart;
  c->updateWidget(spec);
  const Json& data = c->correlationData();
  std::vector<std::string> keys;
  for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"correlationMatrix", "selectedMetrics", "mode", "variableColors",
                                            "allVariableNames", "variableDataPoints"}));
  EXPECT_EQ(data["mode"], "heatmap");
  EXPECT_EQ(data["allVariableNames"], Json::array({"training.distance", "training.duration"}));
  EXPECT_EQ(data["correlationMatrix"]["training.distance"]["training.distance"], Json(1.0));
  EXPECT_EQ(data["variableDataPoints"]["training.distance"], Json::array({35.0, 8.0}));
}

TEST_F(GraphControllerTest, FailuresAndNothingToFetch) {
  auto empty = controller(chartSpec({{"x", ""}}, march));
  empty->updateWidget(empty->spec());
  EXPECT_FALSE(empty->hasData());
  EXPECT_FALSE(empty->hasError());
  EXPECT_TRUE(reader->requests.empty());

  // A failing reader: the domain's error is there for the view; the chart has no rows but no
  // load failure.
  reader->fail = true;
  auto c = controller(chartSpec({{"d", "training.distance"}}, march));
  c->updateWidget(c->spec());
  EXPECT_FALSE(c->hasError());
  ASSERT_EQ(c->queryErrors().size(), 1);
  EXPECT_TRUE(c->queryErrors()[0].startsWith("training: "));
  ASSERT_EQ(c->seriesWithData().size(), 1u);
  EXPECT_TRUE(c->seriesWithData()[0].seriesData.empty());
}

TEST_F(GraphControllerTest, ManySeriesFindTheirOwnScopeAndArePublishedOnce) {
  std::vector<Series> many;
  for (int i = 0; i < 300; ++i) {
    Series s{QStringLiteral("k%1").arg(i), i % 2 ? "training.distance" : "training.duration"};
    if (i % 100 == 0) s.filters = {sportIs(i == 200 ? "running" : "cycling")};
    many.push_back(s);
  }
  auto c = controller(chartSpec(many, march));
  int reports = 0;
  const auto subscription = c->seriesWithData.listen([&](const auto&) { ++reports; });
  c->updateWidget(c->spec());

  // One shared query and one for each scope of series with filters of their own (series 0 and
  // 100 share theirs); the two scopes ask the domain the same and read it once, each keeping
  // its own filter (below).
  EXPECT_EQ(reader->requests.size(), 2u);
  const auto& series = c->seriesWithData();
  ASSERT_EQ(series.size(), 300u);
  EXPECT_EQ(series[1].seriesData[0]["training.distance.sum"].get<double>(), 35.0);   // March 2, both sessions
  EXPECT_EQ(series[100].seriesData[0]["training.duration.sum"].get<double>(), 3600.0);  // the ride alone
  EXPECT_EQ(series[200].seriesData[0]["training.duration.sum"].get<double>(), 1800.0);  // the run alone
  EXPECT_EQ(series[0].seriesData, series[100].seriesData);
  EXPECT_EQ(series[100].variable.key, "k100");
  // Published as a whole, not once per series: a chart is drawn once per fetch.
  EXPECT_LE(reports, 3);
}

TEST_F(GraphControllerTest, FiltersThatDifferOnlyInTheirIdsShareOneQuery) {
  // Each series' filter has an id of its own, as the editor gives every new filter.
  auto runs = [](const QString& id) {
    ui::VadavuvFilter f = sportIs("running");
    f.id = id;
    return std::vector<ui::VadavuvFilter>{f};
  };
  const std::vector<Series> series = {
      {"a", "training.distance", CalculationType::sum, runs("f1")},
      {"b", "training.distance", CalculationType::sum, runs("f2")},
      {"c", "training.distance", CalculationType::max, runs("f3")},
      {"total", "training.distance", CalculationType::cumulative, runs("f4")},  // reads the same answer after them
  };
  auto c = controller(chartSpec(series, march));
  c->updateWidget(c->spec());
  EXPECT_EQ(reader->requests.size(), 1u);
  const auto& out = c->seriesWithData();
  ASSERT_EQ(out.size(), series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    auto alone = controller(chartSpec({series[i]}, march));
    alone->updateWidget(alone->spec());
    ASSERT_EQ(alone->seriesWithData().size(), 1u);
    const auto& one = alone->seriesWithData()[0];
    EXPECT_EQ(out[i].variable.key, series[i].key);
    EXPECT_EQ(out[i].variable.filters, series[i].filters);  // the series keep their own filters
    EXPECT_EQ(out[i].seriesData, one.seriesData) << series[i].key.toStdString();
    EXPECT_EQ(out[i].data, one.data) << series[i].key.toStdString();
    EXPECT_EQ(out[i].statistics, one.statistics) << series[i].key.toStdString();
  }
  EXPECT_EQ(out[0].seriesData[0]["training.distance.sum"].get<double>(), 5.0);  // March 2, the run alone
}

// Filters that differ yet keep every row of their read: the series are processed once from the
// one set of rows, and still come out as each would alone; a running total over one of them
// stays in its own rows.
TEST_F(GraphControllerTest, DifferentFiltersThatKeepEveryRowShareTheRows) {
  const auto filterOf = [](const char* metric, ui::QueryableItemFilterComparison comparison, Json value) {
    ui::VadavuvFilter f;
    f.metric = QString::fromLatin1(metric);
    f.comparison = comparison;
    f.values = {std::move(value)};
    return std::vector<ui::VadavuvFilter>{f};
  };
  using C = ui::QueryableItemFilterComparison;
  const std::vector<Series> series = {
      {"far", "training.distance", CalculationType::sum, filterOf("training.distance", C::moreThan, Json(1))},
      {"near", "training.distance", CalculationType::sum, filterOf("training.distance", C::lessThan, Json(100))},
      {"total", "training.distance", CalculationType::cumulative, filterOf("training.distance", C::moreThanOrEqual, Json(2))},
      {"most", "training.distance", CalculationType::max, filterOf("training.distance", C::lessThanOrEqual, Json(99))},
      {"runs", "training.distance", CalculationType::sum, filterOf("training.distance", C::lessThan, Json(20))},
      {"after", "training.distance", CalculationType::sum, filterOf("training.distance", C::moreThan, Json(0))},
  };
  auto c = controller(chartSpec(series, march));
  c->updateWidget(c->spec());
  EXPECT_EQ(reader->requests.size(), 1u);
  const auto& out = c->seriesWithData();
  ASSERT_EQ(out.size(), series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    SCOPED_TRACE(series[i].key.toStdString());
    auto alone = controller(chartSpec({series[i]}, march));
    alone->updateWidget(alone->spec());
    ASSERT_EQ(alone->seriesWithData().size(), 1u);
    const auto& one = alone->seriesWithData()[0];
    EXPECT_EQ(out[i].variable.key, series[i].key);
    EXPECT_EQ(out[i].seriesData, one.seriesData);
    EXPECT_EQ(out[i].data, one.data);
    EXPECT_EQ(out[i].statistics, one.statistics);
  }
  EXPECT_EQ(out[0].seriesData[0]["training.distance.sum"].get<double>(), 35.0);  // March 2, both sessions
  EXPECT_EQ(out[4].data.size(), 2u);  // the ride is no run under 20
  ASSERT_FALSE(out[5].data.empty());
  EXPECT_FALSE(out[5].data[0].contains("training.distance.cumulative"));
  EXPECT_TRUE(out[2].data[0].contains("training.distance.cumulative"));
}

TEST_F(GraphControllerTest, SeriesOfTheSameInputsComeOutAsTheyWouldAlone) {
  const auto january = custom(localTime(2024, 1, 1), localTime(2024, 3, 15, 23));
  const std::vector<Series> series = {
      {"a", "training.distance"},
      {"max", "training.distance", CalculationType::max},
      {"b", "training.distance"},
      {"own", "training.distance", CalculationType::sum, {}, january},
      {"total", "training.distance", CalculationType::cumulative},
      {"c", "training.distance"},
      {"own2", "training.distance", CalculationType::sum, {}, january},
  };
  auto c = controller(chartSpec(series, march));
  c->updateWidget(c->spec());
  const auto& out = c->seriesWithData();
  ASSERT_EQ(out.size(), series.size());
  for (std::size_t i = 0; i < series.size(); ++i) EXPECT_EQ(out[i].variable.key, series[i].key);

  // Each as its own chart gives the same rows and figures.
  for (std::size_t i : {0u, 1u, 3u, 4u}) {
    auto alone = controller(chartSpec({series[i]}, march));
    alone->updateWidget(alone->spec());
    ASSERT_EQ(alone->seriesWithData().size(), 1u);
    const auto& one = alone->seriesWithData()[0];
    EXPECT_EQ(out[i].seriesData, one.seriesData) << series[i].key.toStdString();
    EXPECT_EQ(out[i].data, one.data) << series[i].key.toStdString();
    EXPECT_EQ(out[i].statistics, one.statistics) << series[i].key.toStdString();
  }
  EXPECT_EQ(out[2].seriesData, out[0].seriesData);
  EXPECT_EQ(out[2].data, out[0].data);
  EXPECT_EQ(out[6].data, out[3].data);
  EXPECT_NE(out[3].seriesData, out[0].seriesData);  // its own range holds January
  // The running total lands in the shared rows, so a series after it reads them with the totals.
  ASSERT_FALSE(out[5].data.empty());
  EXPECT_FALSE(out[0].data[0].contains("training.distance.cumulative"));
  EXPECT_TRUE(out[5].data[0].contains("training.distance.cumulative"));
  EXPECT_EQ(out[5].seriesData, out[0].seriesData);
}

TEST_F(GraphControllerTest, AFetchWhileOneRunsIsSkippedAndTheNotifierFollows) {
  WidgetControllerRegistry registry;
  const auto spec = chartSpec({{"d", "training.distance"}, {"t", "training.duration"}}, march);
  auto c = getOrCreateWidgetController<GraphWithDataQueryController>(
      registry, spec.id, [&] { return controller(spec, /*async=*/true); });
  GraphWidgetStateNotifier notifier(registry, spec, spec.id);
  testing::SignalCount changes(&notifier, &GraphWidgetStateNotifier::changed);

  // Registering scheduled an update for when the event loop turns; this one starts at once and
  // runs on a worker, so both that one and a direct request are skipped.
  QEventLoop loop;
  QObject::connect(c.get(), &GraphWithDataQueryController::fetchFinished, &loop, &QEventLoop::quit);
  c->updateWidget(spec);
  ASSERT_TRUE(c->isFetching());
  EXPECT_TRUE(notifier.isLoading());
  c->fetchData();
  loop.exec();
  EXPECT_EQ(reader->requests.size(), 1u);
  EXPECT_FALSE(notifier.isLoading());
  EXPECT_TRUE(notifier.hasData());
  ASSERT_EQ(notifier.seriesWithData().size(), 2u);
  EXPECT_EQ(notifier.configuration(), c->configuration());
  const int afterFirst = changes.count();
  EXPECT_GT(afterFirst, 0);

  // The same data again: the series are cleared and refilled all at once (a chart is drawn once
  // per fetch, however many series it holds); flags that end as they were do not count at the end.
  c->fetchData();
  loop.exec();
  EXPECT_EQ(changes.count() - afterFirst, 1 /*loading*/ + 1 /*cleared*/ + 1 /*the series*/ + 1 /*done*/);
}

}  // namespace
}  // namespace vadavuv::ui::components
