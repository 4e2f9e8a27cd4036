// Imports FIT and TCX files through the manual import use case into a temporary app directory and
// prints per file the parse time, the save time (with the post-save analyses the application
// runs, each timed) and the stored session's summary. Without file arguments it generates a
// 10-hour 1 Hz FIT file (Garmin and another maker) and a 1-hour TCX file, imports the three
// `--runs` times (11 by default, so that one slow sync of the disk does not move the median; each run's rides on days of their own) and prints the median and
// the worst of every figure. `--no-analyses` saves as a save without analyses does. Saves leave
// the checkpoint of the analytical log to the idle worker; after each run the bench checkpoints
// what the run left, timed apart, as the idle worker would (`--no-checkpoints`: leave it all to
// the end). `--duckdb-defaults` runs with DuckDB's own thread pool and automatic checkpoint (in
// the commit that takes the log past 16 MB), for comparison.
//
// Beside each import it prints its floor, what the machine must do at the least: a CRC-only pass
// over the file's bytes and a bare DuckDB append of the stored rows (the median of three, each in
// one transaction, as the save commits them) into a scratch table with the same columns and
// keys, in an analytical database of its own so that the figures of the import's own database
// stay as they are. Beside the parse step (file read and parse, on the import's worker thread) it
// prints the bare parser over the same bytes already in memory, on this thread. Beside the save's
// wall time it prints its processor time, on the save's own thread and in the whole process, so a
// wall time spent waiting (a disk sync, a busy machine) shows as such. Beside both it prints their
// page faults: memory the allocator gave back to the system between imports and takes again.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/util/zone_calculator/zone_calculator.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "data/duckdb/duckdb_connection.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "vadavuv_fit_codec/src/utils/crc.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

constexpr std::int64_t kFirstStartMs = 1714804200000;  // 2024-05-04 06:30 UTC
constexpr std::int64_t kDayMs = 86'400'000;
// Each generated ride starts on its own day: lap ids are start instants, and rides that share
// one would share lap rows.
std::int64_t kStartMs = kFirstStartMs;

void set(fit::DataMessage& m, int id, fit::Value v) { fit::setFieldValue(m, id, std::move(v)); }

QByteArray generatedFit(int seconds, int lapSeconds, int manufacturer) {
  fit::FitFileBuilder builder;
  auto id = std::make_shared<fit::FileIdMessage>();
  id->setType(4);
  id->setManufacturer(manufacturer);
  id->setProduct(3113);
  id->setSerialNumber(3990000000LL);
  id->setTimeCreated(kStartMs + manufacturer);
  builder.add(id);
  for (int i = 1; i <= seconds; ++i) {
    auto r = std::make_shared<fit::RecordMessage>();
    const double x = i;
    set(*r, 253, std::int64_t{kStartMs + i * 1000LL});
    set(*r, 0, 60.17 + x * 1e-6);
    set(*r, 1, 24.94 + x * 1e-6);
    set(*r, 5, x * 8.0);
    set(*r, 73, 8.0 + std::sin(x / 60.0));
    set(*r, 78, 100.0 + std::sin(x / 600.0) * 20.0);
    set(*r, 3, std::int64_t{120 + i % 40});
    set(*r, 4, std::int64_t{88});
    set(*r, 7, std::int64_t{200 + i % 50});
    builder.add(r);
  }
  for (int l = 0; l * lapSeconds < seconds; ++l) {
    auto lap = std::make_shared<fit::LapMessage>();
    set(*lap, 2, std::int64_t{kStartMs + l * lapSeconds * 1000LL});
    set(*lap, 7, static_cast<double>(std::min(lapSeconds, seconds - l * lapSeconds)));
    set(*lap, 9, lapSeconds * 8.0);
    set(*lap, 13, 8.0);
    set(*lap, 14, 9.0);
    builder.add(lap);
  }
  auto s = std::make_shared<fit::SessionMessage>();
  set(*s, 2, std::int64_t{kStartMs});
  set(*s, 7, static_cast<double>(seconds));
  set(*s, 5, std::int64_t{2});
  set(*s, 110, std::string("Road Bike"));
  set(*s, 9, seconds * 8.0);
  set(*s, 124, 8.0);
  set(*s, 125, 9.0);
  set(*s, 11, std::int64_t{seconds / 4});
  builder.add(s);
  const auto bytes = builder.build().toBytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray generatedTcx(int seconds, int lapSeconds) {
  QString out = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase "
      "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\"><Activities><Activity Sport=\"Biking\">");
  auto iso = [](std::int64_t ms) {
    return DateTime::utcFromMilliseconds(ms).toIso8601String();
  };
  for (int l = 0; l * lapSeconds < seconds; ++l) {
    const int from = l * lapSeconds;
    const int to = std::min(seconds, from + lapSeconds);
    out += QStringLiteral("<Lap StartTime=\"%1\"><TotalTimeSeconds>%2</TotalTimeSeconds><DistanceMeters>%3"
                          "</DistanceMeters><MaximumSpeed>9</MaximumSpeed><Calories>10</Calories><Track>")
               .arg(iso(kStartMs + from * 1000LL))
               .arg(to - from)
               .arg((to - from) * 8.0);
    for (int i = from + 1; i <= to; ++i) {
      const double x = i;
      out += QStringLiteral("<Trackpoint><Time>%1</Time><Position><LatitudeDegrees>%2</LatitudeDegrees>"
                            "<LongitudeDegrees>%3</LongitudeDegrees></Position><AltitudeMeters>%4</AltitudeMeters>"
                            "<DistanceMeters>%5</DistanceMeters><HeartRateBpm><Value>%6</Value></HeartRateBpm>"
                            "<Cadence>88</Cadence><Extensions><ns3:TPX><ns3:Speed>%7</ns3:Speed></ns3:TPX>"
                            "</Extensions></Trackpoint>")
                 .arg(iso(kStartMs + i * 1000LL))
                 .arg(60.17 + x * 1e-6, 0, 'f', 7)
                 .arg(24.94 + x * 1e-6, 0, 'f', 7)
                 .arg(100.0 + std::sin(x / 600.0) * 20.0, 0, 'f', 2)
                 .arg(x * 8.0, 0, 'f', 1)
                 .arg(120 + i % 40)
                 .arg(8.0 + std::sin(x / 60.0), 0, 'f', 3);
    }
    out += QStringLiteral("</Track></Lap>");
  }
  out += QStringLiteral("</Activity></Activities></TrainingCenterDatabase>");
  return out.toUtf8();
}

