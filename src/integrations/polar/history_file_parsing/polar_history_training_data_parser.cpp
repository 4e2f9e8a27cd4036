/*
 * Turns one decoded Polar training-session document into a TrainingSession with one sub-session
 * per exercise and laps inside each. parseSession first sets the thread's sessionOffset, because
 * reading a time without a zone depends on it, then applies the date range, reads totals and load,
 * and walks the exercises. Each exercise gets its sub-session, its laps, the samples and route
 * points that fall in each lap, and finally new figures for its last lap. All this works on
 * instants; the finished session is moved to its wall clock at the end if the file gives an
 * offset. Faults are thrown as std::invalid_argument, so one bad required field refuses the whole
 * file.
 */
#include "integrations/polar/history_file_parsing/polar_history_training_data_parser.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "features/training/model/session_lap_model_mapper.h"
#include "features/training/util/training_utils.h"
#include "integrations/polar/history_file_parsing/polar_history_files.h"
#include "integrations/polar/polar_sport_tables.h"
#include "integrations/polar/polar_exercise_import.h"
#include "utils/numbers.h"
#include "utils/time_utils.h"
#include "utils/unity_id.h"
#include "utils/util.h"

namespace vadavuv::integrations::polar {

using training::kKmhPerMetrePerSecond;
using training::Lap;
using training::TrainingSession;
using training::TrainingSubSession;

namespace {
namespace VADAVUV_UNITY_ID {

std::invalid_argument fault(const std::string& what) { return std::invalid_argument("Polar training session: " + what); }

// A non-object, a missing key and a JSON null all give a null pointer, so callers have one case to
// test. The pointer leads into the document and lives no longer than it.
const Json* entry(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return (it == object.end() || it->is_null()) ? nullptr : &*it;
}
// Serves figures that go by two names; the first name wins unless it is missing or null.
const Json* firstOf(const Json& object, const char* a, const char* b) {
  const Json* v = entry(object, a);
  return v ? v : entry(object, b);
}
// A whole figure of the file: cut toward zero, refused past what any reading reaches (never
// wrapped by a cast out of range).
qint64 wholeFigure(double value) {
  const auto whole = importedWhole(value);
  if (!whole) throw fault("a number is outside the range of its field");
  return *whole;
}

// A missing figure reaches parseNumeric as a null pointer. Leaving out the second name looks up
// the first alone.
double number(const Json& object, const char* a, const char* b = nullptr) {
  return parseNumeric(b ? firstOf(object, a, b) : entry(object, a));
}

// The offset of the session being read (seconds), when its file gives one: a time written without
// a zone is that session's wall clock. Set for the length of one parse on its own thread.
thread_local std::optional<qint64> sessionOffset;

// The instant of a parsed text.
DateTime instant(const QDateTime& parsed) {
  // With an offset of 7200 s, "2024-05-01T10:00:00" is first taken as 10:00 UTC, then moved back
  // 7200 s to 08:00 UTC. A text that names its zone is already an instant and skips this, as does
  // a file without an offset, where the machine's zone applies.
  if (parsed.timeSpec() == Qt::LocalTime && sessionOffset)
    return DateTime::fromQDateTime(QDateTime(parsed.date(), parsed.time(), Qt::UTC)).plusSeconds(-*sessionOffset);
  return DateTime::fromQDateTime(parsed);
}

DateTime requiredTime(const Json& object, const char* key) {
  const Json* v = entry(object, key);
  if (!v || !v->is_string()) throw fault(std::string("\"") + key + "\" is missing or not a text");
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(v->get<std::string>()));
  if (!parsed) throw fault(std::string("\"") + key + "\" is not a date-time");
  return instant(*parsed);
}
// The lenient counterpart of requiredTime: a missing, non-text or unreadable time gives nothing,
// so readSamples can drop a sample or fall back to the exercise's start.
std::optional<DateTime> optionalTime(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(v->get<std::string>()));
  if (!parsed) return std::nullopt;
  return instant(*parsed);
}
std::optional<QString> text(const Json& object, const char* key) {
  const Json* v = entry(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw fault(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(v->get<std::string>());
}

// Plain numbers are milliseconds, so 90000 is a minute and a half; a number with a fraction is cut
// toward zero. Texts go through parseDuration. A missing value or any other kind counts as zero
// and does not refuse the file.
Duration duration(const Json* v) {
  if (!v) return Duration(0);
  if (v->is_number_integer()) return std::chrono::milliseconds(v->get<qint64>());
  if (v->is_number()) return std::chrono::milliseconds(wholeFigure(v->get<double>()));
  if (v->is_string()) return parseDuration(QString::fromStdString(v->get<std::string>()));
  return Duration(0);
}

// {"heartRate": {"avg": 1}}, {"statistics": [...]} or {"statistics": {"statistics": [...]}}.
double statistic(const Json& object, const char* key, const char* sub, const char* type) {
  // A figure stated directly under its own key wins; the statistics list is searched only when
  // that gives nothing.
  if (const Json* direct = entry(object, key); direct && direct->is_object()) {
    if (const Json* v = entry(*direct, sub)) return parseNumeric(v);
  }
  const Json* stats = entry(object, "statistics");
  const Json* list = nullptr;
  if (stats && stats->is_object()) {
    const Json* inner = entry(*stats, "statistics");
    if (inner && inner->is_array()) list = inner;
  } else if (stats && stats->is_array()) {
    list = stats;
  }
  if (!list) return 0.0;
  for (const Json& element : *list) {
    if (!element.is_object()) continue;
    const Json* t = entry(element, "type");
    if (!t || *t != Json(type)) continue;
    // For "avg" and "HEART_RATE", an element {"type": "HEART_RATE", "avg": 142} gives 142. An
    // element of the right type without the figure does not end the search, as a later one may
    // hold it. When none does, the result is 0, the same as a stated zero.
    if (const Json* v = entry(element, sub)) return parseNumeric(v);
  }
  return 0.0;
}

// Tries the sources from most to least specific: detailed sport text, sport text, sport name,
// sport id by the table, then the session's name, and "Unknown" last. An id missing from the table
// falls through to the session's name.
QString sportName(const Json& exercise, const std::optional<QString>& sessionName) {
  static const std::map<QString, QString> bySportId = {
      {"1", "running"}, {"2", "cycling"}, {"3", "walking"}, {"4", "mountain_biking"}, {"5", "swimming"},
      {"9", "indoor_cycling"}, {"10", "hiking"}, {"11", "cross-country_skiing"}, {"12", "downhill_skiing"},
      {"13", "ice_skating"}, {"14", "nordic_walking"}, {"15", "rowing"}, {"18", "yoga"}, {"19", "pilates"},
      {"20", "other_indoor"}, {"21", "other_outdoor"}, {"22", "strength_training"}, {"23", "pool_swimming"},
      {"24", "open_water_swimming"}, {"26", "road_running"}, {"27", "road_biking"}, {"28", "trail_running"}};
  if (const Json* d = entry(exercise, "detailedSportInfo"); d && d->is_string() && !d->get<std::string>().empty()) {
    return QString::fromStdString(d->get<std::string>());
  }
  if (const Json* s = entry(exercise, "sport")) {
    if (s->is_string()) return QString::fromStdString(s->get<std::string>());
    if (s->is_object()) {
      if (const Json* n = entry(*s, "name"); n && n->is_string() && !n->get<std::string>().empty()) {
        return QString::fromStdString(n->get<std::string>());
      }
      if (const Json* id = entry(*s, "id")) {
        // An id may be a number or a text: the number 1 is written out as "1" and so finds the
        // same table row as the text.
        const QString key = id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::fromStdString(id->dump());
        if (auto it = bySportId.find(key); it != bySportId.end()) return it->second;
      }
    }
  }
  if (sessionName && !sessionName->isEmpty()) return *sessionName;
  return QStringLiteral("Unknown");
}

struct ExerciseSeries {
  training::IntSeries hr;
  // Speeds are held in km/h as read. Pace is not read from the file but derived from each speed
  // above 0.
  training::RealSeries cadence, power, speed, distance, altitude, pace;
  training::PositionSeries position;
};

void readSamples(const Json& samples, const DateTime& start, ExerciseSeries& s) {
  // Two layouts are understood. Here a list of series gives each value its time by position and
  // interval; further down, each kind has its own list whose samples carry their own time. When
  // this list is present the second layout is not looked at.
  if (const Json* list = entry(samples, "samples"); list && list->is_array()) {
    for (const Json& series : *list) {
      if (!series.is_object()) continue;
      const Json* type = entry(series, "type");
      const Json* interval = entry(series, "intervalMillis");
      const Json* values = entry(series, "values");
      // A series lacking one of its three parts is skipped, whereas a part of the wrong kind
      // refuses the file.
      if (!type || !interval || !values) continue;
      if (!type->is_string()) throw fault("a series type is not a text");
      const auto wholeInterval = polarWholeNumber(*interval);
      if (!wholeInterval) throw fault("\"intervalMillis\" is not a whole number");
      if (!values->is_array()) throw fault("\"values\" is not a list");
      const qint64 step = *wholeInterval;
      // A step below 1 ms would put all values on one instant or run them backwards, so the series
      // is skipped.
      if (step < 1) continue;
      const DateTime base = optionalTime(entry(series, "startTime")).value_or(start);
      const std::string t = type->get<std::string>();
      for (std::size_t k = 0; k < values->size(); ++k) {
        const Json& v = (*values)[k];
        // A null value is skipped but keeps its place, since times are worked out from the index
        // k: with a step of 1000, value 5 lies 5 s after the base even if value 4 is null.
        if (v.is_null()) continue;
        const DateTime time = base.plus(std::chrono::milliseconds(static_cast<qint64>(k) * step));
        if (t == "HEART_RATE") s.hr.insert(time, wholeFigure(parseNumeric(&v)));
        else if (t == "CADENCE") s.cadence.insert(time, parseNumeric(&v));
        else if (t == "POWER") s.power.insert(time, parseNumeric(&v));
        else if (t == "ALTITUDE") s.altitude.insert(time, parseNumeric(&v));
        else if (t == "DISTANCE" || t == "DISTANCE_FROM_START") s.distance.insert(time, parseNumeric(&v));
        else if (t == "SPEED") {
          const double speed = parseNumeric(&v);
          s.speed.insert(time, speed);
          // Minutes per kilometre: 12 km/h gives 5. A standstill has no pace, and the test also
          // avoids a division by zero.
          if (speed > 0) s.pace.insert(time, 60.0 / speed);
        } else if (t == "RECORDED_ROUTE" || t == "LOCATION") {
          if (v.is_object()) {
            s.position.insert(time, training::Position{parseNumeric(entry(v, "latitude")), parseNumeric(entry(v, "longitude"))});
          } else if (v.is_number() && k + 1 < values->size() && (*values)[k + 1].is_number()) {
            s.position.insert(time, training::Position{v.get<double>(), (*values)[k + 1].get<double>()});
          }
        }
      }
    }
    return;
  }
  for (auto it = samples.begin(); it != samples.end(); ++it) {
    const std::string key = it.key();
    // Keys whose value is not a list are passed over along with the named ones, so other fields of
    // the object do no harm to the reading.
    if (key == "rr" || key == "swimming" || key == "samples" || !it->is_array()) continue;
    for (const Json& sample : *it) {
      if (sample.is_null() || !sample.is_object()) continue;
      const auto time = optionalTime(entry(sample, "dateTime"));
      // Without a readable time a sample has no place in a series, so it is dropped and the rest
      // are kept.
      if (!time) continue;
      if (key == "altitude") s.altitude.insert(*time, number(sample, "value"));
      else if (key == "cadence") s.cadence.insert(*time, number(sample, "value"));
      else if (key == "distance") s.distance.insert(*time, number(sample, "value"));
      else if (key == "speed") {
        const double speed = number(sample, "value");
        s.speed.insert(*time, speed);
        if (speed > 0) s.pace.insert(*time, 60.0 / speed);
      } else if (key == "heartRate") s.hr.insert(*time, wholeFigure(number(sample, "value")));
      else if (key == "leftPedalCrankBasedPower") s.power.insert(*time, number(sample, "currentPower"));
      else if (key == "recordedRoute")
        s.position.insert(*time, training::Position{number(sample, "latitude"), number(sample, "longitude")});
    }
  }
}

// Copies the samples whose time lies in the lap. Laps follow one another without overlap and their
// end is exclusive, so a sample on a boundary goes to the later lap only.
template <class Series>
Series during(const Series& series, const Lap& lap) {
  Series out;
  for (const auto& e : series) {
    const DateTime t = series.timeOf(e);
    if (PolarHistoryTrainingDataParser::isSampleDuringLap(t, lap)) out.insert(t, e.value);
  }
  return out;
}

// Replaces the lap's stated or inherited figures with ones from its own samples. Heart rate,
// cadence, power and speed are handled apart: where a series has no usable sample, the earlier
// average and maximum stay.
void recalculateLastLap(Lap& lap) {
  qint64 hrSum = 0, hrCount = 0, hrMax = 0;
  for (const auto& e : lap.hrSamples) {
    if (e.value > 0) {
      hrSum += e.value;
      ++hrCount;
      hrMax = std::max(hrMax, e.value);
    }
  }
  if (hrCount > 0) {
    // Whole division cuts the mean: 140 and 141 give 140. Zero readings were left out of both sum
    // and count.
    lap.hrAverage = hrSum / hrCount;
    lap.hrMax = hrMax;
  }
  // Returns false for an empty series and leaves mean and max untouched, so the caller skips the
  // assignment and no division by zero occurs. Zeros count toward this mean, unlike in the heart
  // rate above.
  auto meanMax = [](const training::RealSeries& s, double& mean, double& max) {
    if (s.isEmpty()) return false;
    double sum = 0;
    max = -std::numeric_limits<double>::infinity();
    for (const auto& e : s) {
      sum += e.value;
      max = std::max(max, e.value);
    }
    mean = sum / double(s.size());
    return true;
  };
  double mean = 0, max = 0;
  if (meanMax(lap.cadenceSamples, mean, max)) {
    lap.cadenceAverage = mean;
    lap.cadenceMax = max;
  }
  if (meanMax(lap.powerSamples, mean, max)) {
    lap.powerAverage = mean;
    lap.powerMax = max;
  }
  if (meanMax(lap.speedSamples, mean, max)) {
    // The samples are in km/h; a lap keeps its speeds in m/s, as every other source's laps.
    if (mean > 0) lap.speedAvg = mean / kKmhPerMetrePerSecond;
    lap.speedMax = max / kKmhPerMetrePerSecond;
    // Pace is worked out from the km/h mean, not from the converted speed: 12 km/h gives 5 minutes
    // per kilometre.
    lap.paceAverage = mean > 0 ? 60.0 / mean : 0.0;
    lap.paceMax = max > 0 ? 60.0 / max : 0.0;
  } else {
    lap.paceAverage = 0.0;
    lap.paceMax = 0.0;
  }
}

// The heart rate, cadence, power and speed figures a lap or an exercise states.
template <class Figures>
void putStatFigures(const Json& source, Figures& out) {
  out.hrAverage = wholeFigure(statistic(source, "heartRate", "avg", "HEART_RATE"));
  out.hrMax = wholeFigure(statistic(source, "heartRate", "max", "HEART_RATE"));
  out.cadenceAverage = statistic(source, "cadence", "avg", "CADENCE");
  out.cadenceMax = statistic(source, "cadence", "max", "CADENCE");
  out.powerAverage = statistic(source, "power", "avg", "POWER");
  out.powerMax = statistic(source, "power", "max", "POWER");
  // The speeds are stored as the file states them, in km/h. lapsOf converts a lap's speeds
  // afterwards, while a sub-session keeps km/h until lapToEnd converts them for its lap.
  out.speedAvg = statistic(source, "speed", "avg", "SPEED");
  out.speedMax = statistic(source, "speed", "max", "SPEED");
}

// The time-zone offset in seconds, written in minutes; none when the file gives none.
std::optional<qint64> offsetSeconds(const Json& session) {
  const Json* offset = firstOf(session, "timezoneOffsetMinutes", "timeZoneOffset");
  if (!offset) return std::nullopt;
  const auto whole = polarWholeNumber(*offset);
  if (!whole) throw fault("the time-zone offset is not a whole number");
  const qint64 minutes = *whole;
  // The limit is compared in minutes and in both directions before multiplying. An accepted 120
  // becomes 7200 s.
  if (std::llabs(minutes) > training::kMaxSessionUtcOffsetSeconds / 60) throw fault("the time-zone offset is out of range");
  return minutes * 60;
}

// The session's own totals and device.
void putSessionSummary(TrainingSession& out, const Json& session) {
  out.totalDistance = number(session, "distanceMeters", "distance");
  out.duration = duration(firstOf(session, "durationMillis", "duration"));
  out.caloriesTotal = wholeFigure(number(session, "calories", "kiloCalories"));
  out.hrAverage = wholeFigure(number(session, "hrAvg", "averageHeartRate"));
  out.hrMax = wholeFigure(number(session, "hrMax", "maximumHeartRate"));
  // One text fills serial number, product and device type alike; a file without it gives "unknown"
  // for all three.
  const QString device = text(session, "deviceId").value_or(QStringLiteral("unknown"));
  training::Device d;
  d.serialNumber = device;
  d.product = device;
  d.deviceType = device;
  d.manufacturer = QStringLiteral("polar");
  out.device = d;
}

void putLoadReport(TrainingSession& out, const Json& session) {
  const Json* load = firstOf(session, "trainingLoadReport", "loadInformation");
  if (!load) return;
  if (!load->is_object()) throw fault("the load report is not an object");
  out.polarCardioLoad = parseNumeric(entry(*load, "cardioLoad"));
  out.polarPerceivedLoad = parseNumeric(entry(*load, "perceivedLoad"));
  const double muscle = parseNumeric(entry(*load, "muscleLoad"));
  // A negative muscle load is not stored, so the field keeps its initial state.
  if (muscle >= 0) out.polarMuscleLoad = muscle;
  out.polarCardioLoadInterpretation = text(*load, "cardioLoadInterpretation");
  out.polarMuscleLoadInterpretation = text(*load, "muscleLoadInterpretation");
  out.polarPerceivedLoadInterpretation = text(*load, "perceivedLoadInterpretation");
  if (const Json* rpe = entry(*load, "sessionRpe")) {
    // A value that is not a text is kept as its JSON text, so the number 5 becomes "5".
    out.userRpe = rpe->is_string() ? QString::fromStdString(rpe->get<std::string>()) : QString::fromStdString(rpe->dump());
  }
}

// One exercise's sub-session without its laps; the last one ends with the session when they
// are more than a minute apart.
TrainingSubSession subSession(const Json& exercise, const QString& id, std::size_t index, bool last, const DateTime& stop,
                              const std::optional<QString>& sessionName) {
  TrainingSubSession sub;
  // The index makes the id unique within the session: the second exercise of session "123" is
  // "123_1". Lap ids build on it in turn.
  sub.id = id + QStringLiteral("_%1").arg(index);
  sub.sessionId = id;
  sub.startTime = requiredTime(exercise, "startTime");
  sub.endTime = requiredTime(exercise, "stopTime");
  if (last) {
    const qint64 gap = stop.difference(sub.endTime).count() / 1'000'000;
    // The gap is in whole seconds and counts in both directions: 60.9 s is cut to 60 and keeps the
    // exercise's own end, 61 s takes the session's. It must be settled before the duration is
    // worked out below.
    if (std::llabs(gap) > 60) sub.endTime = stop;
  }
  sub.duration = sub.endTime.difference(sub.startTime);
  sub.type = polarExerciseFitSport(sportName(exercise, sessionName));
  sub.totalDistance = number(exercise, "distanceMeters", "distance");
  sub.caloriesTotal = wholeFigure(number(exercise, "calories"));
  sub.altitudeMax = statistic(exercise, "altitude", "max", "ALTITUDE");
  sub.altitudeMin = statistic(exercise, "altitude", "min", "ALTITUDE");
  sub.altitudeAverage = statistic(exercise, "altitude", "avg", "ALTITUDE");
  putStatFigures(exercise, sub);
  return sub;
}

// A lap from `from` to the sub-session's end with the sub-session's figures.
Lap lapToEnd(const TrainingSubSession& sub, const QString& lapId, const DateTime& from) {
  // Used for a lap that closes an exercise or covers all of it, so it is the last lap in either
  // case and recalculateLastLap later refines its figures and sets its pace. The distance is left
  // to the caller, as it differs between the two uses.
  Lap lap;
  lap.id = lapId;
  lap.subSessionId = sub.id;
  lap.sessionId = sub.sessionId;
  lap.startTime = from;
  lap.endTime = sub.endTime;
  lap.duration = sub.endTime.difference(from);
  lap.cadenceAverage = sub.cadenceAverage;
  lap.cadenceMax = sub.cadenceMax;
  lap.speedAvg = sub.speedAvg / kKmhPerMetrePerSecond;
  lap.speedMax = sub.speedMax / kKmhPerMetrePerSecond;
  lap.powerAverage = sub.powerAverage;
  lap.powerMax = sub.powerMax;
  lap.hrAverage = sub.hrAverage;
  lap.hrMax = sub.hrMax;
  return lap;
}

// Laps: the recorded ones one after another, a closing lap for what follows them, or one for the
// whole exercise.
std::vector<Lap> lapsOf(const Json& exercise, const TrainingSubSession& sub, std::size_t index) {
  const Json* recorded = entry(exercise, "autoLaps");
  // The laps may stand directly under the exercise or inside its "laps" object; the direct list is
  // preferred.
  if (!recorded) {
    if (const Json* laps = entry(exercise, "laps"); laps && laps->is_object()) recorded = entry(*laps, "autoLaps");
  }
  if (recorded && !recorded->is_array()) throw fault("the recorded laps are not a list");
  std::vector<Lap> laps;
  DateTime cursor = sub.startTime;
  double recordedDistance = 0;
  if (recorded) {
    for (std::size_t j = 0; j < recorded->size(); ++j) {
      const Json& source = (*recorded)[j];
      if (!source.is_object()) throw fault("a recorded lap is not an object");
      Lap lap;
      lap.id = sub.id + QStringLiteral("_%1").arg(j);
      lap.subSessionId = sub.id;
      lap.sessionId = sub.sessionId;
      lap.duration = duration(firstOf(source, "durationMillis", "duration"));
      // Start times are built from the durations, each lap beginning where the one before ended.
      // Laps of 60 s and 90 s after 10:00:00 run to 10:01:00 and 10:02:30.
      lap.startTime = cursor;
      lap.endTime = cursor.plus(lap.duration);
      lap.totalDistance = number(source, "distanceMeters", "distance");
      putStatFigures(source, lap);
      // Pace must come before the conversion below, as 60 divided by speed gives minutes per
      // kilometre only while the speed is in km/h. A speed of 0 gives a pace of 0.
      lap.paceAverage = lap.speedAvg != 0 ? 60.0 / lap.speedAvg : 0.0;
      lap.paceMax = lap.speedMax != 0 ? 60.0 / lap.speedMax : 0.0;
      lap.speedAvg /= kKmhPerMetrePerSecond;
      lap.speedMax /= kKmhPerMetrePerSecond;
      recordedDistance += lap.totalDistance;
      cursor = lap.endTime;
      laps.push_back(std::move(lap));
    }
  }
  if (!laps.empty()) {
    // The remainder is cut to whole seconds, so 1.9 s left over adds no closing lap. Recorded laps
    // that run past the exercise's end make it negative and add none either.
    if (sub.endTime.difference(cursor).count() / 1'000'000 >= 2) {
      // Recorded laps use the numbers from 0 up to size minus 1, so the size itself is the next
      // free one.
      Lap closing = lapToEnd(sub, sub.id + QStringLiteral("_%1").arg(laps.size()), cursor);
      // A 5000 m exercise with 3000 m in recorded laps leaves 2000 m. When the laps add up to more
      // than the total, the result is held at 0 instead of going negative.
      closing.totalDistance = std::max(0.0, sub.totalDistance - recordedDistance);
      laps.push_back(std::move(closing));
    }
  } else {
    Lap single = lapToEnd(sub, sub.id + QStringLiteral("_%1").arg(index), sub.startTime);
    single.totalDistance = sub.totalDistance;
    laps.push_back(std::move(single));
  }
  return laps;
}

// The exercise's sample series, each lap given its own stretch.
void putSamples(const Json& exercise, const DateTime& start, std::vector<Lap>& laps) {
  const Json* samples = entry(exercise, "samples");
  // Without samples the laps keep the figures they were given from the file.
  if (!samples) return;
  if (!samples->is_object()) throw fault("\"samples\" is not an object");
  ExerciseSeries series;
  readSamples(*samples, start, series);
  for (Lap& lap : laps) {
    lap.hrSamples = during(series.hr, lap);
    lap.cadenceSamples = during(series.cadence, lap);
    lap.powerSamples = during(series.power, lap);
    lap.speedSamples = during(series.speed, lap);
    lap.distanceSamples = during(series.distance, lap);
    // This assigns the positions anew, so putRoute, which inserts into the same series, has to run
    // afterwards or its points would be lost.
    lap.positionSamples = during(series.position, lap);
    lap.altitudeSamples = during(series.altitude, lap);
    lap.paceSamples = during(series.pace, lap);
  }
}

// The route's way points, added to the laps they fall in; points at 0, 0 are no fix.
void putRoute(const Json& exercise, const DateTime& start, std::vector<Lap>& laps) {
  const Json* routes = entry(exercise, "routes");
  if (!routes) return;
  // The routes may be a list or a single object; of a list, only the first entry is used.
  const Json* holder = routes->is_array() ? (routes->empty() ? nullptr : &(*routes)[0]) : routes;
  const Json* route = holder && holder->is_object() ? entry(*holder, "route") : nullptr;
  const Json* points = route && route->is_object() ? entry(*route, "wayPoints") : nullptr;
  if (!points) return;
  if (!points->is_array()) throw fault("\"wayPoints\" is not a list");
  training::PositionSeries track;
  for (const Json& point : *points) {
    if (!point.is_object()) continue;
    const Json* elapsed = entry(point, "elapsedMillis");
    // A way point without an elapsed time cannot be placed and is skipped, but one whose elapsed
    // time is not a whole number refuses the file.
    if (!elapsed) continue;
    const auto elapsedMs = polarWholeNumber(*elapsed);
    if (!elapsedMs) throw fault("\"elapsedMillis\" is not a whole number");
    const double lat = number(point, "latitude");
    const double lng = number(point, "longitude");
    if (lat == 0.0 && lng == 0.0) continue;
    // Elapsed time counts from the exercise's start, so 90000 is the point one and a half minutes
    // in.
    track.insert(start.plus(std::chrono::milliseconds(*elapsedMs)), training::Position{lat, lng});
  }
  // An empty track returns here and leaves the positions read from the samples as they are.
  if (track.isEmpty()) return;
  for (Lap& lap : laps) {
    for (const auto& e : track) {
      const DateTime t = track.timeOf(e);
      if (PolarHistoryTrainingDataParser::isSampleDuringLap(t, lap)) lap.positionSamples.insert(t, e.value);
    }
  }
}

std::optional<TrainingSession> parseSession(const Json& session, const QString& filePath, const std::optional<QDateTime>& startDate,
                                            const std::optional<QDateTime>& endDate) {
  if (!session.is_object()) throw fault("the file is not an object");
  struct OffsetScope {
    // The variable belongs to the thread and outlives the call. Clearing it in a destructor covers
    // the early returns and the exceptions as well, so no offset is carried into the next file
    // read on this thread.
    ~OffsetScope() { sessionOffset.reset(); }
  } offsetScope;
  sessionOffset.reset();
  // Sessions keep their offset in seconds.
  const std::optional<qint64> offset = offsetSeconds(session);
  // Must be set before the first time is read below; otherwise texts without a zone would be taken
  // in the machine's zone.
  if (offset) sessionOffset = *offset;
  const DateTime start = requiredTime(session, "startTime");
  const DateTime stop = requiredTime(session, "stopTime");
  // The session must lie within the range as a whole: starting before the first bound or stopping
  // after the second leaves it out, while touching a bound keeps it.
  if (startDate && start.isBefore(DateTime::fromQDateTime(*startDate))) return std::nullopt;
  if (endDate && DateTime::fromQDateTime(*endDate).isBefore(stop)) return std::nullopt;

  const QString id = extractIdFromFilePath(filePath);
  TrainingSession out;
  out.id = id;
  out.integration = QStringLiteral("polar");
  out.startTime = start;
  out.endTime = stop;
  out.date = start.toLocal().dateOnly();
  putSessionSummary(out, session);
  putLoadReport(out, session);
  out.exerciseLoad = 0.0;
  const std::optional<QString> sessionName = text(session, "name");
  const Json* exercises = entry(session, "exercises");
  // A session needs at least one exercise, which also lets the type below be taken from the first
  // sub-session.
  if (!exercises || !exercises->is_array() || exercises->empty()) throw fault("\"exercises\" is missing or empty");

  for (std::size_t i = 0; i < exercises->size(); ++i) {
    const Json& exercise = (*exercises)[i];
    if (!exercise.is_object()) throw fault("an exercise is not an object");
    TrainingSubSession sub = subSession(exercise, id, i, i + 1 == exercises->size(), stop, sessionName);
    std::vector<Lap> laps = lapsOf(exercise, sub, i);
    putSamples(exercise, sub.startTime, laps);
    putRoute(exercise, sub.startTime, laps);
    // Runs once samples and route are in place, because it reads the lap's own series. It matters
    // most for a closing lap, which until now carries the averages of the whole exercise.
    if (!laps.empty()) recalculateLastLap(laps.back());
    sub.laps = std::move(laps);
    out.sessions.push_back(std::move(sub));
  }
  // One exercise lends its sport to the session; two or more make it "multisport", even when they
  // share the same sport.
  out.type = out.sessions.size() == 1 ? out.sessions.front().type : QStringLiteral("multisport");
  // The times above are instants; sessions hold their own wall clock (the save takes the offset
  // off). A file without an offset keeps its instants and local day, as before.
  if (!sessionOffset) return out;
  // The offset is present here, as sessionOffset was set from it alone. The conversion takes the
  // complete session, so it has to come after all laps and samples are in.
  return training::fromInstantsToWallClock(out, *offset);
}

}  // namespace VADAVUV_UNITY_ID
}  // namespace

// The start is included and the end is not: with laps 10:00 to 10:05 and 10:05 to 10:10, a sample
// at 10:05 belongs to the second. A sample exactly at the end of the last lap belongs to none.
bool PolarHistoryTrainingDataParser::isSampleDuringLap(const DateTime& time, const Lap& lap) {
  return !time.isBefore(lap.startTime) && time.isBefore(lap.endTime);
}

std::optional<TrainingSession> PolarHistoryTrainingDataParser::parseTrainingSessionFile(const Json& session, const QString& filePath,
                                                                                        const std::optional<QDateTime>& startDate,
                                                                                        const std::optional<QDateTime>& endDate) {
  return VADAVUV_UNITY_ID::parseSession(session, filePath, startDate, endDate);
}

}  // namespace vadavuv::integrations::polar
