/*
 * Turns the JSON files of an export into the records and zone sets that the import stores. Each
 * file parser reads the whole document, insists on a list at the top level, and logs and rethrows
 * when that fails. Daily summaries and sleep nights are converted one by one, so a faulty element
 * costs itself and not its neighbours. Zone files are stricter: a value of the wrong form can
 * refuse the whole file. An empty optional means that the file was readable but gave nothing
 * usable.
 */
#include "integrations/garmin/history_file_parsing/garmin_history_json_parsers.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "integrations/history_archives/export_json.h"
#include "utils/numbers.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::garmin {

using history::jsonReal;
using history::jsonText;
using history::jsonWhole;

// Turns the reader's empty result into an exception that carries its reason, so callers never
// handle missing bytes. Without limits of its own the file is read under the default ones.
QByteArray GarminFile::readAsBytes() const {
  static const history::ExportImportLimits defaults;
  const auto& l = limits ? *limits : defaults;
  QString reason;
  auto bytes = history::readExportFile(path, l.maxFileBytes, &reason);
  if (!bytes) throw std::runtime_error(reason.toStdString());
  return *bytes;
}

Json GarminFile::readAsJson() const {
  static const history::ExportImportLimits defaults;
  return history::readExportJson(path, limits ? *limits : defaults);
}

namespace {

// Builds the exception without throwing it; the caller writes the throw, which keeps the control
// flow visible there.
std::invalid_argument outOfRange(const char* key) {
  return std::invalid_argument(std::string("\"") + key + "\" is outside the range of its field");
}

// A value that must be a number when present, and a finite one within kMaxImportedMagnitude.
std::optional<double> udsNumber(const Json& object, const char* key) {
  // Absent and null both mean "no value" and let the caller's fallback apply, while a value of
  // another type is an error.
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  const auto v = jsonReal(object, key);
  // The value is known to be a number by now, so an empty result is reported as out of range and
  // not as missing.
  if (!v || std::fabs(*v) > kMaxImportedMagnitude) throw outOfRange(key);
  return v;
}
// A whole number from a real already within range: the cast cannot leave 64 bits.
std::int64_t udsWhole(double v) { return static_cast<std::int64_t>(std::trunc(v)); }
// Drops the fraction towards zero, so 72.9 gives 72 and -72.9 gives -72. The fallback covers an
// absent or null value; a wrong type or range still throws.
std::int64_t udsInt(const Json& object, const char* key, std::int64_t fallback = 0) {
  const auto v = udsNumber(object, key);
  return v ? udsWhole(*v) : fallback;
}
double udsReal(const Json& object, const char* key, double fallback = 0.0) {
  const auto v = udsNumber(object, key);
  return v ? *v : fallback;
}
// The pointer refers into the given object and is valid only while that object lives unchanged.
const Json* udsObject(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" is not an object");
  return &*it;
}
// Takes real JSON booleans only: a 0 or 1 throws, and an absent or null flag counts as false.
bool udsFlag(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw std::invalid_argument(std::string("\"") + key + "\" is not true or false");
  return it->get<bool>();
}
std::string stdText(const QString& s) { return s.toStdString(); }

}  // namespace

