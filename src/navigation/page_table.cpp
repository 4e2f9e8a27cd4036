#include "navigation/page_table.h"

#include "l10n/app_localizations.h"
#include "navigation/empty_feature_page.h"

namespace vadavuv::navigation {

PageDescription describePage(int index) {
  using l10n::ShellText;
  using l10n::shellText;
  switch (index) {
    case kHomePage:
      return {shellText(ShellText::pageHome), shellText(ShellText::pageHomeBody)};
    case kSessionsExplorerPage:
      return {shellText(ShellText::pageSessions), shellText(ShellText::pageSessionsBody)};
    case kSleepExplorerPage:
      return {shellText(ShellText::pageSleep), shellText(ShellText::pageSleepBody)};
    case kMetricsExplorerPage:
      return {shellText(ShellText::pageMetrics), shellText(ShellText::pageMetricsBody)};
    case kPlanningPage:
      return {shellText(ShellText::pagePlanning), shellText(ShellText::pagePlanningBody)};
    case kIntegrationsPage:
      return {shellText(ShellText::pageIntegrations), shellText(ShellText::pageIntegrationsBody)};
    case kGeneralSettingsPage:
      return {shellText(ShellText::pageGeneral), shellText(ShellText::pageGeneralBody)};
    case kCustomMetricsPage:
      return {shellText(ShellText::pageCustomMetrics), shellText(ShellText::pageCustomMetricsBody)};
    case kTagsPage:
      return {shellText(ShellText::pageTags), shellText(ShellText::pageTagsBody)};
    case kCustomScriptsPage:
      return {shellText(ShellText::pageCustomScripts), shellText(ShellText::pageCustomScriptsBody)};
    case kAssistantPage:
      return {QStringLiteral("vadavuv.ai"), shellText(ShellText::pageAssistantBody)};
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
