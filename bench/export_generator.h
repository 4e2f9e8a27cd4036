#pragma once

// The account exports the import benches read: a Garmin export (activities at 1 Hz as FIT in
// nested archives, a year of daily sleep and daily-summary JSON per export year, every year's
// wellness FIT nights and the last year's days of monitoring) and a Polar export of the same
// span (training sessions, daily activity, 24/7 heart rate, sleep results and scores and nightly
// recovery as JSON, zipped).
#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <zip.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::bench {

inline constexpr std::int64_t kFirstDayMs = 1420099200000;  // 2015-01-01 08:00 UTC

inline void setField(fit::DataMessage& m, int id, fit::Value v) { fit::setFieldValue(m, id, std::move(v)); }

inline QByteArray activityFit(std::int64_t startMs, int seconds) {
  fit::FitFileBuilder builder;
  auto id = std::make_shared<fit::FileIdMessage>();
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

inline QByteArray fitBytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A watch's night as a recent watch writes it: device, 8 h from 23:00 with the sleep level every
// 30 s, heart rate and SpO2 every minute, stress every 3 min, HRV every 5 min, and the
// assessment's scores.
// The same night from any instant (UTC milliseconds), `hours` long.
inline QByteArray wellnessSleepFitFrom(std::int64_t start, int hours = 8) {
  namespace fx = training::testing;
  fx::FitFixture fit;
  fit.fileId({{fx::fid::type, fx::i(49)}, {fx::fid::manufacturer, fx::i(1)}});
  fit.message(23, {{1, fx::i(9)}, {2, fx::i(1)}, {3, fx::i(3990001)}, {4, fx::i(4315)}});
  const int kSeconds = hours * 3600;
  for (int t = 0; t <= kSeconds; t += 30) {
    // Light, deep, light, REM cycles of 90 min, a few minutes awake between them.
    const int inCycle = t % 5400;
    const int level = inCycle < 300 ? 1 : inCycle < 2400 ? 2 : inCycle < 3900 ? 3 : inCycle < 4500 ? 2 : 4;
    fit.message(275, {{253, fx::i(start + t * 1000LL)}, {0, fx::i(level)}});
  }
  for (int t = 0; t < kSeconds; t += 60) {
    fit.message(55, {{253, fx::i(start + t * 1000LL)}, {27, fx::i(48 + (t / 60) % 17)}});
    fit.message(269, {{253, fx::i(start + t * 1000LL)}, {0, fx::i(92 + (t / 60) % 7)}});
  }
  for (int t = 0; t < kSeconds; t += 180) fit.message(227, {{0, fx::i(10 + (t / 180) % 30)}, {1, fx::i(start + t * 1000LL)}});
  for (int t = 0; t < kSeconds; t += 300) fit.message(371, {{253, fx::i(start + t * 1000LL)}, {0, fx::r(38.0 + (t / 300) % 25)}});
  fit.message(346, {{6, fx::i(80)}, {9, fx::i(72)}, {15, fx::r(24.5)}});
  return fitBytes(fit.bytes());
}

inline QByteArray wellnessSleepFit(const QDate& day) {
  return wellnessSleepFitFrom(QDateTime(day, QTime(23, 0)).toMSecsSinceEpoch());
}

// A day of monitoring: counters and heart rate every 15 min.
inline QByteArray wellnessMonitoringFit(const QDate& day) {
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
inline void writeArchive(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
}

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

inline void writeText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text);
}

// How the Polar export's 24/7 heart rate was written: each day as long as it is in the watch's
// zone (the local one unless named), a sample every 5 min from its start, as a watch writes it;
// a second device writes the same instants a few beats higher.
struct PolarHeartRateShape {
  std::optional<QTimeZone> deviceZone;
  int devices = 1;
};

