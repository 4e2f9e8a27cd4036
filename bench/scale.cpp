// How cost grows with a career: stores of 1,250 to 20,000 sessions (the start-up benches'
// sessions, two a day back from one last date, imported in groups through the import's save),
// and for each: a group save of 100 more sessions (per session), the first and second start of
// the application until the shell takes input (each in a process of its own), and the metric
// engine's daily and monthly sums of distance, duration, average heart rate and calories over
// the whole history, taken as the local API and the assistant take them (a table of the buckets,
// each row made once in turn; the daily one also with every row made at once, for reference).
// Then each figure's growth with the data as an exponent (1 is linear; a
// save's cost a session is flat at 0), fitted over every size.
//
// The machine is shared, so its load comes and goes while a store is measured. Every store is
// open at once and measured in rounds, each round taking every store in turn, so that a busy
// spell falls on all of them alike: three groups saved per store (the median counts), and the
// queries VADAVUV_BENCH_RUNS rounds (15 by default), medians. Each store is warmed alike first:
// a group of 50 saved and each query run once, untimed.
//
// Targets: a save's cost per session at 20,000 within 1.3x its cost at 1,250; the whole-history
// daily query at 20,000 under 50 ms with an exponent of at most 1.0, the monthly under 150 ms
// with one under 1.05; every start under 250 ms, the first right after an import (three imports
// of 100 sessions a store, each followed by a first and a second start). Sizes as arguments
// ("1250 5000") run only those.
#include "startup_bench.h"

#include "core/vadavuv_metric_query.h"
#include "features/training/data/training_domain_reader.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

using namespace vadavuv;
using bench::ms;

namespace {

constexpr std::int64_t kLastStart = 1766300000;  // December 2025: every history ends here
constexpr std::int64_t kEvery = 43200;           // two sessions a day
constexpr int kWarmSessions = 50;
constexpr int kMoreSessions = 100;
constexpr int kSaveRounds = 3;
constexpr double kSaveGrowthTarget = 1.3;
constexpr double kDailyQueryTargetMs = 50;
constexpr double kDailyQueryExponentTarget = 1.0;  // at most
constexpr double kMonthlyQueryTargetMs = 150;
constexpr double kMonthlyQueryExponentTarget = 1.05;  // under
constexpr double kStartTargetMs = 250;
constexpr int kStartRounds = 3;

// Session n of a history, n days/2 back from the last date; negative n come after it.
training::TrainingSession historySession(int n) { return bench::startupSessionAt(n, kLastStart - n * kEvery); }

const char* over(bool missed) { return missed ? "  OVER" : ""; }

// Processor time of the calling thread, in milliseconds.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// In a child: starts the root against the store in `documents` and prints the total.
int startOnce(const QString& documents) {
  bench::StartupBench startup(documents);
  QMainWindow window;
  app::VadavuvApp* root = startup.startRoot(window);
  const auto input = startup.runUntilInput(root);
  // The phases first, the total last.
  std::printf("%.1f %.1f %.1f %.1f %.1f\n", startup.windowMs, startup.databaseMs, startup.duckMs, startup.settingsMs,
              input.firstPaintMs);
  std::printf("%.1f\n", input.ok ? input.totalMs : -1.0);
  window.close();
  return input.ok ? 0 : 1;
}

// A start in a process of its own: its total, and its phases as text.
struct Start {
  double totalMs = -1;
  QByteArray phases;
};

Start startInChild(const QString& documents) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), documents});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return {};
  const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
  if (lines.size() < 2) return {};
  return Start{lines.back().toDouble(), lines.at(lines.size() - 2)};
}

// One history, open for its rounds.
class Store {
 public:
  // The history less the warm-up group, which the store then saves: `sessions` stored when the
  // queries run.
  explicit Store(int sessions) : sessions_(sessions) {
    bench::StartupBench startup(documents_.path());
    startup.generateStore(sessions - kWarmSessions, historySession);
    appDirectory_ = startup.appDirectory;
    duckName_ = startup.duckName;
  }

