/*
 * Converts the athlete settings record to and from JSON, supplies the default zones and applies
 * partial changes. fromMap accepts missing or null keys and fills in defaults, empty lists or
 * none, but throws AthleteSettingsFormatError for a value of the wrong type. toMap writes the same
 * keys, so a field added to one has to be added to the other. copyWith and the comparison also
 * list their fields by hand and need the same care.
 */
#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::athlete {
namespace {

// The exception type matters: the file store catches it to recognise a damaged file, as opposed to
// a failed write.
[[noreturn]] void fail(const std::string& what) { throw AthleteSettingsFormatError(what); }

// Missing and null are treated alike, which matches toMap, where an absent optional value is
// written as null. The pointer leads into map and is valid only while that lives.
const Json* member(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

// No value gives an empty list, not the default zones. A single entry that is not an object
// refuses the whole list, so zones are not dropped silently.
template <class Z>
std::vector<Z> readZoneList(const Json* value, const std::string& key) {
  std::vector<Z> zones;
  if (!value) return zones;
  if (!value->is_array()) fail("\"" + key + "\" must be an array");
  for (const Json& entry : *value) {
    if (!entry.is_object()) fail("an entry of \"" + key + "\" is not an object");
    zones.push_back(Z::fromMap(entry));
  }
  return zones;
}

// A sport whose value is null is kept with an empty list. The sport is added to the key for error
// messages, for example "sessionSpecificPowerZones.cycling".
template <class Z>
ZonesBySport<Z> readZoneMap(const Json& map, const char* key) {
  ZonesBySport<Z> out;
  const Json* value = member(map, key);
  if (!value) return out;
  if (!value->is_object()) fail(std::string("\"") + key + "\" must be an object");
  for (auto it = value->begin(); it != value->end(); ++it) {
    out.emplace_back(QString::fromStdString(it.key()),
                     readZoneList<Z>(it->is_null() ? nullptr : &*it, std::string(key) + "." + it.key()));
  }
  return out;
}

// Starts as an explicit array so that an empty list is written as [] and not as null; zoneMap does
// the same with {}.
template <class Z>
Json zoneList(const std::vector<Z>& zones) {
  Json list = Json::array();
  for (const Z& z : zones) list.push_back(z.toMap());
  return list;
}

template <class Z>
Json zoneMap(const ZonesBySport<Z>& zones) {
  Json object = Json::object();
  // Assigning by key means that if a sport occurs twice, the later list is the one written.
  for (const auto& [sport, list] : zones) object[sport.toStdString()] = zoneList(list);
  return object;
}

// A number with a fraction part is refused even when it is whole: 180 passes, 180.0 does not.
std::optional<std::int64_t> readOptionalInteger(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) fail(std::string("\"") + key + "\" must be an integer");
  return v->get<std::int64_t>();
}

// Accepts whole numbers too, so a weight written as 70 reads as 70.0.
std::optional<double> readOptionalNumber(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(std::string("\"") + key + "\" must be a number");
  return v->get<double>();
}

std::optional<QString> readOptionalString(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(std::string("\"") + key + "\" must be a string");
  return QString::fromStdString(v->get<std::string>());
}

template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}
// Chosen over the template for strings, which are stored as UTF-8.
Json orNull(const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(nullptr); }

}  // namespace

// Takes only the zone lists, maximum heart rate and ftp. Callers such as fromMap and buildSettings
// set the remaining fields afterwards.
AthleteSettings::AthleteSettings(std::vector<HeartRateZone> hr, std::vector<PaceZone> pace,
                                 std::vector<PowerZone> power, std::int64_t maxHr, std::int64_t ftpValue)
    : heartRateZones(std::move(hr)), paceZones(std::move(pace)), powerZones(std::move(power)),
      maxHeartRate(maxHr), ftp(ftpValue) {}

// A fixed table that ends at the default maximum of 180. heartRateZonesFromMax splits differently:
// for 180 its first zone ends at 108, not 117.
std::vector<HeartRateZone> AthleteSettings::defaultHeartRateZones() {
  return {{"Zone 1", 0, 117}, {"Zone 2", 118, 135}, {"Zone 3", 136, 153}, {"Zone 4", 154, 171}, {"Zone 5", 172, 180}};
}

