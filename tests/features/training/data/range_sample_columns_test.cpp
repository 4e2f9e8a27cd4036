/*
 * Checks how the requested variables and three flags choose the sample columns that a range query
 * reads.
 */
#include "features/training/data/queries/range_sample_columns.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

using training::SampleColumn;

TEST(RangeSampleColumnsTest, VariablesAndFlagsToColumns) {
  // Without a list of variables there is no value, whatever the flags say. That differs from the
  // empty set below, which means that no sample column is needed.
  EXPECT_FALSE(trainingSampleColumnsForRangeQuery(std::nullopt, true, true, true).has_value());
  EXPECT_FALSE(trainingSampleColumnsForRangeQuery(QStringList{}, false, false, false).has_value());
  // The set has to match exactly. "total_distance" asks for distance samples, but
  // "training.distance" gives an empty set.
  struct Case {
    QStringList vars;
    training::SampleColumnSet expected;
  } cases[] = {
      {{QStringLiteral("training.hr_zone_3")}, {SampleColumn::hr}},
      {{QStringLiteral("training.pace_max")}, {SampleColumn::speed}},
      {{QStringLiteral("total_distance"), QStringLiteral("training.power_zone_1")}, {SampleColumn::distance, SampleColumn::power}},
      {{QStringLiteral("training.position_samples")}, {SampleColumn::position}},
      {{QStringLiteral("training.distance")}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(*trainingSampleColumnsForRangeQuery(c.vars, false, false, false), c.expected) << c.vars.join(',').toStdString();
  }
  // The flags add their columns even though "x" selects none.
  EXPECT_EQ(*trainingSampleColumnsForRangeQuery(QStringList{QStringLiteral("x")}, true, true, false),
            (training::SampleColumnSet{SampleColumn::hr, SampleColumn::position}));
}

}  // namespace
}  // namespace vadavuv::training
