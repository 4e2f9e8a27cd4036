/*
 * Reads Intervals.icu activities from JSON and turns each into a training session with one
 * sub-session and one lap. fromJson accepts two spellings for many keys, converts speeds to km/h
 * and keeps the start both as an instant and as the local wall clock.
 * parseIntervalsActivityToTrainingSession works out times, strides, altitude and pace once and
 * copies them into all three levels; samples from the optional series go to the lap alone. The
 * batch function pairs activities with their series by id, and logs and leaves out those that
 * throw.
 */
#include "integrations/intervals/models/intervals_activity.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <initializer_list>
#include <set>

#include "features/training/model/session_device.h"
#include "features/training/model/session_model.h"
#include "features/training/model/sport_key.h"
#include "utils/number_statistics.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

using IntervalsKeys = std::initializer_list<const char*>;

// Gives the first key that holds a value. A null counts as missing, so a null under the first
// spelling still lets the second one be used. The pointer leads into json and holds only while
// that object lives unchanged.
const Json* activityField(const Json& json, IntervalsKeys keys) {
  for (const char* key : keys) {
    auto it = json.find(key);
    if (it != json.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

// Names the first spelling even when the value came from the second. It never returns, which is
// why the readers below can use the value straight after their check.
[[noreturn]] void activityWrongKind(IntervalsKeys keys, const char* kind) {
  throw std::invalid_argument(std::string("Intervals.icu activity: ") + *keys.begin() + " is not " + kind);
}

std::optional<QString> activityText(const Json& json, IntervalsKeys keys) {
  const Json* v = activityField(json, keys);
  if (!v) return std::nullopt;
  if (!v->is_string()) activityWrongKind(keys, "a text");
  return QString::fromStdString(v->get<std::string>());
}

// Strict about the form: 142 is read, but 142.0 is a float to the JSON library and throws, which
// makes the whole activity unreadable.
std::optional<qint64> activityInteger(const Json& json, IntervalsKeys keys) {
  const Json* v = activityField(json, keys);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) activityWrongKind(keys, "a whole number");
  return v->get<qint64>();
}

// Whole numbers are accepted as well, so 250 is read as 250.0.
std::optional<double> activityReal(const Json& json, IntervalsKeys keys) {
  const Json* v = activityField(json, keys);
  if (!v) return std::nullopt;
  if (!v->is_number()) activityWrongKind(keys, "a number");
  return v->get<double>();
}

// Only true and false pass; 0 and 1 throw.
std::optional<bool> activityFlag(const Json& json, IntervalsKeys keys) {
  const Json* v = activityField(json, keys);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) activityWrongKind(keys, "true or false");
  return v->get<bool>();
}

// The keys serve only for the error text. The callers pass just the key they matched, so the
// message names the spelling that was really in the data.
QDateTime parseActivityDateText(QString text, IntervalsKeys keys) {
  // A doubled zone mark would not parse; dropping one letter turns "08:00:00ZZ" into "08:00:00Z".
  if (text.endsWith(QStringLiteral("ZZ"))) text.chop(1);
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) throw std::invalid_argument(std::string("Intervals.icu activity: ") + *keys.begin() +
                                                     " is not a date: " + text.toStdString());
  return parsed;
}

// A date text with a zone is that instant; one without is the machine's wall clock.
std::optional<DateTime> activityInstant(const Json& json, IntervalsKeys keys) {
  for (const char* key : keys) {
    auto it = json.find(key);
    // More lenient than the other readers: an empty text or a value that is not a text is passed
    // over and the next key is tried. Only a text that is there but is not a date throws.
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) continue;
    const QDateTime parsed = parseActivityDateText(QString::fromStdString(it->get<std::string>()), {key});
    return DateTime::fromQDateTime(parsed.toUTC());
  }
  return std::nullopt;
}