// Maps one day to the stored form. A missing or null date gives an empty result, while a date of
// another type throws. Faults inside the stress, respiration, hydration and battery objects are
// logged and leave defaults or the values read so far; a fault in a top-level number or flag
// throws and loses the whole day.
std::optional<Json> parseGarminUdsRecord(const Json& record) {
  auto& log = LogManager::logger();
  const auto dateIt = record.find("calendarDate");
  if (dateIt == record.end() || !dateIt->is_string()) {
    if (dateIt != record.end() && !dateIt->is_null()) throw std::invalid_argument("\"calendarDate\" is not a text");
    log.warning(QStringLiteral("UDS record missing calendarDate"));
    return std::nullopt;
  }
  const std::string date = dateIt->get<std::string>();
  std::int64_t startSeconds = 0;
  if (const auto start = jsonText(record, "wellnessStartTimeLocal")) {
    if (const auto parsed = tryParseIsoDateTime(*start)) {
      startSeconds = parsed->toMSecsSinceEpoch() / 1000;
    } else {
      // An unreadable start time does not cost the day: the start stays 0 and the other values are
      // still taken.
      log.warning(QStringLiteral("Failed to parse wellnessStartTimeLocal: %1").arg(*start));
    }
  }
  // The slots follow the order of the keys array below and are read back by index when the output
  // is filled, so the three places must change together.
  std::int64_t stress[7] = {0, 0, 0, 0, 0, 0, 0};
  // This lookup stands outside the try block: stress data that is not an object at all refuses the
  // record, while a bad value inside it is only logged.
  if (const Json* allDay = udsObject(record, "allDayStress")) {
    try {
      const auto list = allDay->find("aggregatorList");
      if (list != allDay->end() && list->is_array()) {
        for (const Json& e : *list) {
          // Only the first entry of type TOTAL is used; entries of other types are passed over and
          // the break ends the search.
          if (!e.is_object() || e.value("type", Json()) != Json("TOTAL")) continue;
          const char* keys[7] = {"averageStressLevel", "maxStressLevel", "stressDuration", "restDuration",
                                 "activityDuration", "lowDuration", "mediumDuration"};
          for (int k = 0; k < 7; ++k) stress[k] = udsInt(e, keys[k]);
          break;
        }
      }
    } catch (const std::exception& e) {
      log.warning(QStringLiteral("Failed to parse stress data"), QString::fromUtf8(e.what()));
    }
  }
  // Three reals of a nested object; a fault keeps the values read before it.
  auto threeReals = [&](const char* object, std::array<const char*, 3> keys, const char* failure) {
    std::array<double, 3> values{0.0, 0.0, 0.0};
    if (const Json* o = udsObject(record, object)) {
      try {
        for (std::size_t k = 0; k < 3; ++k) values[k] = udsReal(*o, keys[k]);
      } catch (const std::exception& e) {
        log.warning(QString::fromLatin1(failure), QString::fromUtf8(e.what()));
      }
    }
    return values;
  };
  // The key order fixes the meaning of the indices used later: 0 is the average, 1 the highest and
  // 2 the lowest.
  const auto respiration = threeReals("respiration", {"avgWakingRespirationValue", "highestRespirationValue", "lowestRespirationValue"},
                                      "Failed to parse respiration data");
  const auto hydration = threeReals("hydration", {"valueInML", "goalInML", "sweatLossInML"}, "Failed to parse hydration data");
  // All keys get a default first, so the battery text has the same top-level shape when the source
  // object is absent or breaks off halfway.
  Json battery = Json::object();
  battery["chargedValue"] = 0;
  battery["drainedValue"] = 0;
  battery["bodyBatteryVersion"] = 0.0;
  battery["statList"] = Json::array();
  if (const Json* b = udsObject(record, "bodyBattery")) {
    try {
      battery["chargedValue"] = udsInt(*b, "chargedValue");
      battery["drainedValue"] = udsInt(*b, "drainedValue");
      battery["bodyBatteryVersion"] = udsReal(*b, "bodyBatteryVersion");
      const auto stats = b->find("bodyBatteryStatList");
      if (stats != b->end() && stats->is_array()) {
        for (const Json& s : *stats) {
          if (!s.is_object()) continue;
          // An entry joins the list only once it is fully read. A bad statsValue leaves the loop
          // through the catch below, so earlier entries stay and the later ones are not read.
          Json stat = Json::object();
          stat["type"] = stdText(jsonText(s, "bodyBatteryStatType").value_or(QString()));
          stat["value"] = udsInt(s, "statsValue");
          stat["status"] = stdText(jsonText(s, "bodyBatteryStatus").value_or(QString()));
          stat["timestamp"] = stdText(jsonText(s, "statTimestamp").value_or(QString()));
          battery["statList"].push_back(std::move(stat));
        }
      }
    } catch (const std::exception& e) {
      log.warning(QStringLiteral("Failed to parse body battery data"), QString::fromUtf8(e.what()));
    }
  }
  const std::int64_t minHr = udsInt(record, "minHeartRate");
  const std::int64_t maxHr = udsInt(record, "maxHeartRate");
  // This is the midpoint of the day's lowest and highest rate, not a mean over samples: 50 and 180
  // give 115. If either is below 1 there is no usable pair and the result is 0.
  const std::int64_t averageHr = (minHr < 1 || maxHr < 1) ? 0 : history::roundHalfAway(double(minHr + maxHr) / 2.0);

  Json out = Json::object();
  // The id depends on the date alone, so the same day read from two files gets the same id.
  out["summaryId"] = "garmin_uds_" + date;
  out["calendarDate"] = date;
  out["activityType"] = "DAILY_UDS";
  out["activeKilocalories"] = udsInt(record, "activeKilocalories");
  out["bmrKilocalories"] = udsInt(record, "bmrKilocalories");
  out["steps"] = udsInt(record, "totalSteps");
  out["stepsGoal"] = udsInt(record, "dailyStepGoal");
  out["distanceInMeters"] = udsReal(record, "totalDistanceMeters");
  out["durationInSeconds"] = 86400;
  out["activeTimeInSeconds"] = udsInt(record, "activeSeconds");
  out["startTimeInSeconds"] = startSeconds;
  out["startTimeOffsetInSeconds"] = 0;
  // The source counts minutes and the output seconds: 30 becomes 1800.
  out["moderateIntensityDurationInSeconds"] = udsInt(record, "moderateIntensityMinutes") * 60;
  out["vigorousIntensityDurationInSeconds"] = udsInt(record, "vigorousIntensityMinutes") * 60;
  // Floors are 3.048 m of ascent each.
  out["floorsClimbed"] = udsWhole(udsReal(record, "floorsAscendedInMeters") / 3.048);
  // A goal that is absent or null becomes 10, but an explicit 0 is kept.
  out["floorsClimbedGoal"] = udsInt(record, "userFloorsAscendedGoal", 10);
  out["minHeartRateInBeatsPerMinute"] = minHr;
  out["maxHeartRateInBeatsPerMinute"] = maxHr;
  out["averageHeartRateInBeatsPerMinute"] = averageHr;
  out["restingHeartRateInBeatsPerMinute"] = udsInt(record, "restingHeartRate");
  out["timeOffsetHeartRateSamples"] = "{}";
  // Without a goal, 150 minutes are assumed and stored as 9000 seconds; the same goal is also
  // stored in minutes further down, with the same fallback.
  out["intensityDurationGoalInSeconds"] = udsInt(record, "userIntensityMinutesGoal", 150) * 60;
  out["averageStressLevel"] = stress[0];
  out["maxStressLevel"] = stress[1];
  out["stressDurationInSeconds"] = stress[2];
  out["restStressDurationInSeconds"] = stress[3];
  out["activityStressDurationInSeconds"] = stress[4];
  out["lowStressDurationInSeconds"] = stress[5];
  out["mediumStressDurationInSeconds"] = stress[6];
  out["stressQualifier"] = "uds_parsed";
  out["uuid"] = stdText(jsonText(record, "uuid").value_or(QString()));
  out["userProfilePk"] = udsInt(record, "userProfilePK");
  out["highlyActiveSeconds"] = udsInt(record, "highlyActiveSeconds");
  out["floorsDescendedInMeters"] = udsReal(record, "floorsDescendedInMeters");
  out["userIntensityMinutesGoal"] = udsInt(record, "userIntensityMinutesGoal", 150);
  out["userFloorsAscendedGoal"] = udsInt(record, "userFloorsAscendedGoal", 10);
  out["currentDayRestingHeartRate"] = udsInt(record, "currentDayRestingHeartRate");
  out["restingHeartRateTimestamp"] = udsInt(record, "restingHeartRateTimestamp");
  out["avgRespirationValue"] = respiration[0];
  out["maxRespirationValue"] = respiration[1];
  out["minRespirationValue"] = respiration[2];
  out["hydrationIntakeInMl"] = hydration[0];
  out["hydrationGoalInMl"] = hydration[1];
  out["sweatLossInMl"] = hydration[2];
  // The battery data is stored as serialized text, not as a nested object, so a reader has to
  // parse it again.
  out["bodyBatteryData"] = battery.dump();
  out["includesWellnessData"] = udsFlag(record, "includesWellnessData");
  out["includesActivityData"] = udsFlag(record, "includesActivityData");
  out["includesAllDayPulseOx"] = udsFlag(record, "includesAllDayPulseOx");
  out["includesSleepPulseOx"] = udsFlag(record, "includesSleepPulseOx");
  return out;
}

