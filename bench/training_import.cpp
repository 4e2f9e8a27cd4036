// Imports FIT and TCX files through the manual import use case into a temporary app directory and
// prints per file the parse time, the save time and the stored session's summary. Without
// arguments it generates a 10-hour 1 Hz FIT file (Garmin and another maker) and a 1-hour TCX file.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_codec/src/field_encoder.h"
#include "features/training/fit/fit_codec/src/fit_file_builder.h"
#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/usecases/manual_import_training_session/manual_import_training_session.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

constexpr std::int64_t kFirstStartMs = 1714804200000;  // 2024-05-04 06:30 UTC
constexpr std::int64_t kDayMs = 86'400'000;
// Each generated ride starts on its own day: lap ids are start instants, and rides that share
// one would share lap rows.
std::int64_t kStartMs = kFirstStartMs;

void set(fit::DataMessage& m, int id, fit::Value v) { fit::codec::setFieldValue(m, id, std::move(v)); }

QByteArray generatedFit(int seconds, int lapSeconds, int manufacturer) {
  fit::codec::FitFileBuilder builder;
  auto id = std::make_shared<fit::codec::FileIdMessage>();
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  auto service = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  service->initialize();
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  training::TrainingServices services;
  services.analytical = service;
  services.athleteSettings = std::make_shared<DefaultSettingsRepository>();

  QStringList paths;
  int hours = 10;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QStringLiteral("--hours") && i + 1 < argc) {
      hours = QString::fromLocal8Bit(argv[++i]).toInt();
      continue;
    }
    paths << a;
  }
  if (paths.isEmpty()) {
    auto write = [&](const QString& name, const QByteArray& data) {
      QFile f(dir.filePath(name));
      f.open(QIODevice::WriteOnly);
      f.write(data);
      paths << f.fileName();
      std::printf("generated %s (%lld bytes)\n", qPrintable(name), static_cast<long long>(data.size()));
    };
    write(QStringLiteral("ride-%1h-garmin.fit").arg(hours), generatedFit(hours * 3600, 1000, 1));
    kStartMs += kDayMs;
    write(QStringLiteral("ride-%1h-other.fit").arg(hours), generatedFit(hours * 3600, 1000, 263));
    kStartMs += kDayMs;
    write(QStringLiteral("ride-1h.tcx"), generatedTcx(3600, 600));
  }

  ManualImportTrainingSession useCase([paths] { return paths; }, saveTrainingSession(*database, services), nullptr, {});
  int failures = 0;
  double fileStartMb = 0.0;
  auto startFile = [&] {
    resetPeak();
    fileStartMb = statusMb("VmRSS:");
  };
  QObject::connect(&useCase, &ManualImportTrainingSession::fileHandled, [&](const ImportedFileResult& r) {
    const double peakMb = statusMb("VmHWM:");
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
    std::printf("%s: parse %.1f ms, save %.1f ms, import total %.1f ms (load back %.1f ms)\n", qPrintable(name),
                r.parseMilliseconds, r.saveMilliseconds, r.parseMilliseconds + r.saveMilliseconds, loadMs);
    std::printf("  %s, start %s, duration %llds, distance %.0f m, speed %.2f km/h, %zu laps, %zu heart-rate samples stored\n",
                qPrintable(s.type), qPrintable(s.startTime.toIso8601String()),
                static_cast<long long>(wholeSeconds(s.duration)), s.totalDistance, s.speedAvg, s.getLaps().size(),
                samples);
    std::printf("  peak memory %.0f MB, %.0f MB above the start of the file\n", peakMb, peakMb - fileStartMb);
  });
  QEventLoop loop;
  QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
  QElapsedTimer wall;
  wall.start();
  startFile();
  useCase.run();
  if (useCase.isRunning()) loop.exec();
  std::printf("all files: %lld ms\n", static_cast<long long>(wall.elapsed()));
  service->close();
  database->close();
  return failures == 0 ? 0 : 1;
}