// Resident memory figures of this process in MB from /proc/self/status ("VmHWM", "VmRSS").
double statusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0.0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(std::strlen(key)) + 1).trimmed().split(' ').front().toDouble() / 1024.0;
  }
  return 0.0;
}

// Starts a new peak: the high-water mark drops to the current resident size.
void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

double msSince(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Processor time of the calling thread or of the whole process, in milliseconds.
double cpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Page faults (minor and major) of the calling thread or of the whole process so far: memory
// the allocator gave back and took again, or took for the first time, is paid for in these.
long pageFaults(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_minflt + u.ru_majflt;
}

// A save's processor time beside its wall time: what the save's own thread and the whole process
// (DuckDB's threads too) spent, so a wall time that waited for a disk sync or a processor shows
// as such; and the page faults of both. The save runs on the import's worker; the figures are
// read after fileHandled. `processFaultsAtStart` is the process's count as the save began: the
// parse ends there.
struct SaveClock {
  std::atomic<double> wallMs{0}, threadMs{0}, processMs{0};
  std::atomic<long> threadFaults{0}, processFaults{0}, processFaultsAtStart{0};
  SaveTrainingSessionFunction around(SaveTrainingSessionFunction save) {
    return [this, save = std::move(save)](const TrainingSession& s, SaveTrainingSessionOptions options) {
      QElapsedTimer wall;
      wall.start();
      const double thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), process0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
      const long threadFaults0 = pageFaults(RUSAGE_THREAD), processFaults0 = pageFaults(RUSAGE_SELF);
      processFaultsAtStart = processFaults0;
      struct Taken {
        SaveClock& c;
        QElapsedTimer& wall;
        double thread0, process0;
        long threadFaults0, processFaults0;
        ~Taken() {
          c.wallMs = msSince(wall);
          c.threadMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0;
          c.processMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0;
          c.threadFaults = pageFaults(RUSAGE_THREAD) - threadFaults0;
          c.processFaults = pageFaults(RUSAGE_SELF) - processFaults0;
        }
      } taken{*this, wall, thread0, process0, threadFaults0, processFaults0};
      save(s, std::move(options));
    };
  }
};

struct AnalysisTimes {
  double efficiencyMs = 0.0, effortMs = 0.0, bestEffortsMs = 0.0, capacityMs = 0.0;
};

