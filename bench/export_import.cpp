// Generates a Garmin account export (activities at 1 Hz as FIT in nested archives, a year of
// daily sleep and daily-summary JSON per export year, the last year's wellness FIT files) and a
// Polar export of the same span (training sessions, daily activity, 24/7 heart rate, sleep
// results and scores and nightly recovery as JSON, zipped), imports each into a temporary app
// folder through the same runs the dialog starts, then imports each again, and
// prints phase times, records/s, the importer's peak memory (resident above the start, and less
// DuckDB's own memory) per export year, and whether the second import changed a row.
//
// The figures are 3,000 activities over 10 years; `--activities N` (300 by default here,
// so that it runs in a few minutes on a shared machine) and `--years Y` (10) scale it;
// `--only-garmin` and `--only-polar` run one of the two.
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_value.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_codec/src/field_encoder.h"
#include "features/training/fit/fit_codec/src/fit_file_builder.h"
#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace vadavuv;

namespace {

constexpr std::int64_t kFirstDayMs = 1420099200000;  // 2015-01-01 08:00 UTC

void setField(fit::DataMessage& m, int id, fit::Value v) { fit::codec::setFieldValue(m, id, std::move(v)); }

QByteArray activityFit(std::int64_t startMs, int seconds) {
  fit::codec::FitFileBuilder builder;
  auto id = std::make_shared<fit::codec::FileIdMessage>();
  id->setType(4);
  id->setManufacturer(1);
  id->setProduct(3113);
  id->setTimeCreated(startMs);
  builder.add(id);
  for (int i = 0; i < seconds; ++i) {
    auto r = std::make_shared<fit::RecordMessage>();
    setField(*r, 253, std::int64_t{startMs + i * 1000LL});
    setField(*r, 0, 60.17 + i * 1e-6);
    setField(*r, 1, 24.94 + i * 1e-6);
    setField(*r, 3, std::int64_t{120 + i % 40});
    setField(*r, 5, double(i) * 8.0);
    setField(*r, 6, 8.0);
    builder.add(r);
  }
  auto lap = std::make_shared<fit::LapMessage>();
  setField(*lap, 2, std::int64_t{startMs});
  setField(*lap, 7, double(seconds));
  builder.add(lap);
  auto session = std::make_shared<fit::SessionMessage>();
  setField(*session, 2, std::int64_t{startMs});
  setField(*session, 7, double(seconds));
  setField(*session, 5, std::int64_t{2});
  builder.add(session);
  const auto bytes = builder.build().toBytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray fitBytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A watch's night: device, sleep levels every 30 min from 23:00 for 8 h, heart rate every 2 min,
// and the assessment's scores.
QByteArray wellnessSleepFit(const QDate& day) {
  namespace fx = training::testing;
  fx::FitFixture fit;
  fit.fileId({{fx::fid::type, fx::i(49)}, {fx::fid::manufacturer, fx::i(1)}});
  fit.message(23, {{1, fx::i(9)}, {2, fx::i(1)}, {3, fx::i(3990001)}, {4, fx::i(4315)}});
  const std::int64_t start = QDateTime(day, QTime(23, 0)).toMSecsSinceEpoch();
  for (int k = 0; k < 16; ++k) fit.message(275, {{253, fx::i(start + k * 1'800'000LL)}, {0, fx::i(1 + (k * 7) % 4)}});
  for (int k = 0; k < 240; ++k) fit.message(55, {{253, fx::i(start + k * 120'000LL)}, {27, fx::i(50 + k % 15)}});
  fit.message(346, {{6, fx::i(80)}, {9, fx::i(72)}, {15, fx::r(24.5)}});
  return fitBytes(fit.bytes());
}

// A day of monitoring: counters and heart rate every 15 min.
QByteArray wellnessMonitoringFit(const QDate& day) {
  namespace fx = training::testing;
  fx::FitFixture fit;
  fit.fileId({{fx::fid::type, fx::i(32)}});
  const std::int64_t start = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
  for (int k = 0; k < 96; ++k) {
    fit.message(55, {{253, fx::i(start + k * 900'000LL)}, {5, fx::i(6)}, {3, fx::i(k * 80)}, {27, fx::i(60 + k % 30)},
                     {19, fx::i(k * 4)}});
  }
  return fitBytes(fit.bytes());
}

// Writes the archive from (name, bytes) pairs held in memory until it is closed.
void writeArchive(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text);
}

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

class BenchSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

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
  training::TrainingServices services;
  Store() {
    database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
    duckdb = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
    duckdb->initialize();
    services.analytical = duckdb;
    services.athleteSettings = std::make_shared<BenchSettings>();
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
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are taken
  int activities = 300, years = 10;
  bool garminRun = true, polarRun = true;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--activities")) activities = std::atoi(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--years")) years = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--only-garmin")) polarRun = false;
    if (!std::strcmp(argv[i], "--only-polar")) garminRun = false;
  }
  QTemporaryDir work;
  QElapsedTimer t;
  t.start();
  // Garmin: uploaded archives of 100 activities, each archive holding a nested archive per 50.
  const QString garmin = work.filePath(QStringLiteral("garmin"));
  const QString uploaded = garmin + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files");
  QDir().mkpath(uploaded);
  const int days = years * 365;
  const int spacing = std::max(1, days / std::max(1, activities));
  std::vector<std::pair<QString, QByteArray>> part, nested;
  long long sampleCount = 0;
  int partIndex = 0;
  for (int a = 0; a < activities; ++a) {
    const int seconds = 1800 + (a * 397) % 5400;  // 30 min to 2 h
    sampleCount += seconds;
    nested.emplace_back(QStringLiteral("user_%1.fit").arg(100000 + a), activityFit(kFirstDayMs + std::int64_t(a) * spacing * 86400000LL, seconds));
    if (nested.size() == 50 || a + 1 == activities) {
      const QString inner = work.filePath(QStringLiteral("inner.zip"));
      writeArchive(inner, nested);
      part.emplace_back(QStringLiteral("nested_%1.zip").arg(a), fileBytes(inner));
      nested.clear();
    }
    if (part.size() == 2 || a + 1 == activities) {
      writeArchive(uploaded + QStringLiteral("/UploadedFiles_0-_Part%1.zip").arg(++partIndex), part);
      part.clear();
    }
  }
  // The last year's wellness FIT files, a night and a day's monitoring per date, in one archive.
  {
    std::vector<std::pair<QString, QByteArray>> wellness;
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(2015 + years - 1, 1, 1).addDays(d);
      const QString date = day.toString(Qt::ISODate);
      wellness.emplace_back(QStringLiteral("%1_sleep.fit").arg(date), wellnessSleepFit(day));
      wellness.emplace_back(QStringLiteral("%1_monitoring.fit").arg(date), wellnessMonitoringFit(day));
    }
    writeArchive(uploaded + QStringLiteral("/UploadedFiles_wellness.zip"), wellness);
  }
  for (int y = 0; y < years; ++y) {
    QByteArray sleep = "[", uds = "[";
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(2015 + y, 1, 1).addDays(d);
      const QByteArray date = day.toString(Qt::ISODate).toUtf8();
      const QByteArray prev = day.addDays(-1).toString(Qt::ISODate).toUtf8();
      if (d) sleep += ",", uds += ",";
      sleep += "{\"calendarDate\":\"" + date + "\",\"sleepStartTimestampGMT\":\"" + prev +
               "T21:30:00.0\",\"sleepEndTimestampGMT\":\"" + date +
               "T05:30:00.0\",\"deepSleepSeconds\":5400,\"lightSleepSeconds\":16200,\"remSleepSeconds\":5400,"
               "\"awakeSleepSeconds\":1800,\"sleepScores\":{\"overallScore\":78,\"durationScore\":80}}";
      uds += "{\"calendarDate\":\"" + date + "\",\"totalSteps\":" + QByteArray::number(6000 + d * 7) +
             ",\"minHeartRate\":48,\"maxHeartRate\":151,\"floorsAscendedInMeters\":30.5,"
             "\"allDayStress\":{\"aggregatorList\":[{\"type\":\"TOTAL\",\"averageStressLevel\":30}]}}";
    }
    writeText(garmin + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/%1_sleepData.json").arg(y), sleep + "]");
    writeText(garmin + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_%1.json").arg(y), uds + "]");
  }
  // Polar: the same span as JSON, zipped.
  std::vector<std::pair<QString, QByteArray>> polarEntries;
  for (int a = 0; a < activities; ++a) {
    const int seconds = 1800 + (a * 397) % 5400;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(kFirstDayMs + std::int64_t(a) * spacing * 86400000LL, Qt::UTC);
    const QByteArray s = start.toString(Qt::ISODate).toUtf8();
    const QByteArray e = start.addSecs(seconds).toString(Qt::ISODate).toUtf8();
    QByteArray hr;
    for (int i = 0; i < seconds; ++i) hr += (i ? "," : "") + QByteArray::number(120 + i % 40);
    const QByteArray id = QStringLiteral("%1-0000-4000-8000-000000000000").arg(a, 8, 16, QLatin1Char('0')).toUtf8();
    polarEntries.emplace_back(QStringLiteral("polar/training-session-%1-%2.json").arg(QString::fromUtf8(s.left(10)), QString::fromUtf8(id)),
                              "{\"startTime\":\"" + s + "\",\"stopTime\":\"" + e + "\",\"exercises\":[{\"startTime\":\"" + s +
                                  "\",\"stopTime\":\"" + e + "\",\"sport\":\"ROAD_BIKING\",\"samples\":{\"samples\":[{\"type\":\"HEART_RATE\","
                                  "\"intervalMillis\":1000,\"values\":[" + hr + "]}]}}]}");
  }
  for (int m = 0; m < years * 12; ++m) {
    QByteArray daysJson;
    const QDate first = QDate(2015, 1, 1).addMonths(m);
    for (int d = 0; d < first.daysInMonth(); ++d) {
      QByteArray samples;
      for (int k = 0; k < 288; ++k) samples += QByteArray(k ? "," : "") + "{\"heartRate\":" + QByteArray::number(55 + k % 30) + ",\"secondsFromDayStart\":" + QByteArray::number(k * 300) + "}";
      daysJson += QByteArray(d ? "," : "") + "{\"date\":\"" + first.addDays(d).toString(Qt::ISODate).toUtf8() + "\",\"samples\":[" + samples + "]}";
      const QByteArray date = first.addDays(d).toString(Qt::ISODate).toUtf8();
      polarEntries.emplace_back(QStringLiteral("polar/activity-%1-x.json").arg(QString::fromUtf8(date)),
                                "{\"date\":\"" + date + "\",\"summary\":{\"stepCount\":" + QByteArray::number(5000 + d * 11) +
                                    ",\"calories\":2300,\"activityLevels\":[{\"level\":\"LIGHT\",\"duration\":\"PT2H\"}]}}");
    }
    polarEntries.emplace_back(QStringLiteral("polar/247ohr_%1.json").arg(m), "{\"deviceDays\":[" + daysJson + "]}");
  }
  // A year of nights per sleep-result, sleep-score and nightly-recovery file.
  for (int y = 0; y < years; ++y) {
    QByteArray nights = "[", scores = "[", recovery = "[";
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(2015 + y, 1, 1).addDays(d);
      const QByteArray date = day.toString(Qt::ISODate).toUtf8();
      const QByteArray next = day.addDays(1).toString(Qt::ISODate).toUtf8();
      const QByteArray sep = d ? "," : "";
      nights += sep + "{\"night\":\"" + date + "\",\"evaluation\":{\"sleepType\":\"SLEEP\",\"sleepSpan\":\"PT8H\","
                "\"asleepDuration\":\"PT7H30M\",\"phaseDurations\":{\"rem\":\"PT1H30M\",\"deep\":\"PT1H30M\","
                "\"light\":\"PT4H\",\"wake\":\"PT30M\"}},\"sleepResult\":{\"hypnogram\":{\"sleepStart\":\"" + date +
                "T23:00:00\",\"sleepEnd\":\"" + next + "T07:00:00\",\"sleepStateChanges\":[{\"offsetFromStart\":\"PT0S\","
                "\"state\":\"NONREM2\"},{\"offsetFromStart\":\"PT2H\",\"state\":\"NONREM3\"},{\"offsetFromStart\":\"PT4H\","
                "\"state\":\"REM\"},{\"offsetFromStart\":\"PT7H30M\",\"state\":\"WAKE\"}]}}}";
      scores += sep + "{\"night\":\"" + date + "\",\"sleepScoreResult\":{\"sleepScore\":" + QByteArray::number(60 + d % 30) + "}}";
      QByteArray hrv;
      for (int k = 0; k < 90; ++k) hrv += QByteArray(k ? "," : "") + QByteArray::number(40 + k % 20);
      recovery += sep + "{\"night\":\"" + date + "\",\"meanNightlyRecoveryRmssd\":45,\"ansStatus\":2.5}," +
                  "{\"hrvData\":[{\"startTime\":\"" + date + "T23:10:00\",\"samples\":[" + hrv + "]}]}";
    }
    polarEntries.emplace_back(QStringLiteral("polar/sleep_result_%1.json").arg(y), nights + "]");
    polarEntries.emplace_back(QStringLiteral("polar/sleep_score_%1.json").arg(y), scores + "]");
    polarEntries.emplace_back(QStringLiteral("polar/nightly_recovery_%1.json").arg(y), recovery + "]");
  }
  const QString polarZip = work.filePath(QStringLiteral("polar-export.zip"));
  writeArchive(polarZip, polarEntries);
  polarEntries.clear();
  std::printf("generated: %d activities (%lld samples), %d years of sleep and daily summaries in %.1f s\n", activities,
              sampleCount, years, t.elapsed() / 1000.0);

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
    QElapsedTimer phase;
    phase.start();
    double filesAt = 0, mergeAt = 0;
    int lastYear = -1;
    const auto report = integrations::garmin::GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
        services,
        {GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyWellness,
         GarminHistoryFileType::dailyActivity},
        [&](const integrations::history::ExportImportProgress& p) {
          watch.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          takeOwn(*store.duckdb, QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          if (p.statusText.startsWith(QLatin1String("Processing")) && filesAt == 0) filesAt = phase.elapsed() / 1000.0;
          if (p.statusText.startsWith(QLatin1String("Merging data")) && mergeAt == 0) mergeAt = phase.elapsed() / 1000.0;
          if (p.total > 0 && p.kind == QLatin1String("trainingSession")) {
            const int year = p.done * years / std::max(1, p.total);
            if (year != lastYear && year > 0 && year % 3 == 0) {
              lastYear = year;
              std::printf("    year %2d of sessions: resident +%.0f MB (peak +%.0f MB), anonymous +%.0f MB, DuckDB %.0f MB\n",
                          year, (statusKb("VmRSS:") - startKb) / 1024.0, (statusKb("VmHWM:") - startKb) / 1024.0,
                          (statusKb("RssAnon:") - startAnonKb) / 1024.0, duckMemoryMb(*store.duckdb));
              std::printf("      heap in use %.0f MB\n", heapInUseMb());
            }
          }
        },
        false, garmin, options);
    const double total = phase.elapsed() / 1000.0;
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
    using integrations::polar::PolarHistoryFileType;
    const auto report = integrations::polar::PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, polarZip,
        {PolarHistoryFileType::activity, PolarHistoryFileType::trainingSession, PolarHistoryFileType::hr247,
         PolarHistoryFileType::sleepResult, PolarHistoryFileType::sleepScore},
        std::nullopt, std::nullopt, false,
        [&](const integrations::history::ExportImportProgress& p) {
          watch.doing(QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
          takeOwn(*store.duckdb, QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText));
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
    Store store;
    startKb = resetPeakKb();
    startAnonKb = statusKb("RssAnon:");
    watch.reset();
    ownPeakMb = 0;
    std::printf("Garmin export\n");
    runGarmin(store, "import");
    const QString before = rowsDigest(*store.database);
    runGarmin(store, "re-import");
    std::printf("  rows after re-import %s (digest %s)\n", rowsDigest(*store.database) == before ? "unchanged" : "CHANGED",
                before.toLatin1().constData());
    printPeaks(store);
    store.duckdb->close();
    store.database->close();
  }
  if (polarRun) {
    Store store;
    startKb = resetPeakKb();
    startAnonKb = statusKb("RssAnon:");
    watch.reset();
    ownPeakMb = 0;
    std::printf("Polar export\n");
    runPolar(store, "import");
    const QString before = rowsDigest(*store.database);
    runPolar(store, "re-import");
    std::printf("  rows after re-import %s\n", rowsDigest(*store.database) == before ? "unchanged" : "CHANGED");
    printPeaks(store);
    store.duckdb->close();
    store.database->close();
  }
  std::printf("UI thread: the runs never touch it (they run on the import job's own thread)\n");
  return 0;
}
