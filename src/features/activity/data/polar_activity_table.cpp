#include "features/activity/data/polar_activity_table.h"

namespace vadavuv::activity {

const db::TableDescription& PolarActivity::table() {
  static const auto t = describeTable(QStringLiteral("polar_activity_summary"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::activity
