#include "features/activity/data/oura_activity_table.h"

namespace vadavuv::activity {

const db::TableDescription& OuraActivity::table() {
  static const auto t = describeTable(QStringLiteral("oura_activity_summary"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::activity
