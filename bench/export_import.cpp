// Generates a Garmin and a Polar account export (export_generator.h), imports each into a
// temporary app folder through the same runs the dialog starts, then imports each again, and
// prints phase times, records/s, the importer's peak memory (resident above the start, and less
// DuckDB's own memory) per export year of sessions and of wellness FIT nights, and whether the
// second import changed a row.
//
// The full-size figures are 3,000 activities over 10 years; `--activities N` (300 by default here,
// so that it runs in a few minutes on a shared machine) and `--years Y` (10) scale it;
// `--only-garmin` and `--only-polar` run one of the two; `--nights-per-batch N` (64, as the app)
// sets how many Garmin FIT nights the import holds before it saves them (a large N holds every
// night until the end, for comparison); `--exports DIR` imports the exports that
// `bench_export_import_ui --write-exports DIR` wrote instead of generating them.
// Every save runs the analyses the app runs after it (effort series, efficiency, best efforts,
// capacity, route matching, the app's own hooks); the timing includes the route matching left
// queued. `--without-analyses` saves without them, for comparison.
#include "export_generator.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_value.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/settings/data/repositories/file_athlete_settings_repository.h"
#include "features/training/data/save_session.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"
#include "utils/process_time_zone.h"
#include "utils/uuid.h"
#include "vadavuv_app/routes/route_matching_save_hooks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace vadavuv;

namespace {

long statusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(key)) return line.mid(static_cast<int>(std::strlen(key))).trimmed().split(' ').front().toLong();
  }
  return 0;
}

// Starts a new peak: the kernel sets the peak resident size to the present one, so that what the
// generation held does not count as the import's.
long resetPeakKb() {
  // The generator's freed buffers go back first, or the import's own trims would count as falls.
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
  return statusKb("VmRSS:");
}

// What the allocator has handed out and not had back, over all its arenas (DuckDB's included).
double heapInUseMb() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double duckMemoryMb(duck::DuckDBService& duckdb) {
  return duckdb.executeWithConnection([](duck::DuckDBConnection& c) {
    const auto r = c.query(QStringLiteral("SELECT CAST(SUM(memory_usage_bytes) AS VARCHAR) FROM duckdb_memory()"));
    return duck::toText(r.rows.at(0).at(0)).value_or(QStringLiteral("0")).toDouble() / (1024.0 * 1024.0);
  });
}

