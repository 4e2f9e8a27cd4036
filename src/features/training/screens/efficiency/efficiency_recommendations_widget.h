#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QWidget>

#include <vector>

namespace vadavuv::training {

// One tinted card per recommendation, 8 apart, in list order; nothing for an empty list.
class EfficiencyRecommendationsWidget : public QWidget {
  Q_OBJECT
 public:
  explicit EfficiencyRecommendationsWidget(const std::vector<EfficiencyRecommendation>& recommendations,
                                           QWidget* parent = nullptr);
};

}  // namespace vadavuv::training
