// How cost grows with a career: stores of 1,250, 5,000 and 20,000 sessions (the start-up
// benches' sessions, two a day back from one last date, imported in groups through the import's
// save), and for each: a group save of 100 more sessions (per session), the first and second
// start of the application until the shell takes input (each in a process of its own), and the
// metric engine's daily and monthly sums of distance, duration, average heart rate and calories
// over the whole history (median of five). Then each figure's growth from 1x to 16x the data as
// an exponent (1 is linear; a save's cost a session is flat at 0). Targets: a save's cost per
// session at 20,000 within 1.3x its cost at 1,250; each whole-history query at 20,000 under
// 150 ms with an exponent under 1.05; every start under 500 ms. Sizes as arguments ("1250 5000")
// run only those; VADAVUV_BENCH_RUNS sets the runs of each query.
#include "startup_bench.h"

#include "core/vadavuv_metric_query.h"
#include "features/training/data/training_domain_reader.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace vadavuv;
using bench::ms;

namespace {

constexpr std::int64_t kLastStart = 1766300000;  // December 2025: every history ends here
constexpr std::int64_t kEvery = 43200;           // two sessions a day
constexpr int kMoreSessions = 100;
constexpr double kSaveGrowthTarget = 1.3;
constexpr double kQueryTargetMs = 150;
constexpr double kQueryExponentTarget = 1.05;
constexpr double kStartTargetMs = 500;

// Session n of a history, n days/2 back from the last date; negative n come after it.
training::TrainingSession historySession(int n) { return bench::startupSessionAt(n, kLastStart - n * kEvery); }

const char* over(bool missed) { return missed ? "  OVER" : ""; }

struct Figures {
  double savePerSessionMs = 0;
  double firstStartMs = 0;
  double secondStartMs = 0;
  double dailyMs = 0;
  double monthlyMs = 0;
  std::size_t dailyRows = 0;
  std::size_t monthlyRows = 0;
};

// In a child: starts the root against the store in `documents` and prints the total.
int startOnce(const QString& documents) {
  bench::StartupBench startup(documents);
  QMainWindow window;
  app::VadavuvApp* root = startup.startRoot(window);
  const auto input = startup.runUntilInput(root);
  std::printf("%.1f\n", input.ok ? input.totalMs : -1.0);
  window.close();
  return input.ok ? 0 : 1;
}

double startInChild(const QString& documents) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), documents});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return -1;
  const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
  return lines.isEmpty() ? -1 : lines.back().toDouble();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Figures measure(int sessions) {
  Figures f;
  QTemporaryDir documents;
  QString appDirectory, duckName;
  {
    bench::StartupBench startup(documents.path());
    startup.generateStore(sessions, historySession);
    appDirectory = startup.appDirectory;
    duckName = startup.duckName;
  }
  {
    auto duck = std::make_shared<duck::DuckDBService>(appDirectory, duckName);
    duck->initialize();
    auto database = db::VadavuvDatabase::createDefault([appDirectory] { return appDirectory; });
    training::TrainingServices services;
    services.analytical = duck;
    services.athleteSettings = std::make_shared<bench::DefaultSettingsRepository>();

    training::TrainingSessionGroup group;
    for (int n = 1; n <= kMoreSessions; ++n) group.add(historySession(-n), QStringLiteral("more_%1.fit").arg(n));
    QElapsedTimer save;
    save.start();
    int failed = 0;
    for (const auto& [file, error] : group.save(training::saveTrainingSessions(*database, services), {}))
      failed += error ? 1 : 0;
    f.savePerSessionMs = ms(save) / kMoreSessions;
    if (failed) std::printf("  %d of the %d more sessions failed to save\n", failed, kMoreSessions);

    core::VadavuvMetricQuery engine({std::make_shared<training::TrainingDomainReader>(*database, services)}, nullptr);
    const DateTimeRange whole{QDateTime::fromSecsSinceEpoch(kLastStart - (sessions + 2) * kEvery, Qt::LocalTime),
                              QDateTime::fromSecsSinceEpoch(kLastStart + (kMoreSessions + 2) * kEvery, Qt::LocalTime)};
    const QStringList metrics{"training.distance", "training.duration", "training.hr_average", "training.calories"};
    const auto timedQuery = [&](ui::RollupTimeframe timeframe, std::size_t& rows) {
      core::MetricQueryOptions options;
      options.rollupType = ui::RollupType::sum;
      options.rollupTimeframe = timeframe;
      std::vector<double> runs;
      // Five, or VADAVUV_BENCH_RUNS of them (more for a profiler to see).
      const int count = qEnvironmentVariableIsSet("VADAVUV_BENCH_RUNS") ? qEnvironmentVariableIntValue("VADAVUV_BENCH_RUNS") : 5;
      for (int i = 0; i < std::max(1, count); ++i) {
        QElapsedTimer t;
        t.start();
        rows = engine.query(metrics, whole, options).rows.size();
        runs.push_back(ms(t));
      }
      return median(runs);
    };
    f.dailyMs = timedQuery(ui::RollupTimeframe::day, f.dailyRows);
    f.monthlyMs = timedQuery(ui::RollupTimeframe::month, f.monthlyRows);
    duck->close();
    database->close();
    ServiceRegistry::instance().reset();
  }
  // The application's own opening, as a user's: a process of its own, the store closed here.
  f.firstStartMs = startInChild(documents.path());
  f.secondStartMs = startInChild(documents.path());
  return f;
}

