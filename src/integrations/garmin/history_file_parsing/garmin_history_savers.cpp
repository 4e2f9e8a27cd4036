#include "integrations/garmin/history_file_parsing/garmin_history_savers.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <stdexcept>

#include "data/duckdb/sleep/sleep_samples.h"
#include "data/table/database.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/devices/device_service.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "integrations/history_archives/export_json.h"

namespace vadavuv::integrations::garmin {

namespace {

std::int64_t requiredWhole(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) throw std::invalid_argument(std::string("missing \"") + key + "\"");
  const auto v = history::jsonWholeValue(*it);
  if (!v) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return *v;
}
std::int64_t wholeOr(const Json& record, const char* key, std::int64_t fallback = 0) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return fallback;
  const auto v = history::jsonWholeValue(*it);
  if (!v) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return *v;
}
std::optional<std::int64_t> optionalWhole(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::nullopt;
  const auto v = history::jsonWholeValue(*it);
  if (!v) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return v;
}
QString requiredText(const Json& record, const char* key) {
  const auto v = history::jsonText(record, key);
  if (!v) throw std::invalid_argument(std::string("missing \"") + key + "\"");
  return *v;
}
QString textOr(const Json& record, const char* key, const QString& fallback) {
  return history::jsonText(record, key).value_or(fallback);
}
std::optional<QString> qualifier(const Json& record, const char* group, const char* entry) {
  const auto g = record.find(group);
  if (g == record.end() || !g->is_object()) return std::nullopt;
  const Json* node = &*g;
  if (entry) {
    const auto e = g->find(entry);
    if (e == g->end() || !e->is_object()) return std::nullopt;
    node = &*e;
  }
  return history::jsonText(*node, "qualifierKey");
}
QString seriesText(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return QStringLiteral("{}");
  return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}
std::optional<QString> optionalSeriesText(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::nullopt;
  return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

// {"60": v} after a start in seconds as {"<epoch ms>": v}; names of phases as their positions.
// Negative readings (no measurement) are left out: the store holds none and one would fail the
// whole night's write.
std::optional<QString> trueTimeSeries(const Json& record, const char* key, std::int64_t startSeconds, bool phases) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_object() || it->empty()) return std::nullopt;
  Json out = Json::object();
  for (auto e = it->begin(); e != it->end(); ++e) {
    bool ok = false;
    const qint64 offset = QString::fromStdString(e.key()).toLongLong(&ok);
    if (!ok) continue;
    const std::string at = std::to_string((startSeconds + offset) * 1000);
    if (phases) {
      if (!e->is_string()) continue;
      const std::string name = e->get<std::string>();
      out[at] = name == "rem" ? 0 : name == "deep" ? 1 : name == "light" ? 2 : 3;
    } else {
      if (!e->is_number() || e->get<double>() < 0) continue;
      out[at] = *e;
    }
  }
  return QString::fromStdString(out.dump());
}

}  // namespace

RowSaveOutcome saveGarminSleepRecord(db::Database& database, devices::DeviceService& devices, const Json& record,
                                     duck::DuckDBService* analytical) {
  sleep::GarminSleep row;
  row.summaryId = requiredText(record, "summaryId");
  row.calendarDate = requiredText(record, "calendarDate");
  const std::int64_t start = requiredWhole(record, "startTimeInSeconds");
  row.durationInSeconds = requiredWhole(record, "durationInSeconds");
  row.startTime = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
  row.endTime = QDateTime::fromSecsSinceEpoch(start + row.durationInSeconds, Qt::UTC);
  row.totalNapDurationInSeconds = requiredWhole(record, "totalNapDurationInSeconds");
  row.startTimeOffsetInSeconds = requiredWhole(record, "startTimeOffsetInSeconds");
  row.unmeasurableSleepInSeconds = requiredWhole(record, "unmeasurableSleepInSeconds");
  row.deepSleepDurationInSeconds = requiredWhole(record, "deepSleepDurationInSeconds");
  row.lightSleepDurationInSeconds = requiredWhole(record, "lightSleepDurationInSeconds");
  row.remSleepInSeconds = requiredWhole(record, "remSleepInSeconds");
  row.awakeDurationInSeconds = requiredWhole(record, "awakeDurationInSeconds");
  row.sleepLevelsMap = seriesText(record, "sleepLevelsMap");
  row.validation = requiredText(record, "validation");
  row.timeOffsetSleepSpo2 = optionalSeriesText(record, "timeOffsetSleepSpo2");
  row.timeOffsetSleepRespiration = optionalSeriesText(record, "timeOffsetSleepRespiration");
  row.hrvAverage = optionalWhole(record, "hrvAverage");
  row.hrvMin = optionalWhole(record, "hrvMin");
  row.hrvMax = optionalWhole(record, "hrvMax");
  row.stressAverage = optionalWhole(record, "stressAverage");
  row.stressMin = optionalWhole(record, "stressMin");
  row.stressMax = optionalWhole(record, "stressMax");
  if (const auto overall = record.find("overallSleepScore"); overall != record.end() && overall->is_object()) {
    row.overallSleepScoreValue = optionalWhole(*overall, "value");
    row.sleepScore = row.overallSleepScoreValue;
    row.overallSleepScoreQualifier = history::jsonText(*overall, "qualifierKey");
  }
  row.sleepScoreDuration = qualifier(record, "sleepScores", "totalDuration");
  row.sleepScoreStress = qualifier(record, "sleepScores", "stress");
  row.sleepScoreAwakeCount = qualifier(record, "sleepScores", "awakeCount");
  row.sleepScoreRemPercentage = qualifier(record, "sleepScores", "remPercentage");
  row.sleepScoreRestlessness = qualifier(record, "sleepScores", "restlessness");
  row.sleepScoreLightPercentage = qualifier(record, "sleepScores", "lightPercentage");
  row.sleepScoreDeepPercentage = qualifier(record, "sleepScores", "deepPercentage");
  if (history::jsonText(record, "deviceManufacturer")) {
    row.deviceId = devices.findOrCreateDevice(textOr(record, "deviceType", QStringLiteral("watch")),
                                              textOr(record, "deviceManufacturer", QStringLiteral("Garmin")),
                                              textOr(record, "deviceProduct", QStringLiteral("Garmin Device")),
                                              history::jsonText(record, "deviceSerialNumber"));
  } else {
    row.deviceId = devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
  }
  return database.transaction([&] {
    const auto stored = database.from<sleep::GarminSleep>().where(QStringLiteral("summary_id"), row.summaryId).getSingleOrNull();
    if (stored && *stored == row) return RowSaveOutcome::unchanged;
    database.upsert(row, {QStringLiteral("summary_id")});
    const auto hrv = trueTimeSeries(record, "hrvSamples", start, false);
    const auto stress = trueTimeSeries(record, "stressSamples", start, false);
    const auto heartRate = trueTimeSeries(record, "heartRateSamples", start, false);
    const auto levels = trueTimeSeries(record, "sleepLevelsMap", start, true);
    if (analytical && (hrv || stress || heartRate || levels)) {
      duck::saveGarminSleepSamples(analytical, row.summaryId, hrv, stress, heartRate, levels);
    }
    return RowSaveOutcome::saved;
  });
}