// Samples the resident size every 10 ms and keeps the highest with what the run was doing then.
class PeakWatch {
 public:
  PeakWatch() : thread_([this] {
          while (!stop_) {
            const long kb = statusKb("VmRSS:");
            const long anonKb = statusKb("RssAnon:");
            {
              std::lock_guard lock(mutex_);
              if (kb > peakKb_) {
                peakKb_ = kb;
                peakAt_ = doing_;
              }
              if (anonKb > peakAnonKb_) {
                peakAnonKb_ = anonKb;
                peakAnonAt_ = doing_;
              }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  ~PeakWatch() {
    stop_ = true;
    thread_.join();
  }
  void doing(const QString& what) {
    std::lock_guard lock(mutex_);
    doing_ = what;
  }
  void reset() {
    std::lock_guard lock(mutex_);
    peakKb_ = 0;
    peakAnonKb_ = 0;
  }
  std::pair<long, QString> peak() {
    std::lock_guard lock(mutex_);
    return {peakKb_, peakAt_};
  }
  // Heap and other anonymous memory only: not the pages of the mapped database file.
  std::pair<long, QString> anonymousPeak() {
    std::lock_guard lock(mutex_);
    return {peakAnonKb_, peakAnonAt_};
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  long peakKb_ = 0, peakAnonKb_ = 0;
  QString doing_, peakAt_, peakAnonAt_;
  std::thread thread_;
};

// What the analyses after each save left, so that a run shows they ran.
void printAnalysesRows(db::Database& database) {
  const auto count = [&](const char* table) {
    const auto rows = database.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return db::sqlValueToString(rows.front().values().front());
  };
  std::printf("  analyses stored: %s power best efforts, %s capacity estimates, %s route matches\n",
              count("power_best_efforts").toUtf8().constData(), count("capacity_estimates").toUtf8().constData(),
              count("route_session_matches").toUtf8().constData());
}

QString rowsDigest(db::Database& database) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const char* sql : {"SELECT id, start_time, end_time FROM training_sessions ORDER BY id",
                          "SELECT * FROM garmin_sleeps ORDER BY summary_id",
                          "SELECT * FROM garmin_daily_activity_entities ORDER BY summary_id",
                          "SELECT * FROM polar_activity_summary ORDER BY date",
                          "SELECT * FROM polar_sleeps ORDER BY date", "SELECT * FROM devices ORDER BY id"}) {
    for (const auto& row : database.select(QString::fromLatin1(sql))) {
      for (const auto& v : row.values()) hash.addData(db::sqlValueToString(v).toUtf8());
    }
  }
  return QString::fromLatin1(hash.result().toHex().left(16));
}

struct Store {
  QTemporaryDir dir;
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> duckdb;
  std::shared_ptr<app::RouteMatchingSaveHooks> hooks;
  training::TrainingServices services;
  explicit Store(bool withAnalyses) {
    database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
    duckdb = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
    duckdb->initialize();
    services.analytical = duckdb;
    // The app's settings file, as an athlete who has entered their thresholds has it.
    auto settings = std::make_shared<athlete::FileAthleteSettingsRepository>(dir.path(), false);
    athlete::AthleteSettingsChanges entered;
    entered.ftp = 260;
    entered.maxHeartRate = 188;
    entered.lthr = std::int64_t{168};
    entered.onboardingCompleted = true;
    settings->saveAthleteSettings(athlete::AthleteSettings::defaultSettings().copyWith(entered));
    services.athleteSettings = settings;
    // As the app registers them (registerSaveAnalyses).
    if (withAnalyses) {
      hooks = std::make_shared<app::RouteMatchingSaveHooks>(services.athleteSettings, std::make_shared<Uuid>());
      services.saveHooks = hooks;
    }
  }
  // The route matching still queued is part of the import's time.
  void finishAnalyses() {
    if (hooks) hooks->waitForRouteMatching();
  }
};

// Memory at every third year of an export's sessions (their progress reports), to show whether
// the importer grows with the years; its own part is the anonymous memory less DuckDB's.
struct SessionYears {
  int years;
  long startKb, startAnonKb;
  int firstDone = -1, lastYear = -1;
  void progress(Store& store, const integrations::history::ExportImportProgress& p) {
    if (p.total <= 0 || p.kind != QLatin1String("trainingSession")) return;
    if (firstDone < 0) firstDone = p.done;
    const int year = (p.done - firstDone) * years / std::max(1, p.total - firstDone);
    if (year == lastYear || year == 0 || year % 3 != 0) return;
    lastYear = year;
    const double anon = (statusKb("RssAnon:") - startAnonKb) / 1024.0, duck = duckMemoryMb(*store.duckdb);
    std::printf("    year %2d of sessions: resident +%.0f MB (peak +%.0f MB), anonymous +%.0f MB, DuckDB %.0f MB, "
                "own %.0f MB\n",
                year, (statusKb("VmRSS:") - startKb) / 1024.0, (statusKb("VmHWM:") - startKb) / 1024.0, anon, duck,
                anon - duck);
    std::printf("      heap in use %.0f MB\n", heapInUseMb());
  }
};

void printReport(const char* name, const integrations::history::ExportImportReport& report, double seconds) {
  int records = 0;
  for (const auto& [kind, r] : report.kinds) {
    records += r.imported + r.alreadyStored;
    std::printf("    %-16s imported %6d  already stored %6d  refused %4zu\n", kind.toUtf8().constData(), r.imported,
                r.alreadyStored, r.refused.size());
  }
  std::printf("  %s: %.2f s, %d files, %d records, %.0f records/s\n", name, seconds, report.filesTotal, records,
              seconds > 0 ? records / seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are taken
  int activities = 300, years = 10;
  bool garminRun = true, polarRun = true, withAnalyses = true;
  std::size_t nightsPerBatch = integrations::history::ExportImportOptions{}.nightsPerBatch;
  QString readFrom;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--activities")) activities = std::atoi(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--years")) years = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--only-garmin")) polarRun = false;
    if (!std::strcmp(argv[i], "--only-polar")) garminRun = false;
    if (!std::strcmp(argv[i], "--without-analyses")) withAnalyses = false;
    if (i + 1 < argc && !std::strcmp(argv[i], "--nights-per-batch")) nightsPerBatch = std::strtoull(argv[i + 1], nullptr, 10);
    if (i + 1 < argc && !std::strcmp(argv[i], "--exports")) readFrom = QString::fromLocal8Bit(argv[i + 1]);
  }
  QTemporaryDir work;
  QElapsedTimer t;
  t.start();
  bench::GeneratedExports exports;
  std::printf("saves %s the app's analyses\n", withAnalyses ? "with" : "without");
  if (!readFrom.isEmpty()) {
    exports = bench::exportsIn(readFrom);
    std::printf("exports from %s\n", readFrom.toUtf8().constData());
  } else {
    exports = bench::generateExports(work.path(), activities, years);
    std::printf("generated: %d activities (%lld samples), %d years of sleep and daily summaries in %.1f s\n", activities,
                exports.sampleCount, years, t.elapsed() / 1000.0);
  }
  const QString& garmin = exports.garminFolder;
  const QString& polarZip = exports.polarZip;

  long startKb = statusKb("VmRSS:");
  long startAnonKb = statusKb("RssAnon:");
  PeakWatch watch;
  // The importer's own memory: anonymous memory above the start less DuckDB's, taken every 25th
  // progress report (on the run's thread, between saves).
  double ownPeakMb = 0;
  QString ownPeakAt;
  int reports = 0;
  auto takeOwn = [&](duck::DuckDBService& duckdb, const QString& doing) {
    if (++reports % 25 != 0) return;
    const double own = (statusKb("RssAnon:") - startAnonKb) / 1024.0 - duckMemoryMb(duckdb);
    if (own > ownPeakMb) {
      ownPeakMb = own;
      ownPeakAt = doing;
    }
  };
  using integrations::garmin::GarminHistoryFileType;
  auto runGarmin = [&](Store& store, const char* label) {
    integrations::garmin::GarminHistoryImportServices services;
    services.database = store.database.get();
    services.analytical = store.duckdb.get();
    services.saveSessions = training::saveTrainingSessions(*store.database, store.services);
    integrations::history::ExportImportOptions options;
    options.limits.scratchParent = work.path();
    options.nightsPerBatch = nightsPerBatch;
    QElapsedTimer phase;
    phase.start();
    double filesAt = 0, mergeAt = 0;
    SessionYears sessionYears{years, startKb, startAnonKb};
    // The wellness FIT files come an archive a year, in the order of their years: the importer's
    // own memory (anonymous above the start less DuckDB's) is taken every 10th night, its highest
    // kept per year, then over the last year's days of monitoring.
    std::vector<double> nightYearPeakMb(static_cast<std::size_t>(years) + 1, 0.0);
    int wellnessFiles = 0;
    auto takeNightYear = [&] {
      const int slot = std::min(years, wellnessFiles / 365);
      if (++wellnessFiles % 10 != 0) return;
      const double own = (statusKb("RssAnon:") - startAnonKb) / 1024.0 - duckMemoryMb(*store.duckdb);
      nightYearPeakMb[static_cast<std::size_t>(slot)] = std::max(nightYearPeakMb[static_cast<std::size_t>(slot)], own);
    };
    const auto report = integrations::garmin::GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
        services,
        {GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyWellness,
         GarminHistoryFileType::dailyActivity},
        [&](const integrations::history::ExportImportProgress& p) {
          watch.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          takeOwn(*store.duckdb, QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          if (p.statusText.startsWith(QLatin1String("Processing")) && filesAt == 0) filesAt = phase.elapsed() / 1000.0;
          if (p.statusText.startsWith(QLatin1String("Merging data")) && mergeAt == 0) mergeAt = phase.elapsed() / 1000.0;
          sessionYears.progress(store, p);
          if (p.kind == QLatin1String("dailyActivity") && p.statusText.startsWith(QLatin1String("Processing"))) takeNightYear();
        },
        false, garmin, options);
    store.finishAnalyses();
    const double total = phase.elapsed() / 1000.0;
    std::printf("  wellness FIT nights, the importer's own peak per year (MB):");
    for (int y = 0; y < years; ++y) std::printf(" %d: %.0f", y + 1, nightYearPeakMb[static_cast<std::size_t>(y)]);
    std::printf("; days of monitoring: %.0f (target < 300 and flat)\n", nightYearPeakMb.back());
    std::printf("  phases: discovery and unpacking %.2f s, files %.2f s, merge and save %.2f s\n", filesAt,
                mergeAt - filesAt, total - mergeAt);
    printReport(label, report, total);
  };
  auto runPolar = [&](Store& store, const char* label) {
    integrations::polar::PolarHistoryImportServices services;
    services.database = store.database.get();
    services.analytical = store.duckdb.get();
    services.saveSessions = training::saveTrainingSessions(*store.database, store.services);
    integrations::history::ExportImportOptions options;
    options.limits.scratchParent = work.path();
    QElapsedTimer phase;
    phase.start();
    QString lastKind;
    SessionYears sessionYears{years, startKb, startAnonKb};
    using integrations::polar::PolarHistoryFileType;
    const auto report = integrations::polar::PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, polarZip,
        {PolarHistoryFileType::activity, PolarHistoryFileType::trainingSession, PolarHistoryFileType::hr247,
         PolarHistoryFileType::sleepResult, PolarHistoryFileType::sleepScore},
        std::nullopt, std::nullopt, false,
        [&](const integrations::history::ExportImportProgress& p) {
          watch.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          takeOwn(*store.duckdb, QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          sessionYears.progress(store, p);
          if (p.kind != lastKind && !p.kind.isEmpty()) {
            if (!lastKind.isEmpty()) {
              std::printf("    %s until %.2f s (resident +%.0f MB, peak +%.0f MB, anonymous +%.0f MB, DuckDB %.0f MB)\n",
                          lastKind.toLatin1().constData(), phase.elapsed() / 1000.0, (statusKb("VmRSS:") - startKb) / 1024.0,
                          (statusKb("VmHWM:") - startKb) / 1024.0, (statusKb("RssAnon:") - startAnonKb) / 1024.0,
                          duckMemoryMb(*store.duckdb));
              std::printf("      heap in use %.0f MB\n", heapInUseMb());
            }
            lastKind = p.kind;
          }
        },
        options);
    store.finishAnalyses();
    if (!lastKind.isEmpty()) std::printf("    %s until %.2f s\n", lastKind.toLatin1().constData(), phase.elapsed() / 1000.0);
    printReport(label, report, phase.elapsed() / 1000.0);
  };

  // The memory figures after one provider's import and re-import.
  const auto printPeaks = [&](Store& store) {
    const double peak = (statusKb("VmHWM:") - startKb) / 1024.0, duck = duckMemoryMb(*store.duckdb);
    std::printf("  importer peak: resident +%.0f MB above the start, DuckDB now %.0f MB, importer's own %.0f MB\n", peak,
                duck, peak - duck);
    const auto [kb, at] = watch.peak();
    std::printf("  highest sampled resident +%.0f MB, while: %s\n", (kb - startKb) / 1024.0, at.toUtf8().constData());
    const auto [anonKb, anonAt] = watch.anonymousPeak();
    std::printf("  highest anonymous (heap) +%.0f MB above the start, less DuckDB now: %.0f MB, while: %s; mapped files now %.0f MB\n",
                (anonKb - startAnonKb) / 1024.0, (anonKb - startAnonKb) / 1024.0 - duck, anonAt.toUtf8().constData(),
                statusKb("RssFile:") / 1024.0);
    std::printf("  importer's own peak (anonymous less DuckDB, at progress reports) %.0f MB, while: %s\n", ownPeakMb,
                ownPeakAt.toUtf8().constData());
  };

  if (garminRun) {
    Store store(withAnalyses);
    startKb = resetPeakKb();
    startAnonKb = statusKb("RssAnon:");
    watch.reset();
    ownPeakMb = 0;
    std::printf("Garmin export (FIT nights saved %zu at a time)\n", nightsPerBatch);
    runGarmin(store, "import");
    printAnalysesRows(*store.database);
    const QString before = rowsDigest(*store.database);
    runGarmin(store, "re-import");
    std::printf("  rows after re-import %s (digest %s)\n", rowsDigest(*store.database) == before ? "unchanged" : "CHANGED",
                before.toLatin1().constData());
    printPeaks(store);
    store.duckdb->close();
    store.database->close();
  }
  if (polarRun) {
    Store store(withAnalyses);
    startKb = resetPeakKb();
    startAnonKb = statusKb("RssAnon:");
    watch.reset();
    ownPeakMb = 0;
    std::printf("Polar export\n");
    runPolar(store, "import");
    printAnalysesRows(*store.database);
    const QString before = rowsDigest(*store.database);
    runPolar(store, "re-import");
    std::printf("  rows after re-import %s\n", rowsDigest(*store.database) == before ? "unchanged" : "CHANGED");
    printPeaks(store);
    store.duckdb->close();
    store.database->close();
  }
  std::printf("UI thread: these runs do not touch it; bench_export_import_ui measures its stalls while the app imports\n");
  return 0;
}
