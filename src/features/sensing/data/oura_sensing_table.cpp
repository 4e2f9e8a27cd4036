/*
 * Describes the Oura sensing table, keyed by timestamp, and supplies that key on insert when it is
 * missing.
 */
#include "features/sensing/data/oura_sensing_table.h"

namespace vadavuv::sensing {

const db::TableDescription& OuraSensingEntity::table() {
  static const auto t = describeTable(QStringLiteral("oura_sensing_entities"), columnDescriptions(), {QStringLiteral("timestamp")});
  return t;
}

OuraSensingEntitiesCompanion OuraSensingEntitiesCompanion::insert(InsertValues v) {
  OuraSensingEntitiesCompanion c = fromInsertValues(std::move(v));
  // A given timestamp is kept. Two rows keyed this way from the same date get the same key.
  if (!c.timestamp.hasValue()) c.timestamp = c.date.value();
  return c;
}

}  // namespace vadavuv::sensing