// Bounds are decimal minutes, not minutes and seconds: 4.18 is 250.8 seconds, which paceText shows
// as "4:11". The mile zones are a table of their own and not a conversion of the metric one.
std::vector<PaceZone> AthleteSettings::getDefaultPaceZones(SpeedUnit unit) {
  if (unit == SpeedUnit::meters) {
    return {{"Zone 1", 7.47, 6.07}, {"Zone 2", 6.08, 5.02}, {"Zone 3", 5.03, 4.17},
            {"Zone 4", 4.18, 3.44}, {"Zone 5", 3.45, 0.1}};
  }
  return {{"Zone 1", 11.25, 12.83}, {"Zone 2", 9.67, 11.25}, {"Zone 3", 8.83, 9.67},
          {"Zone 4", 8.0, 8.83}, {"Zone 5", 6.42, 8.0}};
}

// The last entry overlaps others: 84 to 97 reaches into both Z3 (76-90) and Z4 (91-105). Code that
// looks up a zone cannot assume that the list is ascending or that only one entry matches.
std::vector<PowerZone> AthleteSettings::getDefaultPowerZones() {
  return {{"Z1 Active Recovery", 0, 55}, {"Z2 Endurance", 56, 75},    {"Z3 Tempo", 76, 90},
          {"Z4 Threshold", 91, 105},     {"Z5 VO2 Max", 106, 120},    {"Z6 Anaerobic", 121, 150},
          {"Z7 Neuromuscular", 151, 200}, {"SS Sweet Spot", 84, 97}};
}

// 180 and 250 are also the values fromMap uses for missing keys, so they have to be changed
// together.
AthleteSettings AthleteSettings::defaultSettings() {
  return AthleteSettings(defaultHeartRateZones(), getDefaultPaceZones(SpeedUnit::meters), getDefaultPowerZones(), 180,
                         250);
}

Json AthleteSettings::toMap() const {
  Json map = Json::object();
  map["heartRateZones"] = zoneList(heartRateZones);
  map["paceZones"] = zoneList(paceZones);
  map["powerZones"] = zoneList(powerZones);
  map["maxHeartRate"] = maxHeartRate;
  map["ftp"] = ftp;
  map["weightKg"] = weightKg;
  // fromMap accepts only "meters" and "miles", so speedUnitName must give one of these or the file
  // cannot be read again.
  map["speedUnit"] = speedUnitName(speedUnit).toStdString();
  map["sessionSpecificHeartRateZones"] = zoneMap(sessionSpecificHeartRateZones);
  map["sessionSpecificPaceZones"] = zoneMap(sessionSpecificPaceZones);
  map["sessionSpecificPowerZones"] = zoneMap(sessionSpecificPowerZones);
  map["onboardingCompleted"] = onboardingCompleted;
  map["acuteLoadMetric"] = orNull(acuteLoadMetric);
  map["chronicLoadMetric"] = orNull(chronicLoadMetric);
  map["ftpa"] = orNull(ftpa);
  map["lthr"] = orNull(lthr);
  map["vo2max"] = orNull(vo2max);
  appendVersionTo(map);
  return map;
}

