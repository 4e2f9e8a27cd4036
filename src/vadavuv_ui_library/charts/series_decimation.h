#pragma once

#include <cstddef>
#include <vector>

namespace vadavuv::ui {

struct DecimatedSeries {
  std::vector<double> x;
  std::vector<double> y;
};

// The points of (x, y) worth drawing between x0 and x1 on a plot `buckets` pixels wide. X is
// ascending; a NaN y is a gap. Up to 4 points per bucket survive (first, lowest, highest, last
// of each unbroken run), so peaks stay visible; every gap survives as one NaN point; the
// nearest point outside each end is kept so lines reach the plot edges. A series with few
// points in range comes back whole.
DecimatedSeries decimateForDisplay(const std::vector<double>& x, const std::vector<double>& y, double x0,
                                   double x1, int buckets);

// Index of the x nearest to `value` (the earlier one on a tie); x ascending and not empty.
std::size_t nearestIndex(const std::vector<double>& x, double value);

}  // namespace vadavuv::ui
