/*
 * Pins the mapping between session variable names and database columns: both directions must
 * mirror each other, and lookups by name must match exactly.
 */
#include "features/training/data/session_column_mapping.h"

#include <gtest/gtest.h>

using namespace vadavuv;
using namespace vadavuv::training;

TEST(SessionColumnMapping, MapsAreExactInversesWithTypes) {
  const Json& v2c = variableToColumnMap();
  const Json& c2v = columnToVariableMap();
  ASSERT_EQ(v2c.size(), 54u);
  ASSERT_EQ(c2v.size(), 54u);
  auto it = c2v.begin();
  // Walks both maps in step, which works only while they list their entries in the same order; the
  // equal sizes asserted above keep the second iterator from running past its end.
  for (auto e = v2c.begin(); e != v2c.end(); ++e, ++it) {
    ASSERT_TRUE(e->contains("column") && e->contains("type")) << e.key();
    EXPECT_EQ(it.key(), (*e)["column"].get<std::string>());
    EXPECT_EQ(it.value().get<std::string>(), e.key());
  }
  EXPECT_EQ(v2c.begin().key(), "id");
  EXPECT_EQ(v2c["distance"]["column"], "total_distance");
  EXPECT_EQ(v2c["duration"]["type"], "int");
  EXPECT_EQ(v2c["rpe"]["column"], "user_rpe");
  EXPECT_EQ(v2c["running_index"]["type"], "double");
  EXPECT_EQ(v2c["split_type"]["duckdb_cte"], true);
  EXPECT_EQ(v2c["pace_max"]["calculated"], true);
  EXPECT_FALSE(v2c["pace_max"].contains("duckdb_cte"));
  EXPECT_EQ(variableForColumn(QStringLiteral("speed_avg")), QStringLiteral("speed_average"));
  EXPECT_EQ(variableForColumn(QStringLiteral("hr_zone1")), QStringLiteral("hr_zone1"));
  // Exact names only.
  EXPECT_FALSE(columnForVariable(QStringLiteral("training.distance")).has_value());
  EXPECT_FALSE(columnForVariable(QStringLiteral("typ")).has_value());
  EXPECT_EQ(columnForVariable(QStringLiteral("calories"))->column, QStringLiteral("calories_total"));
  EXPECT_EQ(trainingSessionsColumnTypes().size(), 55u);
  // The column types are a table of their own, with 55 entries against 54 variables, and
  // running_index is int here but double in the variable map.
  EXPECT_EQ(trainingSessionsColumnTypes()["running_index"], "int");
}
