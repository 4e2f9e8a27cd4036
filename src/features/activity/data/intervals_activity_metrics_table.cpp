#include "features/activity/data/intervals_activity_metrics_table.h"

namespace vadavuv::activity {

const db::TableDescription& IntervalsActivityMetricsEntity::table() {
  static const auto t = describeTable(QStringLiteral("intervals_activity_metrics"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::activity
