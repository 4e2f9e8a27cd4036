#pragma once

#include <limits>

namespace vadavuv {

// The missing value of numeric series and statistics.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace vadavuv
