/*
 * Turns two kinds of Polar JSON document into plain records: parseHrData yields one heart-rate
 * record per usable day of a file, parseActivity yields a single day of activity. Both pass their
 * values through the same small readers, which treat an absent or null member as no value and
 * throw std::invalid_argument for one of the wrong kind. The two differ in how far such a fault
 * reaches: parseHrData catches it per day and goes on, while parseActivity lets it out to the
 * caller. In both, samples are gathered beside a map from time to position, so a repeated time
 * updates the stored entry instead of adding another.
 */
#include "integrations/polar/history_file_parsing/polar_history_day_parsers.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <map>
#include <stdexcept>

#include "integrations/history_archives/export_json.h"
#include "integrations/polar/history_file_parsing/polar_history_files.h"
#include "utils/time_utils.h"
#include "utils/util.h"

namespace vadavuv::integrations::polar {

namespace {

std::invalid_argument polarFault(const std::string& what) { return std::invalid_argument(what); }

// Shifts the parsed time to local time before taking its date, so an instant of 23:30 UTC belongs
// to the next day in a zone two hours ahead. startOfDay() gives the first moment that exists on
// that date, which matters in zones where a clock change skips midnight.
QDateTime localDay(const Json& value, const char* what) {
  if (!value.is_string()) throw polarFault(std::string(what) + " is not a text");
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(value.get<std::string>()));
  if (!parsed) throw polarFault(std::string(what) + " is not a date");
  return parsed->toLocalTime().date().startOfDay();
}

// Folds "absent" and "null" into one case, so the readers below need a single test. The pointer
// refers into `object` and holds only as long as the document lives.
const Json* dayMember(const Json& object, const char* key) {
  const auto it = object.find(key);
  return (it == object.end() || it->is_null()) ? nullptr : &*it;
}

// Exports write some whole numbers as 120.0; a fraction or a non-number is a fault.
std::optional<qint64> dayInteger(const Json& object, const char* key) {
  const Json* v = dayMember(object, key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_float()) {
    const double real = v->get<double>();
    // 120.0 passes as 120, while 120.5 falls through to the throw. Below 9.0e15 a double still
    // holds whole numbers exactly and the cast to qint64 stays in range.
    if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.0e15) return static_cast<qint64>(real);
  }
  throw polarFault(std::string("\"") + key + "\" is not a whole number");
}

