// Generates a Garmin and a Polar account export (export_generator.h), imports each into a
// temporary app folder through the same runs the dialog starts, then imports each again, and
// prints phase times, records/s, the importer's peak memory (resident above the start, and less
// DuckDB's own memory) per export year of sessions and of wellness FIT nights, and whether the
// second import changed a row. Beside the process's virtual and resident peaks it sorts what the
// address space held at its largest by kind (address_space.h). The exports are written by a child
// process first (`--write-exports DIR` alone does only that), so those figures are the import's.
//
// The full-size figures are 3,000 activities over 10 years; `--activities N` (300 by default here,
// so that it runs in a few minutes on a shared machine) and `--years Y` (10) scale it;
// `--only-garmin` and `--only-polar` run one of the two; `--activity-days-per-group N` (28, as the
// app) sets how many Polar days one transaction saves; `--nights-per-batch N` (64, as the app)
// sets how many Garmin FIT nights the import holds before it saves them (a large N holds every
// night until the end, for comparison); `--exports DIR` imports the exports that
// `bench_export_import_ui --write-exports DIR` wrote instead of generating them.
// Every save runs the analyses the app runs after it (effort series, efficiency, best efforts,
// capacity, route matching, the app's own hooks); the timing includes the route matching left
// queued. `--without-analyses` saves without them, for comparison.
//
// First each provider's training sessions are imported alone into a store of their own, and
// beside that figure the bench prints its floor, taken in the same run: a bare DuckDB appender
// writing the rows the import stored into a scratch table of the stored table's own definition
// (columns, primary key, time index), in the groups the import saved, one transaction per group.
// `--group-sessions N` and `--group-samples N` set when a group is full (the import's own sizes
// otherwise); `--sessions-only` stops after these figures; `--without-floor` leaves the floor out
// (to profile the import alone).
#include "address_space.h"

#include <QProcess>
#include "export_generator.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_value.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "utils/uuid.h"
#include "utils/worker_thread.h"
#include "vadavuv_app/routes/route_matching_save_hooks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

using namespace vadavuv;

