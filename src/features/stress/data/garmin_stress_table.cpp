/*
 * Builds the garmin_stress_entities description on the first call and returns that same object
 * afterwards.
 */
#include "features/stress/data/garmin_stress_table.h"

namespace vadavuv::stress {

const db::TableDescription& GarminStressEntity::table() {
  static const auto t = describeTable(QStringLiteral("garmin_stress_entities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::stress
