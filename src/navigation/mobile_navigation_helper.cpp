/*
 * Wraps a screen in a titled page and pushes it onto a navigator. Each entry point takes over the
 * widgets it is given: without a navigator they are deleted and a warning is logged.
 */
#include "navigation/mobile_navigation_helper.h"

#include <QWidget>

#include "l10n/app_localizations.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::navigation {

void MobileNavigationHelper::to(PageNavigator* navigator, QWidget* screen, const QString& title,
                                std::vector<QWidget*> actions) {
  push(navigator, screen, title, std::move(actions));
}

void MobileNavigationHelper::to(PageNavigator* navigator, QWidget* screen, l10n::TextKey title) {
  // `push()` does the logging and deleting here, so a null navigator is handled as in the other
  // overload.
  if (!navigator) {
    push(navigator, screen, l10n::uiText(title));
    return;
  }
  auto* page = new MaterialPageWithActions(l10n::uiText(title), screen);
  // The page also gets the text key itself, not just the string resolved from it.
  page->setTitleText(title);
  navigator->push(page);
}

void MobileNavigationHelper::pushDetailScreen(PageNavigator* navigator, QWidget* screen, const QString& title) {
  if (!navigator) {
    getLogger().warning(QStringLiteral("No page navigator to open \"%1\"").arg(title));
    delete screen;
    return;
  }
  auto* page = new MaterialPageWithActions(title, screen);
  // Marked before the push, so the navigator receives a page that is already a detail screen.
  page->setDetailScreen(true);
  navigator->push(page);
}

void MobileNavigationHelper::push(PageNavigator* navigator, QWidget* screen, const QString& title,
                                  std::vector<QWidget*> actions, MaterialPageWithActions::ActionsBuilder actionsBuilder,
                                  MaterialPageWithActions::ActionWidgetBuilder actionsWidgetBuilder) {
  if (!navigator) {
    getLogger().warning(QStringLiteral("No page navigator to open \"%1\"").arg(title));
    delete screen;
    // No page will own these, so they are freed here; callers must not touch them after the call.
    for (QWidget* action : actions) delete action;
    return;
  }
  navigator->push(new MaterialPageWithActions(title, screen, std::move(actions), std::move(actionsBuilder),
                                              std::move(actionsWidgetBuilder)));
}

}  // namespace vadavuv::navigation
