#include "navigation/vadavuv_navigator.h"

#include <QWidget>

#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::navigation {

void VadavuvNavigator::to(QWidget* screen, const QString& title) {
  PageNavigator* context = PageNavigator::current();
  if (context && ui::app_layout::isMobileSize(static_cast<const QWidget*>(context))) {
    MobileNavigationHelper::pushDetailScreen(screen, title);
    return;
  }
  if (DetailViewOpener* opener = context ? context->detailViewOpener() : nullptr) {
    opener->openInDetailView(screen, title);
    return;
  }
  MobileNavigationHelper::to(screen, title);
}

}  // namespace vadavuv::navigation
