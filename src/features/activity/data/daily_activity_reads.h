#pragma once

#include "data/duckdb/activity/activity_samples.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/activity/data/oura_activity_table.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/activity/model/daily_activity.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::activity {

// Day (local calendar day) to that day's analytical samples of one provider.
using ActivitySamplesByDay = std::map<QDate, duck::ActivitySamplesData>;

// Provider rows to records. Samples given for the day win over the row's stored texts.
DailyActivity polarActivityToDailyActivity(const PolarActivity& row, std::vector<std::map<QDateTime, double>> metSamples,
                                           std::vector<std::map<QDateTime, int>> stepSamples, std::vector<Json> hrSamples);
// Raises when the stored class text holds a character that is not a digit.
DailyActivity ouraSummaryToDailyActivity(const OuraActivity& row, bool samples,
                                         const duck::ActivitySamplesData* duckDbSamples = nullptr,
                                         std::vector<Json> hrSamples = {});
DailyActivity garminActivityToDailyActivity(const GarminDailyActivity& row,
                                            const duck::ActivitySamplesData* duckDbSamples = nullptr);

// Rows whose date lies between start and end, both included, in the table's own order.
std::vector<DailyActivity> getPolarDailyActivityForRange(db::Database& database, duck::DuckDBService* analytical,
                                                         const QDateTime& start, const QDateTime& end, bool samples,
                                                         const ActivitySamplesByDay* duckDbSamplesMap = nullptr,
                                                         const std::optional<QStringList>& integrations = std::nullopt);
std::vector<DailyActivity> getOuraActivitiesForRange(db::Database& database, duck::DuckDBService* analytical,
                                                     const QDateTime& start, const QDateTime& end, bool samples,
                                                     const ActivitySamplesByDay* duckDbSamplesMap = nullptr);
std::vector<GarminDailyActivity> getGarminActivitiesForRange(db::Database& database, const QDateTime& start,
                                                             const QDateTime& end);

// The records of the calendar day of `date`: Oura's, Polar's, then Garmin's; one provider when
// `integration` names one of the three. Relational failures are raised.
std::vector<DailyActivity> getDailyActivitySummaryForDate(db::Database& database, duck::DuckDBService* analytical,
                                                          const QDateTime& date,
                                                          const std::optional<QString>& integration = std::nullopt);
// The three providers' records of a range, each provider's samples loaded in one analytical
// query; without the analytical store the records come without samples (logged).
std::vector<DailyActivity> getDailyActivitySummariesForRange(db::Database& database, duck::DuckDBService* analytical,
                                                             const QDateTime& start, const QDateTime& end);

}  // namespace vadavuv::activity