std::optional<QString> dayText(const Json& object, const char* key) {
  const Json* v = dayMember(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw polarFault(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(v->get<std::string>());
}

// Both ends are included and `t` is a day's local midnight. A start of 08:00 on 10 March therefore
// leaves out 10 March itself, since its midnight lies before the start; an end at that same time
// keeps it.
bool dayInRange(const QDateTime& t, const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
  if (start && t < *start) return false;
  if (end && t > *end) return false;
  return true;
}

// "08:15:30.500" on the day; nothing for fewer than three parts.
std::optional<QDateTime> daySampleTime(const QDateTime& day, const QString& localTime) {
  // Too few parts and unreadable parts are treated differently: "08:15" only loses its sample,
  // while "08:xx:30" throws and so loses the whole day in parseActivity.
  const QStringList parts = localTime.split(QLatin1Char(':'));
  if (parts.size() < 3) return std::nullopt;
  bool okH = false, okM = false, okS = false;
  const int h = parts[0].toInt(&okH);
  const int m = parts[1].toInt(&okM);
  // The fraction is cut off, so "30.500" gives 30. Samples within one second thus get the same
  // time, and the later one replaces the earlier.
  const int s = parts[2].section(QLatin1Char('.'), 0, 0).toInt(&okS);
  if (!okH || !okM || !okS) throw polarFault("a sample time is not hours:minutes:seconds");
  return QDateTime(day.date(), QTime(h, m, s));
}

}  // namespace

std::vector<ContinuousHrData> parseHrData(const Json& document, const std::optional<QDateTime>& startDate,
                                          const std::optional<QDateTime>& endDate, std::vector<history::Refusal>* refused) {
  if (!document.is_object()) throw polarFault("the 24/7 heart-rate file is not an object");
  std::vector<ContinuousHrData> out;
  const Json* days = dayMember(document, "deviceDays");
  // A file without a list of days gives an empty result, not a fault.
  if (!days || !days->is_array()) return out;
  int position = 0;
  for (const Json& day : *days) {
    ++position;
    // Fallback name for a refusal, counted from 1. It is replaced by the date text before the date
    // is parsed, so a day with an unreadable date is still reported by the text it carried.
    QString dayName = QStringLiteral("day %1").arg(position);
    // One unreadable day is dropped and named; the file's other days are kept.
    try {
      if (!day.is_object()) throw polarFault("a day is not an object");
      const Json* date = dayMember(day, "date");
      const Json* samples = dayMember(day, "samples");
      if (date && date->is_string()) dayName = QString::fromStdString(date->get<std::string>());
      // A day that lacks its date or its sample list is passed over without a refusal; only a
      // value of the wrong kind is reported.
      if (!date || !samples || !samples->is_array()) continue;
      const QDateTime midnight = localDay(*date, "\"date\"");
      if (!dayInRange(midnight, startDate, endDate)) continue;
      ContinuousHrData record;
      record.date = midnight;
      // Maps each instant to its position in record.data. Readings of 70 at second 60, 72 at
      // second 120 and 75 at second 60 again leave two entries: 75 in first place, then 72.
      std::map<qint64, std::size_t> index;
      for (const Json& sample : *samples) {
        if (!sample.is_object()) throw polarFault("a sample is not an object");
        const auto hr = dayInteger(sample, "heartRate");
        const auto offset = dayInteger(sample, "secondsFromDayStart");
        // Readings below 1 and negative offsets are skipped one by one, whereas a fractional or
        // non-numeric value has already thrown in dayInteger and drops the day.
        if (!hr || !offset || *hr < 1 || *offset < 0) continue;
        // Elapsed seconds from midnight, so a daylight-saving day moves the wall clock with it.
        const qint64 ms = midnight.toMSecsSinceEpoch() + *offset * 1000;
        auto it = index.find(ms);
        if (it != index.end()) {
          record.data[it->second].second = static_cast<int>(*hr);
        } else {
          index[ms] = record.data.size();
          record.data.emplace_back(ms, static_cast<int>(*hr));
        }
      }
      if (!record.data.empty()) out.push_back(std::move(record));
    } catch (const std::invalid_argument& e) {
      // The record is local to the try block, so the samples read before the fault go with it.
      // Without a `refused` list the day is dropped silently.
      if (refused) refused->push_back({dayName, QString::fromUtf8(e.what())});
    }
  }
  return out;
}

// Gives nothing in two cases: no date, or none of the figures tested at the end. Since no fault is
// caught here, one malformed level or sample gives up the whole day.
std::optional<PolarDailyActivity> parseActivity(const Json& dayObject) {
  if (!dayObject.is_object()) throw polarFault("the daily-activity file is not an object");
  const Json* date = dayMember(dayObject, "date");
  if (!date) return std::nullopt;
  PolarDailyActivity day;
  day.date = localDay(*date, "\"date\"");
  static const Json emptyObject = Json::object();
  const Json* summary = dayMember(dayObject, "summary");
  const Json* samples = dayMember(dayObject, "samples");
  if (summary && !summary->is_object()) throw polarFault("\"summary\" is not an object");
  if (samples && !samples->is_object()) throw polarFault("\"samples\" is not an object");
  // Standing in an empty object lets the reads below run without null checks, each falling back to
  // its default. It is static so that the pointers stay valid.
  if (!summary) summary = &emptyObject;
  if (!samples) samples = &emptyObject;
  day.steps = dayInteger(*summary, "stepCount").value_or(0);
  day.caloriesTotal = dayInteger(*summary, "calories").value_or(0);
  day.inactivityAlerts = dayInteger(*summary, "inactivityAlertCount").value_or(0);
  const double metMinutes = parseNumeric(dayMember(*summary, "dailyMetMinutes"));
  // Scaled by 1000 before rounding, so that 1.25 becomes 1250 and not 1000.
  day.equivalentWalkingDistanceMeters = history::roundHalfAway(parseNumeric(dayMember(*summary, "stepsDistance")) * 1000.0);
  if (const Json* levels = dayMember(*summary, "activityLevels")) {
    if (!levels->is_array()) throw polarFault("\"activityLevels\" is not a list");
    for (const Json& level : *levels) {
      if (!level.is_object()) throw polarFault("an activity level is not an object");
      const auto name = dayText(level, "level");
      const auto duration = dayText(level, "duration");
      if (!name || !duration) continue;
      const qint64 seconds = parseDuration(*duration).count() / 1000;
      // Names are compared exactly as spelled here, and others are ignored. The moderate and
      // vigorous fields are each fed by two names and therefore add up: 600 s continuous and 300 s
      // intermittent give 900 s. For the other names the last entry counts.
      if (*name == QLatin1String("NON_WEAR")) day.nonWearTime = seconds;
      else if (*name == QLatin1String("SEDENTARY")) day.sedentaryTime = seconds;
      else if (*name == QLatin1String("LIGHT")) day.lowActivityTime = seconds;
      else if (*name == QLatin1String("CONTINUOS_MODERATE") || *name == QLatin1String("INTERMITTENT_MODERATE")) day.mediumActivityTime += seconds;
      else if (*name == QLatin1String("CONTINUOS_VIGOROUS") || *name == QLatin1String("INTERMITTENT_VIGOROUS")) day.highActivityTime += seconds;
      else if (*name == QLatin1String("SLEEP")) day.restingTime = seconds;
    }
  }
  // Walks one sample list and hands each sample with a time to `put`. A missing list, or a member
  // that is not a list, counts as no samples.
  auto readSamples = [&](const char* key, auto&& put) {
    const Json* list = dayMember(*samples, key);
    if (!list || !list->is_array()) return;
    for (const Json& sample : *list) {
      if (!sample.is_object()) throw polarFault("a sample is not an object");
      const auto localTime = dayText(sample, "localTime");
      if (!localTime) continue;
      put(sample, *localTime);
    }
  };
  std::map<QDateTime, std::size_t> metIndex, stepIndex;
  readSamples("mets", [&](const Json& sample, const QString& localTime) {
    const double value = parseNumeric(dayMember(sample, "value"));
    // Samples of exactly 0.875 are not stored, so they neither enter the average below nor make
    // the day count as active. A missing value reads as 0 and is stored.
    if (value == 0.875) return;
    const auto time = daySampleTime(day.date, localTime);
    if (!time) return;
    if (auto it = metIndex.find(*time); it != metIndex.end()) day.metSamples[it->second].second = value;
    else {
      metIndex[*time] = day.metSamples.size();
      day.metSamples.emplace_back(*time, value);
    }
  });
  readSamples("steps", [&](const Json& sample, const QString& localTime) {
    const qint64 value = dayInteger(sample, "value").value_or(0);
    // Zero steps are left out before the lookup, so a later zero for the same time does not
    // overwrite a stored count.
    if (value == 0) return;
    const auto time = daySampleTime(day.date, localTime);
    if (!time) return;
    if (auto it = stepIndex.find(*time); it != stepIndex.end()) day.stepSamples[it->second].second = value;
    else {
      stepIndex[*time] = day.stepSamples.size();
      day.stepSamples.emplace_back(*time, value);
    }
  });
  day.averageMetMinutes = metMinutes;
  // The mean of the stored samples stands in only when the summary gives no figure or 0: samples
  // of 1.0 and 2.0 give 1.5. The test for empty keeps the division from being by zero.
  if (metMinutes == 0.0 && !day.metSamples.empty()) {
    double sum = 0;
    for (const auto& [t, v] : day.metSamples) sum += v;
    day.averageMetMinutes = sum / double(day.metSamples.size());
  }
  day.activeTimeMinutes = day.lowActivityTime + day.mediumActivityTime + day.highActivityTime;
  // Inactivity alerts, distance, non-wear, sedentary and resting time do not keep a day by
  // themselves, so a day holding only those is treated as one without activity.
  const bool anything = day.steps != 0 || day.caloriesTotal != 0 || day.lowActivityTime != 0 ||
                        day.mediumActivityTime != 0 || day.highActivityTime != 0 || !day.stepSamples.empty() ||
                        !day.metSamples.empty();
  if (!anything) return std::nullopt;
  return day;
}

}  // namespace vadavuv::integrations::polar
