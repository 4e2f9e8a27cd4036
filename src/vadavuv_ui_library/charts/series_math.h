#pragma once

#include <utility>
#include <vector>

namespace vadavuv::ui {

// Chart shapes QCustomPlot does not draw itself, as plain point arithmetic. NaN is a missing
// value throughout.

struct XYPoints {
  std::vector<double> x;
  std::vector<double> y;
};

// A monotone cubic (Fritsch–Carlson) curve through the points, `steps` segments between two
// neighbours: it never overshoots, so a curve between two equal values stays flat. A NaN value
// breaks the curve there (the NaN point stays as a gap). X ascending.
XYPoints monotoneSpline(const std::vector<double>& x, const std::vector<double>& y, int steps = 8);

// The upper edge of each layer of a stack: layer k at index i is the sum of layers 0..k there
// (a missing value adds nothing). `toPercent` scales every index so that the top layer is 100
// (an index whose values sum to 0 stays 0). All layers have the length of the first.
std::vector<std::vector<double>> stackLayers(const std::vector<std::vector<double>>& layers, bool toPercent);

// The mean of each value and the `period - 1` values before it; NaN until `period` values have
// been seen, and wherever the window holds a missing value.
std::vector<double> movingAverage(const std::vector<double>& y, int period = 2);

// The least-squares line through the points that have a value, as values at every x; all NaN
// with fewer than two such points or when every x is the same.
std::vector<double> linearTrend(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace vadavuv::ui
