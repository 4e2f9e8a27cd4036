#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <vector>

namespace vadavuv::training {

// Whether a series of daily efficiency factors rises or falls: the mean of the later half
// against the earlier one. Every factor here grows with fitness, so a rise is an improvement.
class EfficiencyTrendAnalyzer {
 public:
  // Fewer than five points: insufficientData; a change under 10 %: stable.
  static EfficiencyTrendAnalysis analyzeTrend(const std::vector<EfficiencyTrendPoint>& points);
};

}  // namespace vadavuv::training