RowSaveOutcome saveGarminDailyActivityRecord(db::Database& database, devices::DeviceService& devices, const Json& record) {
  activity::GarminDailyActivity row;
  row.summaryId = requiredText(record, "summaryId");
  const QDate day = QDate::fromString(requiredText(record, "calendarDate"), Qt::ISODate);
  if (!day.isValid()) throw std::invalid_argument("\"calendarDate\" is not a date");
  row.day = day.startOfDay();
  row.activityType = textOr(record, "activityType", QString());
  row.activeKilocalories = wholeOr(record, "activeKilocalories");
  row.bmrKilocalories = wholeOr(record, "bmrKilocalories");
  row.steps = wholeOr(record, "steps");
  row.stepsGoal = wholeOr(record, "stepsGoal");
  row.distanceInMeters = history::jsonReal(record, "distanceInMeters").value_or(0.0);
  row.durationInSeconds = wholeOr(record, "durationInSeconds");
  row.activeTimeInSeconds = wholeOr(record, "activeTimeInSeconds");
  row.startTimeInSeconds = wholeOr(record, "startTimeInSeconds");
  row.startTimeOffsetInSeconds = wholeOr(record, "startTimeOffsetInSeconds");
  row.floorsClimbed = wholeOr(record, "floorsClimbed");
  row.floorsClimbedGoal = wholeOr(record, "floorsClimbedGoal");
  row.minHeartRateInBeatsPerMinute = wholeOr(record, "minHeartRateInBeatsPerMinute");
  row.maxHeartRateInBeatsPerMinute = wholeOr(record, "maxHeartRateInBeatsPerMinute");
  row.averageHeartRateInBeatsPerMinute = wholeOr(record, "averageHeartRateInBeatsPerMinute");
  row.restingHeartRateInBeatsPerMinute = wholeOr(record, "restingHeartRateInBeatsPerMinute");
  row.timeOffsetHeartRateSamples = QStringLiteral("{}");
  row.intensityDurationGoalInSeconds = wholeOr(record, "intensityDurationGoalInSeconds");
  row.averageStressLevel = wholeOr(record, "averageStressLevel");
  row.maxStressLevel = wholeOr(record, "maxStressLevel");
  row.moderateIntensityDurationInSeconds = wholeOr(record, "moderateIntensityDurationInSeconds");
  row.vigorousIntensityDurationInSeconds = wholeOr(record, "vigorousIntensityDurationInSeconds");
  row.stressDurationInSeconds = wholeOr(record, "stressDurationInSeconds");
  row.restStressDurationInSeconds = wholeOr(record, "restStressDurationInSeconds");
  row.activityStressDurationInSeconds = wholeOr(record, "activityStressDurationInSeconds");
  row.lowStressDurationInSeconds = wholeOr(record, "lowStressDurationInSeconds");
  row.mediumStressDurationInSeconds = wholeOr(record, "mediumStressDurationInSeconds");
  row.stressQualifier = textOr(record, "stressQualifier", QStringLiteral("unknown"));
  row.deviceId = devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
  return database.transaction([&] {
    const auto stored =
        database.from<activity::GarminDailyActivity>().where(QStringLiteral("summary_id"), row.summaryId).getSingleOrNull();
    if (stored && *stored == row) return RowSaveOutcome::unchanged;
    database.upsert(row, {QStringLiteral("summary_id")});
    return RowSaveOutcome::saved;
  });
}

}  // namespace vadavuv::integrations::garmin