  void open() {
    duck_ = std::make_shared<duck::DuckDBService>(appDirectory_, duckName_);
    duck_->initialize();
    const QString folder = appDirectory_;
    database_ = db::VadavuvDatabase::createDefault([folder] { return folder; });
    services_.analytical = duck_;
    services_.athleteSettings = std::make_shared<bench::DefaultSettingsRepository>();
    engine_ = std::make_unique<core::VadavuvMetricQuery>(
        std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*database_, services_)},
        nullptr);
  }

  // `count` more sessions after the history as one group; milliseconds a session.
  double saveMore(int count) {
    training::TrainingSessionGroup group;
    for (int k = 0; k < count; ++k) {
      ++more_;
      group.add(historySession(-more_), QStringLiteral("more_%1.fit").arg(more_));
    }
    QElapsedTimer save;
    save.start();
    int failed = 0;
    for (const auto& [file, error] : group.save(training::saveTrainingSessions(*database_, services_), {}))
      failed += error ? 1 : 0;
    const double each = ms(save) / count;
    if (failed) std::printf("  %d of the %d more sessions failed to save at %d\n", failed, count, sessions_);
    return each;
  }

  // The whole-history query of `timeframe` as its readers (the local API, the assistant) take it:
  // a table of its buckets, each row made once in turn; `asRows`: every row made at once, as a
  // caller that asks for rows gets them. Its wall time, and into `cpu` the processor time of the
  // thread it ran on (what the machine's load does not lengthen); milliseconds.
  double query(ui::RollupTimeframe timeframe, std::size_t& rows, std::vector<double>* cpu = nullptr,
               bool asRows = false) {
    const DateTimeRange whole{QDateTime::fromSecsSinceEpoch(kLastStart - (sessions_ + 2) * kEvery, Qt::LocalTime),
                              QDateTime::fromSecsSinceEpoch(kLastStart + (more_ + 2) * kEvery, Qt::LocalTime)};
    static const QStringList metrics{"training.distance", "training.duration", "training.hr_average",
                                     "training.calories"};
    core::MetricQueryOptions options;
    options.rollupType = ui::RollupType::sum;
    options.rollupTimeframe = timeframe;
    options.tableRows = !asRows;
    QElapsedTimer t;
    t.start();
    const double cpu0 = threadCpuMs();
    {
      // Its rows let go of too, within the time.
      const core::MetricQueryResult result = engine_->query(metrics, whole, options);
      rows = result.rows.size();
      if (result.table) {
        std::size_t keys = 0;
        for (std::size_t r = 0; r < result.table->rowCount(); ++r) keys += result.table->row(r, 0).size();
        rows = keys > 0 ? result.table->rowCount() : 0;
      }
    }
    const double wall = ms(t);
    if (cpu) cpu->push_back(threadCpuMs() - cpu0);
    return wall;
  }

  void close() {
    engine_.reset();
    duck_->close();
    database_->close();
    app::releaseAppServices().reset();
  }

  QString documents() const { return documents_.path(); }
  int sessions() const { return sessions_; }

  std::vector<double> saveMs, dailyMs, monthlyMs, dailyCpuMs, monthlyCpuMs, dailyAsRowsMs;
  std::size_t dailyRows = 0, monthlyRows = 0;
  std::vector<Start> firstStarts, secondStarts;

 private:
  int sessions_;
  int more_ = 0;  // sessions saved after the history
  QTemporaryDir documents_;
  QString appDirectory_, duckName_;
  std::shared_ptr<duck::DuckDBService> duck_;
  std::shared_ptr<db::VadavuvDatabase> database_;
  training::TrainingServices services_;
  std::unique_ptr<core::VadavuvMetricQuery> engine_;
};

