// Custom metrics: (a) a formula over three daily metrics for one year through the engine, beyond
// its variables' own query; (b) 1,000,000 evaluations of a parsed ten-operator formula; (c) a
// custom_metrics.json of 500 metrics listed and saved; (d) the metrics page with six graphs over a
// year fetched and drawn offscreen, and a saved view of six graphs loaded. Median and worst of five.
#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "features/metrics/custom_metrics/custom_metric_query_source.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "vadavuv_logger/log_manager.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadavuv;

namespace {

// Midnight at the start of 1 March 2026, in local time. It ends the measured year, and the
// generated days are counted back from it.
const QDateTime kBenchEnd(QDate(2026, 3, 1), QTime(0, 0));

// Serves the daily values from memory, so the engine's timings hold no database work. It returns
// all three columns whatever the request names, newest day first.
class YearOfDays : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("sleep"); }
  core::QueryRows read(const core::DomainReadRequest& request) override {
    core::QueryRows rows;
    // Both ends of the request count as inside. For the year up to kBenchEnd, day 0 falls out
    // because 07:00 is after the midnight end, while day 365 (1 March 2025, 07:00) is in, which
    // leaves 365 rows.
    for (int d = 0; d < 366; ++d) {
      const QDateTime at(kBenchEnd.date().addDays(-d), QTime(7, 0));
      if (at < request.start || at > request.end) continue;
      Json row = Json::object();
      row["date"] = core::dateTimeValue(DateTime::fromQDateTime(at));
      // None of the three values is ever zero, so the formulas that divide by sleep.b or sleep.c
      // always have a result. Day 10 has 11, 5 and 13, which makes (a + b) / c about 1.23 and a /
      // b * 100 equal to 220.
      row["sleep.a"] = 1.0 + d;
      row["sleep.b"] = 2.0 + d % 7;
      row["sleep.c"] = 3.0 + d % 11;
      rows.push_back(std::move(row));
    }
    return rows;
  }
};

// The median has to be below the target; one that equals it is already marked OVER.
void report(const char* what, std::vector<double> ms, double target) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("%-62s median %8.2f ms  worst %8.2f ms  (target < %.0f ms)%s\n", what, median, ms.back(), target,
              median < target ? "" : "  OVER");
}

// Keeps fractions of a millisecond and returns the runs in the order they were made, which the
// subtraction in (a) relies on. The callable is run five times, so state it changes carries over
// to the next run.
template <class F>
std::vector<double> fiveRuns(F&& f) {
  std::vector<double> out;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    out.push_back(t.nsecsElapsed() / 1e6);
  }
  return out;
}

metrics::CustomMetric benchMetric(int i, const QString& expression) {
  metrics::CustomMetric m;
  m.id = QStringLiteral("id-%1").arg(i);
  m.name = QStringLiteral("custom.metric_%1").arg(i);
  m.expression = expression;
  return m;
}

