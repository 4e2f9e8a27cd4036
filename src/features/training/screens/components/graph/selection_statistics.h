#pragma once

#include "features/training/screens/components/graph/session_chart_rows.h"

#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::training {

// Label and value text of each figure of some rows ("Duration", "Avg HR", "Best Pace", ...);
// a figure whose variable has no values is left out; no rows give nothing. Distance is the
// distance covered (a counter that starts again, as in a brick, adds on); distance and pace are
// per mile with `miles`, the athlete's unit.
std::vector<std::pair<QString, QString>> selectionStatistics(const std::vector<ChartRow>& rows, bool miles = false);

}  // namespace vadavuv::training
