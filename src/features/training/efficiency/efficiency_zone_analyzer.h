#pragma once

#include "features/training/efficiency/efficiency_types.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Groups a sport's stored sessions into 10-bpm bands of average heart rate (bands of at least
// five sessions) and finds the band whose sessions were the most efficient: the highest
// speed per beat, else the highest power per beat. Database errors reach the caller.
class EfficiencyZoneAnalyzer {
 public:
  explicit EfficiencyZoneAnalyzer(db::Database& database) : database_(database) {}

  // Sessions whose type contains `sportType` in any case, started within the optional bounds.
  std::optional<OptimalZoneResult> getOptimalZone(const QString& sportType,
                                                  const std::optional<QDateTime>& start = std::nullopt,
                                                  const std::optional<QDateTime>& end = std::nullopt) const;
  // Every band, lowest first; the band starting at `optimalMinBpm` is marked.
  std::vector<ZoneDataPoint> getZoneDistribution(std::optional<int> optimalMinBpm, const QString& sportType) const;
  // All time against the 90 days up to `now`.
  ZoneComparisonResult compareRecentVsAllTime(const QString& sportType,
                                              const QDateTime& now = QDateTime::currentDateTime()) const;

 private:
  db::Database& database_;
};

// The optimal zone as one metric-query row ("date", "type", "training.optimal_hr_zone_min",
// "training.optimal_hr_zone_max", "domainType"); empty without a zone.
std::vector<Json> getOptimalHrZoneForSport(db::Database& database, const QString& sportType, const QDateTime& start,
                                           const QDateTime& end);

// A LIKE pattern matching any text that contains `text` literally ('\' escapes).
QString containsLikePattern(const QString& text);

}  // namespace vadavuv::training
