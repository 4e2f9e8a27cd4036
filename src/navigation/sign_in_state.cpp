#include "navigation/sign_in_state.h"

#include "navigation/empty_feature_page.h"
#include "navigation/mobile_navigation_helper.h"

namespace vadavuv::navigation {

void showSignInPlaceholder() {
  MobileNavigationHelper::push(
      new EmptyFeaturePage(QStringLiteral("Sign in"),
                           QStringLiteral("Signing in to your Vadavuv account will be here. It connects Garmin, "
                                          "Polar and Oura through the Vadavuv backend; everything else works "
                                          "without an account.")),
      QStringLiteral("Sign in"));
}

}  // namespace vadavuv::navigation
