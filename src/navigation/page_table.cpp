/*
 * Gives each index of the page table a title and body text, and builds the widget shown for it.
 * build() asks the registered builder first and falls back to an empty page made from
 * describePage(). Texts are looked up at each call, so a page built after a language change has
 * the new wording, while one already built keeps its strings.
 */
#include "navigation/page_table.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/empty_feature_page.h"

namespace vadavuv::navigation {

PageDescription describePage(int index) {
  using l10n::ShellText;
  using l10n::uiText;
  switch (index) {
    case kHomePage:
      return {uiText(ShellText::pageHome), uiText(ShellText::pageHomeBody)};
    case kSessionsExplorerPage:
      return {uiText(ShellText::pageSessions), uiText(ShellText::pageSessionsBody)};
    case kSleepExplorerPage:
      return {uiText(ShellText::pageSleep), uiText(ShellText::pageSleepBody)};
    case kMetricsExplorerPage:
      return {uiText(ShellText::pageMetrics), uiText(ShellText::pageMetricsBody)};
    case kPlanningPage:
      return {uiText(ShellText::pagePlanning), uiText(ShellText::pagePlanningBody)};
    case kIntegrationsPage:
      return {uiText(ShellText::pageIntegrations), uiText(ShellText::pageIntegrationsBody)};
    case kGeneralSettingsPage:
      return {uiText(ShellText::pageGeneral), uiText(ShellText::pageGeneralBody)};
    case kCustomMetricsPage:
      return {uiText(ShellText::pageCustomMetrics), uiText(ShellText::pageCustomMetricsBody)};
    case kTagsPage:
      return {uiText(ShellText::pageTags), uiText(ShellText::pageTagsBody)};
    case kCustomScriptsPage:
      return {uiText(ShellText::pageCustomScripts), uiText(ShellText::pageCustomScriptsBody)};
    case kAssistantPage:
      return {QStringLiteral("vadavuv.ai"), uiText(ShellText::pageAssistantBody)};
    default:
      // An index outside the table, such as 42, still gets a title but no body text.
      return {QStringLiteral("Vadavuv"), QString()};
  }
}

QWidget* NavigationPageRegistry::build(int index) const {
  // find() leaves the map alone; operator[] would add an entry that hasPage() then counts.
  auto it = builders_.find(index);
  if (it != builders_.end() && it->second) {
    // A builder may return null; the empty page then takes its place.
    if (QWidget* page = it->second()) return page;
  }
  const PageDescription description = describePage(index);
  return new EmptyFeaturePage(description.title, description.comingText);
}

}  // namespace vadavuv::navigation
