/*
 * Describes the apple_health_vitals table, keyed by id, once on first use.
 */
#include "features/sensing/data/apple_health_vitals_table.h"

namespace vadavuv::sensing {

const db::TableDescription& AppleHealthVital::table() {
  static const auto t = describeTable(QStringLiteral("apple_health_vitals"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sensing
