/*
 * Describes the intervals_sensing_entities table, keyed by id, once on first use.
 */
#include "features/sensing/data/intervals_sensing_table.h"

namespace vadavuv::sensing {

const db::TableDescription& IntervalsSensingEntity::table() {
  static const auto t = describeTable(QStringLiteral("intervals_sensing_entities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sensing
