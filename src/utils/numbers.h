#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vadavuv {

// The missing value of numeric series and statistics.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// `v` cut toward zero when that fits in 64 bits; none for NaN, the infinities and magnitudes at
// or past 2^63, where the plain cast is undefined behaviour (and in practice gives -2^63).
inline std::optional<std::int64_t> wholeWithin64Bits(double v) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63, exact as a double
  if (!(v > -kLimit && v < kLimit)) return std::nullopt;  // NaN fails both
  return static_cast<std::int64_t>(v);
}

// The largest magnitude a figure from a file or a peer may have (a count, a duration, a time in
// milliseconds stays far below it; a sum of it over every day of a lifetime stays inside 64 bits).
// Past it a value is a fault (1e308, a 30-digit number), refused rather than wrapped.
inline constexpr double kMaxImportedMagnitude = 1e15;

// `v` cut toward zero when within kMaxImportedMagnitude; none otherwise (NaN included).
inline std::optional<std::int64_t> importedWhole(double v) {
  if (!(std::fabs(v) <= kMaxImportedMagnitude)) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace vadavuv
