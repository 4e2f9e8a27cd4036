#include "features/stress/model/stress_model.h"

#include <QStringList>

#include <functional>

namespace vadavuv::stress {

namespace {

Json stressNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
Json stressText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }
QString stressNumberText(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

template <class T>
std::size_t stressOptionalHash(const std::optional<T>& v) {
  if (!v) return 0;
  if constexpr (std::is_same_v<T, QString>)
    return std::hash<std::string>{}(v->toStdString());
  else
    return std::hash<T>{}(*v);
}

}  // namespace

Json StressModel::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["date"] = date.toMSecsSinceEpoch();
  m["stress_high"] = stressHigh;
  m["recovery_high"] = recoveryHigh;
  m["day_summary"] = daySummary.toStdString();
  m["integration"] = integration.toStdString();
  m["cardio_load"] = stressNumber(cardioLoad);
  m["strain"] = stressNumber(strain);
  m["tolerance"] = stressNumber(tolerance);
  m["cardio_load_ratio"] = stressNumber(cardioLoadRatio);
  m["very_low_level"] = stressNumber(veryLowLevel);
  m["low_level"] = stressNumber(lowLevel);
  m["medium_level"] = stressNumber(mediumLevel);
  m["high_level"] = stressNumber(highLevel);
  m["very_high_level"] = stressNumber(veryHighLevel);
  m["cardio_load_status"] = stressText(cardioLoadStatus);
  m["resilience_level"] = stressText(resilienceLevel);
  m["device_id"] = nullptr;
  return m;
}

Json StressModel::toMapDomainPrefixed() const {
  Json out = Json::object();
  out["domainType"] = "stress";
  const Json plain = toMap();
  for (auto it = plain.begin(); it != plain.end(); ++it) out["stress." + it.key()] = it.value();
  return out;
}

QString StressModel::toJson() const { return QString::fromStdString(toMap().dump()); }

QString StressModel::toString() const {
  return QStringLiteral("StressModel(id: %1, date: %2, stressHigh: %3, recoveryHigh: %4, daySummary: %5, cardioLoad: %6, "
                        "strain: %7, tolerance: %8, cardioLoadRatio: %9, veryLowLevel: %10, lowLevel: %11, "
                        "mediumLevel: %12, highLevel: %13, veryHighLevel: %14)")
      .arg(id, date.toString(Qt::ISODateWithMs), QString::number(stressHigh), QString::number(recoveryHigh), daySummary,
           stressNumberText(cardioLoad), stressNumberText(strain), stressNumberText(tolerance),
           stressNumberText(cardioLoadRatio))
      .arg(stressNumberText(veryLowLevel), stressNumberText(lowLevel), stressNumberText(mediumLevel),
           stressNumberText(highLevel), stressNumberText(veryHighLevel));
}

bool StressModel::operator==(const StressModel& o) const {
  return id == o.id && date == o.date && stressHigh == o.stressHigh && recoveryHigh == o.recoveryHigh &&
         daySummary == o.daySummary && cardioLoad == o.cardioLoad && strain == o.strain && tolerance == o.tolerance &&
         cardioLoadRatio == o.cardioLoadRatio && veryLowLevel == o.veryLowLevel && lowLevel == o.lowLevel &&
         mediumLevel == o.mediumLevel && highLevel == o.highLevel && veryHighLevel == o.veryHighLevel &&
         cardioLoadStatus == o.cardioLoadStatus && resilienceLevel == o.resilienceLevel;
}

std::size_t StressModel::hash() const {
  return std::hash<std::string>{}(id.toStdString()) ^ std::hash<qint64>{}(date.toMSecsSinceEpoch()) ^
         std::hash<double>{}(stressHigh) ^ (std::hash<double>{}(recoveryHigh) << 1) ^
         std::hash<std::string>{}(daySummary.toStdString()) ^ stressOptionalHash(cardioLoad) ^ stressOptionalHash(strain) ^
         stressOptionalHash(tolerance) ^ stressOptionalHash(cardioLoadRatio) ^ stressOptionalHash(veryLowLevel) ^
         stressOptionalHash(lowLevel) ^ stressOptionalHash(mediumLevel) ^ stressOptionalHash(highLevel) ^
         stressOptionalHash(veryHighLevel) ^ stressOptionalHash(cardioLoadStatus) ^ stressOptionalHash(resilienceLevel);
}

}  // namespace vadavuv::stress