namespace {

long statusKb(const char* key) { return processStatusKb(key); }

// The process's resident peak over every run so far: the runs start peaks of their own.
long processResidentPeakKb = 0;

// Starts a new peak: the kernel sets the peak resident size to the present one, so that what the
// generation held does not count as the import's.
long resetPeakKb() {
  // The generator's freed buffers go back first, or the import's own trims would count as falls.
  processResidentPeakKb = std::max(processResidentPeakKb, statusKb("VmHWM:"));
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
  // On a worker's stack, as the app's own workers: the watch should not add to what it measures.
  PeakWatch() : thread_(kWorkerStackBytes, [this] {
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
  WorkerThread thread_;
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
    auto settings = std::make_shared<athlete::FileAthleteSettingsRepository>(dir.path());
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

// The groups an import saved, in order, each as the ids of the sessions it stored, and the time
// spent inside the saves.
struct SavedGroups {
  std::vector<QStringList> groups;
  double savingSeconds = 0;
  // The import's own group save, recording what it stored.
  training::SaveTrainingSessionsFunction recording(training::SaveTrainingSessionsFunction save) {
    return [this, save = std::move(save)](const std::vector<training::TrainingSession>& sessions,
                                          training::SaveTrainingSessionOptions options) {
      QElapsedTimer t;
      t.start();
      auto errors = save(sessions, options);
      savingSeconds += t.nsecsElapsed() / 1e9;
      QStringList ids;
      for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (i >= errors.size() || !errors[i]) ids << sessions[i].id;
      }
      groups.push_back(ids);
      return errors;
    };
  }
};

double loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ').front().toDouble();
}

// The floor of a sessions import: a bare appender writing the rows the import stored, session by
// session in the groups it saved them, one transaction per group, into a scratch table of the
// stored table's own definition (its columns, primary key and indexes) in an analytical database
// of its own. Only the appends and their commits are timed; reading the rows back is not.
class SessionsFloor {
 public:
  explicit SessionsFloor(duck::DuckDBService& stored) : service_(dir_.path(), QStringLiteral("floor.duckdb")) {
    service_.initialize();
    service_.setIdleCheckpointDelay(std::chrono::hours(24));
    std::vector<QString> definitions;
    stored.executeWithConnection([&](duck::DuckDBConnection& c) {
      const auto table = c.query(QStringLiteral("SELECT sql FROM duckdb_tables() WHERE table_name = 'training_samples'"));
      definitions.push_back(duck::toText(table.rows.at(0).at(0)).value_or(QString()));
      for (const auto& row : c.query(QStringLiteral("SELECT sql FROM duckdb_indexes() WHERE table_name = 'training_samples'")).rows)
        definitions.push_back(duck::toText(row.at(0)).value_or(QString()));
      const auto columns = c.query(QStringLiteral("SELECT column_name, data_type FROM duckdb_columns() WHERE table_name = "
                                                  "'training_samples' AND schema_name = 'main' ORDER BY column_index"));
      for (const auto& row : columns.rows)
        columns_.push_back({duck::toText(row.at(0)).value_or(QString()), typeOf(duck::toText(row.at(1)).value_or(QString()))});
    });
    service_.executeWithConnection([&](duck::DuckDBConnection& c) {
      for (QString sql : definitions) {
        sql.replace(QStringLiteral("training_samples"), QStringLiteral("floor_samples"));
        sql.replace(QStringLiteral("idx_"), QStringLiteral("idx_floor_"));
        c.execute(sql);
      }
    });
  }

  // Appends every group's rows as stored; returns the seconds the appends and commits took.
  double appendGroups(duck::DuckDBService& stored, const std::vector<QStringList>& groups) {
    std::map<QString, std::int32_t> ids;
    stored.executeWithConnection([&](duck::DuckDBConnection& c) {
      for (const auto& row : c.query(QStringLiteral("SELECT sqlite_session_id, duckdb_session_id FROM session_mapping")).rows)
        ids[duck::toText(row.at(0)).value_or(QString())] = static_cast<std::int32_t>(duck::toInt(row.at(1)).value_or(0));
    });
    double seconds = 0;
    for (const QStringList& group : groups) {
      std::vector<Rows> sessions;
      stored.executeWithConnection([&](duck::DuckDBConnection& c) {
        for (const QString& id : group) {
          const auto found = ids.find(id);
          if (found != ids.end()) sessions.push_back(read(c, found->second));
        }
      });
      QElapsedTimer t;
      t.start();
      service_.executeInTransaction([&](duck::DuckDBConnection& c) {
        for (const Rows& s : sessions) {
          if (s.count) c.appendColumns(QStringLiteral("floor_samples"), s.append(columns_), s.count);
        }
      });
      seconds += t.nsecsElapsed() / 1e9;
      rows_ += std::accumulate(sessions.begin(), sessions.end(), std::size_t{0},
                               [](std::size_t n, const Rows& s) { return n + s.count; });
    }
    return seconds;
  }
  std::size_t rows() const { return rows_; }
  void close() { service_.close(); }

 private:
  struct Column {
    QString name;
    duck::DuckColumnType type;
  };
  static duck::DuckColumnType typeOf(const QString& t) {
    if (t == QLatin1String("UTINYINT")) return duck::DuckColumnType::utinyint;
    if (t == QLatin1String("USMALLINT")) return duck::DuckColumnType::usmallint;
    if (t == QLatin1String("INTEGER")) return duck::DuckColumnType::integer;
    if (t == QLatin1String("BIGINT")) return duck::DuckColumnType::bigint;
    if (t == QLatin1String("FLOAT")) return duck::DuckColumnType::real;
    if (t == QLatin1String("TIMESTAMP")) return duck::DuckColumnType::timestamp;
    if (t == QLatin1String("DOUBLE")) return duck::DuckColumnType::doubleType;
    throw std::runtime_error("training_samples has a column of type " + t.toStdString());
  }
  // One session's rows, column by column in the table's order; a column with no value in any
  // row is left out of the append, as the save leaves it out.
  struct Rows {
    std::size_t count = 0;
    std::vector<std::vector<unsigned char>> values;
    std::vector<std::vector<std::uint8_t>> valid;
    std::vector<bool> any;
    std::vector<duck::DuckAppendColumn> append(const std::vector<Column>& columns) const {
      std::vector<duck::DuckAppendColumn> out;
      for (std::size_t k = 0; k < columns.size(); ++k) {
        if (any[k]) out.push_back({columns[k].name, columns[k].type, values[k].data(), valid[k].data(), false});
      }
      return out;
    }
  };
  Rows read(duck::DuckDBConnection& c, std::int32_t id) const {
    Rows r;
    r.values.resize(columns_.size());
    r.valid.resize(columns_.size());
    r.any.assign(columns_.size(), false);
    c.queryChunks(QStringLiteral("SELECT * FROM training_samples WHERE duckdb_session_id = $1 ORDER BY timestamp"),
                  {duck::DuckValue{int64_t{id}}}, [&](const duck::DuckChunk& chunk) {
                    for (std::size_t k = 0; k < columns_.size(); ++k) {
                      const duck::DuckColumnType type = columns_[k].type;
                      const std::size_t size = duck::duckColumnValueSize(type);
                      auto& values = r.values[k];
                      values.resize((r.count + chunk.size()) * size);
                      r.valid[k].resize(r.count + chunk.size());
                      for (std::size_t i = 0; i < chunk.size(); ++i) {
                        unsigned char* out = values.data() + (r.count + i) * size;
                        const bool has = !chunk.isNull(k, i);
                        r.valid[k][r.count + i] = has;
                        if (!has) continue;
                        r.any[k] = true;
                        switch (type) {
                          case duck::DuckColumnType::utinyint: *out = static_cast<std::uint8_t>(*chunk.integer(k, i)); break;
                          case duck::DuckColumnType::usmallint: {
                            const auto v = static_cast<std::uint16_t>(*chunk.integer(k, i));
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::integer: {
                            const auto v = static_cast<std::int32_t>(*chunk.integer(k, i));
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::bigint: {
                            const std::int64_t v = *chunk.integer(k, i);
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::real: {
                            const auto v = static_cast<float>(*chunk.real(k, i));
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::doubleType: {
                            const double v = *chunk.real(k, i);
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::timestamp: {
                            const std::int64_t v = *chunk.timestampMicros(k, i);
                            std::memcpy(out, &v, size);
                            break;
                          }
                          case duck::DuckColumnType::varchar: break;
                        }
                      }
                    }
                    r.count += chunk.size();
                  });
    return r;
  }

  QTemporaryDir dir_;
  duck::DuckDBService service_;
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
};

}  // namespace

// The hand-overs of the import's parse pools from its start: how often the consumer or a worker
// blocked waiting for the other.
struct PoolWaits {
  std::uint64_t start = integrations::history::parsePoolWaits.load();
  void print(std::size_t filesPerPiece, double seconds) const {
    const auto n = integrations::history::parsePoolWaits.load() - start;
    std::printf("  parse pool hand-overs (a day's files %zu to a piece): %llu, %.0f a second\n", filesPerPiece,
                static_cast<unsigned long long>(n), double(n) / std::max(seconds, 0.001));
  }
};

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are taken
  bench::AddressSpaceWatch space;
  space.doing("reading the exports");
  int activities = 300, years = 10;
  bool garminRun = true, polarRun = true, withAnalyses = true;
  std::size_t nightsPerBatch = integrations::history::ExportImportOptions{}.nightsPerBatch;
  std::size_t filesPerPiece = integrations::history::ExportImportOptions{}.dayFilesPerPiece;
  QString readFrom, writeTo;
  std::size_t sessionsPerGroup = 0, samplesPerGroup = 0;
  std::size_t activityDaysPerGroup = integrations::history::ExportImportOptions{}.activityDaysPerGroup;
  bool sessionsOnly = false, withFloor = true;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--activities")) activities = std::atoi(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--years")) years = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--only-garmin")) polarRun = false;
    if (!std::strcmp(argv[i], "--only-polar")) garminRun = false;
    if (!std::strcmp(argv[i], "--without-analyses")) withAnalyses = false;
    if (i + 1 < argc && !std::strcmp(argv[i], "--nights-per-batch")) nightsPerBatch = std::strtoull(argv[i + 1], nullptr, 10);
    if (i + 1 < argc && !std::strcmp(argv[i], "--files-per-piece")) filesPerPiece = std::strtoull(argv[i + 1], nullptr, 10);
    if (i + 1 < argc && !std::strcmp(argv[i], "--exports")) readFrom = QString::fromLocal8Bit(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--write-exports")) writeTo = QString::fromLocal8Bit(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--group-sessions")) sessionsPerGroup = std::strtoull(argv[i + 1], nullptr, 10);
    if (i + 1 < argc && !std::strcmp(argv[i], "--group-samples")) samplesPerGroup = std::strtoull(argv[i + 1], nullptr, 10);
    if (i + 1 < argc && !std::strcmp(argv[i], "--activity-days-per-group"))
      activityDaysPerGroup = std::strtoull(argv[i + 1], nullptr, 10);
    if (!std::strcmp(argv[i], "--sessions-only")) sessionsOnly = true;
    if (!std::strcmp(argv[i], "--without-floor")) withFloor = false;
  }
  QTemporaryDir work;
  QElapsedTimer t;
  t.start();
  bench::GeneratedExports exports;
  std::printf("saves %s the app's analyses\n", withAnalyses ? "with" : "without");
  if (!writeTo.isEmpty()) {
    exports = bench::generateExports(writeTo, activities, years);
    std::printf("generated: %d activities (%lld samples), %d years of sleep and daily summaries in %.1f s\n", activities,
                exports.sampleCount, years, t.elapsed() / 1000.0);
    return 0;
  }
  if (readFrom.isEmpty()) {
    // The exports are written by a child of its own: the generator's memory is not the import's,
    // and the address space below is the importer's alone.
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--write-exports"), work.path(), QStringLiteral("--activities"), QString::number(activities),
                  QStringLiteral("--years"), QString::number(years)});
    if (!writer.waitForFinished(-1) || writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
      std::fprintf(stderr, "writing the exports failed\n");
      return 1;
    }
    readFrom = work.path();
  }
  exports = bench::exportsIn(readFrom);
  std::printf("exports from %s\n", readFrom.toUtf8().constData());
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
    options.dayFilesPerPiece = filesPerPiece;
    const PoolWaits waits;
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
          space.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText).toStdString());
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
    waits.print(filesPerPiece, total);
    printReport(label, report, total);
  };
  auto runPolar = [&](Store& store, const char* label) {
    integrations::polar::PolarHistoryImportServices services;
    services.database = store.database.get();
    services.analytical = store.duckdb.get();
    services.saveSessions = training::saveTrainingSessions(*store.database, store.services);
    integrations::history::ExportImportOptions options;
    options.limits.scratchParent = work.path();
    options.dayFilesPerPiece = filesPerPiece;
    options.activityDaysPerGroup = activityDaysPerGroup;
    std::printf("  Polar activity days saved %zu to a transaction\n", activityDaysPerGroup);
    const PoolWaits waits;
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
          space.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText).toStdString());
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
    waits.print(filesPerPiece, phase.elapsed() / 1000.0);
    printReport(label, report, phase.elapsed() / 1000.0);
  };

  // The memory figures after one provider's import and re-import.
  const auto printPeaks = [&](Store& store) {
    const double peak = (statusKb("VmHWM:") - startKb) / 1024.0, duck = duckMemoryMb(*store.duckdb);
    std::printf("  importer peak: resident +%.0f MB above the start, DuckDB now %.0f MB, importer's own %.0f MB\n", peak,
                duck, peak - duck);
    // What an address-space limit (a container, `ulimit -v`) meets: the whole process so far,
    // beside the whole process's resident peak (the kernel keeps no virtual peak per run).
    const double virtualMb = statusKb("VmPeak:") / 1024.0,
                 residentMb = std::max(processResidentPeakKb, statusKb("VmHWM:")) / 1024.0;
    std::printf("  address space (the process's so far): virtual peak %.0f MB, resident peak %.0f MB, %.0f MB apart "
                "(target: 512 or less)%s\n",
                virtualMb, residentMb, virtualMb - residentMb, virtualMb - residentMb > 512 ? " OVER" : "");
    const auto [kb, at] = watch.peak();
    std::printf("  highest sampled resident +%.0f MB, while: %s\n", (kb - startKb) / 1024.0, at.toUtf8().constData());
    const auto [anonKb, anonAt] = watch.anonymousPeak();
    std::printf("  highest anonymous (heap) +%.0f MB above the start, less DuckDB now: %.0f MB, while: %s; mapped files now %.0f MB\n",
                (anonKb - startAnonKb) / 1024.0, (anonKb - startAnonKb) / 1024.0 - duck, anonAt.toUtf8().constData(),
                statusKb("RssFile:") / 1024.0);
    std::printf("  importer's own peak (anonymous less DuckDB, at progress reports) %.0f MB, while: %s\n", ownPeakMb,
                ownPeakAt.toUtf8().constData());
    space.print("  ");
  };

  // The sessions alone, each provider's into a store of its own, beside their floor.
  const auto sessionsFigure = [&](const char* provider, bool garminExport) {
    space.doing(std::string(provider) + " sessions alone");
    Store store(withAnalyses);
    SavedGroups saved;
    integrations::history::ExportImportOptions options;
    options.limits.scratchParent = work.path();
    options.sessionsPerGroup = sessionsPerGroup;
    options.samplesPerGroup = samplesPerGroup;
    const auto save = saved.recording(training::saveTrainingSessions(*store.database, store.services));
    const long beforeKb = resetPeakKb();
    const double loadBefore = loadAverage();
    QElapsedTimer phase;
    phase.start();
    integrations::history::ExportImportReport report;
    // Until the first file is read: finding and unpacking the files.
    double unpackedAt = 0;
    const auto progress = [&](const integrations::history::ExportImportProgress& p) {
      if (unpackedAt == 0 && p.kind == QLatin1String("trainingSession")) unpackedAt = phase.nsecsElapsed() / 1e9;
    };
    if (garminExport) {
      integrations::garmin::GarminHistoryImportServices services;
      services.database = store.database.get();
      services.analytical = store.duckdb.get();
      services.saveSessions = save;
      report = integrations::garmin::GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
          services, {GarminHistoryFileType::trainingSession}, progress, false, garmin, options);
    } else {
      integrations::polar::PolarHistoryImportServices services;
      services.database = store.database.get();
      services.analytical = store.duckdb.get();
      services.saveSessions = save;
      report = integrations::polar::PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
          services, polarZip, {integrations::polar::PolarHistoryFileType::trainingSession}, std::nullopt, std::nullopt,
          false, progress, options);
    }
    const double savedAt = phase.nsecsElapsed() / 1e9;
    store.finishAnalyses();
    const double seconds = phase.nsecsElapsed() / 1e9;
    const double loadAfter = loadAverage();
    const double peakMb = (statusKb("VmHWM:") - beforeKb) / 1024.0, duck = duckMemoryMb(*store.duckdb);
    const int imported = report.imported(QStringLiteral("trainingSession"));
    // What the import left in the store's log is checkpointed now, so that no idle checkpoint of
    // the store runs while the floor is taken.
    store.duckdb->setIdleCheckpointDelay(std::chrono::hours(24));
    store.duckdb->checkpoint();
    space.doing(std::string(provider) + " sessions' floor");
    SessionsFloor floor(*store.duckdb);
    const double floorSeconds = withFloor ? floor.appendGroups(*store.duckdb, saved.groups) : 0.0;
    std::printf("%s sessions alone: %d imported in %.2f s (in the saves %.2f s), %zu samples in %zu groups; "
                "peak resident +%.0f MB (DuckDB now %.0f MB); load %.1f then %.1f\n",
                provider, imported, seconds, saved.savingSeconds, floor.rows(), saved.groups.size(), peakMb, duck,
                loadBefore, loadAfter);
    std::printf("  unpacking until %.2f s, the route matching left queued %.2f s\n", unpackedAt, seconds - savedAt);
    std::printf("  floor (a bare appender of the same rows, same groups, one transaction each): %.2f s; "
                "import / floor %.2f (target 1.3)%s\n",
                floorSeconds, floorSeconds > 0 ? seconds / floorSeconds : 0.0,
                floorSeconds > 0 && seconds / floorSeconds > 1.3 ? " OVER" : "");
    floor.close();
    store.duckdb->close();
    store.database->close();
  };
  if (garminRun) sessionsFigure("Garmin", true);
  if (polarRun) sessionsFigure("Polar", false);
  if (sessionsOnly) return 0;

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
