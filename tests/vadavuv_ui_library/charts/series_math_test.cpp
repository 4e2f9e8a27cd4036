/*
 * Pins the numeric helpers behind the charts with small inputs whose results can be worked out by
 * hand: spline smoothing, layer stacking, moving average and linear trend. Missing samples are NaN
 * throughout, and each helper treats them in its own way: the spline breaks, stacking adds
 * nothing, the average goes blank and the trend skips over them.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/charts/series_math.h"
#include "utils/numbers.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


TEST(SeriesMath, MonotoneSplinePassesThroughThePointsWithoutOvershoot) {
  const std::vector<double> x = {0, 1, 2, 3, 4};
  const std::vector<double> y = {0, 10, 10, 2, 3};
  const auto curve = monotoneSpline(x, y, 10);
  // Four segments of 10 steps plus the closing point make 41, so input point i lands at output
  // index i * 10.
  ASSERT_EQ(curve.x.size(), 41u);
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_DOUBLE_EQ(curve.x[i * 10], x[i]);
    EXPECT_DOUBLE_EQ(curve.y[i * 10], y[i]);
  }
  for (std::size_t i = 0; i + 1 < curve.x.size(); ++i) {
    // Each curve point must stay between the two inputs that bound its segment: index 25 belongs
    // to segment 2 and must lie within 2 and 10. The 1e-9 slack absorbs rounding.
    const std::size_t segment = std::min<std::size_t>(i / 10, 3);
    const double lo = std::min(y[segment], y[segment + 1]);
    const double hi = std::max(y[segment], y[segment + 1]);
    EXPECT_GE(curve.y[i], lo - 1e-9) << i;
    EXPECT_LE(curve.y[i], hi + 1e-9) << i;
  }
  // Between the two equal values the curve stays flat.
  for (int i = 10; i <= 20; ++i) EXPECT_DOUBLE_EQ(curve.y[i], 10.0);
}

TEST(SeriesMath, AMissingValueBreaksTheCurve) {
  const auto curve = monotoneSpline({0, 1, 2, 3, 4}, {1, 2, kNaN, 4, 5}, 4);
  // 0..1 smoothed (5 points), the gap, then 3..4 (5 points).
  ASSERT_EQ(curve.x.size(), 11u);
  EXPECT_TRUE(std::isnan(curve.y[5]));
  EXPECT_EQ(curve.x[5], 2.0);
  EXPECT_EQ(curve.y[10], 5.0);
}

TEST(SeriesMath, StackedLayersAndPercentages) {
  const std::vector<std::vector<double>> layers = {{1, 2, kNaN, 0}, {3, kNaN, 5, 0}};
  const auto tops = stackLayers(layers, false);
  // A missing value adds zero height, so in column 2 the lower top is 0 and the upper one 5.
  EXPECT_EQ(tops[0], (std::vector<double>{1, 2, 0, 0}));
  EXPECT_EQ(tops[1], (std::vector<double>{4, 2, 5, 0}));
  const auto percent = stackLayers(layers, true);
  // Tops are cumulative shares of the column total: 1 of 1 + 3 gives 25, then 100. The last column
  // sums to zero and yields 0, not a NaN from 0 / 0.
  EXPECT_EQ(percent[0], (std::vector<double>{25, 100, 0, 0}));
  EXPECT_EQ(percent[1], (std::vector<double>{100, 100, 100, 0}));
}

TEST(SeriesMath, MovingAverageAndTrend) {
  // A result needs a full window of valid samples. Index 0 has only one, and indices 2 and 3 both
  // have the NaN in their window; index 4 averages 6 and 8 to 7.
  const auto average = movingAverage({2, 4, kNaN, 6, 8}, 2);
  ASSERT_EQ(average.size(), 5u);
  EXPECT_TRUE(std::isnan(average[0]));
  EXPECT_EQ(average[1], 3.0);
  EXPECT_TRUE(std::isnan(average[2]));
  EXPECT_TRUE(std::isnan(average[3]));
  EXPECT_EQ(average[4], 7.0);

  // Epoch-millisecond x values keep their precision.
  const double day = 86400000.0;
  const double t0 = 1.7e12;
  // The valid points 1, 5 and 7 at days 0, 2 and 3 lie on 1 + 2 * day, so the missing day 1 is
  // filled with 3. Squares of such x values are near 2.9e24, beyond what a double holds exactly,
  // so sums over raw x would lose digits.
  const auto trend = linearTrend({t0, t0 + day, t0 + 2 * day, t0 + 3 * day}, {1, kNaN, 5, 7});
  EXPECT_NEAR(trend[1], 3.0, 1e-6);
  EXPECT_NEAR(trend[3], 7.0, 1e-6);
  // No slope exists when all x are equal or when just one valid point remains, and the whole
  // result is then NaN.
  for (double v : linearTrend({1, 1, 1}, {1, 2, 3})) EXPECT_TRUE(std::isnan(v));
  for (double v : linearTrend({1, 2}, {1, kNaN})) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
}  // namespace vadavuv::ui
