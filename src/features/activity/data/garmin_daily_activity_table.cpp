#include "features/activity/data/garmin_daily_activity_table.h"

namespace vadavuv::activity {

const db::TableDescription& GarminDailyActivity::table() {
  static const auto t = describeTable(QStringLiteral("garmin_daily_activity_entities"), columnDescriptions(), {QStringLiteral("summary_id")});
  return t;
}

}  // namespace vadavuv::activity
