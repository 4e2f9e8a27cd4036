/*
 * Gathers the tables of the listed areas into one array, so code can walk their texts without
 * knowing the areas' enums. Each entry comes from the TextTableOf specialisation in that area's
 * header, which is why those headers are included here. A new area needs both its include and its
 * line in kTables, since nothing else adds it to this list.
 */
#include "l10n/text_areas.h"

#include "l10n/texts/common_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/onboarding_texts.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/script_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/route_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/tag_texts.h"
#include "l10n/texts/import_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/activity_texts.h"

namespace vadavuv::l10n {

std::span<const TextTable* const> textTables() {
  // Static, because the returned span only points at this array; a plain local would be gone by
  // the time the caller reads it.
  static constexpr const TextTable* kTables[] = {
      TextTableOf<CommonText>::table,
      TextTableOf<ShellText>::table,
      TextTableOf<OnboardingText>::table,
      TextTableOf<AccountText>::table,
      TextTableOf<ChatText>::table,
      TextTableOf<ScriptText>::table,
      TextTableOf<HomeText>::table,
      TextTableOf<GraphText>::table,
      TextTableOf<ExplorerText>::table,
      TextTableOf<MetricsText>::table,
      TextTableOf<SessionText>::table,
      TextTableOf<SleepText>::table,
      TextTableOf<PlanningText>::table,
      TextTableOf<RouteText>::table,
      TextTableOf<SettingsText>::table,
      TextTableOf<IntegrationText>::table,
      TextTableOf<TagText>::table,
      TextTableOf<ImportText>::table,
      TextTableOf<NoticeText>::table,
      TextTableOf<ActivityText>::table,
  };
  return kTables;
}

}  // namespace vadavuv::l10n