// The application's post-save analyses, each call timed.
class TimedAnalyses : public SessionSaveHooks {
 public:
  explicit TimedAnalyses(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settings)
      : inner_(std::move(settings)) {}

  std::optional<EfficiencyFigures> computeEfficiency(const TrainingSession& s) override {
    QElapsedTimer t;
    t.start();
    auto out = inner_.computeEfficiency(s);
    times.efficiencyMs += msSince(t);
    return out;
  }
  TrainingSession calculateEffort(const TrainingSession& s) override {
    QElapsedTimer t;
    t.start();
    auto out = inner_.calculateEffort(s);
    times.effortMs += msSince(t);
    return out;
  }
  void upsertPowerBestEfforts(db::Database& d, const TrainingSession& s) override {
    QElapsedTimer t;
    t.start();
    inner_.upsertPowerBestEfforts(d, s);
    times.bestEffortsMs += msSince(t);
  }
  void estimateCapacity(db::Database& d, const TrainingSession& s) override {
    QElapsedTimer t;
    t.start();
    inner_.estimateCapacity(d, s);
    times.capacityMs += msSince(t);
  }

  void reset() { times = {}; }
  double totalMs() const { return times.efficiencyMs + times.effortMs + times.bestEffortsMs + times.capacityMs; }

  AnalysisTimes times;

 private:
  AnalyticsSaveHooks inner_;
};

// The floor of an import: a CRC pass over the file and a bare append of its rows.
class ImportFloor {
 public:
  ImportFloor() : service_(dir_.path(), QStringLiteral("floor.duckdb")) {
    service_.initialize();
    service_.setIdleCheckpointDelay(std::chrono::hours(24));
    // The scratch table: the stored table's own definition (columns, keys) and its time index.
    service_.executeWithConnection([](duck::DuckDBConnection& c) {
      const auto r = c.query(QStringLiteral("SELECT sql FROM duckdb_tables() WHERE table_name = 'training_samples'"));
      QString sql = duck::toText(r.rows.at(0).at(0)).value_or(QString());
      sql.replace(QStringLiteral("training_samples"), QStringLiteral("floor_samples"));
      c.execute(sql);
      c.execute(QStringLiteral("CREATE INDEX idx_floor_time ON floor_samples (timestamp)"));
    });
  }

  double crcPassMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QByteArray data = f.readAll();
    volatile std::uint16_t sink = 0;
    QElapsedTimer t;
    t.start();
    sink = fit::crc16({reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    (void)sink;
    return msSince(t);
  }

  // The parser by itself over the file's bytes, read beforehand: parseFit, or the UTF-8 text and
  // parseTcx.
  double bareParseMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    const QByteArray data = f.readAll();
    QElapsedTimer t;
    t.start();
    if (path.endsWith(QStringLiteral(".fit"), Qt::CaseInsensitive)) {
      // Alone, as the import parses it.
      fitparser::FitParseOptions options;
      options.alone = true;
      (void)fitparser::parseFit({reinterpret_cast<const std::uint8_t*>(data.constData()),
                                 static_cast<std::size_t>(data.size())},
                                options);
    } else {
      (void)tcxparser::parseTcx(QString::fromUtf8(data));
    }
    return msSince(t);
  }

  // The rows of the stored session appended under a session id of their own, then committed;
  // the median of three such appends, right after the import, so that one slow moment of the
  // disk or of a neighbour does not make the floor.
  double bareAppendMs(const TrainingSession& stored) {
    const TrainingSampleColumns columns = buildTrainingSampleColumns(stored);
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
      const std::int32_t id = ++lastId_;
      std::vector<duck::DuckAppendColumn> append;
      append.push_back({QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, &id, nullptr, true});
      for (auto& column : columns.appendColumns()) append.push_back(std::move(column));
      QElapsedTimer t;
      t.start();
      service_.executeInTransaction(
          [&](duck::DuckDBConnection& c) { c.appendColumns(QStringLiteral("floor_samples"), append, columns.rowCount()); });
      times.push_back(msSince(t));
    }
    std::sort(times.begin(), times.end());
    return times[1];
  }

  void close() { service_.close(); }

 private:
  QTemporaryDir dir_;
  duck::DuckDBService service_;
  std::int32_t lastId_ = 0;
};

// Every figure of every run, by file kind, in the order first met.
bool isTenHourRide(const QString& name) { return name.startsWith(QLatin1String("ride-10h")); }

