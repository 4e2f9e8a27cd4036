#pragma once

#include "features/training/components/graph/session_chart_rows.h"

#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::training {

// Label and value text of each figure of some rows ("Duration", "Avg HR", "Best Pace", ...);
// a figure whose variable has no values is left out; no rows give nothing.
std::vector<std::pair<QString, QString>> selectionStatistics(const std::vector<ChartRow>& rows);

}  // namespace vadavuv::training
