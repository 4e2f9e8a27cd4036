/*
 * Builds the placeholder page for signing in and pushes it on the page navigator found from the
 * caller's widget.
 */
#include "navigation/sign_in_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/onboarding_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/empty_feature_page.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "navigation/window/window_button_scaffold.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::navigation {

// One localized title serves both the page and pushPage, so the two read the same. The widget
// passed in only serves to find the navigator, so it has to belong to the window that should show
// the page.
void showSignInPlaceholder(const QWidget* context) {
  const QString title = l10n::uiText(l10n::ShellText::navSignIn);
  QWidget* page = new EmptyFeaturePage(title,
                                       QStringLiteral("Signing in to your Vadavuv account will be here. It connects "
                                                      "Garmin, Polar and Oura through the Vadavuv backend; everything "
                                                      "else works without an account."));
  // On desktop widths the full-window page keeps the window's top bar.
  WindowButtonScaffold::pushPage(PageNavigator::ofWindow(context), page, title);
}

}  // namespace vadavuv::navigation

#include "moc_sign_in_state.cpp"
