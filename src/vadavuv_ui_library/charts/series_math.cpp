/*
 * Computes derived series on plain vectors: a smooth curve, stacked layers, a trailing mean and a
 * straight-line fit. The functions do not depend on each other and keep no state. The curve is
 * made by cutting the series at missing values and running the spline over each unbroken piece.
 */
#include "vadavuv_ui_library/charts/series_math.h"
#include "utils/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace {

// One run of points without a missing value.
void splineRun(const double* x, const double* y, std::size_t n, int steps, XYPoints& out) {
  // A lone point has no slope, and the code below needs at least one.
  if (n == 1) {
    out.x.push_back(x[0]);
    out.y.push_back(y[0]);
    return;
  }
  std::vector<double> slope(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) slope[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  std::vector<double> tangent(n);
  tangent[0] = slope[0];
  tangent[n - 1] = slope[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // At a peak, a dip or the end of a flat stretch the tangent is zero, which prevents overshoot;
    // slopes 2 and 4 give 3.
    tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0.0 : (slope[i - 1] + slope[i]) / 2.0;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Both ends of a flat segment are levelled, which also avoids dividing by a zero slope below.
    if (slope[i] == 0.0) {
      tangent[i] = tangent[i + 1] = 0.0;
      continue;
    }
    const double a = tangent[i] / slope[i];
    const double b = tangent[i + 1] / slope[i];
    const double h = a * a + b * b;
    // Scales the pair back to length 3, the limit for a monotone segment: a = 4 and b = 3 give h =
    // 25 and t = 0.6, so they become 2.4 and 1.8.
    if (h > 9.0) {
      const double t = 3.0 / std::sqrt(h);
      tangent[i] = t * a * slope[i];
      tangent[i + 1] = t * b * slope[i];
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double dx = x[i + 1] - x[i];
    // Each segment emits its start but not its end, so the final point is added after the loop; 3
    // points with 8 steps give 17.
    for (int s = 0; s < steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      const double t2 = t * t;
      const double t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1;
      const double h10 = t3 - 2 * t2 + t;
      const double h01 = -2 * t3 + 3 * t2;
      const double h11 = t3 - t2;
      out.x.push_back(x[i] + t * dx);
      out.y.push_back(h00 * y[i] + h10 * dx * tangent[i] + h01 * y[i + 1] + h11 * dx * tangent[i + 1]);
    }
  }
  out.x.push_back(x[n - 1]);
  out.y.push_back(y[n - 1]);
}

}  // namespace

XYPoints monotoneSpline(const std::vector<double>& x, const std::vector<double>& y, int steps) {
  XYPoints out;
  const std::size_t n = std::min(x.size(), y.size());
  steps = std::max(1, steps);
  std::size_t start = 0;
  while (start < n) {
    if (std::isnan(y[start])) {
      out.x.push_back(x[start]);
      out.y.push_back(kNaN);
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < n && !std::isnan(y[end])) ++end;
    splineRun(&x[start], &y[start], end - start, steps, out);
    start = end;
  }
  return out;
}

std::vector<std::vector<double>> stackLayers(const std::vector<std::vector<double>>& layers, bool toPercent) {
  std::vector<std::vector<double>> out;
  if (layers.empty()) return out;
  const std::size_t n = layers.front().size();
  std::vector<double> running(n, 0.0);
  for (const auto& layer : layers) {
    for (std::size_t i = 0; i < n; ++i) {
      const double v = i < layer.size() ? layer[i] : kNaN;
      // Infinite values are skipped like missing ones, as one would spoil all layers above it.
      if (std::isfinite(v)) running[i] += v;
    }
    out.push_back(running);
  }
  if (toPercent) {
    const std::vector<double> total = running;
    for (auto& layer : out) {
      // Values 2, 3 and 5 stack to 2, 5 and 10, which become 20, 50 and 100.
      for (std::size_t i = 0; i < n; ++i) layer[i] = total[i] == 0.0 ? 0.0 : layer[i] / total[i] * 100.0;
    }
  }
  return out;
}

std::vector<double> movingAverage(const std::vector<double>& y, int period) {
  period = std::max(1, period);
  std::vector<double> out(y.size(), kNaN);
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (i + 1 < static_cast<std::size_t>(period)) continue;
    double sum = 0.0;
    bool complete = true;
    // With period 3, index 4 averages indexes 2 to 4; the check above keeps this unsigned
    // subtraction from wrapping.
    for (std::size_t j = i + 1 - static_cast<std::size_t>(period); j <= i; ++j) {
      if (!std::isfinite(y[j])) complete = false;
      sum += y[j];
    }
    if (complete) out[i] = sum / period;
  }
  return out;
}

std::vector<double> linearTrend(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(y[i]) || !std::isfinite(x[i])) continue;
    sx += x[i];
    sy += y[i];
    ++count;
  }
  std::vector<double> out(n, kNaN);
  if (count < 2) return out;
  const double mx = sx / count;
  const double my = sy / count;
  // A second pass sums deviations from the means, which loses less precision than raw products
  // when x is large.
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(y[i]) || !std::isfinite(x[i])) continue;
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  if (sxx == 0.0) return out;
  const double slope = sxy / sxx;
  for (std::size_t i = 0; i < n; ++i) out[i] = my + slope * (x[i] - mx);
  return out;
}

}  // namespace vadavuv::ui