// The wall clock as written, held in UTC fields.
std::optional<DateTime> activityWallClock(const Json& json, IntervalsKeys keys) {
  for (const char* key : keys) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) continue;
    const QDateTime parsed = parseActivityDateText(QString::fromStdString(it->get<std::string>()), {key});
    // Takes date and time as they stand and ignores a zone in the text, where activityInstant
    // would convert. "2024-05-01T10:00:00+02:00" stays 10:00 here and becomes 08:00 there.
    return DateTime::fromQDateTime(QDateTime(parsed.date(), parsed.time(), Qt::UTC));
  }
  return std::nullopt;
}

// Text needs its own overload because the JSON value is built from a std::string; the template
// below takes the numbers and flags.
Json activityOptional(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }
template <class T>
Json activityOptional(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json activityDateJson(const std::optional<DateTime>& v) {
  return v ? Json(v->toIso8601String().toStdString()) : Json(nullptr);
}

// The text has to be in lower case already, and so do the prefixes in the tables below; the
// comparison itself heeds case.
bool intervalsStartsWith(const QString& lower, const char* prefix) { return lower.startsWith(QLatin1String(prefix)); }

// Looks only at the start of the name, in any case. A maker's name further along in the text is
// not found and gives "Unknown".
QString intervalsDeviceManufacturer(const QString& name) {
  static const std::pair<const char*, const char*> makers[] = {
      {"garmin", "Garmin"}, {"wahoo", "Wahoo"},     {"polar", "Polar"},   {"coros", "Coros"},
      {"suunto", "Suunto"}, {"hammerhead", "Hammerhead"}, {"bryton", "Bryton"}, {"apple", "Apple"},
      {"samsung", "Samsung"}, {"tikr", "Tikr"}};
  const QString lower = name.toLower();
  for (const auto& [prefix, maker] : makers) {
    if (intervalsStartsWith(lower, prefix)) return QString::fromLatin1(maker);
  }
  return QStringLiteral("Unknown");
}

// Works as the lookup above with its own table. Some makers are in both, because they make head
// units or watches as well as power meters.
QString intervalsPowerMeterManufacturer(const QString& name) {
  static const std::pair<const char*, const char*> makers[] = {
      {"srm", "SRM"},       {"quarq", "Quarq"},     {"stages", "Stages"}, {"power2max", "Power2Max"},
      {"favero", "Favero"}, {"infocrank", "InfoCrank"}, {"rotor", "Rotor"}, {"garmin", "Garmin"},
      {"wahoo", "Wahoo"},   {"polar", "Polar"},     {"4iii", "4iiii"},    {"sigmas", "Sigma"},
      {"verve", "Verve"},   {"pione", "Pioneer"}};
  const QString lower = name.toLower();
  for (const auto& [prefix, maker] : makers) {
    if (intervalsStartsWith(lower, prefix)) return QString::fromLatin1(maker);
  }
  return QStringLiteral("Unknown");
}

// Judged by the kind of activity, not by the device's name: "Ride" gives bike_computer, "Run"
// gives watch, and an activity without a type gives unknown.
QString intervalsDeviceType(const std::optional<QString>& type) {
  if (!type) return QStringLiteral("unknown");
  const QString lower = type->toLower();
  if (lower == u"ride" || lower == u"cycling" || lower == u"virtual_ride" || lower == u"ebike_ride")
    return QStringLiteral("bike_computer");
  return QStringLiteral("watch");
}

// Empty parts are left out, so the text has no blank line between parts and is empty when there is
// no name, description or tag.
QString buildIntervalsNotes(const IntervalsActivity& a) {
  QStringList lines;
  if (a.name && !a.name->isEmpty()) lines << *a.name;
  if (a.description && !a.description->isEmpty()) lines << *a.description;
  if (a.tags && !a.tags->isEmpty()) lines << QStringLiteral("Tags: ") + a.tags->join(QStringLiteral(", "));
  return lines.join(QLatin1Char('\n'));
}

// std::round takes halves away from zero: 2500.5 becomes 2501, where rounding to even would give
// 2500.
double intervalsRoundHalfAway(double v) { return std::round(v); }

// A template because the series' entries differ in type; the values are widened to double for the
// statistics helpers.
template <class Series>
std::vector<double> intervalsSeriesValues(const Series& series) {
  std::vector<double> values;
  values.reserve(series.size());
  for (const auto& e : series) values.push_back(static_cast<double>(e.value));
  return values;
}

}  // namespace

