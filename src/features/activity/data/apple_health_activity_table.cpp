/*
 * Builds the table description once, on first use, from the column list in the header.
 */
#include "features/activity/data/apple_health_activity_table.h"

namespace vadavuv::activity {

const db::TableDescription& AppleHealthActivity::table() {
  static const auto t = describeTable(QStringLiteral("apple_health_activities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::activity
