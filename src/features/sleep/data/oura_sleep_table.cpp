/*
 * Builds the oura_sleeps table description once, on first use, keyed by id.
 */
#include "features/sleep/data/oura_sleep_table.h"

namespace vadavuv::sleep {

const db::TableDescription& OuraSleep::table() {
  static const auto t = describeTable(QStringLiteral("oura_sleeps"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sleep
