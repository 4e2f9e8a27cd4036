#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QWidget>

#include <vector>

namespace vadavuv::training {

// A recommendation's title and message as the user reads them: in the language in effect, its
// percentage at one decimal in that language's style.
QString shownRecommendationTitle(const EfficiencyRecommendation& recommendation);
QString shownRecommendationMessage(const EfficiencyRecommendation& recommendation);

// One tinted card per recommendation, 8 apart, in list order; nothing for an empty list.
class EfficiencyRecommendationsWidget : public QWidget {
  Q_OBJECT
 public:
  explicit EfficiencyRecommendationsWidget(const std::vector<EfficiencyRecommendation>& recommendations,
                                           QWidget* parent = nullptr);
};

}  // namespace vadavuv::training