// Odd graphs plot the formula metric and even ones a plain daily value, so six graphs are three of
// each.
ui::GraphConfiguration benchGraph(int i) {
  ui::GraphConfiguration g;
  g.id = QStringLiteral("graph-%1").arg(i);
  g.position = i;
  ui::VadavuvVariable v;
  v.key = g.id + QStringLiteral("-s");
  v.metric = i % 2 ? QStringLiteral("custom.ratio") : QStringLiteral("sleep.a");
  v.calculationType = ui::CalculationType::average;
  g.metrics = {v};
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  // Must come before QApplication is constructed, because Qt picks its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LogManager::setConsoleSink([](const QString&) {});
  QTemporaryDir dir;
  auto store = std::make_shared<metrics::LocalCustomMetricRepository>(dir.path());
  store->saveCustomMetric(benchMetric(0, QStringLiteral("(sleep.a + sleep.b) / sleep.c")));
  metrics::CustomMetric ratio = benchMetric(1, QStringLiteral("sleep.a / sleep.b * 100"));
  ratio.name = QStringLiteral("custom.ratio");
  store->saveCustomMetric(ratio);
  auto source = std::make_shared<metrics::CustomMetricQuerySource>(store, std::make_shared<metrics::NoCustomScriptRepository>(),
                                                                   std::make_shared<metrics::UnavailableScriptEvaluator>(), nullptr);
  auto engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<YearOfDays>()},
                                                           nullptr, source);
  const DateTimeRange year{kBenchEnd.addDays(-365), kBenchEnd};
  // The first series asks for the three inputs alone, the second only for the formula that needs
  // them. The difference, run by run, is the cost of the formula: 12.5 ms against 9 ms counts as
  // 3.5. Noise can make the formula's run the faster one, and such a pair counts as 0.
  const auto plain = fiveRuns([&] { engine->query({QStringLiteral("sleep.a"), QStringLiteral("sleep.b"), QStringLiteral("sleep.c")}, year); });
  const auto formula = fiveRuns([&] { engine->query({QStringLiteral("custom.metric_0")}, year); });
  std::vector<double> beyond;
  for (std::size_t i = 0; i < plain.size(); ++i) beyond.push_back(std::max(0.0, formula[i] - plain[i]));
  report("(a) formula over three daily metrics, one year, beyond its inputs", beyond, 60);

  const metrics::CustomMetricEvaluator evaluator;
  // Parsed once outside the timing. The formula has ten names, a to j, and the array below has one
  // value for each, so the two must change together.
  const auto parsed = evaluator.parse(QStringLiteral("(a + b) * c - d / e + f ^ 2 - g * h + i % - j"));
  double values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Writing to a volatile keeps the compiler from dropping the results, and changing the first
  // value on each pass keeps it from computing the formula just once. The target of 200 ms allows
  // 200 ns per evaluation.
  volatile double sink = 0;
  report("(b) 1,000,000 evaluations of a parsed ten-operator formula", fiveRuns([&] {
           for (int i = 0; i < 1'000'000; ++i) {
             values[0] = i;
             sink = sink + parsed.evaluate(values);
           }
         }),
         200);

  // A folder of its own, so that the 500 metrics don't replace the two the engine reads from the
  // first one.
  QTemporaryDir many;
  auto big = std::make_shared<metrics::LocalCustomMetricRepository>(many.path());
  std::vector<metrics::CustomMetric> list;
  for (int i = 0; i < 500; ++i) list.push_back(benchMetric(i, QStringLiteral("sleep.a * %1").arg(i)));
  big->replaceCustomMetrics(list);
  report("(c) custom_metrics.json of 500 metrics: list", fiveRuns([&] { big->getCustomMetrics(); }), 10);
  // Starts above the ids 0 to 499 and rises with each run, so every save brings an id the list
  // doesn't have yet.
  int n = 1000;
  report("(c) custom_metrics.json of 500 metrics: save one", fiveRuns([&] { big->saveCustomMetric(benchMetric(n++, QStringLiteral("1"))); }), 20);

  metrics::MetricsPageServices services;
  services.engine = engine;
  // Keeps the queries inside the timed calls, so the grab that follows has their results to draw.
  services.runQueriesAsync = false;
  services.savedViews = std::make_shared<metrics::FileSavedViewsRepository>(dir.path());
  auto controller = std::make_shared<metrics::MetricsPageController>(services);
  const ui::VadavuvTimeRange yearRange{year.start, year.end, ui::VadavuvTimeRangeQuickSelection::custom};
  controller->globalTimeRange.set(yearRange);
  std::vector<ui::GraphConfiguration> six;
  for (int i = 0; i < 6; ++i) six.push_back(benchGraph(i));
  // Built and shown once before the timing; the runs measure new data on an open page, not the
  // page's construction.
  metrics::MetricsExplorerPage page(controller, nullptr);
  page.resize(1600, 1000);
  page.show();
  report("(d) metrics page, six graphs over a year, fetched and drawn", fiveRuns([&] {
           controller->setGraphs(six);
           controller->updateData();
           QApplication::processEvents();  // the page follows its controller one event later
           page.grab();
         }),
         400);
  // Handed to the controller directly, so the figure covers applying and drawing the view but not
  // reading it from the repository's files.
  const metrics::SavedView view{QStringLiteral("six"), six, {}, yearRange, kBenchEnd, kBenchEnd};
  report("(d) a saved view of six graphs loaded and drawn", fiveRuns([&] {
           controller->loadSavedView(view);
           QApplication::processEvents();  // the page follows its controller one event later
           page.grab();
         }),
         400);
  // Called while the page and its controller both still exist; they are destroyed only when main
  // returns, the page first.
  controller->closeFrameControllers();
  return 0;
}