double exponent(double at1, double at16, double ratio) {
  return at1 > 0 && at16 > 0 ? std::log(at16 / at1) / std::log(ratio) : NAN;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QStringList args = application.arguments().mid(1);
  if (args.size() == 2 && args.at(0) == QLatin1String("--start")) return startOnce(args.at(1));

  std::vector<int> sizes{1250, 5000, 20000};
  if (!args.isEmpty()) {
    sizes.clear();
    for (const QString& a : args) sizes.push_back(a.toInt());
  }
  std::map<int, Figures> figures;
  bool missed = false;
  for (int n : sizes) {
    QElapsedTimer whole;
    whole.start();
    const Figures f = figures[n] = measure(n);
    std::printf("%d sessions (measured in %.0f s):\n", n, ms(whole) / 1000);
    std::printf("  group save of %d more:   %7.2f ms a session\n", kMoreSessions, f.savePerSessionMs);
    const auto start = [&](const char* what, double at) {
      const bool miss = at < 0 || at >= kStartTargetMs;
      missed = missed || miss;
      std::printf("  %s start until input: %7.1f ms (target < %.0f ms)%s\n", what, at, kStartTargetMs, over(miss));
    };
    start("first ", f.firstStartMs);
    start("second", f.secondStartMs);
    const auto query = [&](const char* what, double at, std::size_t rows) {
      const bool miss = n >= 20000 && at >= kQueryTargetMs;
      missed = missed || miss;
      std::printf("  whole-history %s query: %7.1f ms, %zu rows%s%s\n", what, at, rows,
                  n >= 20000 ? " (target < 150 ms at 20,000)" : "", over(miss));
    };
    query("daily  ", f.dailyMs, f.dailyRows);
    query("monthly", f.monthlyMs, f.monthlyRows);
    std::fflush(stdout);
  }

  // Growth from the smallest store to the largest.
  if (figures.size() >= 2) {
    const int small = figures.begin()->first, large = figures.rbegin()->first;
    const Figures& a = figures.begin()->second;
    const Figures& b = figures.rbegin()->second;
    const double ratio = static_cast<double>(large) / small;
    std::printf("growth from %d to %d sessions (%.0fx), as an exponent (1 is linear in the data):\n", small, large,
                ratio);
    const double saveRatio = b.savePerSessionMs / a.savePerSessionMs;
    const bool saveMiss = saveRatio > kSaveGrowthTarget;
    std::printf("  save a session:        %5.2fx its cost, exponent %.2f (flat is 0; target within %.1fx)%s\n",
                saveRatio, exponent(a.savePerSessionMs, b.savePerSessionMs, ratio), kSaveGrowthTarget,
                over(saveMiss));
    const auto grows = [&](const char* what, double x, double y) {
      const double e = exponent(x, y, ratio);
      const bool miss = !(e < kQueryExponentTarget);
      missed = missed || miss;
      std::printf("  %s exponent %.2f (target < %.2f)%s\n", what, e, kQueryExponentTarget, over(miss));
    };
    grows("daily query:          ", a.dailyMs, b.dailyMs);
    grows("monthly query:        ", a.monthlyMs, b.monthlyMs);
    std::printf("  first start:           exponent %.2f (target: every start < %.0f ms)\n",
                exponent(a.firstStartMs, b.firstStartMs, ratio), kStartTargetMs);
    std::printf("  second start:          exponent %.2f (target: every start < %.0f ms)\n",
                exponent(a.secondStartMs, b.secondStartMs, ratio), kStartTargetMs);
    missed = missed || saveMiss;
  }
  std::printf(missed ? "some figures are OVER their targets\n" : "every figure within its target\n");
  return 0;
}
