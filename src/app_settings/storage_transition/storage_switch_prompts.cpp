/*
 * Tells whether the active texts are Finnish; without an active localisation the answer is false.
 */
#include "app_settings/storage_transition/storage_switch_prompts.h"

#include "l10n/app_localizations.h"

namespace vadavuv::settings {

bool storageTextsInFinnish() {
  const auto* texts = l10n::AppLocalizations::of();
  return texts && texts->localeName() == QLatin1String("fi");
}

}  // namespace vadavuv::settings
