#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

// Short advice from a session's decoupling and the trend of its efficiency, in rule order:
// a breakthrough, a decline, high cardiac drift. Nothing at all while the trend has too few points.
class EfficiencyRecommendationGenerator {
 public:
  static std::vector<EfficiencyRecommendation> generate(std::optional<double> decoupling,
                                                        const EfficiencyTrendAnalysis& trend);
};

}  // namespace vadavuv::training
