/*
 * Fetches the recent exercise list through the backend's Polar proxy and turns each new entry into
 * a training session handed to the caller's save function. One exercise becomes one session
 * holding one sub-session with one lap, all three under the exercise's id. Small field readers
 * separate absent values from wrongly typed ones, and the parsers for durations, sample series and
 * heart rate zones build on them. Structural faults surface as std::invalid_argument, which the
 * sync loop counts per exercise before moving on. Sample times, route times and the end time are
 * all offsets from the one start time, so that has to be settled first.
 */
#include "integrations/polar/polar_exercise_import.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "features/training/model/session_lap_model_mapper.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

using training::Lap;
using training::TrainingSession;
using training::TrainingSubSession;

// Treats a missing key and an explicit null alike, so the readers below need only one absent case.
// The pointer refers into the map and is valid only as long as that Json lives.
const Json* polarField(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

// An empty text passes; only an absent, null or non-text value throws.
QString polarRequiredText(const Json& map, const char* key) {
  const Json* value = polarField(map, key);
  if (!value || !value->is_string()) throw std::invalid_argument(std::string("Polar exercise: ") + key + " is missing");
  return QString::fromStdString(value->get<std::string>());
}

// Absent and null give nothing, but a value of another type throws, which makes the whole exercise
// unreadable rather than dropping one field.
std::optional<QString> polarOptionalText(const Json& map, const char* key) {
  const Json* value = polarField(map, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw std::invalid_argument(std::string("Polar exercise: ") + key + " is not a text");
  return QString::fromStdString(value->get<std::string>());
}

// Integers are accepted too and widened to double.
std::optional<double> polarOptionalNumber(const Json& map, const char* key) {
  const Json* value = polarField(map, key);
  if (!value) return std::nullopt;
  if (!value->is_number()) throw std::invalid_argument(std::string("Polar exercise: ") + key + " is not a number");
  return value->get<double>();
}

// A fraction such as 120.5 throws instead of being rounded.
std::optional<qint64> polarOptionalInteger(const Json& map, const char* key) {
  const Json* value = polarField(map, key);
  if (!value) return std::nullopt;
  const auto whole = polarWholeNumber(*value);  // 120.0 counts as 120
  if (!whole) throw std::invalid_argument(std::string("Polar exercise: ") + key + " is not a whole number");
  return *whole;
}

// The session's wall clock in UTC fields: a text without a zone is that wall clock already; one
// with a zone is an instant, moved by the exercise's own offset.
DateTime polarStartTime(const QString& text, qint64 offsetSeconds) {
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) throw std::invalid_argument("Polar exercise: start_time is not a date-time");
  // Rebuilds the same date and time fields as UTC instead of converting. A conversion would shift
  // the value by the time zone of the machine running the import. The text 10:00:00 stays 10:00:00
  // whatever the offset.
  if (parsed.timeSpec() == Qt::LocalTime) return DateTime::fromQDateTime(QDateTime(parsed.date(), parsed.time(), Qt::UTC));
  // With a zone the offset is added: 10:00:00Z and 7200 seconds give 12:00:00 in UTC fields, the
  // wall clock where the exercise took place.
  return DateTime::fromQDateTime(parsed).plusSeconds(offsetSeconds).toUtc();
}

}  // namespace

// Gives nothing for texts, fractions and values out of range, and leaves it to the caller whether
// that is an error.
std::optional<qint64> polarWholeNumber(const Json& value) {
  if (value.is_number_integer()) {
    // An unsigned value above the signed maximum would turn negative in the conversion below.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
    return value.get<qint64>();
  }
  if (!value.is_number_float()) return std::nullopt;
  const double real = value.get<double>();
  // The limit of 9.0e15 lies just under 2^53, so each whole number that passes is held exactly by
  // a double and the cast loses nothing.
  if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) >= 9.0e15) return std::nullopt;
  return static_cast<qint64>(real);
}

