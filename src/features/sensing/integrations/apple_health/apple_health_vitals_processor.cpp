#include "features/sensing/integrations/apple_health/apple_health_vitals_processor.h"

#include <algorithm>
#include <numeric>

#include "data/table/database.h"

namespace vadavuv::sensing {

std::vector<AppleHealthVitalsCompanion> AppleHealthVitalsProcessor::processVitalsData(
    const std::vector<health::HealthDataPoint>& points) {
  std::vector<AppleHealthVitalsCompanion> rows;
  rows.reserve(points.size());
  for (const health::HealthDataPoint& p : points) {
    AppleHealthVitalsCompanion c;
    c.id = health::AppleHealthDataProcessor::sanitizeSourceId(p.sourceId) + QLatin1Char('_') + p.uuid;
    c.timestamp = p.dateFrom;
    c.dataType = mapHealthDataTypeToString(p.type);
    c.value = p.numericValue();
    c.unit = p.unit;
    c.sourceDeviceId = p.sourceDeviceId;
    c.sourceName = p.sourceName;
    c.recordingMethod = p.recordingMethod;
    rows.push_back(std::move(c));
  }
  return rows;
}

QString mapHealthDataTypeToString(const QString& typeName) {
  const QString lower = typeName.toLower();
  static const std::pair<const char*, const char*> renamed[] = {
      {"heart_rate_variability_sdnn", "hrv_sdnn"},
      {"active_energy_burned", "active_energy"},
      {"basal_energy_burned", "basal_energy"},
      {"distance_walking_running", "walking_running_distance"},
  };
  for (const auto& [from, to] : renamed) {
    if (lower == QLatin1String(from)) return QString::fromLatin1(to);
  }
  return lower;
}

std::function<void(const std::vector<AppleHealthVitalsCompanion>&)> batchSaveAppleHealthVitalsToDb(db::Database& database) {
  return [&database](const std::vector<AppleHealthVitalsCompanion>& rows) {
    database.transaction([&] {
      for (const auto& row : rows) database.insert(row, db::InsertMode::orReplace);
    });
  };
}

std::function<std::vector<AppleHealthVital>(const QDateTime&, const QDateTime&, const std::optional<QString>&)>
getAppleHealthVitalsForRange(db::Database& database) {
  return [&database](const QDateTime& start, const QDateTime& end, const std::optional<QString>& dataType) {
    QString sql = QStringLiteral("SELECT * FROM apple_health_vitals WHERE timestamp BETWEEN ? AND ?");
    db::SqlArgs args{db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(86'400))};
    if (dataType) {
      sql += QStringLiteral(" AND data_type = ?");
      args.emplace_back(*dataType);
    }
    sql += QStringLiteral(" ORDER BY timestamp ASC");
    std::vector<AppleHealthVital> out;
    for (const auto& row : database.select(sql, args)) out.push_back(AppleHealthVital::map(row));
    return out;
  };
}

std::optional<DailyVitalStats> calculateDailyVitalStats(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  DailyVitalStats s;
  s.average = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  s.min = values.front();
  s.max = values.back();
  s.count = static_cast<int>(values.size());
  s.samples = s.count;
  return s;
}

std::optional<DailyVitalStats> calculateDailyVitalStats(const std::vector<AppleHealthVital>& rows) {
  std::vector<double> values;
  values.reserve(rows.size());
  for (const auto& r : rows) values.push_back(r.value);
  return calculateDailyVitalStats(std::move(values));
}

}  // namespace vadavuv::sensing
