/*
 * Thins a long series to what a plot of a given pixel width can show, and finds the index nearest
 * to an x. Thinning cuts the range out with two binary searches and returns it whole when it is
 * short. Otherwise it walks the range bucket by bucket, splits each bucket at gaps and appends a
 * few points per unbroken run. Both searches need ascending x.
 */
#include "vadavuv_ui_library/charts/series_decimation.h"
#include "utils/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace {


void appendRange(DecimatedSeries& out, const std::vector<double>& x, const std::vector<double>& y, std::size_t from,
                 std::size_t to) {
  out.x.insert(out.x.end(), x.begin() + static_cast<std::ptrdiff_t>(from), x.begin() + static_cast<std::ptrdiff_t>(to));
  out.y.insert(out.y.end(), y.begin() + static_cast<std::ptrdiff_t>(from), y.begin() + static_cast<std::ptrdiff_t>(to));
}

// First, lowest, highest and last point of the unbroken run [from, to), in index order.
void appendRun(DecimatedSeries& out, const std::vector<double>& x, const std::vector<double>& y, std::size_t from,
               std::size_t to) {
  std::size_t lo = from, hi = from;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (y[i] < y[lo]) lo = i;
    if (y[i] > y[hi]) hi = i;
  }
  // The picks never go backwards, so duplicates are neighbours and one comparison drops them: a
  // flat run from 4 to 6 picks 4, 4, 4, 6 and emits two points.
  std::size_t picks[4] = {from, std::min(lo, hi), std::max(lo, hi), to - 1};
  std::size_t last = static_cast<std::size_t>(-1);
  for (std::size_t p : picks) {
    if (p == last) continue;
    out.x.push_back(x[p]);
    out.y.push_back(y[p]);
    last = p;
  }
}

}  // namespace

std::size_t nearestIndex(const std::vector<double>& x, double value) {
  auto it = std::lower_bound(x.begin(), x.end(), value);
  if (it == x.begin()) return 0;
  if (it == x.end()) return x.size() - 1;
  const std::size_t i = static_cast<std::size_t>(it - x.begin());
  return (value - x[i - 1] <= x[i] - value) ? i - 1 : i;
}

DecimatedSeries decimateForDisplay(const std::vector<double>& x, const std::vector<double>& y, double x0, double x1,
                                   int buckets) {
  DecimatedSeries out;
  const std::size_t n = std::min(x.size(), y.size());
  // Written as a negation so that a NaN bound is rejected too.
  if (n == 0 || !(x1 >= x0)) return out;
  // One point either side of the range, so the lines run to the edges.
  auto first = static_cast<std::size_t>(std::lower_bound(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), x0) - x.begin());
  auto last = static_cast<std::size_t>(std::upper_bound(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), x1) - x.begin());
  if (first > 0) --first;
  if (last < n) ++last;
  const std::size_t count = last - first;
  buckets = std::max(buckets, 1);
  // A single-point range would make the bucket width zero, so it also takes this path.
  if (count <= static_cast<std::size_t>(buckets) * 4 || x1 == x0) {
    appendRange(out, x, y, first, last);
    return out;
  }
  out.x.reserve(static_cast<std::size_t>(buckets) * 4 + 8);
  out.y.reserve(out.x.capacity());
  const double width = (x1 - x0) / buckets;
  std::size_t i = first;
  bool pendingGap = false;
  while (i < last) {
    // The bucket of point i; everything up to the bucket's right edge goes together.
    const double b = std::clamp(std::floor((x[i] - x0) / width), -1.0, static_cast<double>(buckets));
    // For 0 to 100 in 10 buckets, x = 37 falls in bucket 3 with its edge at 40. The point before
    // the range gets bucket -1, whose edge is x0.
    const double edge = x0 + (b + 1) * width;
    std::size_t end = i;
    while (end < last && (x[end] < edge || b >= buckets)) ++end;
    // Rounding can put a point on its own bucket's edge; taking at least one point keeps the loop
    // moving.
    if (end == i) end = i + 1;
    std::size_t run = i;
    for (std::size_t k = i; k < end; ++k) {
      if (std::isnan(y[k])) {
        if (k > run) appendRun(out, x, y, run, k);
        // The flag outlives the bucket, so a gap across several buckets still gives one NaN.
        if (!pendingGap) {
          out.x.push_back(x[k]);
          out.y.push_back(kNaN);
          pendingGap = true;
        }
        run = k + 1;
      } else {
        pendingGap = false;
      }
    }
    if (end > run) {
      appendRun(out, x, y, run, end);
      pendingGap = false;
    }
    i = end;
  }
  return out;
}

}  // namespace vadavuv::ui