struct Figures {
  std::vector<QString> kinds;
  std::map<QString, std::map<QString, std::vector<double>>> values;
  std::vector<QString> names;  // figure names in print order
  std::map<QString, int> decimals;  // 1 unless given
  // The save and the whole import of a 10-hour ride as the README gives them, and the import
  // beside its floor; a short file's fixed costs are not held to them.
  const std::map<QString, double> targets{{QStringLiteral("save ms"), 150},
                                          {QStringLiteral("import total ms"), 300},
                                          {QStringLiteral("import / (CRC pass + bare append)"), 1.3}};
  void add(const QString& kind, const QString& name, double v, int places = 1) {
    if (places != 1) decimals[name] = places;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    values[kind][name].push_back(v);
  }
  void print() const {
    for (const QString& kind : kinds) {
      std::printf("%s:\n", qPrintable(kind));
      for (const QString& name : names) {
        auto it = values.at(kind).find(name);
        if (it == values.at(kind).end()) continue;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const int places = decimals.count(name) ? decimals.at(name) : 1;
        std::printf("  %-36s median %8.*f  worst %8.*f  (%zu runs)", qPrintable(name), places, v[v.size() / 2],
                    places, v.back(), v.size());
        // The median is held to the target.
        if (const auto t = targets.find(name); t != targets.end() && isTenHourRide(kind))
          std::printf("  (target < %.*f)%s", places, t->second, v[v.size() / 2] < t->second ? "" : "  OVER");
        std::printf("\n");
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  auto service = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  service->initialize();
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  training::TrainingServices services;
  services.analytical = service;
  services.athleteSettings = std::make_shared<DefaultSettingsRepository>();

  QStringList givenPaths;
  int hours = 10;
  int runs = 11;
  bool analyses = true;
  bool checkpointEachRun = true;
  bool duckDefaults = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QStringLiteral("--hours") && i + 1 < argc) {
      hours = QString::fromLocal8Bit(argv[++i]).toInt();
      continue;
    }
    if (a == QStringLiteral("--runs") && i + 1 < argc) {
      runs = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
      continue;
    }
    if (a == QStringLiteral("--no-analyses")) {
      analyses = false;
      continue;
    }
    if (a == QStringLiteral("--no-checkpoints")) {
      checkpointEachRun = false;
      continue;
    }
    if (a == QStringLiteral("--duckdb-defaults")) {
      duckDefaults = true;
      checkpointEachRun = false;
      continue;
    }
    givenPaths << a;
  }
  if (duckDefaults) {
    service->setIdleCheckpointDelay(std::chrono::hours(24));
    service->getConnection()->execute(QStringLiteral("SET threads = %1; SET checkpoint_threshold = '16MB';")
                                          .arg(std::max(1u, std::thread::hardware_concurrency())));
  }
  // The same files imported again would be re-saves, not imports.
  if (!givenPaths.isEmpty()) runs = 1;
  auto timed = std::make_shared<TimedAnalyses>(services.athleteSettings);
  if (analyses) services.saveHooks = timed;
  const auto hrZones = zoneBoundsOf(athlete::AthleteSettings::defaultSettings().heartRateZones);
  const auto paceZones = zoneBoundsOf(athlete::AthleteSettings::defaultSettings().paceZones);

  ImportFloor floor;
  Figures figures;
  int failures = 0;
  QElapsedTimer wall;
  wall.start();
  for (int run = 0; run < runs; ++run) {
    QStringList paths = givenPaths;
    if (paths.isEmpty()) {
      auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        paths << f.fileName();
        if (run == 0) std::printf("generated %s (%lld bytes)\n", qPrintable(name), static_cast<long long>(data.size()));
      };
      write(QStringLiteral("ride-%1h-garmin.fit").arg(hours), generatedFit(hours * 3600, 1000, 1));
      kStartMs += kDayMs;
      write(QStringLiteral("ride-%1h-other.fit").arg(hours), generatedFit(hours * 3600, 1000, 263));
      kStartMs += kDayMs;
      write(QStringLiteral("ride-1h.tcx"), generatedTcx(3600, 600));
      kStartMs += kDayMs;
    }

    SaveClock saveClock;
    ManualImportTrainingSession useCase([paths] { return paths; }, saveClock.around(saveTrainingSession(*database, services)),
                                        nullptr, {});
    double fileStartMb = 0.0;
    long fileStartFaults = 0;
    auto startFile = [&] {
      resetPeak();
      fileStartMb = statusMb("VmRSS:");
      fileStartFaults = pageFaults(RUSAGE_SELF);
    };
    QObject::connect(&useCase, &ManualImportTrainingSession::fileHandled, [&](const ImportedFileResult& r) {
      const double peakMb = statusMb("VmHWM:");
      const double analysesMs = timed->totalMs();
      const AnalysisTimes spent = timed->times;
      timed->reset();
      struct NextFile {
        std::function<void()> start;
        ~NextFile() { start(); }
      } next{startFile};
      const QString name = QFileInfo(r.path).fileName();
      if (r.outcome != ImportedFileResult::Outcome::imported) {
        ++failures;
        std::printf("%s: %s %s\n", qPrintable(name),
                    r.outcome == ImportedFileResult::Outcome::failed ? "failed:" : "skipped", qPrintable(r.error));
        return;
      }
      QElapsedTimer loadTimer;
      loadTimer.start();
      const auto stored = getTrainingSessionById(*database, services, r.session->id)();
      const double loadMs = static_cast<double>(loadTimer.nsecsElapsed()) / 1e6;
      if (!stored) {
        ++failures;
        std::printf("%s: stored session not found\n", qPrintable(name));
        return;
      }
      const TrainingSession& s = *stored;
      std::size_t samples = 0;
      for (const auto& l : s.getLaps()) samples += l.hrSamples.size();
      // The zone durations the details page shows, over the stored session.
      QElapsedTimer zoneTimer;
      zoneTimer.start();
      std::int64_t zoneSeconds = 0;
      for (auto z : hrZoneSeconds(mergeIntSamples(s, &Lap::hrSamples), hrZones)) zoneSeconds += z;
      for (auto z : paceZoneSeconds(mergeDoubleSamples(s, &Lap::speedSamples), paceZones, false)) zoneSeconds += z;
      const double zonesMs = msSince(zoneTimer);
      std::printf("%s: parse %.1f ms, save %.1f ms, import total %.1f ms (load back %.1f ms)\n", qPrintable(name),
                  r.parseMilliseconds, r.saveMilliseconds, r.parseMilliseconds + r.saveMilliseconds, loadMs);
      const double saveWallMs = saveClock.wallMs, saveThreadMs = saveClock.threadMs, saveProcessMs = saveClock.processMs;
      std::printf("  save: wall %.1f ms, processor %.1f ms on its thread, %.1f ms in the whole process (%.0f%% of the "
                  "wall on its thread)\n",
                  saveWallMs, saveThreadMs, saveProcessMs, saveWallMs > 0 ? 100.0 * saveThreadMs / saveWallMs : 0.0);
      // The parse runs on a worker while this thread waits: the process's faults in that time are
      // the parse's (its CRC thread's too).
      const long parseFaults = saveClock.processFaultsAtStart - fileStartFaults;
      const long saveThreadFaults = saveClock.threadFaults, saveProcessFaults = saveClock.processFaults;
      std::printf("  page faults: parse %ld (whole process, file start to save start), save %ld on its thread, %ld in "
                  "the whole process\n",
                  parseFaults, saveThreadFaults, saveProcessFaults);
      if (analyses)
        std::printf("  post-save analyses %.1f ms (efficiency %.1f, load %.1f, best efforts %.1f, capacity %.1f), "
                    "save without them %.1f ms; zones (details page) %.1f ms, %lld s\n",
                    analysesMs, spent.efficiencyMs, spent.effortMs, spent.bestEffortsMs, spent.capacityMs,
                    r.saveMilliseconds - analysesMs, zonesMs, static_cast<long long>(zoneSeconds));
      std::printf("  %s, start %s, duration %llds, distance %.0f m, speed %.2f km/h, %zu laps, %zu heart-rate samples stored\n",
                  qPrintable(s.type), qPrintable(s.startTime.toIso8601String()),
                  static_cast<long long>(wholeSeconds(s.duration)), s.totalDistance, s.speedAvg, s.getLaps().size(),
                  samples);
      std::printf("  peak memory %.0f MB, %.0f MB above the start of the file\n", peakMb, peakMb - fileStartMb);
      const double bareParseMs = floor.bareParseMs(r.path);
      std::printf("  bare parser over the bytes in memory %.1f ms; parse step / bare parser %.2f\n", bareParseMs,
                  r.parseMilliseconds / bareParseMs);
      const double crcMs = floor.crcPassMs(r.path);
      const double appendMs = floor.bareAppendMs(s);
      const double floorMs = crcMs + appendMs;
      const double importMs = r.parseMilliseconds + r.saveMilliseconds;
      std::printf("  floor: CRC pass %.1f ms + bare append %.1f ms = %.1f ms; import / (CRC pass + bare append) %.2f",
                  crcMs, appendMs, floorMs, importMs / floorMs);
      if (isTenHourRide(name)) std::printf(" (target < 1.3)%s", importMs / floorMs < 1.3 ? "" : " OVER");
      if (analyses) std::printf(", without the analyses %.2f", (importMs - analysesMs) / floorMs);
      std::printf("\n");
      // Figures by kind of file, whatever run's day is in its name.
      const QString kind = name;
      figures.add(kind, QStringLiteral("parse ms"), r.parseMilliseconds);
      figures.add(kind, QStringLiteral("  parse page faults (whole process)"), static_cast<double>(parseFaults), 0);
      figures.add(kind, QStringLiteral("save ms"), r.saveMilliseconds);
      figures.add(kind, QStringLiteral("  save processor ms (its thread)"), saveThreadMs);
      figures.add(kind, QStringLiteral("  save processor ms (whole process)"), saveProcessMs);
      figures.add(kind, QStringLiteral("  save page faults (its thread)"), static_cast<double>(saveThreadFaults), 0);
      figures.add(kind, QStringLiteral("  save page faults (whole process)"), static_cast<double>(saveProcessFaults), 0);
      figures.add(kind, QStringLiteral("import total ms"), r.parseMilliseconds + r.saveMilliseconds);
      if (analyses) {
        figures.add(kind, QStringLiteral("save minus the analyses' time ms"), r.saveMilliseconds - analysesMs);
        figures.add(kind, QStringLiteral("post-save analyses ms"), analysesMs);
        figures.add(kind, QStringLiteral("  efficiency ms"), spent.efficiencyMs);
        figures.add(kind, QStringLiteral("  load (effort series) ms"), spent.effortMs);
        figures.add(kind, QStringLiteral("  best efforts (mean-max) ms"), spent.bestEffortsMs);
        figures.add(kind, QStringLiteral("  capacity estimates ms"), spent.capacityMs);
        figures.add(kind, QStringLiteral("zones (details page) ms"), zonesMs);
        figures.add(kind, QStringLiteral("analyses + zones ms"), analysesMs + zonesMs);
      }
      figures.add(kind, QStringLiteral("load back ms"), loadMs);
      figures.add(kind, QStringLiteral("peak memory above start MB"), peakMb - fileStartMb);
      figures.add(kind, QStringLiteral("bare parser (bytes in memory) ms"), bareParseMs);
      figures.add(kind, QStringLiteral("parse step / bare parser"), r.parseMilliseconds / bareParseMs, 2);
      figures.add(kind, QStringLiteral("floor: CRC pass ms"), crcMs);
      figures.add(kind, QStringLiteral("floor: bare append ms"), appendMs);
      figures.add(kind, QStringLiteral("import / (CRC pass + bare append)"), importMs / floorMs, 2);
      if (analyses)
        figures.add(kind, QStringLiteral("  without the analyses"), (importMs - analysesMs) / floorMs, 2);
    });
    QEventLoop loop;
    QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
    timed->reset();
    startFile();
    useCase.run();
    if (useCase.isRunning()) loop.exec();
    if (checkpointEachRun) {
      QElapsedTimer checkpointTimer;
      checkpointTimer.start();
      service->checkpoint();
      const double checkpointMs = msSince(checkpointTimer);
      std::printf("checkpoint of the run's log (idle worker's work, outside the saves) %.1f ms\n", checkpointMs);
      figures.add(QStringLiteral("checkpoint after each run (outside the saves)"), QStringLiteral("checkpoint ms"),
                  checkpointMs);
    }
  }
  std::printf("all files, %d run(s): %lld ms\n", runs, static_cast<long long>(wall.elapsed()));
  if (runs > 1) figures.print();
  const duck::IdleCheckpointStats idle = service->idleCheckpointStats();
  std::printf("idle checkpoints during the runs: %d, %.1f ms in all, worst %.1f ms\n", idle.count,
              idle.totalMilliseconds, idle.worstMilliseconds);
  QElapsedTimer finalCheckpoint;
  finalCheckpoint.start();
  service->checkpoint();
  std::printf("checkpoint of what is left in the log: %.1f ms\n", msSince(finalCheckpoint));
  floor.close();
  service->close();
  database->close();
  return failures == 0 ? 0 : 1;
}