// An empty list gives an empty vector, whereas a list with elements but no usable day gives an
// empty optional, so callers can tell the two apart. An unreadable file or another top level
// throws. The refusedRecords list may be null; the refusals are then only logged.
std::optional<std::vector<Json>> parseGarminUdsJsonData(const GarminFile& file, std::vector<QString>* refusedRecords) {
  auto& log = LogManager::logger();
  Json document;
  try {
    document = file.readAsJson();
    if (!document.is_array()) throw std::runtime_error("the top level is not a list");
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to parse UDS JSON file: %1").arg(file.path), QString::fromUtf8(e.what()));
    throw;
  }
  std::vector<Json> records;
  // An empty list holds no day: no data, not a file in another form.
  if (document.empty()) return records;
  for (const Json& element : document) {
    // Elements that are not objects are passed over without a log entry and are not listed as
    // refused.
    if (!element.is_object()) continue;
    try {
      if (auto record = parseGarminUdsRecord(element)) records.push_back(std::move(*record));
    } catch (const std::exception& e) {
      log.error(QStringLiteral("Failed to parse UDS record"), QString::fromUtf8(e.what()));
      if (refusedRecords) {
        const auto day = element.find("calendarDate");
        // The day, cut to 40 characters, leads the message when it is a text, as in: 2023-05-14:
        // "totalSteps" is not a number.
        const QString when = day != element.end() && day->is_string()
                                 ? QString::fromStdString(day->get<std::string>()).left(40) + QStringLiteral(": ")
                                 : QString();
        refusedRecords->push_back(when + QString::fromUtf8(e.what()));
      }
    }
  }
  log.info(QStringLiteral("Successfully parsed %1 UDS records from %2").arg(records.size()).arg(file.path));
  if (records.empty()) return std::nullopt;
  return records;
}

