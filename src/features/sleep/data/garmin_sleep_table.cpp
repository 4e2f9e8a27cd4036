/*
 * Builds the garmin_sleeps table description on first use, keyed by summary_id, and reuses it
 * afterwards.
 */
#include "features/sleep/data/garmin_sleep_table.h"

namespace vadavuv::sleep {

const db::TableDescription& GarminSleep::table() {
  static const auto t = describeTable(QStringLiteral("garmin_sleeps"), columnDescriptions(), {QStringLiteral("summary_id")});
  return t;
}

}  // namespace vadavuv::sleep
