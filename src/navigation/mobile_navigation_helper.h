#pragma once

#include <QString>

#include <vector>

#include "navigation/page_navigator.h"

class QWidget;

namespace vadavuv::navigation {

// Pushes a screen as a full-screen page with a title bar and optional actions onto `navigator`.
// Returns at once; without a navigator the screen is dropped.
class MobileNavigationHelper {
 public:
  static void to(PageNavigator* navigator, QWidget* screen, const QString& title, std::vector<QWidget*> actions = {});
  // The same, titled by a text that follows a change of language while the page is open.
  static void to(PageNavigator* navigator, QWidget* screen, l10n::TextKey title);
  // A screen opened in detail on a phone-sized window: pushed, and a detail window again once
  // the window is wide.
  static void pushDetailScreen(PageNavigator* navigator, QWidget* screen, const QString& title);
  static void push(PageNavigator* navigator, QWidget* screen, const QString& title, std::vector<QWidget*> actions = {},
                   MaterialPageWithActions::ActionsBuilder actionsBuilder = {},
                   MaterialPageWithActions::ActionWidgetBuilder actionsWidgetBuilder = {});
};

}  // namespace vadavuv::navigation
