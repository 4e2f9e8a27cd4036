#include "navigation/sign_in_state.h"

#include "navigation/empty_feature_page.h"
#include "l10n/app_localizations.h"
#include "navigation/mobile_navigation_helper.h"

namespace vadavuv::navigation {

void showSignInPlaceholder() {
  const QString title = l10n::localisedText(&l10n::AppLocalizations::signIn, "Sign in");
  MobileNavigationHelper::push(
      new EmptyFeaturePage(title,
                           QStringLiteral("Signing in to your Vadavuv account will be here. It connects Garmin, "
                                          "Polar and Oura through the Vadavuv backend; everything else works "
                                          "without an account.")),
      title);
}

}  // namespace vadavuv::navigation