// Reads hours, minutes and seconds independently, each counting as 0 when absent, and returns
// microseconds. PT1H2M3.5S gives 3600 + 120 + 3.5 = 3723.5 seconds, so 3,723,500,000. Absent or
// empty text is a zero duration.
Duration parsePolarDuration(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return Duration(0);
  QString rest = *text;
  bool negative = false;
  // The sign is taken off first and applied to the finished sum, so it covers all parts.
  if (rest.startsWith(QLatin1Char('-'))) {
    negative = true;
    rest.remove(0, 1);
  }
  const qsizetype pt = rest.indexOf(QStringLiteral("PT"));
  if (pt >= 0) rest.remove(pt, 2);
  static const QRegularExpression hoursPattern(QStringLiteral("(\\d+)H"));
  static const QRegularExpression minutesPattern(QStringLiteral("(\\d+)M"));
  static const QRegularExpression secondsPattern(QStringLiteral("(\\d+\\.?\\d*)S"));
  const auto hours = hoursPattern.match(rest);
  const auto minutes = minutesPattern.match(rest);
  const auto seconds = secondsPattern.match(rest);
  const qint64 h = hours.hasMatch() ? hours.captured(1).toLongLong() : 0;
  const qint64 m = minutes.hasMatch() ? minutes.captured(1).toLongLong() : 0;
  const double s = seconds.hasMatch() ? seconds.captured(1).toDouble() : 0.0;
  // A duration past a century is no recording's; its sum would leave 64 bits.
  const double total = double(h) * 3600.0 + double(m) * 60.0 + s;
  // Tested in floating point before the integer products below are formed. The negated comparison
  // also rejects a value that is not a number.
  if (!(total <= 3.2e9)) throw std::invalid_argument("a duration is outside the range of its field");
  // Seconds are rounded to whole milliseconds: 3.5 becomes 3500 ms, then 3,500,000 microseconds.
  const qint64 us = h * 3'600'000'000LL + m * 60'000'000LL + static_cast<qint64>(std::llround(s * 1000.0)) * 1000;
  return Duration(negative ? -us : us);
}

