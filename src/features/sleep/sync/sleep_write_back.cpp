#include "features/sleep/sync/sleep_write_back.h"

#include "data/table/database.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/sync/sleep_json_values.h"
#include "utils/util.h"

namespace vadavuv::sleep {

void savePolarEntity(db::Database& database, const PolarSleep& row, bool shouldOverride) {
  database.insert(PolarSleep::table(), row.toColumns(false),
                  shouldOverride ? db::InsertMode::orReplace : db::InsertMode::orIgnore, row.toString());
}

std::function<void(const Json&)> saveIntervalsSleepJson(db::Database& database) {
  return [&database](const Json& part) {
    const QString id = sleepRequiredText(part, "id");
    const auto date = tryParseIsoDateTime(id);
    if (!date) throw SleepRecordError("\"id\": not a date: " + id.toStdString());
    IntervalsSleepsCompanion c;
    c.id = id;
    c.date = *date;
    c.sleepSecs = sleepIntOrNullAt(part, "sleep_secs");
    c.sleepScore = sleepRealOrNullAt(part, "sleep_score");
    c.sleepQuality = sleepIntOrNullAt(part, "sleep_quality");
    c.avgSleepingHR = sleepRealOrNullAt(part, "avg_sleeping_hr");
    c.readiness = sleepRealOrNullAt(part, "readiness");
    database.upsert(c, {QStringLiteral("id")});
  };
}

}  // namespace vadavuv::sleep
