/*
 * Stacks the window top bar over a page and routes taps on its command box to whatever opens the
 * palette. The width of the navigator decides whether a pushed page gets this wrapping at all.
 */
#include "navigation/window/window_button_scaffold.h"

#include <QPointer>
#include <QVBoxLayout>

#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/menu_bar/macos_platform_menu_bar.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "navigation/top_bar/desktop_window_top_bar.h"

namespace vadavuv::navigation {

WindowButtonScaffold::WindowButtonScaffold(QWidget* page, std::function<void(QWidget*)> openCommandPalette,
                                           QWidget* parent)
    : QWidget(parent), page_(page) {
  setObjectName(QStringLiteral("windowButtonScaffold"));
  ui::components::DesktopWindowTopBar::Options bar;
  QPointer<WindowButtonScaffold> self(this);
  bar.onCommandBoxTap = [self, open = std::move(openCommandPalette)] {
    if (!self) return;
    if (open) return open(self);
    // Looked up at tap time, because pushPage builds the scaffold before it sits under any menu
    // bar. Without a bar or a coordinator the tap does nothing.
    if (auto* bar = MacOSPlatformMenuBar::above(self); bar && bar->coordinator()) bar->coordinator()->openCommandPalette();
  };
  bar.isSidebarExpanded = false;
  topBar_ = new ui::components::DesktopWindowTopBar(std::move(bar));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(topBar_);
  if (page_) column->addWidget(page_, 1);
}

void WindowButtonScaffold::pushPage(PageNavigator* navigator, QWidget* page, const QString& title) {
  // The navigator's width is tested, as the page itself has not been laid out yet. With no
  // navigator the page stays bare and is still handed on.
  if (navigator && !ui::app_layout::isMobileSize(static_cast<const QWidget*>(navigator))) page = new WindowButtonScaffold(page);
  MobileNavigationHelper::push(navigator, page, title);
}

}  // namespace vadavuv::navigation

#include "moc_window_button_scaffold.cpp"
