/*
 * Checks how decimateForDisplay thins a series to a point budget over a visible x range, and how
 * nearestIndex maps an x value to a sample. The long cases take x from iota, where a sample's
 * index and its x value are the same number, so gap indices compare directly with returned x
 * values. A gap is a NaN in y and has to survive the thinning.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/charts/series_decimation.h"
#include "utils/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


std::vector<double> iota(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
  return v;
}

std::size_t nanCount(const std::vector<double>& v) {
  return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](double y) { return std::isnan(y); }));
}

TEST(SeriesDecimation, SmallSeriesComeBackWholeWithTheirGaps) {
  const std::vector<double> x{0, 1, 2, 3, 4};
  const std::vector<double> y{5, kNaN, 7, 8, kNaN};
  const auto d = decimateForDisplay(x, y, 0, 4, 100);
  // x can be compared whole, but y is checked element by element: NaN never equals NaN, so a
  // vector comparison would fail even on a correct result.
  ASSERT_EQ(d.x, x);
  ASSERT_EQ(d.y.size(), y.size());
  EXPECT_TRUE(std::isnan(d.y[1]));
  EXPECT_TRUE(std::isnan(d.y[4]));
  EXPECT_EQ(d.y[3], 8);
}

TEST(SeriesDecimation, LongSeriesShrinkToTheBucketsAndKeepPeaks) {
  const std::size_t n = 36000;
  const auto x = iota(n);
  std::vector<double> y(n, 100.0);
  y[12345] = 190.0;  // one short peak
  y[30000] = 40.0;   // one short dip
  const auto d = decimateForDisplay(x, y, 0, static_cast<double>(n - 1), 1000);
  // 36000 samples over 1000 buckets is 36 per bucket. The bound allows four points per bucket plus
  // 8, so at most 4008 come back. The peak and dip are single samples, which averaging a bucket
  // would flatten, so their exact values are searched for.
  EXPECT_LE(d.x.size(), 4u * 1000 + 8);
  EXPECT_GE(d.x.size(), 1000u);
  EXPECT_NE(std::find(d.y.begin(), d.y.end(), 190.0), d.y.end());
  EXPECT_NE(std::find(d.y.begin(), d.y.end(), 40.0), d.y.end());
  EXPECT_TRUE(std::is_sorted(d.x.begin(), d.x.end()));
}

TEST(SeriesDecimation, GapsSurviveDecimation) {
  struct Case {
    const char* name;
    std::size_t gapFrom, gapTo;  // NaN in [gapFrom, gapTo)
  };
  const Case cases[] = {
      {"long gap", 10000, 14000},
      {"gap inside one bucket", 20001, 20003},
      {"single missing sample", 5000, 5001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t n = 36000;
    const auto x = iota(n);
    std::vector<double> y(n, 1.0);
    for (std::size_t i = c.gapFrom; i < c.gapTo; ++i) y[i] = kNaN;
    const auto d = decimateForDisplay(x, y, 0, static_cast<double>(n - 1), 500);
    // With 500 buckets there are about 72 samples to each, so the 4000-sample gap spans many
    // buckets while the others are smaller than one. Each must still collapse to a single NaN.
    EXPECT_EQ(nanCount(d.y), 1u);
    // The line stops before the gap and starts again after it.
    const auto gap = std::find_if(d.y.begin(), d.y.end(), [](double v) { return std::isnan(v); });
    // Asserted because i - 1 is read below and would wrap around if the NaN came first.
    ASSERT_NE(gap, d.y.begin());
    const auto i = static_cast<std::size_t>(gap - d.y.begin());
    EXPECT_LT(d.x[i - 1], static_cast<double>(c.gapFrom));
    EXPECT_GE(d.x[i + 1], static_cast<double>(c.gapTo));
  }
}

TEST(SeriesDecimation, AVisibleWindowKeepsOnePointBeyondEachEdge) {
  const auto x = iota(1000);
  const std::vector<double> y(1000, 2.0);
  const auto d = decimateForDisplay(x, y, 100.5, 200.5, 1000);
  ASSERT_FALSE(d.x.empty());
  // The window lies between samples and holds 101 to 200. Its outer neighbours 100 and 201 are
  // kept too, so the line reaches both edges.
  EXPECT_EQ(d.x.front(), 100.0);
  EXPECT_EQ(d.x.back(), 201.0);
}

TEST(SeriesDecimation, EmptyOrInvertedRangesGiveNothing) {
  EXPECT_TRUE(decimateForDisplay({}, {}, 0, 1, 10).x.empty());
  EXPECT_TRUE(decimateForDisplay({1, 2}, {1, 2}, 5, 1, 10).x.empty());
}

TEST(SeriesDecimation, NearestIndex) {
  const std::vector<double> x{0, 10, 20, 30};
  // Values outside the data clamp to the first or last index, and a tie goes to the lower one: 5
  // is halfway between 0 and 10 and gives 0.
  const std::pair<double, std::size_t> cases[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 1}, {29, 3}, {99, 3}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(nearestIndex(x, value), expected) << value;
}

}  // namespace
}  // namespace vadavuv::ui