// Throws for a field of the wrong kind, so a caller gets a whole activity or none. Where two
// spellings are given, the one with underscores wins; the other is the one toJson writes for most
// of them.
IntervalsActivity IntervalsActivity::fromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("Intervals.icu activity: not a JSON object");
  IntervalsActivity a;
  if (const Json* id = activityField(json, {"id"})) {
    // The id may come as text or as a whole number: 12345 becomes "12345", so later lookups
    // compare texts. Without an id the field stays empty and nothing is thrown.
    if (id->is_string()) {
      a.id = QString::fromStdString(id->get<std::string>());
    } else if (id->is_number_integer()) {
      a.id = QString::number(id->get<qint64>());
    } else {
      activityWrongKind({"id"}, "a text");
    }
  }
  a.type = activityText(json, {"type"});
  a.subtype = activityText(json, {"subtype"});
  a.startDateUtc = activityInstant(json, {"start_date", "startDateUtc"});
  a.startDateLocal = activityWallClock(json, {"start_date_local", "startDateLocal"});
  a.endDateUtc = activityInstant(json, {"end_date", "endDateUtc"});
  a.name = activityText(json, {"name"});
  a.description = activityText(json, {"description"});
  a.elapsedTime = activityInteger(json, {"elapsed_time", "elapsedTime"});
  a.movingTime = activityInteger(json, {"moving_time", "movingTime"});
  // Has to follow the reads of the start and the elapsed time. A start of 08:00:00 with 3600
  // seconds gives an end of 09:00:00; an end sent by the service is kept.
  if (!a.endDateUtc && a.startDateUtc && a.elapsedTime) a.endDateUtc = a.startDateUtc->plusSeconds(*a.elapsedTime);
  a.distance = activityReal(json, {"distance"});
  // From m/s to km/h: 2.5 becomes 9.0. Everything after this point expects km/h.
  if (auto v = activityReal(json, {"average_speed", "averageSpeed"})) a.averageSpeed = *v * 3.6;
  if (auto v = activityReal(json, {"max_speed", "maxSpeed"})) a.maxSpeed = *v * 3.6;
  a.averageHeartrate = activityInteger(json, {"average_heartrate", "averageHeartrate"});
  a.maxHeartrate = activityInteger(json, {"max_heartrate", "maxHeartrate"});
  a.averageWatts = activityReal(json, {"average_watts", "averageWatts"});
  a.maxWatts = activityReal(json, {"max_watts", "maxWatts"});
  a.normalizedPower = activityReal(json, {"normalized_power", "normalizedPower"});
  a.totalElevationGain = activityReal(json, {"total_elevation_gain", "totalElevationGain"});
  a.totalElevationLoss = activityReal(json, {"total_elevation_loss", "totalElevationLoss"});
  a.minElevation = activityReal(json, {"min_elevation", "minElevation"});
  a.maxElevation = activityReal(json, {"max_elevation", "maxElevation"});
  a.avgElevation = activityReal(json, {"avg_elevation", "avgElevation"});
  a.calories = activityReal(json, {"calories"});
  a.averageCadence = activityReal(json, {"average_cadence", "averageCadence"});
  a.maxCadence = activityReal(json, {"max_cadence", "maxCadence"});
  a.icuTrainingLoad = activityReal(json, {"icu_training_load", "icuTrainingLoad"});
  a.icuIntensity = activityReal(json, {"icu_intensity", "icuIntensity"});
  a.trimp = activityReal(json, {"trimp"});
  a.perceivedExertion = activityInteger(json, {"perceived_exertion", "perceivedExertion"});
  a.commute = activityFlag(json, {"commute"});
  a.trainer = activityFlag(json, {"trainer"});
  a.indoor = activityFlag(json, {"indoor"});
  a.weatherCondition = activityText(json, {"weather_condition", "weatherCondition"});
  a.temperature = activityReal(json, {"temperature"});
  a.windSpeed = activityReal(json, {"wind_speed", "windSpeed"});
  a.humidity = activityInteger(json, {"humidity"});
  a.hasPower = activityFlag(json, {"has_power", "hasPower"});
  a.hasHeartrate = activityFlag(json, {"has_heartrate", "hasHeartrate"});
  a.hasLocation = activityFlag(json, {"has_location", "hasLocation"});
  a.steps = activityInteger(json, {"steps"});
  a.strideLength = activityReal(json, {"stride_length", "strideLength"});
  // No tags and an empty list stay apart: the first leaves the field without a value, the second
  // gives an empty list.
  if (const Json* tags = activityField(json, {"tags"})) {
    if (!tags->is_array()) activityWrongKind({"tags"}, "a list");
    QStringList list;
    for (const Json& t : *tags) {
      if (!t.is_string()) activityWrongKind({"tags"}, "a list of texts");
      list << QString::fromStdString(t.get<std::string>());
    }
    a.tags = list;
  }
  a.status = activityText(json, {"status"});
  a.deviceName = activityText(json, {"device_name", "deviceName"});
  a.powerMeter = activityText(json, {"power_meter", "powerMeter"});
  a.powerMeterSerial = activityText(json, {"power_meter_serial", "powerMeterSerial"});
  a.externalId = activityText(json, {"external_id", "externalId"});
  a.createdDate = activityInstant(json, {"created_date", "createdDate"});
  a.modifiedDate = activityInstant(json, {"modified_date", "modifiedDate"});
  return a;
}

