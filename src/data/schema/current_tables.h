#pragma once

#include "data/table/table_description.h"

#include <vector>

namespace vadavuv::db::schema {

// The 34 tables of the current schema in entity-list order (devices first, capacity_estimates
// last): the definitions a new file is created from. Built once.
const std::vector<TableDescription>& currentTables();

// One current table by SQL name; throws for a name outside the current schema.
const TableDescription& currentTableDescription(const QString& sqlName);

}  // namespace vadavuv::db::schema
