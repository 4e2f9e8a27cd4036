/*
 * Writes a sensing record out as JSON or text and defines its equality and hash. A single walk
 * over the fields, putSensingEntries, fixes the key names and their order for both JSON maps,
 * which differ in the callback they hand to it. Entries go straight into the vector beneath the
 * JSON object, so the object must start empty and no key may be put twice.
 */
#include "features/sensing/model/sensing_model.h"

#include <functional>

namespace vadavuv::sensing {

namespace {

// An absent value becomes a JSON null instead of dropping its key, so each map has the same
// entries whatever the provider gave.
template <class T>
Json sensingValue(const std::optional<T>& v) {
  if (!v) return Json();
  if constexpr (std::is_same_v<T, QString>)
    return Json(v->toStdString());
  else
    return Json(*v);
}

// QString::number keeps six significant digits by default: 45.1234567 is shown as 45.1235.
QString sensingNumberText(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

// An absent value gives 0, which leaves the XOR in hash() unchanged.
std::size_t sensingHash(const std::optional<double>& v) { return v ? std::hash<double>{}(*v) : 0; }

// The fixed keys are distinct: they are appended without the map's search for each (a year's
// query builds one of these per provider and day).
template <class Put>
void putSensingEntries(const SensingModel& m, Put&& put, Json date, Json timestamp) {
  // The times arrive as finished JSON so that the caller chooses their form. A field added here
  // reaches both maps and the list of prefixed keys at once.
  put("date", std::move(date));
  put("timestamp", std::move(timestamp));
  put("cardiovascular_age", sensingValue(m.cardiovascularAge));
  put("vo2_max", sensingValue(m.vo2Max));
  put("spo2_percentage", sensingValue(m.spo2Percentage));
  put("breathing_disturbance_index", sensingValue(m.breathingDisturbanceIndex));
  put("temperature_celsius", sensingValue(m.temperatureCelsius));
  put("recording_time_delta_milliseconds", sensingValue(m.recordingTimeDeltaMilliseconds));
  put("sleep_time_skin_temperature_celsius", sensingValue(m.sleepTimeSkinTemperatureCelsius));
  put("deviation_from_baseline_celsius", sensingValue(m.deviationFromBaselineCelsius));
  put("test_status", sensingValue(m.testStatus));
  put("blood_oxygen_percent", sensingValue(m.bloodOxygenPercent));
  put("spo2_class", sensingValue(m.spo2Class));
  put("spo2_value_deviation_from_baseline", sensingValue(m.spo2ValueDeviationFromBaseline));
  put("spo2_quality_average_percent", sensingValue(m.spo2QualityAveragePercent));
  put("average_heart_rate_bpm", sensingValue(m.averageHeartRateBpm));
  put("heart_rate_variability_ms", sensingValue(m.heartRateVariabilityMs));
  put("spo2_hrv_deviation_from_baseline", sensingValue(m.spo2HrvDeviationFromBaseline));
}

using SensingEntries = std::vector<std::pair<const std::string, Json>>;

// Relies on the JSON object type being derived from a vector of pairs, as nlohmann's ordered map
// is. get_ref throws when the value is not an object.
SensingEntries& sensingEntries(Json& object) { return static_cast<SensingEntries&>(object.get_ref<Json::object_t&>()); }

}  // namespace

Json SensingModel::toMap() const {
  Json m = Json::object();
  auto& entries = sensingEntries(m);
  entries.reserve(18);
  putSensingEntries(
      *this, [&entries](const char* key, Json value) { entries.emplace_back(key, std::move(value)); },
      date.toMSecsSinceEpoch(), timestamp.toMSecsSinceEpoch());
  return m;
}

Json SensingModel::toMapDomainPrefixed() const {
  return toMapDomainPrefixed(date.toMSecsSinceEpoch(), timestamp.toMSecsSinceEpoch());
}

namespace {

// The prefixed keys in the order putSensingEntries gives them, built once: a year's rows would
// build each of them again, growing "sensing." into the key.
const std::vector<std::string>& prefixedSensingKeys() {
  // An empty model will do, since the walk puts each key whether or not its field is set. The
  // static is filled on the first call, and the language makes that safe across threads.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    putSensingEntries(SensingModel{}, [&out](const char* key, const Json&) { out.push_back(std::string("sensing.") + key); },
                      Json(), Json());
    return out;
  }();
  return keys;
}

}  // namespace

Json SensingModel::toMapDomainPrefixed(Json dateValue, Json timestampValue) const {
  const auto& keys = prefixedSensingKeys();
  Json out = Json::object();
  auto& entries = sensingEntries(out);
  entries.reserve(keys.size() + 3);  // and the provider the reader adds, and the day the day merge adds
  entries.emplace_back("domainType", "sensing");
  std::size_t at = 0;
  // Keys are matched by position, not by name: the first put takes keys[0], "sensing.date", the
  // second keys[1], "sensing.timestamp". This holds because the same walk built the list, so its
  // puts must never depend on the model's values.
  putSensingEntries(
      *this, [&entries, &keys, &at](const char*, Json value) { entries.emplace_back(keys[at++], std::move(value)); },
      std::move(dateValue), std::move(timestampValue));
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

// Covers the same six fields as operator==, so equal records hash alike. The times go in as
// instants, which is also how QDateTime compares them across time zones. Without the shift, a
// record whose timestamp equals its date would cancel both out of the XOR.
std::size_t SensingModel::hash() const {
  return std::hash<qint64>{}(date.toMSecsSinceEpoch()) ^ (std::hash<qint64>{}(timestamp.toMSecsSinceEpoch()) << 1) ^
         sensingHash(cardiovascularAge) ^ sensingHash(vo2Max) ^ sensingHash(spo2Percentage) ^
         sensingHash(breathingDisturbanceIndex);
}

}  // namespace vadavuv::sensing
