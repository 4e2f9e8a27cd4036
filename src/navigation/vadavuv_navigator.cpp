/*
 * Chooses how a detail screen opens by trying three routes in order: mobile push, the navigator's
 * opener, then the helper's general route. The first match takes the screen and returns; a null
 * navigator falls through to the last.
 */
#include "navigation/vadavuv_navigator.h"

#include <QWidget>

#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::navigation {

void VadavuvNavigator::to(PageNavigator* navigator, QWidget* screen, const QString& title) {
  if (navigator && ui::app_layout::isMobileSize(static_cast<const QWidget*>(navigator))) {
    MobileNavigationHelper::pushDetailScreen(navigator, screen, title);
    return;
  }
  if (DetailViewOpener* opener = navigator ? navigator->detailViewOpener() : nullptr) {
    opener->openInDetailView(screen, title);
    return;
  }
  MobileNavigationHelper::to(navigator, screen, title);
}

}  // namespace vadavuv::navigation