// The Polar export of the same span as generateExports writes, zipped at `zip`.
inline void writePolarExport(const QString& zip, int activities, int years, int firstYear = 2015,
                             std::int64_t firstActivityMs = kFirstDayMs, const PolarHeartRateShape& heartRate = {}) {
  const int spacing = std::max(1, years * 365 / std::max(1, activities));
  std::vector<std::pair<QString, QByteArray>> polarEntries;
  for (int a = 0; a < activities; ++a) {
    const int seconds = 1800 + (a * 397) % 5400;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(firstActivityMs + std::int64_t(a) * spacing * 86400000LL, Qt::UTC);
    const QByteArray s = start.toString(Qt::ISODate).toUtf8();
    const QByteArray e = start.addSecs(seconds).toString(Qt::ISODate).toUtf8();
    // The channels of the Garmin rides: heart rate, speed, distance and the route.
    QByteArray hr, speed, distance, route;
    for (int i = 0; i < seconds; ++i) {
      const QByteArray comma = i ? "," : "";
      hr += comma + QByteArray::number(120 + i % 40);
      speed += comma + "28.8";
      distance += comma + QByteArray::number(i * 8);
      route += comma + "{\"latitude\":" + QByteArray::number(60.17 + i * 1e-6, 'f', 6) + ",\"longitude\":" +
               QByteArray::number(24.94 + i * 1e-6, 'f', 6) + "}";
    }
    const QByteArray millis = QByteArray::number(qint64(seconds) * 1000);
    // The summary's distance is where the last distance sample ends, as a watch writes it.
    const QByteArray metres = QByteArray::number((seconds - 1) * 8);
    const QByteArray id = QStringLiteral("%1-0000-4000-8000-000000000000").arg(a, 8, 16, QLatin1Char('0')).toUtf8();
    polarEntries.emplace_back(QStringLiteral("polar/training-session-%1-%2.json").arg(QString::fromUtf8(s.left(10)), QString::fromUtf8(id)),
                              "{\"startTime\":\"" + s + "\",\"stopTime\":\"" + e + "\",\"durationMillis\":" + millis + ",\"distanceMeters\":" + metres +
                                  ",\"exercises\":[{\"startTime\":\"" + s + "\",\"stopTime\":\"" + e + "\",\"durationMillis\":" + millis +
                                  ",\"distanceMeters\":" + metres + ",\"sport\":\"ROAD_BIKING\",\"samples\":{\"samples\":["
                                  "{\"type\":\"HEART_RATE\",\"intervalMillis\":1000,\"values\":[" + hr + "]},"
                                  "{\"type\":\"SPEED\",\"intervalMillis\":1000,\"values\":[" + speed + "]},"
                                  "{\"type\":\"DISTANCE\",\"intervalMillis\":1000,\"values\":[" + distance + "]},"
                                  "{\"type\":\"RECORDED_ROUTE\",\"intervalMillis\":1000,\"values\":[" + route + "]}]}}]}");
  }
  for (int m = 0; m < years * 12; ++m) {
    QByteArray daysJson;
    const QDate first = QDate(firstYear, 1, 1).addMonths(m);
    for (int d = 0; d < first.daysInMonth(); ++d) {
      const QDate day = first.addDays(d);
      const qint64 daySeconds = heartRate.deviceZone
                                    ? day.startOfDay(*heartRate.deviceZone).secsTo(day.addDays(1).startOfDay(*heartRate.deviceZone))
                                    : day.startOfDay().secsTo(day.addDays(1).startOfDay());
      for (int device = 0; device < heartRate.devices; ++device) {
        QByteArray samples;
        for (int k = 0; k * 300LL < daySeconds; ++k)
          samples += QByteArray(k ? "," : "") + "{\"heartRate\":" + QByteArray::number(55 + k % 30 + 3 * device) +
                     ",\"secondsFromDayStart\":" + QByteArray::number(k * 300) + "}";
        daysJson += QByteArray(daysJson.isEmpty() ? "" : ",") + "{\"date\":\"" + day.toString(Qt::ISODate).toUtf8() +
                    "\",\"samples\":[" + samples + "]}";
      }
      const QByteArray date = day.toString(Qt::ISODate).toUtf8();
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
      const QDate day = QDate(firstYear + y, 1, 1).addDays(d);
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
  writeArchive(zip, polarEntries);
}

struct GeneratedExports {
  QString garminFolder;  // the unpacked Garmin export
  QString polarZip;      // the zipped Polar export
  long long sampleCount = 0;
};

// Where generateExports puts the two exports in `folder` (the sample count is not known there).
inline GeneratedExports exportsIn(const QString& folder) {
  const QDir work(folder);
  return {work.filePath(QStringLiteral("garmin")), work.filePath(QStringLiteral("polar-export.zip"))};
}

// Writes both exports into `folder`: `activities` activities a day or more apart from
// `firstActivityMs` on, and the daily records of `years` years from `firstYear`.
inline GeneratedExports generateExports(const QString& folder, int activities, int years, int firstYear = 2015,
                                        std::int64_t firstActivityMs = kFirstDayMs) {
  GeneratedExports out = exportsIn(folder);
  const QDir work(folder);
  // Garmin: uploaded archives of 100 activities, each archive holding a nested archive per 50.
  const QString& garmin = out.garminFolder;
  const QString uploaded = garmin + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files");
  QDir().mkpath(uploaded);
  const int days = years * 365;
  const int spacing = std::max(1, days / std::max(1, activities));
  std::vector<std::pair<QString, QByteArray>> part, nested;
  int partIndex = 0;
  for (int a = 0; a < activities; ++a) {
    const int seconds = 1800 + (a * 397) % 5400;  // 30 min to 2 h
    out.sampleCount += seconds;
    nested.emplace_back(QStringLiteral("user_%1.fit").arg(100000 + a), activityFit(firstActivityMs + std::int64_t(a) * spacing * 86400000LL, seconds));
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
  // Every year's wellness FIT nights, an archive a year, and the last year's days of monitoring.
  for (int y = 0; y < years; ++y) {
    std::vector<std::pair<QString, QByteArray>> nights;
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(firstYear + y, 1, 1).addDays(d);
      nights.emplace_back(QStringLiteral("%1_sleep.fit").arg(day.toString(Qt::ISODate)), wellnessSleepFit(day));
    }
    writeArchive(uploaded + QStringLiteral("/UploadedFiles_wellness_%1.zip").arg(firstYear + y), nights);
  }
  {
    std::vector<std::pair<QString, QByteArray>> wellness;
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(firstYear + years - 1, 1, 1).addDays(d);
      wellness.emplace_back(QStringLiteral("%1_monitoring.fit").arg(day.toString(Qt::ISODate)), wellnessMonitoringFit(day));
    }
    writeArchive(uploaded + QStringLiteral("/UploadedFiles_wellness_%1_monitoring.zip").arg(firstYear + years - 1), wellness);
  }
  for (int y = 0; y < years; ++y) {
    QByteArray sleep = "[", uds = "[";
    for (int d = 0; d < 365; ++d) {
      const QDate day = QDate(firstYear + y, 1, 1).addDays(d);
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
  writePolarExport(out.polarZip, activities, years, firstYear, firstActivityMs);
  return out;
}

}  // namespace vadavuv::bench