// The slope of log(y) over log(x): the exponent that fits every size best.
double fittedExponent(const std::vector<std::pair<double, double>>& points) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (const auto& [x, y] : points) {
    if (!(x > 0 && y > 0)) continue;
    const double lx = std::log(x), ly = std::log(y);
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
    ++n;
  }
  const double d = n * sxx - sx * sx;
  return n >= 2 && d > 0 ? (n * sxy - sx * sy) / d : NAN;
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

  std::vector<int> sizes{1250, 2500, 5000, 10000, 20000};
  if (!args.isEmpty()) {
    sizes.clear();
    for (const QString& a : args) sizes.push_back(std::max(kWarmSessions + 1, a.toInt()));
  }
  std::sort(sizes.begin(), sizes.end());
  const int rounds = qEnvironmentVariableIsSet("VADAVUV_BENCH_RUNS")
                         ? std::max(1, qEnvironmentVariableIntValue("VADAVUV_BENCH_RUNS"))
                         : 15;

  std::vector<std::unique_ptr<Store>> stores;
  for (int n : sizes) stores.push_back(std::make_unique<Store>(n));
  // Warmed alike: a group saved, each query once.
  for (auto& s : stores) {
    s->open();
    s->saveMore(kWarmSessions);
    s->query(ui::RollupTimeframe::day, s->dailyRows);
    s->query(ui::RollupTimeframe::month, s->monthlyRows);
  }
  // The queries first, while every store holds its named count.
  for (int r = 0; r < rounds; ++r) {
    for (auto& s : stores) s->dailyMs.push_back(s->query(ui::RollupTimeframe::day, s->dailyRows, &s->dailyCpuMs));
    for (auto& s : stores) s->dailyAsRowsMs.push_back(s->query(ui::RollupTimeframe::day, s->dailyRows, nullptr, true));
    for (auto& s : stores)
      s->monthlyMs.push_back(s->query(ui::RollupTimeframe::month, s->monthlyRows, &s->monthlyCpuMs));
  }
  for (int r = 0; r < kSaveRounds; ++r)
    for (auto& s : stores) s->saveMs.push_back(s->saveMore(kMoreSessions));
  // The application's own opening, as a user's: a process of its own, the store closed here,
  // each first start right after an import of more sessions.
  for (auto& s : stores) s->close();
  for (int r = 0; r < kStartRounds; ++r) {
    for (auto& s : stores) {
      s->open();
      s->saveMore(kMoreSessions);
      s->close();
      s->firstStarts.push_back(startInChild(s->documents()));
      s->secondStarts.push_back(startInChild(s->documents()));
    }
  }

  bool missed = false;
  const Store& largest = *stores.back();
  for (const auto& sp : stores) {
    const Store& s = *sp;
    std::printf("%d sessions:\n", s.sessions());
    std::printf("  group save of %d more:   %7.2f ms a session (median of %d groups, %d to %d stored; target: at the "
                "largest within %.1fx its cost at the smallest)\n",
                kMoreSessions, median(s.saveMs), kSaveRounds, s.sessions(), s.sessions() + (kSaveRounds - 1) * kMoreSessions,
                kSaveGrowthTarget);
    const auto start = [&](const char* what, const std::vector<Start>& starts) {
      for (const Start& at : starts) {
        const bool miss = at.totalMs < 0 || at.totalMs >= kStartTargetMs;
        missed = missed || miss;
        std::printf("  %s start until input: %7.1f ms (target < %.0f ms)%s; window, database, DuckDB, settings, "
                    "first paint: %s\n",
                    what, at.totalMs, kStartTargetMs, over(miss), at.phases.constData());
      }
    };
    start("first ", s.firstStarts);
    start("second", s.secondStarts);
    const auto query = [&](const char* what, const std::vector<double>& at, const std::vector<double>& cpu,
                           std::size_t rows, double targetMs) {
      const double m = median(at);
      const bool held = s.sessions() >= 20000;
      const bool miss = held && !(m < targetMs);
      missed = missed || miss;
      std::printf("  whole-history %s query: %7.1f ms (%.2f us a session; fastest %.1f; processor %.1f), %zu rows", what,
                  m, 1000 * m / s.sessions(), *std::min_element(at.begin(), at.end()), median(cpu), rows);
      if (held) std::printf(" (target < %.0f ms at 20,000)", targetMs);
      else std::printf(" (target at 20,000 only)");
      std::printf("%s\n", over(miss));
    };
    query("daily  ", s.dailyMs, s.dailyCpuMs, s.dailyRows, kDailyQueryTargetMs);
    std::printf("  the same daily query with every row made at once: %7.1f ms (for reference)\n", median(s.dailyAsRowsMs));
    query("monthly", s.monthlyMs, s.monthlyCpuMs, s.monthlyRows, kMonthlyQueryTargetMs);
  }
  std::printf("(queries: medians of %d rounds, wall and the query thread's processor time; each round took every "
              "store in turn)\n",
              rounds);

  if (stores.size() >= 2) {
    const Store& smallest = *stores.front();
    std::printf("growth from %d to %d sessions (%.0fx), as an exponent fitted over the %zu sizes (1 is linear in the "
                "data):\n",
                smallest.sessions(), largest.sessions(), static_cast<double>(largest.sessions()) / smallest.sessions(),
                stores.size());
    const auto points = [&](auto figure) {
      std::vector<std::pair<double, double>> p;
      for (const auto& s : stores) p.emplace_back(s->sessions(), figure(*s));
      return p;
    };
    const double saveRatio = median(largest.saveMs) / median(smallest.saveMs);
    const bool saveMiss = !(saveRatio <= kSaveGrowthTarget);
    missed = missed || saveMiss;
    std::printf("  save a session:        %5.2fx its cost, exponent %.2f (flat is 0; target within %.1fx)%s\n",
                saveRatio, fittedExponent(points([](const Store& s) { return median(s.saveMs); })), kSaveGrowthTarget,
                over(saveMiss));
    const auto grows = [&](const char* what, double e, double target, bool atMost) {
      const bool miss = atMost ? !(e <= target) : !(e < target);
      missed = missed || miss;
      std::printf("  %s exponent %.3f (target %s %.2f)%s\n", what, e, atMost ? "<=" : "<", target, over(miss));
    };
    grows("daily query:          ", fittedExponent(points([](const Store& s) { return median(s.dailyMs); })),
          kDailyQueryExponentTarget, true);
    grows("monthly query:        ", fittedExponent(points([](const Store& s) { return median(s.monthlyMs); })),
          kMonthlyQueryExponentTarget, false);
    std::printf("  daily query as rows at once: exponent %.3f (for reference)\n",
                fittedExponent(points([](const Store& s) { return median(s.dailyAsRowsMs); })));
    // The same of the processor times: what the data costs with the machine's load taken out.
    std::printf("  daily query processor: exponent %.3f (for reference; the target is the wall time's)\n",
                fittedExponent(points([](const Store& s) { return median(s.dailyCpuMs); })));
    std::printf("  monthly query processor: exponent %.3f (for reference; the target is the wall time's)\n",
                fittedExponent(points([](const Store& s) { return median(s.monthlyCpuMs); })));
    const auto medianStart = [](const std::vector<Start>& starts) {
      std::vector<double> v;
      for (const Start& at : starts) v.push_back(at.totalMs);
      return median(v);
    };
    std::printf("  first start:           exponent %.2f of the medians (target: every start < %.0f ms)\n",
                fittedExponent(points([&](const Store& s) { return medianStart(s.firstStarts); })), kStartTargetMs);
    std::printf("  second start:          exponent %.2f of the medians (target: every start < %.0f ms)\n",
                fittedExponent(points([&](const Store& s) { return medianStart(s.secondStarts); })), kStartTargetMs);
  }
  std::printf(missed ? "some figures are OVER their targets\n" : "every figure within its target\n");
  return 0;
}
