/*
 * Builds the polar_cardio_load_entities description on the first call and returns that same object
 * afterwards.
 */
#include "features/stress/data/polar_cardio_load_table.h"

namespace vadavuv::stress {

const db::TableDescription& PolarCardioLoadEntity::table() {
  static const auto t = describeTable(QStringLiteral("polar_cardio_load_entities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::stress
