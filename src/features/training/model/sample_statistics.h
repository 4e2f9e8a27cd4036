#pragma once

#include "features/training/model/held_seconds.h"
#include "features/training/model/sample_series.h"

#include <cmath>
#include <limits>
#include <vector>

// Summary figures over sample values; values that are not a number or infinite are left out.
namespace vadavuv::training::stats {

// Mean of the finite values (zeros count); 0 when there is none.
template <class T>
double average(const std::vector<T>& values) {
  double sum = 0.0;
  std::size_t n = 0;
  for (T v : values) {
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) continue;
    sum += d;
    ++n;
  }
  return n == 0 ? 0.0 : sum / double(n);
}

// Largest finite value; 0 when there is none.
template <class T>
T maximum(const std::vector<T>& values) {
  bool found = false;
  T best{};
  for (T v : values) {
    if (!std::isfinite(static_cast<double>(v))) continue;
    if (!found || v > best) best = v;
    found = true;
  }
  return found ? best : T{};
}

// Smallest finite non-zero value; 0 when there is none.
inline double minimumNonZero(const std::vector<double>& values) {
  double best = std::numeric_limits<double>::infinity();
  for (double v : values)
    if (std::isfinite(v) && v != 0.0 && v < best) best = v;
  return std::isfinite(best) ? best : 0.0;
}

// Mean over the time each sample is held (model/held_seconds.h), so that smart recording's
// irregular samples weigh by the seconds they stand for and a stop weighs nothing; the plain mean
// where no sample holds any time. Values that are no finite number are left out.
template <class T>
double heldAverage(const SampleSeries<T>& series, const HoldWindow& window = {}) {
  std::vector<qint64> times;
  std::vector<double> values;
  times.reserve(series.size());
  values.reserve(series.size());
  for (const auto& e : series) {
    const double v = static_cast<double>(e.value);
    if (!std::isfinite(v)) continue;
    times.push_back(e.us);
    values.push_back(v);
  }
  const std::vector<HeldSpan> spans = heldSpans(times, window);
  double sum = 0.0, weight = 0.0;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const double w = static_cast<double>(spans[k].micros());
    sum += values[k] * w;
    weight += w;
  }
  return weight > 0.0 ? sum / weight : average(values);
}

// The samples of [startUs, endUs) with the records either side that hold across its bounds: the
// one before it and the one from its end on, each only where no stop (held_seconds.h) parts it
// from the span's own samples.
template <class T>
SampleSeries<T> heldAround(const SampleSeries<T>& whole, qint64 startUs, qint64 endUs) {
  SampleSeries<T> out = whole.around(startUs, endUs);
  if (out.size() < 2) return out;
  std::vector<qint64> times;
  times.reserve(out.size());
  for (const auto& e : out) times.push_back(e.us);
  const qint64 longest = longestHeldGapUs(times);
  std::size_t from = 0, to = times.size();
  if (times[0] < startUs && times[1] - times[0] > longest) from = 1;
  if (times[to - 1] >= endUs && to - 1 > from && times[to - 1] - times[to - 2] > longest) --to;
  if (from == 0 && to == times.size()) return out;
  std::vector<typename SampleSeries<T>::Entry> kept(out.begin() + from, out.begin() + to);
  return SampleSeries<T>::fromSortedEntries(std::move(kept), out.isUtc());
}

}  // namespace vadavuv::training::stats
