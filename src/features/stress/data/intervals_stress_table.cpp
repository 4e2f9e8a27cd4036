/*
 * Builds the intervals_stresses description on the first call and returns that same object
 * afterwards.
 */
#include "features/stress/data/intervals_stress_table.h"

namespace vadavuv::stress {

const db::TableDescription& IntervalsStressEntity::table() {
  static const auto t = describeTable(QStringLiteral("intervals_stresses"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::stress
