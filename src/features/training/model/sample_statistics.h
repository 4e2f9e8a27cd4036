#pragma once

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

}  // namespace vadavuv::training::stats
