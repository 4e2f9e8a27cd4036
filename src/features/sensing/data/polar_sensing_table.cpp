/*
 * Describes the polar_sensing_entities table, keyed by id, once on first use.
 */
#include "features/sensing/data/polar_sensing_table.h"

namespace vadavuv::sensing {

const db::TableDescription& PolarSensingEntity::table() {
  static const auto t = describeTable(QStringLiteral("polar_sensing_entities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::sensing
