/*
 * Builds the polar_sleeps table description once, on first use, keyed by date.
 */
#include "features/sleep/data/polar_sleep_table.h"

namespace vadavuv::sleep {

const db::TableDescription& PolarSleep::table() {
  static const auto t = describeTable(QStringLiteral("polar_sleeps"), columnDescriptions(), {QStringLiteral("date")});
  return t;
}

}  // namespace vadavuv::sleep