// The lower bounds are inclusive: 80 is EXCELLENT, 79 is GOOD, 40 is FAIR and 39 is POOR.
QString garminScoreQualifier(std::int64_t score) {
  if (score >= 80) return QStringLiteral("EXCELLENT");
  if (score >= 60) return QStringLiteral("GOOD");
  if (score >= 40) return QStringLiteral("FAIR");
  return QStringLiteral("POOR");
}

namespace {

// A score that cannot be read as a whole number becomes UNKNOWN, which keeps it apart from a low
// score rated POOR.
Json sleepQualifier(const Json& scores, const char* key) {
  const auto value = jsonWhole(scores, key);
  return Json{{"qualifierKey", (value ? garminScoreQualifier(*value) : QStringLiteral("UNKNOWN")).toStdString()}};
}

// An absent or null duration counts as 0 seconds; other values that give no whole number throw,
// and the caller then drops that night.
std::int64_t sleepSeconds(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return 0;
  const auto v = history::jsonWholeValue(*it);
  if (!v) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return *v;
}

}  // namespace

// Returns the same three outcomes as the daily summary parser, but a night that fails is only
// logged and not reported to the caller.
std::optional<std::vector<Json>> parseGarminSleepData(const GarminFile& file) {
  auto& log = LogManager::logger();
  Json document;
  try {
    document = file.readAsJson();
    if (!document.is_array()) throw std::runtime_error("the top level is not a list");
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to parse sleep data from %1").arg(file.path), QString::fromUtf8(e.what()));
    throw;
  }
  std::vector<Json> records;
  if (document.empty()) {
    log.info(QStringLiteral("Sleep data file is empty"));
    return records;
  }
  for (const Json& element : document) {
    try {
      if (!element.is_object()) throw std::invalid_argument("the element is not an object");
      const auto startText = jsonText(element, "sleepStartTimestampGMT");
      const auto endText = jsonText(element, "sleepEndTimestampGMT");
      const auto date = jsonText(element, "calendarDate");
      // The start and the date are required, while the end may be missing.
      if (!startText || !date) {
        log.warning(QStringLiteral("Missing required sleep data fields, skipping record"));
        continue;
      }
      // The "...GMT" times are UTC even when written without a zone.
      auto readGmt = [](const QString& text) {
        auto parsed = tryParseIsoDateTime(text);
        if (!parsed) throw std::invalid_argument("unreadable time " + text.toStdString());
        // A minus sign marks an offset only after the T: 2023-05-14T22:10:00-05:00 has a zone,
        // while in 2023-05-14T22:10:00 the last minus belongs to the date.
        const bool zoned = text.endsWith(QLatin1Char('Z')) || text.contains(QLatin1Char('+')) ||
                           text.lastIndexOf(QLatin1Char('-')) > text.indexOf(QLatin1Char('T'));
        if (!zoned) {
          // Keeps the date and clock reading as written and labels them UTC; converting the parsed
          // time instead could shift it by the machine's own offset.
          QDateTime utc(parsed->date(), parsed->time(), Qt::UTC);
          return utc;
        }
        return *parsed;
      };
      const QDateTime start = readGmt(*startText);
      const QDateTime end = endText ? readGmt(*endText) : start;
      Json record = Json::object();
      record["summaryId"] = "garmin_sleep_" + date->toStdString();
      record["calendarDate"] = date->toStdString();
      record["startTimeInSeconds"] = start.toMSecsSinceEpoch() / 1000;
      // Taken from the two instants and not from the sleep stages: 22:30 to 06:15 the next day
      // gives 27900. Without an end time it is 0.
      record["durationInSeconds"] = endText ? (end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch()) / 1000 : 0;
      record["totalNapDurationInSeconds"] = 0;
      record["startTimeOffsetInSeconds"] = 0;
      record["unmeasurableSleepInSeconds"] = sleepSeconds(element, "unmeasurableSeconds");
      record["deepSleepDurationInSeconds"] = sleepSeconds(element, "deepSleepSeconds");
      record["lightSleepDurationInSeconds"] = sleepSeconds(element, "lightSleepSeconds");
      record["remSleepInSeconds"] = sleepSeconds(element, "remSleepSeconds");
      record["awakeDurationInSeconds"] = sleepSeconds(element, "awakeSleepSeconds");
      record["sleepLevelsMap"] = Json::object();
      record["validation"] = jsonText(element, "sleepWindowConfirmationType").value_or(QStringLiteral("AUTO")).toStdString();
      record["timeOffsetSleepSpo2"] = nullptr;
      record["timeOffsetSleepRespiration"] = nullptr;
      const auto scores = element.find("sleepScores");
      // Both score fields depend on an overall score; without one the record carries neither key,
      // even if single scores are present.
      if (scores != element.end() && scores->is_object() && scores->contains("overallScore") &&
          !(*scores)["overallScore"].is_null()) {
        Json overall = Json::object();
        overall["value"] = (*scores)["overallScore"];
        overall["qualifierKey"] = jsonText(*scores, "feedback").value_or(QStringLiteral("UNKNOWN")).toStdString();
        record["overallSleepScore"] = overall;
        Json parts = Json::object();
        // Each part holds only a rating derived from the score, not the score itself. Some names
        // differ between the sides: recoveryScore fills stress, and restfulnessScore fills
        // restlessness.
        parts["totalDuration"] = sleepQualifier(*scores, "durationScore");
        parts["stress"] = sleepQualifier(*scores, "recoveryScore");
        parts["awakeCount"] = sleepQualifier(*scores, "awakeningsCountScore");
        parts["remPercentage"] = sleepQualifier(*scores, "remScore");
        parts["restlessness"] = sleepQualifier(*scores, "restfulnessScore");
        parts["lightPercentage"] = sleepQualifier(*scores, "lightScore");
        parts["deepPercentage"] = sleepQualifier(*scores, "deepScore");
        record["sleepScores"] = parts;
      }
      records.push_back(std::move(record));
    } catch (const std::exception& e) {
      log.warning(QStringLiteral("Failed to transform sleep record"), QString::fromUtf8(e.what()));
    }
  }
  log.info(QStringLiteral("Successfully parsed %1 sleep records from %2").arg(records.size()).arg(file.path));
  if (records.empty()) return std::nullopt;
  return records;
}

