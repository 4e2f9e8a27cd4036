#pragma once

#include "features/training/split_analysis/split_analysis.h"

#include <QWidget>

namespace vadavuv::training {

// "First half: 31m 05s → Second half: 30m 00s".
QString splitHalvesText(const SplitAnalysis& split);

// The split type with its colour and arrow, the difference and the two half spans.
class SplitAnalysisCard : public QWidget {
  Q_OBJECT
 public:
  explicit SplitAnalysisCard(const SplitAnalysis& split, QWidget* parent = nullptr);
};

}  // namespace vadavuv::training