// Spreads a comma-separated series over time: value number n, counted from 0, lies n times the
// recording rate after the start. At a rate of 5, the fourth value lies 15 seconds in.
std::vector<std::pair<DateTime, double>> parsePolarSampleSimple(const Json& sample, const DateTime& start) {
  double rate = 1;
  // An absent rate, or one that is not a JSON number, leaves one second between samples.
  if (const Json* r = polarField(sample, "recording_rate"); r && r->is_number()) rate = r->get<double>();
  // Seconds between samples: past a day (or not a number) the times would leave 64 bits.
  if (!(std::fabs(rate) <= 86'400.0)) throw std::invalid_argument("\"recording_rate\" is outside the range of its field");
  QString data;
  if (const Json* d = polarField(sample, "data"); d && d->is_string()) data = QString::fromStdString(d->get<std::string>());
  std::vector<std::pair<DateTime, double>> values;
  const QStringList pieces = data.split(QLatin1Char(','));
  values.reserve(static_cast<std::size_t>(pieces.size()));
  qint64 index = 0;
  for (const QString& piece : pieces) {
    bool ok = false;
    double value = piece.trimmed().toDouble(&ok);
    // An empty or unreadable piece becomes 0 instead of being dropped. Its slot must stay, because
    // the time comes from the position and a gap would pull the later values forward.
    if (!ok || !std::isfinite(value)) value = 0;
    values.emplace_back(start.plus(Duration(static_cast<qint64>(std::llround(index * rate * 1'000'000.0)))), value);
    ++index;
  }
  return values;
}

// Elements without a text in in_zone are passed over, yet a duration out of range still throws
// from parsePolarDuration. The keys take the form zone_1, which the zone lookup in
// parsePolarJsonSession relies on.
training::ZoneDurations parsePolarHeartRateZones(const Json& zones) {
  training::ZoneDurations map;
  if (!zones.is_array()) return map;
  for (const Json& zone : zones) {
    if (!zone.is_object()) continue;
    const Json* inZone = polarField(zone, "in_zone");
    if (!inZone || !inZone->is_string()) continue;
    QString index;
    if (const Json* i = polarField(zone, "index")) {
      const auto whole = polarWholeNumber(*i);
      index = whole ? QString::number(*whole) : (i->is_string() ? QString::fromStdString(i->get<std::string>()) : QString());
    }
    map.set(QStringLiteral("zone_") + index, parsePolarDuration(QString::fromStdString(inZone->get<std::string>())));
  }
  return map;
}

// Requires id, start_time, start_time_utc_offset and a samples array, which may be empty; the
// other fields may be absent. The lap is filled first, then wrapped in the sub-session and the
// session.
TrainingSession parsePolarJsonSession(const Json& exercise) {
  if (!exercise.is_object()) throw std::invalid_argument("Polar exercise: not an object");
  const QString id = polarRequiredText(exercise, "id");
  const Json* offset = polarField(exercise, "start_time_utc_offset");
  // Absent, null and non-whole offsets all end in the same error, since without the offset a start
  // time with a zone cannot be turned into wall clock time.
  const auto wholeOffset = offset ? polarWholeNumber(*offset) : std::nullopt;
  if (!wholeOffset) throw std::invalid_argument("Polar exercise: start_time_utc_offset is missing");
  // Sent in minutes; sessions keep their offset in seconds.
  const qint64 offsetMinutes = *wholeOffset;
  if (std::llabs(offsetMinutes) > training::kMaxSessionUtcOffsetSeconds / 60)
    throw std::invalid_argument("Polar exercise: start_time_utc_offset is out of range");
  const qint64 offsetSeconds = offsetMinutes * 60;
  const DateTime start = polarStartTime(polarRequiredText(exercise, "start_time"), offsetSeconds);
  const Duration duration = parsePolarDuration(polarOptionalText(exercise, "duration"));
  // Without a duration the end equals the start.
  const DateTime end = start.plus(duration);
  const Json* samples = polarField(exercise, "samples");
  if (!samples || !samples->is_array()) throw std::invalid_argument("Polar exercise: samples is missing");

  const QString sport = polarOptionalText(exercise, "sport").value_or(QString());
  // The detailed sport names the session and sub-session, falling back to the plain sport; the lap
  // keeps the plain sport.
  const QString type = polarOptionalText(exercise, "detailed_sport_info").value_or(sport);
  // Absent totals are stored as 0, unlike the optional fields further down, which stay unset.
  const double distance = polarOptionalNumber(exercise, "distance").value_or(0.0);
  const qint64 calories = polarOptionalInteger(exercise, "calories").value_or(0);
  qint64 hrAverage = 0, hrMax = 0;
  if (const Json* hr = polarField(exercise, "heart_rate"); hr && hr->is_object()) {
    hrAverage = polarOptionalInteger(*hr, "average").value_or(0);
    hrMax = polarOptionalInteger(*hr, "maximum").value_or(0);
  }

  training::ZoneDurations zones;
  if (const Json* z = polarField(exercise, "heart_rate_zones")) zones = parsePolarHeartRateZones(*z);
  qint64 totalSeconds = 0;
  // Each zone is cut to whole seconds before adding, and the shares below use the same cut, so
  // they add up to 100 apart from floating-point rounding. Zones of 30 and 90 seconds give 25 and
  // 75 percent.
  for (const auto& [name, d] : zones) totalSeconds += d.count() / 1'000'000;
  training::ZoneShares shares;
  // With no time in any zone the shares stay empty, which avoids dividing by zero.
  if (totalSeconds > 0) {
    for (const auto& [name, d] : zones) shares.set(name, double(d.count() / 1'000'000) / double(totalSeconds) * 100.0);
  }

  Lap lap;
  lap.id = id;
  lap.sessionId = id;
  lap.subSessionId = id;
  lap.type = sport;
  lap.startTime = start;
  lap.endTime = end;
  lap.duration = duration;
  lap.totalDistance = distance;
  lap.caloriesTotal = calories;
  lap.hrAverage = hrAverage;
  lap.hrMax = hrMax;
  lap.hrDurationInZones = zones;
  lap.hrPercentageInZones = shares;
  // The pointers refer to elements of the samples array, so nothing is parsed until the last
  // element of each type is known. A numeric 1 and the text "1" share one key.
  std::map<QString, const Json*> byType;
  for (const Json& sample : *samples) {
    if (!sample.is_object()) continue;
    const Json* t = polarField(sample, "sample_type");
    if (!t) continue;
    const auto wholeType = polarWholeNumber(*t);
    const QString key = t->is_string() ? QString::fromStdString(t->get<std::string>())
                                       : (wholeType ? QString::number(*wholeType) : QString());
    byType[key] = &sample;  // the later element of a type wins
  }
  for (const auto& [key, sample] : byType) {
    // Types without a branch below are parsed as well, so a recording rate out of range in one of
    // them also rejects the exercise.
    const auto values = parsePolarSampleSimple(*sample, start);
    for (const auto& [time, value] : values) {
      if (key == QLatin1String("0")) {
        // Heart rate is kept as a whole number with the fraction cut off: 142.9 becomes 142.
        lap.hrSamples.insert(time, static_cast<qint64>(std::trunc(value)));
      } else if (key == QLatin1String("1")) {
        lap.speedSamples.insert(time, value);
      } else if (key == QLatin1String("2")) {
        lap.cadenceSamples.insert(time, value);
      } else if (key == QLatin1String("3")) {
        lap.altitudeSamples.insert(time, value);
      } else if (key == QLatin1String("4")) {
        lap.powerSamples.insert(time, value);
      } else if (key == QLatin1String("10")) {
        lap.distanceSamples.insert(time, value);
      }
    }
  }
  if (const Json* route = polarField(exercise, "route"); route && route->is_array()) {
    for (const Json& point : *route) {
      if (!point.is_object()) continue;
      const auto lat = polarOptionalNumber(point, "latitude");
      const auto lng = polarOptionalNumber(point, "longitude");
      // A point lacking either coordinate is dropped, while a coordinate that is not a number
      // throws.
      if (!lat || !lng) continue;
      // The point's time is a duration since the start: PT5S lies five seconds in, and a point
      // without a time falls on the start itself.
      lap.positionSamples.insert(start.plus(parsePolarDuration(polarOptionalText(point, "time"))),
                                 training::Position{*lat, *lng});
    }
  }

  // Repeats the totals of the lap; the sample series and zone maps are set on the lap alone.
  TrainingSubSession sub;
  sub.id = id;
  sub.sessionId = id;
  sub.type = type;
  sub.startTime = start;
  sub.endTime = end;
  sub.duration = duration;
  sub.totalDistance = distance;
  sub.caloriesTotal = calories;
  sub.hrAverage = hrAverage;
  sub.hrMax = hrMax;
  sub.laps = {lap};

  TrainingSession session;
  session.id = id;
  session.type = type;
  session.integration = QStringLiteral("polar");
  session.date = start;
  session.startTime = start;
  session.endTime = end;
  session.duration = duration;
  // The start time holds wall clock fields, so this offset is needed to get back to the real
  // instant: start minus offset.
  session.startTimeUtcOffset = offsetSeconds;
  session.totalDistance = distance;
  session.caloriesTotal = calories;
  session.hrAverage = hrAverage;
  session.hrMax = hrMax;
  session.deviceId = polarOptionalText(exercise, "device_id");
  // The device id is kept on the session even when no device name is sent; the device entry is
  // created only with a name.
  if (auto device = polarOptionalText(exercise, "device")) {
    training::Device d;
    d.serialNumber = session.deviceId.value_or(QString());
    d.manufacturer = QStringLiteral("Polar");
    d.product = *device;
    d.deviceType = *device;
    session.device = d;
  }
  // The keys in this object are written with hyphens, not underscores, and have to match exactly.
  if (const Json* load = polarField(exercise, "training_load_pro"); load && load->is_object()) {
    session.polarCardioLoad = polarOptionalNumber(*load, "cardio-load");
    session.polarMuscleLoad = polarOptionalNumber(*load, "muscle-load");
    session.polarPerceivedLoad = polarOptionalNumber(*load, "perceived-load");
    session.polarCardioLoadInterpretation = polarOptionalText(*load, "cardio-load-interpretation");
    session.polarMuscleLoadInterpretation = polarOptionalText(*load, "muscle-load-interpretation");
    session.polarPerceivedLoadInterpretation = polarOptionalText(*load, "perceived-load-interpretation");
    session.userRpe = polarOptionalText(*load, "user-rpe");
  }
  session.proteinPercentage = polarOptionalInteger(exercise, "protein_percentage");
  session.fatPercentage = polarOptionalInteger(exercise, "fat_percentage");
  session.carbsPercentage = polarOptionalInteger(exercise, "carbohydrate_percentage");
  session.runningIndex = polarOptionalInteger(exercise, "running-index");
  // Distinguishes a zone that was not sent, which stays unset, from one with zero time. Whole
  // seconds are cut as for the shares: 90.9 becomes 90.
  auto zoneSeconds = [&zones](int n) -> std::optional<qint64> {
    auto d = zones.value(QStringLiteral("zone_") + QString::number(n));
    if (!d) return std::nullopt;
    return d->count() / 1'000'000;
  };
  session.hrZone1 = zoneSeconds(1);
  session.hrZone2 = zoneSeconds(2);
  session.hrZone3 = zoneSeconds(3);
  session.hrZone4 = zoneSeconds(4);
  session.hrZone5 = zoneSeconds(5);
  session.sessions = {sub};
  return session;
}

// Saves new exercises one by one in list order and reports through the result: failures derived
// from std::exception are logged or stored there, not passed on. Exercises saved before a failure
// or stop remain saved and counted.
PolarExerciseImportResult syncRecentPolarJson(const http::BackendClient& client, const QSet<QString>& storedIds,
                                              const std::function<void(const TrainingSession&)>& save,
                                              const std::function<bool()>& stop) {
  PolarExerciseImportResult result;
  try {
    const http::HttpResponse answer =
        client.send(http::HttpRequest::get(QStringLiteral("/api/polar/proxy/v3/exercises?samples=true&zones=true&route=true")));
    result.status = answer.status;
    if (answer.status != 200) {
      // The error is wrapped without being thrown, so the handlers below do not run, and listed
      // stays unset.
      result.failure = std::make_exception_ptr(http::parseApiError(answer));
      return result;
    }
    // Set before the body is checked, so a 200 answer whose body is not a list leaves both listed
    // and failure set.
    result.listed = true;
    const auto body = answer.jsonBody();
    if (!body || !body->is_array()) throw std::invalid_argument("Polar exercise list is not a list");
    for (const Json& exercise : *body) {
      // Asked before each exercise, never in the middle of one. Stopping is no failure: the counts
      // so far are returned.
      if (stop && stop()) break;
      const Json* id = exercise.is_object() ? polarField(exercise, "id") : nullptr;
      // Checked ahead of parsing, so a stored exercise costs no parsing and counts as skipped even
      // if it could not be read. An entry without a text id goes on to the parser, which throws,
      // and is counted as malformed.
      if (id && id->is_string() && storedIds.contains(QString::fromStdString(id->get<std::string>()))) {
        ++result.skipped;
        continue;
      }
      // One exercise that cannot be read or stored costs only itself: it stays in the recent
      // list for weeks, and the exercises after it would never be imported.
      std::optional<TrainingSession> session;
      try {
        session = parsePolarJsonSession(exercise);
      } catch (const std::exception& error) {
        ++result.malformed;
        getLogger().error(QStringLiteral("Skipped a Polar exercise that could not be read"), QString::fromUtf8(error.what()));
        continue;
      }
      // Kept apart from the parsing block so that unreadable data and failed storage are counted
      // separately. The imported count rises only once save has returned.
      try {
        save(*session);
        ++result.imported;
      } catch (const std::exception& error) {
        ++result.failedSaves;
        getLogger().error(QStringLiteral("Failed to save Polar exercise ") + session->id, QString::fromUtf8(error.what()));
      }
    }
  } catch (const http::HttpClientError& error) {
    const http::ApiError parsed = http::parseApiError(error);
    getLogger().error(QStringLiteral("Failed to sync recent polar jsons"), QString::fromStdString(parsed.toJson().dump()));
    result.error = parsed.toString();
    // Keeps the caught exception itself, so a caller can rethrow it with its type intact.
    result.failure = std::current_exception();
  } catch (const std::exception& error) {
    getLogger().error(QStringLiteral("Failed to sync recent polar jsons"), QString::fromUtf8(error.what()));
    result.error = QString::fromUtf8(error.what());
    result.failure = std::current_exception();
  }
  return result;
}

}  // namespace vadavuv::integrations
