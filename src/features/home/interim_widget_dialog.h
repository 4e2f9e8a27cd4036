#pragma once

#include "features/home/home_page_dialogs.h"

namespace vadavuv::home {

// A daily, weekly or monthly chart of one training metric over the last days.
ui::VadavuvWidgetSpecV2 makeTrainingChartSpec(const QString& id, const QString& metric, const QString& title,
                                              ui::GraphType graphType, ui::XAxisType xAxis, int days);

// A small widget form (title, metric, chart kind, period) used while the full widget editor is
// not part of the build; editing an existing widget changes its title and chart kind.
void fillPlainWidgetDialog(HomePageDialogs& dialogs, std::function<QString()> newId);

}  // namespace vadavuv::home