// A field without a value is written as null, so the set of keys is the same for each activity.
// The names are all ones that fromJson accepts.
Json IntervalsActivity::toJson() const {
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["type"] = activityOptional(type);
  j["subtype"] = activityOptional(subtype);
  j["startDateUtc"] = activityDateJson(startDateUtc);
  j["startDateLocal"] = activityDateJson(startDateLocal);
  j["endDateUtc"] = activityDateJson(endDateUtc);
  j["name"] = activityOptional(name);
  j["description"] = activityOptional(description);
  j["elapsedTime"] = activityOptional(elapsedTime);
  j["movingTime"] = activityOptional(movingTime);
  j["distance"] = activityOptional(distance);
  j["averageSpeed"] = activityOptional(averageSpeed);
  j["maxSpeed"] = activityOptional(maxSpeed);
  j["averageHeartrate"] = activityOptional(averageHeartrate);
  j["maxHeartrate"] = activityOptional(maxHeartrate);
  j["averageWatts"] = activityOptional(averageWatts);
  j["maxWatts"] = activityOptional(maxWatts);
  j["normalizedPower"] = activityOptional(normalizedPower);
  j["totalElevationGain"] = activityOptional(totalElevationGain);
  j["totalElevationLoss"] = activityOptional(totalElevationLoss);
  j["minElevation"] = activityOptional(minElevation);
  j["maxElevation"] = activityOptional(maxElevation);
  j["avgElevation"] = activityOptional(avgElevation);
  j["calories"] = activityOptional(calories);
  j["averageCadence"] = activityOptional(averageCadence);
  j["maxCadence"] = activityOptional(maxCadence);
  j["icuTrainingLoad"] = activityOptional(icuTrainingLoad);
  j["icuIntensity"] = activityOptional(icuIntensity);
  j["trimp"] = activityOptional(trimp);
  j["perceivedExertion"] = activityOptional(perceivedExertion);
  j["commute"] = activityOptional(commute);
  j["trainer"] = activityOptional(trainer);
  j["indoor"] = activityOptional(indoor);
  j["weatherCondition"] = activityOptional(weatherCondition);
  j["temperature"] = activityOptional(temperature);
  j["windSpeed"] = activityOptional(windSpeed);
  j["humidity"] = activityOptional(humidity);
  j["hasPower"] = activityOptional(hasPower);
  j["hasHeartrate"] = activityOptional(hasHeartrate);
  j["hasLocation"] = activityOptional(hasLocation);
  j["steps"] = activityOptional(steps);
  j["strideLength"] = activityOptional(strideLength);
  // Null for no tags and an empty array for an empty list, the same difference fromJson makes.
  if (tags) {
    Json list = Json::array();
    for (const QString& t : *tags) list.push_back(t.toStdString());
    j["tags"] = list;
  } else {
    j["tags"] = nullptr;
  }
  j["status"] = activityOptional(status);
  j["device_name"] = activityOptional(deviceName);
  j["power_meter"] = activityOptional(powerMeter);
  j["power_meter_serial"] = activityOptional(powerMeterSerial);
  j["external_id"] = activityOptional(externalId);
  j["createdDate"] = activityDateJson(createdDate);
  j["modifiedDate"] = activityDateJson(modifiedDate);
  return j;
}