// Reads the first element of the list and ignores the rest. A missing value gives an empty
// optional, while an unreadable file or a wrong structure throws.
std::optional<GarminHeartRateZonesResult> parseGarminHeartRateZones(const GarminFile& file) {
  auto& log = LogManager::logger();
  try {
    const Json document = file.readAsJson();
    if (!document.is_array()) throw std::runtime_error("the top level is not a list");
    if (document.empty()) {
      log.warning(QStringLiteral("Heart rate zones file is empty"));
      return std::nullopt;
    }
    const Json& first = document.front();
    if (!first.is_object()) throw std::runtime_error("the first element is not an object");
    // The order matters: slots 0 to 4 are the zone floors and slot 5 is the maximum that closes
    // the last zone.
    const char* keys[6] = {"zone1Floor", "zone2Floor", "zone3Floor", "zone4Floor", "zone5Floor", "maxHeartRateUsed"};
    std::int64_t v[6];
    for (int k = 0; k < 6; ++k) {
      const auto value = jsonWhole(first, keys[k]);
      if (!value) {
        log.warning(QStringLiteral("Missing required heart rate zone data in file: %1").arg(file.path));
        // One missing value gives up the whole set, so a partial set of zones is never returned.
        return std::nullopt;
      }
      v[k] = *value;
    }
    GarminHeartRateZonesResult result;
    for (int z = 0; z < 5; ++z) {
      athlete::HeartRateZone zone;
      zone.name = QStringLiteral("Zone %1").arg(z + 1);
      zone.lowerBound = v[z];
      // Bounds are inclusive whole beats, so a zone ends one below the next floor: floors of 100
      // and 120 make zone 1 run from 100 to 119. Zone 5 ends at the maximum itself.
      zone.upperBound = z < 4 ? v[z + 1] - 1 : v[5];
      zone.color = 0xFFF44336u;
      result.zones.push_back(zone);
    }
    result.maxHeartRateUsed = v[5];
    log.info(QStringLiteral("Successfully parsed heart rate zones from %1: Max HR: %2").arg(file.path).arg(v[5]));
    return result;
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to parse heart rate zones from %1").arg(file.path), QString::fromUtf8(e.what()));
    throw;
  }
}

