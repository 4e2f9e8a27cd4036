#pragma once

#include "common_components/graph/day_context_menu.h"

#include "widget_spec/vadavuv_queryable_metric.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace vadavuv::app {

struct AppServices;

// The custom-metric stores ("custom_metrics.json" in the settings directory: untagged and
// "cloud" one instance, "local-only" a second), their use cases and notifier, the script
// placeholders and the palette's "Custom metrics".
void registerCustomMetricServices(AppServices& root, const QString& settingsDirectory);

// Start-up failed before the registrations: the custom metrics live in the preferences
// ("beta-custom_metrics", untagged and "local-only") and the notifier is built on that store.
std::shared_ptr<QObject> fallbackCustomMetricsNotifier(AppServices& root);

// The user's custom metrics as the metric pickers offer them (the editor services' list), over
// the registered notifier; none without one.
std::function<std::vector<ui::VadavuvQueryableMetric>()> customQueryableMetricsFrom(AppServices& root);

// The day menu of the dashboard charts: the day's nights and the manual-input form for the day.
ui::components::DayContextMenuSources dayContextMenuSources(AppServices& root);

// Settings › Custom Metrics: the list with the form beside it on wide windows, in a sheet below.
QWidget* buildCustomMetricsSettingsPage(AppServices& root);

}  // namespace vadavuv::app
