#include "features/activity/integrations/apple_health/apple_health_activity_processor.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::activity {

namespace {
namespace VADAVUV_UNITY_ID {

const QString kLogTag = QStringLiteral("AppleHealthActivityProcessor");

QString activityCounts(const std::vector<std::pair<QString, std::vector<const health::HealthDataPoint*>>>& byType) {
  QStringList parts;
  for (const auto& [type, points] : byType) parts << QStringLiteral("%1: %2").arg(type).arg(points.size());
  return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

// One key's points by type, types in order of first appearance.
struct ActivityGroup {
  QString sourceId;
  std::vector<std::pair<QString, std::vector<const health::HealthDataPoint*>>> byType;
};

Json optionalJson(const db::Value<qint64>& v) { return v.hasValue() ? Json(v.value()) : Json(nullptr); }
Json optionalJson(const db::Value<double>& v) { return v.hasValue() ? Json(v.value()) : Json(nullptr); }

}  // namespace VADAVUV_UNITY_ID
}  // namespace

std::vector<AppleHealthActivitiesCompanion> AppleHealthActivityProcessor::processActivityData(
    const std::vector<health::HealthDataPoint>& points) {
  getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Processing %1 activity data points").arg(points.size()));
  {
    std::vector<std::pair<QString, std::vector<const health::HealthDataPoint*>>> all;
    QHash<QString, std::size_t> at;
    for (const auto& p : points) {
      auto it = at.constFind(p.type);
      if (it == at.constEnd()) {
        it = at.insert(p.type, all.size());
        all.emplace_back(p.type, std::vector<const health::HealthDataPoint*>{});
      }
      all[*it].second.push_back(&p);
    }
    getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Received data types breakdown: ") +
                      VADAVUV_UNITY_ID::activityCounts(all));
  }

  std::vector<std::pair<QString, VADAVUV_UNITY_ID::ActivityGroup>> groups;
  QHash<QString, std::size_t> groupAt;
  for (const auto& p : points) {
    const QString key = health::AppleHealthDataProcessor::sanitizeSourceId(p.sourceId) + QLatin1Char('_') +
                        p.dateFrom.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    auto it = groupAt.constFind(key);
    if (it == groupAt.constEnd()) {
      it = groupAt.insert(key, groups.size());
      groups.emplace_back(key, VADAVUV_UNITY_ID::ActivityGroup{p.sourceId, {}});
    }
    auto& byType = groups[*it].second.byType;
    auto typeIt = std::find_if(byType.begin(), byType.end(), [&](const auto& e) { return e.first == p.type; });
    if (typeIt == byType.end()) {
      byType.emplace_back(p.type, std::vector<const health::HealthDataPoint*>{});
      typeIt = byType.end() - 1;
    }
    typeIt->second.push_back(&p);
  }

  std::vector<AppleHealthActivitiesCompanion> records;
  records.reserve(groups.size());
  for (const auto& [key, group] : groups) {
    const health::HealthDataPoint& first = *group.byType.front().second.front();
    const QDate day = first.dateFrom.toLocalTime().date();
    const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
    getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Data types in activity record %1: ").arg(key) +
                      VADAVUV_UNITY_ID::activityCounts(group.byType));
    QStringList devices;
    for (const auto& [type, typed] : group.byType) {
      for (const auto* p : typed) {
        if (!devices.contains(p->sourceDeviceId)) devices << p->sourceDeviceId;
      }
    }
    AppleHealthActivitiesCompanion c;
    c.id = key;
    c.day = dayText;
    c.date = QDateTime(day, QTime(0, 0));
    for (const auto& [type, typed] : group.byType) {
      double sum = 0.0;
      for (const auto* p : typed) {
        if (type == QLatin1String("STEPS") || type == QLatin1String("ACTIVE_ENERGY_BURNED") ||
            type == QLatin1String("BASAL_ENERGY_BURNED") || type == QLatin1String("DISTANCE_WALKING_RUNNING") ||
            type == QLatin1String("FLIGHTS_CLIMBED") || type == QLatin1String("EXERCISE_TIME")) {
          sum += p->numericValue();
        }
      }
      if (type == QLatin1String("STEPS")) c.steps = static_cast<qint64>(std::llround(sum));
      else if (type == QLatin1String("ACTIVE_ENERGY_BURNED")) c.activeEnergyBurned = sum;
      else if (type == QLatin1String("BASAL_ENERGY_BURNED")) c.basalEnergyBurned = sum;
      else if (type == QLatin1String("DISTANCE_WALKING_RUNNING")) c.distanceWalkingRunning = sum;
      else if (type == QLatin1String("FLIGHTS_CLIMBED")) c.flightsClimbed = static_cast<qint64>(std::llround(sum));
      else if (type == QLatin1String("EXERCISE_TIME")) c.exerciseTime = static_cast<qint64>(std::llround(sum / 60.0));
    }
    Json deviceList = Json::array();
    for (const QString& d : devices) deviceList.push_back(d.toStdString());
    c.sourceDevices = health::AppleHealthDataProcessor::encodeJsonSafely(deviceList);
    c.sourceName = first.sourceName.isNull() ? std::optional<QString>() : std::optional<QString>(first.sourceName);
    Json logged = Json::object();
    logged["id"] = key.toStdString();
    logged["day"] = dayText.toStdString();
    logged["steps"] = VADAVUV_UNITY_ID::optionalJson(c.steps);
    logged["activeEnergyBurned"] = VADAVUV_UNITY_ID::optionalJson(c.activeEnergyBurned);
    logged["basalEnergyBurned"] = VADAVUV_UNITY_ID::optionalJson(c.basalEnergyBurned);
    logged["distanceWalkingRunning"] = VADAVUV_UNITY_ID::optionalJson(c.distanceWalkingRunning);
    logged["flightsClimbed"] = VADAVUV_UNITY_ID::optionalJson(c.flightsClimbed);
    logged["exerciseTime"] = VADAVUV_UNITY_ID::optionalJson(c.exerciseTime);
    logged["sourceDevices"] = deviceList;
    logged["sourceName"] = first.sourceName.toStdString();
    getLogger().debug(
        VADAVUV_UNITY_ID::kLogTag +
        QStringLiteral(": Created activity record for %1 (source: %2, sourceName: %3): ").arg(dayText, group.sourceId, first.sourceName) +
        health::AppleHealthDataProcessor::encodeJsonSafely(logged));
    records.push_back(std::move(c));
  }
  getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Finished processing. Created %1 activity records").arg(records.size()));
  return records;
}

}  // namespace vadavuv::activity
