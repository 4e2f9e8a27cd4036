/*
 * Builds the oura_stress_entities description on the first call and returns that same object
 * afterwards.
 */
#include "features/stress/data/oura_stress_table.h"

namespace vadavuv::stress {

const db::TableDescription& OuraStressEntity::table() {
  static const auto t = describeTable(QStringLiteral("oura_stress_entities"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::stress
