#pragma once

#include "features/training/screens/components/graph/session_chart_rows.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::training {

// One figure of a selection: "Avg HR", "150", "bpm".
struct SelectionStatistic {
  QString label;
  QString value;
  QString unit;
  // The value and its unit as one text ("150 bpm"; the value alone without a unit).
  QString text() const;
};

// The figures of some rows, variable by variable in the fixed order, for the variables in
// `visible` (every variable when none is given) that have values there, then "Duration": the
// selection's length when given, else the rows' span. No rows give nothing. Distance is the
// distance covered (a counter that starts again, as in a brick, adds on); distance, speed and
// pace are per mile with `miles`, the athlete's unit.
std::vector<SelectionStatistic> selectionStatistics(const std::vector<ChartRow>& rows, bool miles = false,
                                                    const std::optional<QStringList>& visible = std::nullopt,
                                                    std::optional<Duration> selection = std::nullopt);

// The figures as a wrap (24 px apart, 16 between lines): each the value in bold, its unit
// small and dimmed after it, the label under them. Each figure is named "stat_" + its label.
QWidget* buildSelectionStatisticsWrap(const std::vector<SelectionStatistic>& stats, QWidget* parent);

}  // namespace vadavuv::training
