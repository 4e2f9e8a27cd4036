#pragma once

#include "features/sleep/model/sleep.h"
#include "features/sleep/screens/graph/sleep_session_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::explorer {

// A night on the sleep explorer's workbench: the figures it is compared by and its sample series,
// shared with the record it came from.
struct SleepWorkbenchData {
  QString id;
  QString integration;
  QString providerKey;
  QString providerLabel;
  QString type;
  QDateTime date;
  QDateTime startTime;
  QDateTime endTime;
  qint64 duration = 0;
  qint64 hrAverage = 0;
  qint64 hrvAverage = 0;
  std::optional<double> breathingAverage;
  std::optional<qint64> sleepScore;
  std::optional<qint64> readinessScore;
  std::optional<qint64> remSleepDuration;
  std::optional<qint64> deepSleepDuration;
  std::optional<qint64> lightSleepDuration;
  std::optional<qint64> awakeDuration;
  // "hr", "hrv", "breathing", "hypnogram"; only series that are not empty.
  std::map<QString, sleep::SleepMapValue> sampleCache;

  static SleepWorkbenchData fromSleep(const sleep::Sleep& sleep);
  void cacheSamples(const QString& key, sleep::SleepMapValue series);
  // "domainType" and eighteen "<integration>.sleep.<key>" entries (absent values as null), then
  // the cached series.
  sleep::SleepSessionMap toMapDomainPrefixed() const;
};

// The stored nights among `ids`, in full with their samples: Oura first, then Polar (ids ending
// in "-polar"), Garmin and Apple Health. Samples come from the analytical store when it is
// there and answers; its failure is logged and the nights come with what their rows hold.
// A failed select or mapping fails the call.
std::vector<SleepWorkbenchData> getSleepForWorkbench(db::Database& database, duck::DuckDBService* analytical,
                                                     const QStringList& ids);

}  // namespace vadavuv::explorer
