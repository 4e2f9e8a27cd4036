/*
 * Groups stored sessions into 10-bpm bands of average heart rate and compares the bands by their
 * mean factors. One query builder serves two uses, the single best band and the list of all bands,
 * and differs between them only in the ordering and limit. zoneQuery and zoneArgs form a pair: the
 * text holds the question marks and the arguments must follow in the same order. The comparison
 * and the JSON row are both built on getOptimalZone.
 */
#include "features/training/efficiency/efficiency_zone_analyzer.h"

#include "data/table/database.h"

#include <algorithm>

namespace vadavuv::training {

namespace {

constexpr qint64 kRecentSeconds = 90LL * 24 * 3600;
constexpr int kMinSessions = 5;
constexpr double kFullConfidenceSessions = 30.0;

enum class Form { optimal, distribution };

// The flags must match the optionals handed to zoneArgs, because each true flag adds one question
// mark. The order is type pattern, start, end.
QString zoneQuery(Form form, bool hasStart, bool hasEnd) {
  QStringList dates;
  if (hasStart) dates << QStringLiteral("start_time >= ?");
  if (hasEnd) dates << QStringLiteral("start_time <= ?");
  const QString dateFilter = dates.isEmpty() ? QString() : QStringLiteral("AND ") + dates.join(QStringLiteral(" AND "));
  // IS NULL sorts 0 before 1, so bands with a speed factor precede those without. A band with
  // power alone can win only when no band has a speed factor.
  const QString order =
      form == Form::optimal
          // Speed per beat first, then power per beat; the highest is the most efficient.
          ? QStringLiteral("ORDER BY avg_pace_factor IS NULL, avg_pace_factor DESC, avg_power_factor IS NULL, "
                           "avg_power_factor DESC LIMIT 1")
          : QStringLiteral("ORDER BY zone_min_bpm ASC");
  // The cast cuts off the fraction: an average of 147.6 gives 14 and so the band 140 to 150, while
  // 150 itself opens the next band. AVG skips nulls but COUNT(*) does not, so the count includes
  // sessions that lack one of the two factors.
  return QStringLiteral(
             "SELECT zone_min_bpm, zone_max_bpm, avg_pace_factor, avg_power_factor, data_point_count FROM ("
             "SELECT CAST(hr_average / 10 AS INTEGER) * 10 AS zone_min_bpm, "
             "CAST(hr_average / 10 AS INTEGER) * 10 + 10 AS zone_max_bpm, "
             "AVG(hr_pace_factor) AS avg_pace_factor, AVG(hr_power_factor) AS avg_power_factor, "
             "COUNT(*) AS data_point_count FROM training_sessions "
             "WHERE LOWER(type) LIKE LOWER(?) ESCAPE '\\' AND hr_average IS NOT NULL "
             "AND (hr_pace_factor IS NOT NULL OR hr_power_factor IS NOT NULL) ") +
         dateFilter + QStringLiteral(" GROUP BY zone_min_bpm HAVING COUNT(*) >= %1) ").arg(kMinSessions) + order;
}

db::SqlArgs zoneArgs(const QString& sportType, const std::optional<QDateTime>& start,
                     const std::optional<QDateTime>& end) {
  db::SqlArgs args{containsLikePattern(sportType)};
  if (start) args.emplace_back(qint64(start->toSecsSinceEpoch()));
  if (end) args.emplace_back(qint64(end->toSecsSinceEpoch()));
  return args;
}

// Accepts either numeric type the store may hand back; a real loses its fraction, and null or text
// gives none.
std::optional<qint64> intOf(const db::SqlValue& v) {
  if (const auto* i = std::get_if<qint64>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<qint64>(*d);
  return std::nullopt;
}

std::optional<double> realOf(const db::SqlValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
  return std::nullopt;
}

}  // namespace

// Builds a "contains" pattern in which the text's own wildcards match literally: a_b becomes
// %a\_b%. The backslash must stay the character named by ESCAPE in zoneQuery.
QString containsLikePattern(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  for (QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += c;
  }
  return QStringLiteral("%") + escaped + QStringLiteral("%");
}

std::optional<OptimalZoneResult> EfficiencyZoneAnalyzer::getOptimalZone(const QString& sportType,
                                                                        const std::optional<QDateTime>& start,
                                                                        const std::optional<QDateTime>& end) const {
  const auto rows = database_.select(zoneQuery(Form::optimal, start.has_value(), end.has_value()),
                                     zoneArgs(sportType, start, end));
  // No band reached five sessions, or none matched the sport and dates.
  if (rows.empty()) return std::nullopt;
  const db::Row& row = rows.front();
  OptimalZoneResult zone;
  zone.minBpm = static_cast<int>(intOf(row.value(u"zone_min_bpm")).value_or(0));
  zone.maxBpm = static_cast<int>(intOf(row.value(u"zone_max_bpm")).value_or(0));
  zone.sessionCount = static_cast<int>(intOf(row.value(u"data_point_count")).value_or(0));
  // Twelve sessions give 0.4; from thirty on the value stays at 1. The divisor is a double, so the
  // division keeps its fraction.
  zone.confidence = std::clamp(zone.sessionCount / kFullConfidenceSessions, 0.0, 1.0);
  return zone;
}

// Covers all dates, lowest band first. Bands under five sessions are missing, so the list can have
// gaps.
std::vector<ZoneDataPoint> EfficiencyZoneAnalyzer::getZoneDistribution(std::optional<int> optimalMinBpm,
                                                                       const QString& sportType) const {
  std::vector<ZoneDataPoint> out;
  for (const db::Row& row : database_.select(zoneQuery(Form::distribution, false, false),
                                             zoneArgs(sportType, std::nullopt, std::nullopt))) {
    ZoneDataPoint p;
    p.minBpm = static_cast<int>(intOf(row.value(u"zone_min_bpm")).value_or(0));
    p.maxBpm = static_cast<int>(intOf(row.value(u"zone_max_bpm")).value_or(0));
    p.avgPaceFactor = realOf(row.value(u"avg_pace_factor"));
    p.avgPowerFactor = realOf(row.value(u"avg_power_factor"));
    // The lower bound alone identifies a band, as it is the grouping key. Without an optimal zone
    // no band is marked.
    p.isOptimal = optimalMinBpm && *optimalMinBpm == p.minBpm;
    out.push_back(p);
  }
  return out;
}

// The minimum of five sessions applies to each query separately, so an all-time zone can exist
// without a recent one.
ZoneComparisonResult EfficiencyZoneAnalyzer::compareRecentVsAllTime(const QString& sportType,
                                                                    const QDateTime& now) const {
  ZoneComparisonResult result;
  result.allTime = getOptimalZone(sportType);
  result.recent = getOptimalZone(sportType, now.addSecs(-kRecentSeconds), now);
  return result;
}

// Gives one row, or an empty list when no zone qualifies.
std::vector<Json> getOptimalHrZoneForSport(db::Database& database, const QString& sportType, const QDateTime& start,
                                           const QDateTime& end) {
  const auto zone = EfficiencyZoneAnalyzer(database).getOptimalZone(sportType, start, end);
  if (!zone) return {};
  Json row = Json::object();
  // Milliseconds here, whereas zoneArgs binds the same instant in seconds. The row is dated by the
  // start of the range.
  row["date"] = start.toMSecsSinceEpoch();
  row["type"] = sportType.toStdString();
  // Also under the domain's name, so the filter that named the sport ("training.type") keeps it.
  row["training.type"] = sportType.toStdString();
  row["training.optimal_hr_zone_min"] = zone->minBpm;
  row["training.optimal_hr_zone_max"] = zone->maxBpm;
  row["domainType"] = "training";
  return {row};
}

}  // namespace vadavuv::training
