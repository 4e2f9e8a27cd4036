#include "features/sensing/model/sensing_model.h"

#include <functional>

namespace vadavuv::sensing {

namespace {

template <class T>
Json sensingValue(const std::optional<T>& v) {
  if (!v) return Json();
  if constexpr (std::is_same_v<T, QString>)
    return Json(v->toStdString());
  else
    return Json(*v);
}

QString sensingNumberText(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

std::size_t sensingHash(const std::optional<double>& v) { return v ? std::hash<double>{}(*v) : 0; }

}  // namespace

Json SensingModel::toMap() const {
  Json m = Json::object();
  m["date"] = date.toMSecsSinceEpoch();
  m["timestamp"] = timestamp.toMSecsSinceEpoch();
  m["cardiovascular_age"] = sensingValue(cardiovascularAge);
  m["vo2_max"] = sensingValue(vo2Max);
  m["spo2_percentage"] = sensingValue(spo2Percentage);
  m["breathing_disturbance_index"] = sensingValue(breathingDisturbanceIndex);
  m["temperature_celsius"] = sensingValue(temperatureCelsius);
  m["recording_time_delta_milliseconds"] = sensingValue(recordingTimeDeltaMilliseconds);
  m["sleep_time_skin_temperature_celsius"] = sensingValue(sleepTimeSkinTemperatureCelsius);
  m["deviation_from_baseline_celsius"] = sensingValue(deviationFromBaselineCelsius);
  m["test_status"] = sensingValue(testStatus);
  m["blood_oxygen_percent"] = sensingValue(bloodOxygenPercent);
  m["spo2_class"] = sensingValue(spo2Class);
  m["spo2_value_deviation_from_baseline"] = sensingValue(spo2ValueDeviationFromBaseline);
  m["spo2_quality_average_percent"] = sensingValue(spo2QualityAveragePercent);
  m["average_heart_rate_bpm"] = sensingValue(averageHeartRateBpm);
  m["heart_rate_variability_ms"] = sensingValue(heartRateVariabilityMs);
  m["spo2_hrv_deviation_from_baseline"] = sensingValue(spo2HrvDeviationFromBaseline);
  return m;
}

Json SensingModel::toMapDomainPrefixed() const {
  Json out = Json::object();
  out["domainType"] = "sensing";
  const Json plain = toMap();
  for (auto it = plain.begin(); it != plain.end(); ++it) out["sensing." + it.key()] = it.value();
  return out;
}

QString SensingModel::toJson() const { return QString::fromStdString(toMap().dump()); }

QString SensingModel::toString() const {
  return QStringLiteral("SensingModel(date: %1, timestamp: %2, cardiovascularAge: %3, vo2Max: %4, spo2Percentage: %5, "
                        "breathingDisturbanceIndex: %6)")
      .arg(date.toString(Qt::ISODateWithMs), timestamp.toString(Qt::ISODateWithMs), sensingNumberText(cardiovascularAge),
           sensingNumberText(vo2Max), sensingNumberText(spo2Percentage), sensingNumberText(breathingDisturbanceIndex));
}

bool SensingModel::operator==(const SensingModel& o) const {
  return date == o.date && timestamp == o.timestamp && cardiovascularAge == o.cardiovascularAge && vo2Max == o.vo2Max &&
         spo2Percentage == o.spo2Percentage && breathingDisturbanceIndex == o.breathingDisturbanceIndex;
}

std::size_t SensingModel::hash() const {
  return std::hash<qint64>{}(date.toMSecsSinceEpoch()) ^ (std::hash<qint64>{}(timestamp.toMSecsSinceEpoch()) << 1) ^
         sensingHash(cardiovascularAge) ^ sensingHash(vo2Max) ^ sensingHash(spo2Percentage) ^
         sensingHash(breathingDisturbanceIndex);
}

}  // namespace vadavuv::sensing
