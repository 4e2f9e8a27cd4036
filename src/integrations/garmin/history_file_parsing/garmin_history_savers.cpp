/*
 * Turns JSON records of daily activity into table rows and stores them as one group, reporting on
 * each record by its position. The work goes in two passes: every record is first read into a row,
 * where a bad one throws and is noted as an error, and then the rows that came through are written
 * inside a single transaction. Reading and storing are separate helpers, so reading errors and
 * device lookups are over before the first row is written.
 */
#include "integrations/garmin/history_file_parsing/garmin_history_savers.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <stdexcept>

#include "data/table/database.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/devices/device_service.h"
#include "integrations/history_archives/export_json.h"

namespace vadavuv::integrations::garmin {

namespace {

// An absent key and an explicit null both give the fallback, but a value that is there and cannot
// be read as a whole number throws, so a damaged field refuses its record instead of passing for
// 0. The message carries the key, as it ends up in the record's result.
std::int64_t wholeOr(const Json& record, const char* key, std::int64_t fallback = 0) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return fallback;
  const auto v = history::jsonWholeValue(*it);
  if (!v) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return *v;
}
QString requiredText(const Json& record, const char* key) {
  const auto v = history::jsonText(record, key);
  if (!v) throw std::invalid_argument(std::string("missing \"") + key + "\"");
  return *v;
}
QString textOr(const Json& record, const char* key, const QString& fallback) {
  return history::jsonText(record, key).value_or(fallback);
}

// The record as its row, the device found or created; raises for a record it cannot read.
activity::GarminDailyActivity garminDailyActivityRow(devices::DeviceService& devices, const Json& record) {
  activity::GarminDailyActivity row;
  row.summaryId = requiredText(record, "summaryId");
  const QDate day = QDate::fromString(requiredText(record, "calendarDate"), Qt::ISODate);
  if (!day.isValid()) throw std::invalid_argument("\"calendarDate\" is not a date");
  // The row holds a moment, not a date: the start of that day in the machine's local time zone.
  // Where a clock change skips midnight, startOfDay() gives the first valid moment of the day.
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
  // Comes after every field that can throw, so a record refused for its contents does not get as
  // far as creating a device.
  row.deviceId = devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
  return row;
}

// Inside a transaction (or a savepoint of one).
RowSaveOutcome storeGarminDailyActivityRow(db::Database& database, const activity::GarminDailyActivity& row) {
  // The lookup uses the same key as the upsert below. An equal row is left unwritten, so importing
  // the same export again reports its rows as unchanged. A summaryId repeated within a group meets
  // the row stored just before it: equal gives unchanged, different replaces it.
  const auto stored =
      database.from<activity::GarminDailyActivity>().where(QStringLiteral("summary_id"), row.summaryId).getSingleOrNull();
  if (stored && *stored == row) return RowSaveOutcome::unchanged;
  database.upsert(row, {QStringLiteral("summary_id")});
  return RowSaveOutcome::saved;
}

}  // namespace

std::vector<DailyActivitySaveResult> saveGarminDailyActivityRecords(db::Database& database, devices::DeviceService& devices,
                                                                    const std::vector<Json>& records) {
  // Both vectors have a slot for each record from the start, so index i means the same record in
  // all three, whatever is refused.
  std::vector<DailyActivitySaveResult> results(records.size());
  // The rows and their device are settled before the transaction, as for a single record.
  std::vector<std::optional<activity::GarminDailyActivity>> rows(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    try {
      rows[i] = garminDailyActivityRow(devices, records[i]);
    } catch (const std::exception& e) {
      results[i].error = QString::fromUtf8(e.what());
    }
  }
  try {
    database.transaction([&] {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        try {
          // The throw has to be caught inside the loop: if it reached the outer transaction, it
          // would undo the records already stored.
          results[i].outcome = database.transaction([&] { return storeGarminDailyActivityRow(database, *rows[i]); });
        } catch (const std::exception& e) {
          results[i].error = QString::fromUtf8(e.what());
        }
      }
    });
  } catch (const std::exception& e) {
    // Nothing of the group was stored.
    for (auto& r : results) {
      // Results without an outcome keep their own reason. If records 0 and 2 were stored and
      // record 1 lacked its summaryId, a failed commit gives 0 and 2 the commit's message, while 1
      // still says what it was missing.
      if (!r.outcome) continue;
      r.outcome.reset();
      r.error = QString::fromUtf8(e.what());
    }
  }
  return results;
}

}  // namespace vadavuv::integrations::garmin
