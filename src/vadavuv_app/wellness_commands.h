#pragma once

#include <QString>

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::app {

struct AppServices;

// A Readiness widget and a graph of the day's stress high, at their default sizes.
ui::VadavuvWidgetSpecV2 readinessWidget(const QString& id);
ui::VadavuvWidgetSpecV2 stressWidget(const QString& id, const QString& seriesKey);

// The palette's commands for readiness, stress and today's activity.
void registerWellnessCommands(AppServices& root);

}  // namespace vadavuv::app
