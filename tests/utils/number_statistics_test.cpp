/*
 * Checks averages and extremes over number lists and over JSON rows, where unusable values are
 * skipped and an empty remainder gives 0 instead of NaN or infinity.
 */
#include "utils/number_statistics.h"
#include "utils/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


TEST(NumberStatistics, SkipNonFiniteValues) {
  // Skipped values leave the divisor too: (1 + 2) / 2 = 1.5.
  EXPECT_DOUBLE_EQ(getAverageForNumberList({1, 2, kNaN, kInf}), 1.5);
  EXPECT_EQ(getAverageForNumberList({}), 0.0);
  EXPECT_EQ(getAverageForNumberList({kNaN, -kInf}), 0.0);
  EXPECT_EQ(getMinForNumberList({-kInf, 3, 5}), 3.0);
  EXPECT_EQ(getMaxForNumberList({kNaN}), 0.0);
  EXPECT_EQ(getMaxForNumberList({-4, -2, kInf}), -2.0);
  EXPECT_EQ(getMinForNumberList({}), 0.0);
  EXPECT_EQ(getMinNonZeroForNumberList({0, 0, 4, 2}), 2.0);
  EXPECT_EQ(getMinNonZeroForNumberList({0, -0.0}), 0.0);
  // Only zeros are left out, so a negative value can still be the minimum.
  EXPECT_EQ(getMinNonZeroForNumberList({0, -3, 2}), -3.0);
  EXPECT_EQ(metersPerSecondToKilometersPerHour(5), 18.0);
}

TEST(NumberStatistics, AverageForVariableCountsMapsAndSkipsOtherKinds) {
  const std::vector<Json> rows = {
      Json{{"hr", 100}},
      Json{{"hr", Json{{"a", 110}, {"b", 130.0}, {"c", "x"}}}},
      Json{{"hr", "high"}},
      Json{{"other", 1}},
      Json{{"hr", true}},
      Json{{"hr", Json::array({1, 2})}},
      Json{{"hr", nullptr}},
      Json{{"hr", kNaN}},
  };
  // The map adds its numbers one by one: (100 + 110 + 130) / 3. The strings, boolean, array, null
  // and NaN count neither in the sum nor in the divisor.
  EXPECT_NEAR(getAverageForVariable("hr", rows), 340.0 / 3.0, 1e-9);
  EXPECT_EQ(getAverageForVariable("missing", rows), 0.0);
  EXPECT_EQ(getAverageForVariable("hr", {}), 0.0);
}

}  // namespace
}  // namespace vadavuv::ui