// Takes zones whose bounds are watts and returns them in per cent, in the same order. The FTP is a
// divisor and must not be 0; parseGarminPowerZones checks this before calling.
std::vector<athlete::PowerZone> powerZonesFromWattFloors(const std::vector<athlete::PowerZone>& floors, std::int64_t ftp) {
  // Athlete power zones are per cent of FTP, each zone reaching up to the next one's floor.
  auto percent = [ftp](double watts) { return std::round(watts / double(ftp) * 10000.0) / 100.0; };
  std::vector<athlete::PowerZone> zones;
  for (std::size_t z = 0; z < floors.size(); ++z) {
    const double lower = percent(floors[z].lowerBound);
    // The last zone's ceiling is its own upper bound (1.5 x the sport's FTP); one that does not
    // lie above the floor falls back to the settings' own top (200 %) unless it starts above that.
    const bool last = z + 1 == floors.size();
    // With an FTP of 250, a last floor of 375 W and no higher bound gives 150 to 200 per cent; a
    // last floor of 525 W is 210 per cent and gets 260.
    const double upper = !last ? percent(floors[z + 1].lowerBound)
                         : floors[z].upperBound > floors[z].lowerBound ? percent(floors[z].upperBound)
                         : (lower < 200.0 ? 200.0 : lower + 50.0);
    // If the floors do not rise, the next one may lie below this one; the maximum then makes the
    // zone empty instead of reversed.
    zones.emplace_back(floors[z].name, lower, std::max(lower, upper), floors[z].color);
  }
  return zones;
}