// Defaults apply only to what is missing or null. An ftp of "250" in quotes throws instead of
// quietly becoming 250, so a damaged file is noticed and not overwritten with defaults unseen.
AthleteSettings AthleteSettings::fromMap(const Json& map) {
  if (!map.is_object()) fail("athlete settings must be a JSON object");
  const VersionFields version = Versionable::parseVersion(map);
  AthleteSettings s(readZoneList<HeartRateZone>(member(map, "heartRateZones"), "heartRateZones"),
                    readZoneList<PaceZone>(member(map, "paceZones"), "paceZones"),
                    readZoneList<PowerZone>(member(map, "powerZones"), "powerZones"),
                    readOptionalInteger(map, "maxHeartRate").value_or(180),
                    readOptionalInteger(map, "ftp").value_or(250));
  s.weightKg = readOptionalNumber(map, "weightKg").value_or(70.0);
  if (const Json* unit = member(map, "speedUnit")) {
    if (!unit->is_string()) fail("\"speedUnit\" must be a string");
    const std::string name = unit->get<std::string>();
    if (name == "meters") {
      s.speedUnit = SpeedUnit::meters;
    } else if (name == "miles") {
      s.speedUnit = SpeedUnit::miles;
    } else {
      // An unknown unit is an error and not a default, because the pace bounds would otherwise be
      // read in the wrong unit.
      fail("\"speedUnit\" names no unit: " + name);
    }
  }
  s.sessionSpecificHeartRateZones = readZoneMap<HeartRateZone>(map, "sessionSpecificHeartRateZones");
  s.sessionSpecificPaceZones = readZoneMap<PaceZone>(map, "sessionSpecificPaceZones");
  s.sessionSpecificPowerZones = readZoneMap<PowerZone>(map, "sessionSpecificPowerZones");
  if (const Json* done = member(map, "onboardingCompleted")) {
    if (!done->is_boolean()) fail("\"onboardingCompleted\" must be a boolean");
    s.onboardingCompleted = done->get<bool>();
  }
  s.acuteLoadMetric = readOptionalString(map, "acuteLoadMetric");
  s.chronicLoadMetric = readOptionalString(map, "chronicLoadMetric");
  s.ftpa = readOptionalInteger(map, "ftpa");
  s.lthr = readOptionalInteger(map, "lthr");
  s.vo2max = readOptionalNumber(map, "vo2max");
  // The version fields travel with the record, so a later save can keep the original creation
  // time.
  s.fileVersionValue = version.fileVersion;
  s.updatedAtValue = version.updatedAt;
  s.createdAtValue = version.createdAt;
  return s;
}

// A field not set in the changes keeps its value, so a change cannot clear a load metric back to
// none. The heart rate and pace lists by sport have no line here and are carried over as they are.
AthleteSettings AthleteSettings::copyWith(const AthleteSettingsChanges& c) const {
  AthleteSettings s = *this;
  if (c.acuteLoadMetric) s.acuteLoadMetric = c.acuteLoadMetric;
  if (c.chronicLoadMetric) s.chronicLoadMetric = c.chronicLoadMetric;
  if (c.createdAt) s.createdAtValue = c.createdAt;
  if (c.ftp) s.ftp = *c.ftp;
  if (c.ftpa) s.ftpa = *c.ftpa;
  if (c.heartRateZones) s.heartRateZones = *c.heartRateZones;
  if (c.lthr) s.lthr = *c.lthr;
  if (c.maxHeartRate) s.maxHeartRate = *c.maxHeartRate;
  if (c.onboardingCompleted) s.onboardingCompleted = *c.onboardingCompleted;
  if (c.paceZones) s.paceZones = *c.paceZones;
  if (c.powerZones) s.powerZones = *c.powerZones;
  if (c.sessionSpecificPowerZones) s.sessionSpecificPowerZones = *c.sessionSpecificPowerZones;
  if (c.speedUnit) s.speedUnit = *c.speedUnit;
  if (c.updatedAt) s.updatedAtValue = c.updatedAt;
  if (c.vo2max) s.vo2max = *c.vo2max;
  if (c.weightKg) s.weightKg = *c.weightKg;
  return s;
}

// The version fields are left out, so a record that was saved again and differs only in updatedAt
// still compares equal. Decimal values must match exactly: a weight of 70.0 differs from 70.04,
// though both show as 70.0 in the form.
bool AthleteSettings::operator==(const AthleteSettings& o) const {
  return heartRateZones == o.heartRateZones && paceZones == o.paceZones && powerZones == o.powerZones &&
         maxHeartRate == o.maxHeartRate && ftp == o.ftp && weightKg == o.weightKg && speedUnit == o.speedUnit &&
         sessionSpecificHeartRateZones == o.sessionSpecificHeartRateZones &&
         sessionSpecificPaceZones == o.sessionSpecificPaceZones &&
         sessionSpecificPowerZones == o.sessionSpecificPowerZones && onboardingCompleted == o.onboardingCompleted &&
         acuteLoadMetric == o.acuteLoadMetric && chronicLoadMetric == o.chronicLoadMetric && ftpa == o.ftpa &&
         lthr == o.lthr && vo2max == o.vo2max;
}

}  // namespace vadavuv::athlete
