/*
 * Turns a stress record into JSON maps, text, an equality test and a hash. Both maps draw on one
 * routine that hands out keys and values in a fixed order, and they append straight to the JSON
 * object's underlying vector. The prefixed map takes its keys from a list built once by that same
 * routine and pairs them with values by position, so the order must be the same on every run.
 */
#include "features/stress/model/stress_model.h"

#include <QStringList>

#include <functional>

namespace vadavuv::stress {

namespace {

// An absent number becomes JSON null instead of dropping its key, so every map has the same set of
// keys.
Json stressNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
Json stressText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }
// QString::number keeps six significant digits by default, so 1234567 reads as 1.23457e+06; use
// this for display, not for storage.
QString stressNumberText(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

template <class T>
std::size_t stressOptionalHash(const std::optional<T>& v) {
  // An absent value gives 0, which leaves an XOR of hashes unchanged.
  if (!v) return 0;
  if constexpr (std::is_same_v<T, QString>)
    return std::hash<std::string>{}(v->toStdString());
  else
    return std::hash<T>{}(*v);
}

// The fixed keys are distinct: they are appended without the map's search for each (a year's
// query builds one of these per provider and day).
template <class Put>
void putStressEntries(const StressModel& m, Put&& put, Json date) {
  // No put may become conditional: prefixedStressKeys records this sequence from an empty model,
  // and a skipped entry would shift each later value onto the wrong key.
  put("id", m.id.toStdString());
  put("date", std::move(date));
  put("stress_high", m.stressHigh);
  put("recovery_high", m.recoveryHigh);
  put("day_summary", m.daySummary.toStdString());
  put("integration", m.integration.toStdString());
  put("cardio_load", stressNumber(m.cardioLoad));
  put("strain", stressNumber(m.strain));
  put("tolerance", stressNumber(m.tolerance));
  put("cardio_load_ratio", stressNumber(m.cardioLoadRatio));
  put("very_low_level", stressNumber(m.veryLowLevel));
  put("low_level", stressNumber(m.lowLevel));
  put("medium_level", stressNumber(m.mediumLevel));
  put("high_level", stressNumber(m.highLevel));
  put("very_high_level", stressNumber(m.veryHighLevel));
  put("cardio_load_status", stressText(m.cardioLoadStatus));
  put("resilience_level", stressText(m.resilienceLevel));
  put("device_id", nullptr);
}

using StressEntries = std::vector<std::pair<const std::string, Json>>;

// The cast relies on the JSON object type deriving from this vector. Appending through it skips
// the duplicate check, so callers must bring distinct keys.
StressEntries& stressEntries(Json& object) { return static_cast<StressEntries&>(object.get_ref<Json::object_t&>()); }

}  // namespace

Json StressModel::toMap() const {
  Json m = Json::object();
  auto& entries = stressEntries(m);
  // One slot for each put in putStressEntries; a new field should raise this number to avoid a
  // reallocation.
  entries.reserve(18);
  putStressEntries(
      *this, [&entries](const char* key, Json value) { entries.emplace_back(key, std::move(value)); }, date.toMSecsSinceEpoch());
  return m;
}

// Here the date is epoch milliseconds; the domain reader passes its own date value to the other
// overload.
Json StressModel::toMapDomainPrefixed() const { return toMapDomainPrefixed(date.toMSecsSinceEpoch()); }

namespace {

// The prefixed keys in the order putStressEntries gives them, built once: a year's rows would
// build each of them again, growing "stress." into the key.
const std::vector<std::string>& prefixedStressKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    // Only the keys matter in this run, so an empty model and a null date are enough.
    putStressEntries(StressModel{}, [&out](const char* key, const Json&) { out.push_back(std::string("stress.") + key); }, Json());
    return out;
  }();
  return keys;
}

}  // namespace

// The given date value is written in place of the model's own date, which the domain reader
// therefore leaves unset.
Json StressModel::toMapDomainPrefixed(Json dateValue) const {
  const auto& keys = prefixedStressKeys();
  Json out = Json::object();
  auto& entries = stressEntries(out);
  // 18 prefixed keys, domainType and the later day make 20.
  entries.reserve(keys.size() + 2);  // and the day the day merge adds
  entries.emplace_back("domainType", "stress");
  // Counts the entries put so far: the first value takes keys[0], "stress.id", the second keys[1],
  // "stress.date".
  std::size_t at = 0;
  putStressEntries(
      *this, [&entries, &keys, &at](const char*, Json value) { entries.emplace_back(keys[at++], std::move(value)); },
      std::move(dateValue));
  return out;
}

QString StressModel::toJson() const { return QString::fromStdString(toMap().dump()); }

QString StressModel::toString() const {
  // The first arg call takes nine texts for %1 to %9, and the second fills the remaining %10 to
  // %14.
  return QStringLiteral("StressModel(id: %1, date: %2, stressHigh: %3, recoveryHigh: %4, daySummary: %5, cardioLoad: %6, "
                        "strain: %7, tolerance: %8, cardioLoadRatio: %9, veryLowLevel: %10, lowLevel: %11, "
                        "mediumLevel: %12, highLevel: %13, veryHighLevel: %14)")
      .arg(id, date.toString(Qt::ISODateWithMs), QString::number(stressHigh), QString::number(recoveryHigh), daySummary,
           stressNumberText(cardioLoad), stressNumberText(strain), stressNumberText(tolerance),
           stressNumberText(cardioLoadRatio))
      .arg(stressNumberText(veryLowLevel), stressNumberText(lowLevel), stressNumberText(mediumLevel),
           stressNumberText(highLevel), stressNumberText(veryHighLevel));
}

// integration is not compared, so records that differ only there are equal.
bool StressModel::operator==(const StressModel& o) const {
  return id == o.id && date == o.date && stressHigh == o.stressHigh && recoveryHigh == o.recoveryHigh &&
         daySummary == o.daySummary && cardioLoad == o.cardioLoad && strain == o.strain && tolerance == o.tolerance &&
         cardioLoadRatio == o.cardioLoadRatio && veryLowLevel == o.veryLowLevel && lowLevel == o.lowLevel &&
         mediumLevel == o.mediumLevel && highLevel == o.highLevel && veryHighLevel == o.veryHighLevel &&
         cardioLoadStatus == o.cardioLoadStatus && resilienceLevel == o.resilienceLevel;
}

// Uses the same fields as operator==, so equal models hash alike; a field added to one belongs in
// the other. The shift on recoveryHigh keeps equal stress and recovery seconds, such as 120 and
// 120, from cancelling each other in the XOR.
std::size_t StressModel::hash() const {
  return std::hash<std::string>{}(id.toStdString()) ^ std::hash<qint64>{}(date.toMSecsSinceEpoch()) ^
         std::hash<double>{}(stressHigh) ^ (std::hash<double>{}(recoveryHigh) << 1) ^
         std::hash<std::string>{}(daySummary.toStdString()) ^ stressOptionalHash(cardioLoad) ^ stressOptionalHash(strain) ^
         stressOptionalHash(tolerance) ^ stressOptionalHash(cardioLoadRatio) ^ stressOptionalHash(veryLowLevel) ^
         stressOptionalHash(lowLevel) ^ stressOptionalHash(mediumLevel) ^ stressOptionalHash(highLevel) ^
         stressOptionalHash(veryHighLevel) ^ stressOptionalHash(cardioLoadStatus) ^ stressOptionalHash(resilienceLevel);
}

}  // namespace vadavuv::stress