// The local start comes first because the session's times are wall clock times. The result is
// empty when the activity has neither start, and the conversion to a session then throws.
std::optional<DateTime> IntervalsActivity::sampleReference() const {
  return startDateLocal ? startDateLocal : startDateUtc;
}

// The first activity with an id stays and later ones are dropped, with the order kept. Ids a, b, a
// give a, b. Activities without an id share the empty one, so only the first of them is kept.
std::vector<IntervalsActivity> deduplicateActivities(const std::vector<IntervalsActivity>& activities) {
  std::vector<IntervalsActivity> out;
  std::set<QString> seen;
  for (const auto& a : activities) {
    if (seen.insert(a.id).second) out.push_back(a);
  }
  return out;
}

// Depends on the activity's id alone, so converting the same activity again gives the same session
// id: "42" becomes "intervals_42".
QString intervalsSessionId(const QString& activityId) { return QStringLiteral("intervals_") + activityId; }

// A type that the sport keys do not know is passed on in lower case instead of being replaced, so
// it is not lost.
QString mapIntervalsActivityType(const std::optional<QString>& type) {
  if (!type || type->isEmpty()) return QStringLiteral("workout");
  // The service's types are among the names the sport keys know.
  if (auto key = training::knownSportKey(*type)) return *key;
  return type->toLower();
}

