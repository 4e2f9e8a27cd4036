#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::integrations {

// Part of the schema; no feature reads or writes it.
#define VADAVUV_ENABLED_PRO_INTEGRATIONS_COLUMNS(C)                                                \
  C(id, "id", ::vadavuv::db::Integer, NotNull | AutoIncrement, "", "PRIMARY KEY AUTOINCREMENT") \
  C(name, "name", ::vadavuv::db::Text, NotNull, "", "UNIQUE")

VADAVUV_DB_ROW(EnabledProIntegration, VADAVUV_ENABLED_PRO_INTEGRATIONS_COLUMNS)

}  // namespace vadavuv::integrations
