// The route code's table declarations must create exactly the tables the schema history gives
// for version 36.
#include "data/schema/schema_history.h"
#include "features/routes/data/route_tables.h"

#include <gtest/gtest.h>

namespace vadavuv::db::testing {
namespace {

TEST(RouteTablesSchemaTest, DeclarationsMatchTheCurrentSchema) {
  const std::vector<const TableDescription*> declared = {&routes::SavedRoute::table(), &routes::RouteSection::table(),
                                                          &routes::SectionEffort::table(), &routes::RouteSessionMatch::table()};
  for (const auto* t : declared) {
    const TableDescription expected = schema::SchemaHistory::instance().currentTable(t->name);
    EXPECT_EQ(createTableSql(*t), createTableSql(expected)) << t->name.toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::db::testing
