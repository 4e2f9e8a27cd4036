/*
 * Builds the table's description once, on first use, and hands out that same object.
 */
#include "integrations/data/enabled_pro_integration_table.h"

namespace vadavuv::integrations {

const db::TableDescription& EnabledProIntegration::table() {
  static const auto t = describeTable(QStringLiteral("enabled_pro_integrations"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::db