// Works in two passes: the loop collects zones in watts for each sport and settles on one FTP,
// then all the zones are converted with it. The conversion has to wait, because a later entry can
// still change the FTP.
std::optional<GarminPowerZonesResult> parseGarminPowerZones(const GarminFile& file) {
  auto& log = LogManager::logger();
  try {
    const Json document = file.readAsJson();
    if (!document.is_array()) throw std::runtime_error("the top level is not a list");
    if (document.empty()) {
      log.warning(QStringLiteral("Power zones file is empty"));
      return std::nullopt;
    }
    GarminPowerZonesResult result;
    std::optional<std::int64_t> ftp;
    static const char* names[7] = {"Z1 Active Recovery", "Z2 Endurance", "Z3 Tempo", "Z4 Threshold",
                                   "Z5 VO2 Max", "Z6 Anaerobic", "Z7 Neuromuscular"};
    for (const Json& element : document) {
      if (!element.is_object()) throw std::runtime_error("an element is not an object");
      const auto sport = jsonText(element, "sport");
      const auto threshold = jsonReal(element, "functionalThresholdPower");
      if (!sport || !threshold) {
        log.warning(QStringLiteral("Skipping entry missing sport or FTP: %1").arg(QString::fromStdString(element.dump())));
        continue;
      }
      // Written as a negated range so that a NaN would fail it too. The exception leaves the loop,
      // so one such value refuses the whole file, unlike a missing one, which skips its entry.
      if (!(*threshold >= 0 && *threshold <= 10'000)) throw std::invalid_argument("\"functionalThresholdPower\" is outside the range of its field");
      // The first entry sets the FTP and a CYCLING entry replaces it wherever it stands: running
      // at 300 followed by cycling at 250 gives 250. This comes before the floors are checked, so
      // an entry skipped below can still supply it.
      if (!ftp || *sport == QLatin1String("CYCLING")) ftp = static_cast<std::int64_t>(std::trunc(*threshold));
      double floors[7];
      bool complete = true;
      // Stops at the first missing floor and leaves the rest of the array unset, so the floors may
      // be used only when complete is still true.
      for (int z = 0; z < 7 && complete; ++z) {
        const std::string key = "zone" + std::to_string(z + 1) + "Floor";
        const auto value = jsonReal(element, key.c_str());
        if (!value) complete = false;
        else floors[z] = *value;
      }
      if (!complete) {
        log.warning(QStringLiteral("Skipping entry missing zone floors for sport: %1").arg(*sport));
        continue;
      }
      // Floors in watts for now: they become per cent of the athlete's FTP once it is known.
      std::vector<athlete::PowerZone> zones;
      // The upper bounds are placeholders equal to the floors; the conversion takes them from the
      // next floor, except for the last zone, whose bound is set next.
      for (int z = 0; z < 7; ++z) zones.emplace_back(QString::fromLatin1(names[z]), floors[z], floors[z], 0xFFFF9800u);
      zones.back().upperBound = *threshold * 1.5;
      const QString key = sport->toLower();
      // A sport that appears again replaces its earlier zones but keeps its place in the list.
      auto existing = std::find_if(result.zonesBySport.begin(), result.zonesBySport.end(),
                                   [&](const auto& entry) { return entry.first == key; });
      if (existing != result.zonesBySport.end()) existing->second = std::move(zones);
      else result.zonesBySport.emplace_back(key, std::move(zones));
      log.info(QStringLiteral("Parsed power zones for %1 (FTP: %2): 7 zones").arg(*sport).arg(*threshold));
    }
    if (result.zonesBySport.empty()) {
      log.warning(QStringLiteral("No valid power zone entries found in file"));
      return std::nullopt;
    }
    if (!ftp) {
      log.warning(QStringLiteral("No valid FTP found in power zones file"));
      return std::nullopt;
    }
    result.ftp = *ftp;
    // A threshold below 1 W was cut to 0, and this check keeps it from becoming the divisor in the
    // conversion.
    if (result.ftp <= 0) {
      log.warning(QStringLiteral("No valid FTP found in power zones file"));
      return std::nullopt;
    }
    // Every sport is measured against the same FTP, not its own threshold: a running floor of 200
    // W at a cycling FTP of 250 becomes 80 per cent.
    for (auto& [sport, zones] : result.zonesBySport) zones = powerZonesFromWattFloors(zones, result.ftp);
    return result;
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to parse power zones from %1").arg(file.path), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace vadavuv::integrations::garmin
