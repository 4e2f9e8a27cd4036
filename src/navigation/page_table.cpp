#include "navigation/page_table.h"

#include "navigation/empty_feature_page.h"

namespace vadavuv::navigation {

PageDescription describePage(int index) {
  switch (index) {
    case kHomePage:
      return {QStringLiteral("Home"),
              QStringLiteral("Your dashboards will be here: charts, figures and calendars of your training and "
                             "recovery, built from widgets you choose.")};
    case kSessionsExplorerPage:
      return {QStringLiteral("Sessions"),
              QStringLiteral("The sessions explorer will list your training sessions here, with a table, filters "
                             "and a workbench to compare sessions.")};
    case kSleepExplorerPage:
      return {QStringLiteral("Sleep"),
              QStringLiteral("The sleep explorer will show your nights here, grouped by month, with a graph "
                             "workbench.")};
    case kMetricsExplorerPage:
      return {QStringLiteral("Metrics"),
              QStringLiteral("The metrics explorer will chart your metrics and custom metrics here, with saved "
                             "views.")};
    case kPlanningPage:
      return {QStringLiteral("Planning"),
              QStringLiteral("The planning calendar will be here: training templates and planned sessions in month "
                             "and week views.")};
    case kIntegrationsPage:
      return {QStringLiteral("Integrations"),
              QStringLiteral("Your connections to Garmin, Polar, Oura and Intervals.icu will be managed here, with "
                             "their sync status.")};
    case kGeneralSettingsPage:
      return {QStringLiteral("General"),
              QStringLiteral("The general settings will be here: storage location, backups, athlete settings and "
                             "zones, the local HTTP API and advanced options.")};
    case kCustomMetricsPage:
      return {QStringLiteral("Custom Metrics"),
              QStringLiteral("Your custom metrics (formulas, scripts and manual values) will be listed and edited "
                             "here.")};
    case kTagsPage:
      return {QStringLiteral("Tags"), QStringLiteral("Your tags and tag types will be managed here.")};
    case kCustomScriptsPage:
      return {QStringLiteral("Custom Scripts"),
              QStringLiteral("Your own scripts for sessions and days will be written and managed here.")};
    case kAssistantPage:
      return {QStringLiteral("vadavuv.ai"),
              QStringLiteral("The assistant will be here: ask about your training, sleep and plans, and let it build "
                             "widgets and sessions for you.")};
    default:
      return {QStringLiteral("Vadavuv"), QString()};
  }
}

QWidget* NavigationPageRegistry::build(int index) const {
  auto it = builders_.find(index);
  if (it != builders_.end() && it->second) {
    if (QWidget* page = it->second()) return page;
  }
  const PageDescription description = describePage(index);
  return new EmptyFeaturePage(description.title, description.comingText);
}

}  // namespace vadavuv::navigation