// Throws only for an activity without any start here; other missing figures become 0 or are left
// without a value. Without a series the lap has no samples and missing altitudes stay 0.
training::TrainingSession parseIntervalsActivityToTrainingSession(const IntervalsActivity& a,
                                                                  const IntervalsStreamSeries* series) {
  // Model times are the athlete's wall clock in UTC fields, with the offset to the instant kept
  // in seconds (the save turns them back into instants).
  const std::optional<DateTime> startOpt = a.sampleReference();
  if (!startOpt) throw std::invalid_argument("Intervals.icu activity has no start date");
  const DateTime start = *startOpt;
  qint64 offsetSeconds = 0;
  if (a.startDateLocal && a.startDateUtc) {
    // The difference is in microseconds, and 60'000'000 of them are a minute. Local 10:00 and UTC
    // 08:00 give 7'200'000'000 / 60'000'000 = 120 minutes, so 7200 seconds. Whole minutes are
    // enough for an offset, and stray seconds between the two starts are dropped. West of UTC the
    // result is negative.
    const qint64 minutes = a.startDateLocal->difference(*a.startDateUtc).count() / 60'000'000;
    offsetSeconds = minutes * 60;
  }
  DateTime end;
  // Elapsed time is added to the wall clock start, so start and end stay on the same clock.
  if (a.startDateLocal && a.elapsedTime) {
    end = start.plusSeconds(*a.elapsedTime);
  } else if (a.endDateUtc) {
    // The end is an instant while the start is wall clock, so the offset moves it over: 09:00 UTC
    // with 7200 seconds becomes 11:00. With no local start both are in UTC already and nothing is
    // added.
    end = a.endDateUtc->plusSeconds(a.startDateLocal ? offsetSeconds : 0);
  } else if (a.elapsedTime) {
    end = start.plusSeconds(*a.elapsedTime);
  } else {
    // With neither an end nor an elapsed time the session is given one hour, so that it does not
    // have a length of zero.
    end = start.plusSeconds(3600);
  }
  const Duration duration = end.difference(start);
  const QString type = mapIntervalsActivityType(a.type);
  // Two steps make a stride, rounded to the nearest whole: 5001 steps give 2501 strides. A count
  // that is missing or not above zero gives 0.
  const qint64 strides = a.steps && *a.steps > 0 ? static_cast<qint64>(intervalsRoundHalfAway(*a.steps / 2.0)) : 0;
  const double distance = a.distance.value_or(0.0);
  // Metres per stride: the distance is in metres.
  const double strideLength = a.strideLength ? *a.strideLength
                              : distance > 0 && strides > 0 ? distance / static_cast<double>(strides)
                                                            : 0.0;
  double altAvg = a.avgElevation.value_or(0.0), altMax = a.maxElevation.value_or(0.0),
         altMin = a.minElevation.value_or(0.0);
  // Zero stands for missing, so each figure that is 0 is taken from the samples and the others are
  // kept. With an average of 120, no maximum or minimum and samples 100 and 140, the result is
  // average 120, maximum 140 and minimum 100. The samples are copied only when one of the three is
  // needed.
  if ((altAvg == 0 || altMax == 0 || altMin == 0) && series && !series->altitudeSamples.isEmpty()) {
    const std::vector<double> values = intervalsSeriesValues(series->altitudeSamples);
    if (altAvg == 0) altAvg = ui::getAverageForNumberList(values);
    if (altMax == 0) altMax = ui::getMaxForNumberList(values);
    if (altMin == 0) altMin = ui::getMinForNumberList(values);
  }
  const double speedAvg = a.averageSpeed.value_or(0.0), speedMax = a.maxSpeed.value_or(0.0);
  // Minutes per kilometre from km/h: 12 km/h gives 5.0. Without a speed the pace is 0 rather than
  // a division by zero.
  const double paceAvg = speedAvg > 0 ? 60.0 / speedAvg : 0.0;
  const double paceMax = speedMax > 0 ? 60.0 / speedMax : 0.0;
  // The cast drops the fraction: 512.9 becomes 512.
  const qint64 calories = a.calories ? static_cast<qint64>(*a.calories) : 0;
  const QString notes = buildIntervalsNotes(a);
  const QString sessionId = intervalsSessionId(a.id);
  // The sub-session and the lap both use this id, which links the lap to its parent.
  const QString subId = a.id + QStringLiteral("_subsession");

  // Writes the figures that lap, sub-session and session have in common, so the three cannot drift
  // apart. Figures whose unit or source differs between the levels, such as the speeds, are set on
  // each one after the call.
  auto fill = [&](training::TrainingFigures& f) {
    f.startTime = start;
    f.endTime = end;
    f.duration = duration;
    f.totalDistance = distance;
    f.caloriesTotal = calories;
    f.paceAverage = paceAvg;
    f.altitudeAverage = altAvg;
    f.altitudeMax = altMax;
    f.altitudeMin = altMin;
    f.ascentTotal = a.totalElevationGain.value_or(0.0);
    f.descentTotal = a.totalElevationLoss.value_or(0.0);
    f.cadenceAverage = a.averageCadence.value_or(0.0);
    f.cadenceMax = a.maxCadence.value_or(0.0);
    f.powerAverage = a.averageWatts.value_or(0.0);
    f.powerMax = a.maxWatts.value_or(0.0);
    f.hrAverage = a.averageHeartrate.value_or(0);
    f.hrMax = a.maxHeartrate.value_or(0);
    f.stepsTotal = a.steps.value_or(0);
    f.stridesTotal = strides;
    f.strideLengthAverage = strideLength;
    f.triggerMethod = QStringLiteral("intervals_icu");
    f.notes = notes;
  };

  training::Lap lap;
  fill(lap);
  lap.id = a.id + QStringLiteral("_lap_1");
  lap.sessionId = sessionId;
  lap.subSessionId = subId;
  lap.type = type;
  lap.distanceUnits = QStringLiteral("m");
  lap.durationUnits = QStringLiteral("seconds");
  lap.paceMax = paceMax;
  // A lap keeps its own speeds in m/s.
  lap.speedAvg = speedAvg / 3.6;
  lap.speedMax = speedMax / 3.6;
  // Only the lap carries the samples; the levels above reach them through their laps.
  if (series) {
    lap.hrSamples = series->hrSamples;
    lap.powerSamples = series->powerSamples;
    lap.speedSamples = series->speedSamples;
    lap.cadenceSamples = series->cadenceSamples;
    lap.altitudeSamples = series->altitudeSamples;
    lap.positionSamples = series->positionSamples;
    lap.distanceSamples = series->distanceSamples;
  }

  training::TrainingSubSession sub;
  fill(sub);
  sub.id = subId;
  sub.sessionId = sessionId;
  sub.type = type;
  sub.distanceUnits = QStringLiteral("m");
  sub.durationUnits = QStringLiteral("seconds");
  sub.paceMax = paceMax;
  sub.speedAvg = speedAvg;
  sub.speedMax = speedMax;
  sub.exerciseLoad = 0;
  // Puts a copy of the lap into the sub-session, so the lap has to be complete by now; a later
  // change to it would not get there.
  sub.laps = {lap};

  training::TrainingSession s;
  fill(s);
  s.id = sessionId;
  s.type = type;
  s.integration = QStringLiteral("intervals");
  s.date = start;
  // Kept beside the wall clock times, because the instant cannot be found again without it.
  s.startTimeUtcOffset = offsetSeconds;
  s.paceMax = paceMax;
  s.speedAvg = speedAvg;
  s.speedMax = speedMax;
  s.userRpe = a.perceivedExertion ? std::optional<QString>(QString::number(*a.perceivedExertion)) : std::nullopt;
  // Passed on as it is, so a load the service did not send stays without a value instead of
  // becoming 0.
  s.exerciseLoad = a.icuTrainingLoad;
  s.aerobicTrainingEffect = 0.0;
  s.anaerobicTrainingEffect = 0.0;
  s.primaryBenefit = QString();
  // The service gives no serial number for the recording device, so the external id takes that
  // place, or an empty text when there is none.
  if (a.deviceName) {
    training::Device device;
    device.serialNumber = a.externalId.value_or(QString());
    device.manufacturer = intervalsDeviceManufacturer(*a.deviceName);
    device.product = *a.deviceName;
    device.deviceType = intervalsDeviceType(a.type);
    s.device = device;
  }
  // Copies the sub-session with its lap, so both have to be finished before this.
  s.sessions = {sub};
  // A power meter is kept apart from the recording device, as a session device with its own role.
  // An empty name counts as no meter, and sessionDevices is then left unset.
  if (a.powerMeter && !a.powerMeter->isEmpty()) {
    training::Device meter;
    meter.serialNumber = a.powerMeterSerial.value_or(QString());
    meter.manufacturer = intervalsPowerMeterManufacturer(*a.powerMeter);
    meter.product = *a.powerMeter;
    meter.deviceType = QStringLiteral("power_meter");
    training::SessionDevice sd;
    sd.sessionId = sessionId;
    sd.deviceId = 0;
    sd.role = training::SessionDeviceRole::powerMeter;
    sd.device = meter;
    sd.sourceDeviceName = *a.powerMeter;
    sd.sourceDeviceSerial = a.powerMeterSerial;
    s.sessionDevices = std::vector<training::SessionDevice>{sd};
  }
  return s;
}

// The result keeps the order of the activities but can be shorter, since one that throws is logged
// and left out. Callers must therefore match sessions by id and not by position.
std::vector<training::TrainingSession> parseIntervalsActivitiesToTrainingSessions(
    const std::vector<IntervalsActivity>& activities, const QHash<QString, IntervalsStreamSeries>& seriesById) {
  std::vector<training::TrainingSession> out;
  out.reserve(activities.size());
  for (const auto& a : activities) {
    try {
      auto it = seriesById.constFind(a.id);
      // An activity without a series is converted all the same, with nullptr. The pointer leads
      // into the hash, which is not changed during the loop, and is used only within this call.
      out.push_back(parseIntervalsActivityToTrainingSession(a, it == seriesById.constEnd() ? nullptr : &*it));
    } catch (const std::exception& error) {
      getLogger().error(QStringLiteral("Error parsing Intervals activity ") + a.id, QString::fromUtf8(error.what()));
    }
  }
  return out;
}

}  // namespace vadavuv::integrations
