// A generated store of 2,000 sessions over five years, 1 Hz samples (one hour each) for the
// last 100, and the metric query engine over it: (a) daily training metrics over one year,
// (b) one session's 1 Hz speed, power and heart rate, (c) catalogue load with availability
// probes, (d) the 1 Hz heart rate of the last seven days' sessions merged by day, (e) a chart
// of 1,000 series over one year, planned, queried and processed, (f) the same with 100 filters
// that all differ. Prints the median and the worst of five runs of each. Letters as arguments ("d e") run only those figures, for profiling.
#include "common_components/graph/graph_with_data_query_controller.h"
#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace vadavuv;

namespace {

constexpr int kSessions = 2000;
constexpr int kWithSamples = 100;
constexpr qint64 kSampleSeconds = 3600;
constexpr qint64 kSpanSeconds = 5LL * 365 * 86400;
constexpr qint64 kEndSeconds = 1765800000;  // mid-December 2025
constexpr qint64 kStartSeconds = kEndSeconds - kSpanSeconds;

qint64 sessionStart(int i) { return kStartSeconds + (kSpanSeconds / kSessions) * i; }

training::TrainingSession generated(int i) {
  training::TrainingSession s;
  s.id = QStringLiteral("bench-%1").arg(i);
  s.type = i % 3 == 0 ? QStringLiteral("cycling") : QStringLiteral("running");
  s.integration = i % 2 == 0 ? QStringLiteral("garmin") : QStringLiteral("polar");
  const qint64 start = sessionStart(i);
  s.startTime = DateTime::utcFromSeconds(start);
  s.endTime = DateTime::utcFromSeconds(start + kSampleSeconds);
  s.date = s.startTime;
  s.duration = seconds(kSampleSeconds);
  s.totalDistance = 8000.0 + (i % 17) * 500.0;
  s.hrAverage = 130 + i % 25;
  s.hrMax = 170 + i % 15;
  s.caloriesTotal = 500 + i % 300;
  training::TrainingSubSession sub;
  sub.id = s.id + QStringLiteral("-sub");
  sub.sessionId = s.id;
  sub.type = s.type;
  sub.startTime = s.startTime;
  sub.endTime = s.endTime;
  training::Lap lap;
  lap.id = s.id + QStringLiteral("-lap");
  lap.sessionId = s.id;
  lap.subSessionId = sub.id;
  lap.startTime = s.startTime;
  lap.endTime = s.endTime;
  if (i >= kSessions - kWithSamples) {
    for (qint64 t = 0; t < kSampleSeconds; ++t) {
      const DateTime at = DateTime::utcFromSeconds(start + t);
      const double x = static_cast<double>(t);
      lap.hrSamples.insert(at, 120 + t % 40);
      lap.speedSamples.insert(at, 10.0 + std::sin(x / 60.0));
      lap.powerSamples.insert(at, 200.0 + static_cast<double>(t % 50));
      lap.distanceSamples.insert(at, x * 2.8);
    }
  }
  sub.laps.push_back(std::move(lap));
  s.sessions.push_back(std::move(sub));
  return s;
}

void report(const char* what, std::vector<qint64> ms, qint64 budget, std::size_t rows) {
  std::sort(ms.begin(), ms.end());
  // The median is held to the budget.
  const qint64 median = ms[ms.size() / 2];
  std::printf("%s: median %lld ms, worst %lld ms (target < %lld ms), %zu rows%s\n", what,
              static_cast<long long>(median), static_cast<long long>(ms.back()), static_cast<long long>(budget), rows,
              median < budget ? "" : "  OVER");
}

// Five runs, or VADAVUV_BENCH_RUNS of them (more for a profiler to see).
std::vector<qint64> timed(const std::function<void()>& run) {
  std::vector<qint64> out;
  const int runs = std::max(1, qEnvironmentVariableIntValue("VADAVUV_BENCH_RUNS"));
  for (int i = 0; i < (qEnvironmentVariableIsSet("VADAVUV_BENCH_RUNS") ? runs : 5); ++i) {
    QElapsedTimer t;
    t.start();
    run();
    out.push_back(t.elapsed());
  }
  return out;
}

// A chart document of `count` series over the range, cycling through four metrics and the
// calculation types, every tenth series with a filter of its own: runs only, or with
// `distinctFilters` a shortest distance of its own, so that each is a query of its own.
ui::VadavuvWidgetSpecV2 chartOfManySeries(int count, const DateTimeRange& range, bool distinctFilters = false) {
  const char* metrics[] = {"training.distance", "training.duration", "training.hr_average", "training.calories"};
  const ui::CalculationType calculations[] = {ui::CalculationType::sum, ui::CalculationType::average,
                                              ui::CalculationType::max, ui::CalculationType::min};
  ui::ChartPresentation chart;
  ui::AnalyticsQueryData query;
  query.timeRange = ui::VadavuvTimeRange{range.start, range.end, ui::VadavuvTimeRangeQuickSelection::custom};
  for (int i = 0; i < count; ++i) {
    const QString key = QStringLiteral("series-%1").arg(i);
    ui::ChartSeries series;
    series.key = key;
    chart.series.push_back(series);
    std::vector<ui::VadavuvFilter> filters;
    if (i % 10 == 0) {
      ui::VadavuvFilter f;
      f.id = key;
      if (distinctFilters) {
        f.metric = QStringLiteral("training.distance");
        f.comparison = ui::QueryableItemFilterComparison::moreThanOrEqual;
        f.values = {Json(i)};
      } else {
        f.metric = QStringLiteral("training.type");
        f.comparison = ui::QueryableItemFilterComparison::equal;
        f.values = {Json("running")};
      }
      filters.push_back(f);
    }
    query.metrics.push_back(ui::QueryMetric{key, QString::fromLatin1(metrics[i % 4]), QString(), calculations[(i / 4) % 4],
                                            filters, std::nullopt});
  }
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("bench-chart");
  spec.presentation = chart;
  spec.data = query;
  return spec;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  const QStringList only = app.arguments().mid(1);
  const auto wanted = [&only](const char* letter) { return only.isEmpty() || only.contains(QLatin1String(letter)); };
  QTemporaryDir dir;
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  LogManager::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench-duckdb.duckdb"));
  duck->initialize();
  training::TrainingServices services;
  services.analytical = duck;

  QElapsedTimer setup;
  setup.start();
  const auto save = training::saveTrainingSession(*database, services);
  for (int i = 0; i < kSessions; ++i) save(generated(i), {});
  std::printf("store: %d sessions over five years, 1 Hz samples for the last %d, built in %lld ms\n", kSessions,
              kWithSamples, static_cast<long long>(setup.elapsed()));

  core::VadavuvMetricQuery engine({std::make_shared<training::TrainingDomainReader>(*database, services)}, nullptr);

  // (a) one year of daily sums.
  const QDateTime yearEnd = QDateTime::fromSecsSinceEpoch(kEndSeconds, Qt::LocalTime);
  const DateTimeRange year{yearEnd.addDays(-365), yearEnd};
  core::MetricQueryOptions daily;
  daily.rollupType = ui::RollupType::sum;
  daily.rollupTimeframe = ui::RollupTimeframe::day;
  if (wanted("a")) {
    std::size_t rowsA = 0;
    const auto a = timed([&] {
      rowsA = engine.query({"training.distance", "training.duration", "training.hr_average", "training.calories"},
                           year, daily)
                  .rows.size();
    });
    report("(a) daily training metrics over one year", a, 50, rowsA);
  }

  // (b) the last session's samples.
  const qint64 last = sessionStart(kSessions - 1);
  const DateTimeRange oneSession{QDateTime::fromSecsSinceEpoch(last - 60, Qt::LocalTime),
                                 QDateTime::fromSecsSinceEpoch(last + 60, Qt::LocalTime)};
  core::MetricQueryOptions samples;
  samples.performDateCombining = false;
  if (wanted("b")) {
    std::size_t rowsB = 0;
    const auto b = timed([&] {
      rowsB = engine.query({"training.speed_samples", "training.power_samples", "training.hr_samples"}, oneSession,
                           samples)
                  .rows.size();
    });
    report("(b) one session's 1 Hz speed, power and heart rate", b, 100, rowsB);
  }

  // (c) the catalogue with its probes, evaluated from scratch each time.
  core::QueryableMetricsProvider provider(std::make_shared<core::DatabaseAvailabilityProbe>(*database, duck));
  if (wanted("c")) {
    const auto c = timed([&] { provider.refresh(); });
    report("(c) catalogue load with availability probes", c, 200, provider.availableMetrics().size());
  }

  // (d) a week of 1 Hz sessions, every sample a row, merged by day.
  const DateTimeRange week{yearEnd.addDays(-7), yearEnd};
  if (wanted("d")) {
    std::size_t rowsD = 0;
    const auto d = timed([&] { rowsD = engine.query({"training.hr_samples"}, week).rows.size(); });
    report("(d) one week of 1 Hz heart rate, merged by day", d, 100, rowsD);
  }

  // (e) a chart of 1,000 series: the shared query, 100 filtered ones, each series processed.
  auto shared = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*database, services)},
      nullptr);
  const ui::VadavuvWidgetSpecV2 chartSpec = chartOfManySeries(1000, year);
  if (wanted("e")) {
    std::size_t seriesE = 0;
    const auto e = timed([&] {
      ui::components::GraphWithDataQueryController chart(chartSpec, shared, {false, yearEnd});
      chart.updateWidget(chartSpec);
      seriesE = chart.seriesWithData().size();
    });
    report("(e) a chart of 1,000 series over one year", e, 100, seriesE);
  }
  // (f) the same chart with 100 filters that all differ: 101 queries.
  if (wanted("f")) {
    const ui::VadavuvWidgetSpecV2 distinctSpec = chartOfManySeries(1000, year, true);
    std::size_t seriesF = 0;
    const auto f = timed([&] {
      ui::components::GraphWithDataQueryController chart(distinctSpec, shared, {false, yearEnd});
      chart.updateWidget(distinctSpec);
      seriesF = chart.seriesWithData().size();
    });
    report("(f) the same chart with 100 different filters", f, 100, seriesF);
  }

  duck->close();
  database->close();
  return 0;
}
