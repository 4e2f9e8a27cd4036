#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "utils/json.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::integrations {

class IntervalsApiClient;

// One Intervals.icu wellness day.
struct IntervalsWellness {
  QString id;  // the day, yyyy-MM-dd
  std::optional<qint64> sleepSecs;
  std::optional<double> sleepScore;
  std::optional<qint64> sleepQuality;
  std::optional<double> avgSleepingHr;
  std::optional<double> readiness;
  std::optional<qint64> fatigue, stress, soreness, mood;
  std::optional<double> hrv;
  std::optional<qint64> restingHr;
  std::optional<double> vo2max, hrvSdnn, spO2;
  std::optional<qint64> steps;

  // Throws std::invalid_argument for a value of the wrong kind.
  static IntervalsWellness fromJson(const Json& json);
  Json toJson() const;
  QString toString() const;
  bool operator==(const IntervalsWellness&) const = default;
};

// The four destination maps of a day; none when none of the kind's figures is there. A figure
// without a value is present as null, so the day's row loses it.
namespace IntervalsWellnessMapper {
std::optional<Json> extractStressData(const IntervalsWellness& wellness);
std::optional<Json> extractSensingData(const IntervalsWellness& wellness);
std::optional<Json> extractSleepData(const IntervalsWellness& wellness);
std::optional<Json> extractActivityMetricsData(const IntervalsWellness& wellness);
}  // namespace IntervalsWellnessMapper

// The savers of the four maps: upserts keyed by the day, so a second run rewrites the same rows.
// They throw for an id that is not a date or a value of the wrong kind.
using IntervalsWellnessSaver = std::function<void(const Json& map)>;
IntervalsWellnessSaver saveIntervalsStressJson(db::Database& database);
IntervalsWellnessSaver saveIntervalsSensingJson(db::Database& database);
IntervalsWellnessSaver saveIntervalsSleepJson(db::Database& database);
IntervalsWellnessSaver saveIntervalsActivityMetricsJson(db::Database& database);

struct WellnessSyncResult {
  int processed = 0;
  int stress = 0;
  int sensing = 0;
  int sleep = 0;
  int activityMetrics = 0;
  int errors = 0;
  // The list could not be fetched (counted once in `errors`; nothing was read).
  bool fetchFailed = false;
  QString toString() const;
};

class IntervalsWellnessSyncService {
 public:
  explicit IntervalsWellnessSyncService(const IntervalsApiClient& client) : client_(client) {}

  // Fetches the range's days and stores them. An unreadable day is logged, counted in `errors`
  // and skipped; the other days are stored.
  WellnessSyncResult syncWellness(db::Database& database, const QDateTime& start, const QDateTime& end) const;

 private:
  const IntervalsApiClient& client_;
};

}  // namespace vadavuv::integrations
