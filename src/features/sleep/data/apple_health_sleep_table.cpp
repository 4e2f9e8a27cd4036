/*
 * Builds the apple_health_sleeps table description on first use, keyed by id, and reuses it
 * afterwards.
 */
#include "features/sleep/data/apple_health_sleep_table.h"

namespace vadavuv::sleep {

const db::TableDescription& AppleHealthSleep::table() {
  static const auto t = describeTable(QStringLiteral("apple_health_sleeps"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sleep
