// The application's plain texts, one row a key: VADAVUV_TEXT(key, English, Finnish).
// Rows are grouped by area; a new text is one row in its area. Included with VADAVUV_TEXT
// defined (the enum, the accessors and the table are made from it), so no include guard.
// The rows stand in files by area.
#include "l10n/app_text_list_shell.h"
#include "l10n/app_text_list_scripts_and_chat.h"
#include "l10n/app_text_list_home_and_metrics.h"
#include "l10n/app_text_list_session_details.h"
#include "l10n/app_text_list_wizard_and_durations.h"
#include "l10n/app_text_list_charts_and_editors.h"
#include "l10n/app_text_list_integrations.h"
#include "l10n/app_text_list_routes_zones_plans.h"
#include "l10n/app_text_list_planning_dialogs_and_backup.h"
#include "l10n/app_text_list_settings_messages.h"
#include "l10n/app_text_list_pages_walk.h"
#include "l10n/app_text_list_accounts_and_imports.h"
#include "l10n/app_text_list_tour_mends.h"
#include "l10n/app_text_list_last_english.h"
#include "l10n/app_text_list_failure_notices.h"
