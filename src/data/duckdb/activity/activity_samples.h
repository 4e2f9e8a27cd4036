#pragma once

#include "utils/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

namespace vadavuv::duck {

class DuckDBService;

// One day's intraday samples keyed by local time.
struct ActivitySamplesData {
  std::map<QDateTime, double> metSamples;
  std::map<QDateTime, int> activityClassSamples;
  std::map<QDateTime, int> stepSamples;
  std::map<QDateTime, int> hrSamples;

  bool isEmpty() const;
  bool isNotEmpty() const { return !isEmpty(); }
};

// One value of a range read: metric "met", "activity_class", "steps", "zone_index",
// "zone_duration" or "hr"; the value as read (integer or real).
struct ActivityMetricEntry {
  QDateTime timestamp;  // local
  QString metric;
  Json value;
};

// Oura class name (trimmed, any case) to its code; unknown names 0.
int ouraActivityClassCode(const QString& name);

// Writers replace the day's rows in one transaction (delete, then insert with the later value
// winning on a repeated time), so a failing write keeps the previous samples. A failure to reach
// `service` or to write is logged and raised; a null service skips the write.
void saveGarminActivitySamples(DuckDBService* service, const QString& summaryId, const QDate& day, const QString& heartRateJson,
                               qint64 startTimeInSeconds, qint64 startTimeOffsetInSeconds);
void savePolarActivitySamples(DuckDBService* service, const QDateTime& day, const QString& stepText, const QString& zoneText);
void saveOuraActivitySamples(DuckDBService* service, const QString& activityId, const QString& metText, const QString& classText,
                             const QDateTime& start, double metIntervalSeconds);

// Local calendar day to its entries, time order; never raises (empty on failure).
std::map<QDate, std::vector<ActivityMetricEntry>> getActivitySamplesForRange(DuckDBService* service, const QDateTime& from,
                                                                             const QDateTime& to,
                                                                             const QString& integration);
// The asked-for local days of one integration in one query; raises on failure.
std::map<QDate, ActivitySamplesData> getMultipleActivitySamplesFromDuckDB(DuckDBService& service,
                                                                          const std::vector<QDate>& days,
                                                                          const QString& integration);

}  // namespace vadavuv::duck
