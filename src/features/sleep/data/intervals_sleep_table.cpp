/*
 * Builds the intervals_sleeps table description on first use, keyed by id, and reuses it
 * afterwards.
 */
#include "features/sleep/data/intervals_sleep_table.h"

namespace vadavuv::sleep {

const db::TableDescription& IntervalsSleepEntity::table() {
  static const auto t = describeTable(QStringLiteral("intervals_sleeps"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sleep
