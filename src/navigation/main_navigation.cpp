#include "navigation/main_navigation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

#include "navigation/top_bar/desktop_window_top_bar.h"
#include "l10n/app_localizations.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/sign_in_state.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::navigation {
namespace {

std::vector<LazyIndexedStack::Builder> pageBuilders(const MainNavigationController& controller) {
  std::vector<LazyIndexedStack::Builder> builders;
  for (const PageEntry& entry : controller.pages()) builders.push_back(entry.build);
  return builders;
}

QString localised(QString (l10n::AppLocalizations::*text)() const, const char* english) {
  return l10n::localisedText(text, english);
}

}  // namespace

BaseNavigation::BaseNavigation(std::shared_ptr<MainNavigationController> controller, Options options, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      options_(std::move(options)),
      appBar_(new QWidget),
      signInButton_(new ui::VadavuvIconButton(ui::LucideIcon::circleUser, 16, true)),
      appBarTitle_(new QLabel),
      lastAiEnabled_(controller_->aiFeaturesEnabled()) {
  setObjectName(QStringLiteral("baseNavigation"));
  MainNavigationController& nav = *controller_;

  // Phone app bar: the sign-in button, the centred title.
  appBar_->setObjectName(QStringLiteral("phoneAppBar"));
  appBar_->setFixedHeight(52);
  auto* appBarLayout = new QHBoxLayout(appBar_);
  appBarLayout->setContentsMargins(8, 0, 8, 0);
  signInButton_->setObjectName(QStringLiteral("phoneSignInButton"));
  signInButton_->setOnPressed([this] {
    if (options_.signIn && options_.signIn->signedInUser()) return;
    if (options_.signIn) {
      options_.signIn->showLoginView(this);
    } else {
      showSignInPlaceholder();
    }
  });
  appBarLayout->addWidget(signInButton_);
  appBarTitle_->setObjectName(QStringLiteral("phoneAppBarTitle"));
  appBarTitle_->setAlignment(Qt::AlignCenter);
  appBarLayout->addWidget(appBarTitle_, 1);
  // Balances the leading button so the title stays centred.
  appBarLayout->addSpacing(signInButton_->sizeHint().width());

  ui::components::DesktopWindowTopBar::Options bar;
  bar.onCommandBoxTap = [this] {
    if (options_.openCommandPalette) options_.openCommandPalette(this);
  };
  bar.onToggleSidebar = [this] { controller_->toggleNavigationExpanded(); };
  bar.isSidebarExpanded = nav.isNavigationExpanded();
  bar.syncSource = options_.syncSource;
  bar.onHelp = options_.showHelp;
  topBar_ = new ui::components::DesktopWindowTopBar(std::move(bar));
  if (options_.windowTabBar) topBar_->setTabBar(options_.windowTabBar());

  DesktopSidebarNavigation::Options side;
  side.destinations = nav.destinations();
  side.selectedIndex = nav.selectedIndex();
  side.isCollapsed = !nav.isNavigationExpanded();
  side.onDestinationSelected = [this](int page) { controller_->handleScreenChanged(page); };
  side.onToggleCollapsed = [this] { controller_->toggleNavigationExpanded(); };
  side.signIn = options_.signIn;
  side.version = options_.version;
  sidebar_ = new DesktopSidebarNavigation(std::move(side));

  stack_ = new LazyIndexedStack(nav.selectedIndex(), pageBuilders(nav));
  stack_->setFocusPolicy(Qt::StrongFocus);
  nav.setFocusTarget(stack_);
  tabBar_ = new IOSTabBar(MainNavigationController::getMobileDestinations(lastAiEnabled_),
                          mobileSelectedIndex(nav.selectedIndex()),
                          [this](int tab) { controller_->handleScreenChanged(tab); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(appBar_);
  column->addWidget(topBar_);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(sidebar_);
  row->addWidget(new IOSSwipeBackDetector(stack_), 1);
  column->addLayout(row, 1);
  column->addWidget(tabBar_);

  connect(&nav, &MainNavigationController::selectedIndexChanged, this, [this] { applySelection(); });
  connect(&nav, &MainNavigationController::navigationExpandedChanged, this, [this](bool expanded) {
    topBar_->setSidebarExpanded(expanded);
    sidebar_->setCollapsed(!expanded);
  });
  connect(&nav, &MainNavigationController::mobileLayoutChanged, this, [this] { applyLayout(); });
  connect(&nav, &MainNavigationController::changed, this, [this] { rebuildPages(); });
  if (options_.signIn) connect(options_.signIn.get(), &SignInState::changed, this, [this] { refreshSignInButton(); });
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] {
    refreshAppBar();
    refreshSignInButton();
    update();
  });

  refreshSignInButton();
  applyLayout();
}

BaseNavigation::~BaseNavigation() = default;

bool BaseNavigation::isPhoneLayout() const { return controller_->isMobileLayout(); }

int BaseNavigation::mobileSelectedIndex(int page) const {
  return MainNavigationController::pageToTab(page, controller_->aiFeaturesEnabled());
}

QString BaseNavigation::appBarTitleForTab(int tab) const {
  const bool ai = controller_->aiFeaturesEnabled();
  if (tab == 0) return QStringLiteral("Vadavuv");
  if (ai && tab == 1) return QStringLiteral("vadavuv.ai");
  if ((ai && tab == 2) || (!ai && tab == 1)) return localised(&l10n::AppLocalizations::navIntegrations, "Integrations");
  if ((ai && tab == 3) || (!ai && tab == 2)) return localised(&l10n::AppLocalizations::navSettings, "Settings");
  return QStringLiteral("Vadavuv");
}

void BaseNavigation::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth(event->size().width());
}

void BaseNavigation::applyWidth(int width) {
  MainNavigationController& nav = *controller_;
  nav.setMobileLayout(width < kPhoneLayoutWidth);
  if (!nav.isMobileLayout()) {
    nav.initializeWindowWidth(width);
    if (std::abs(nav.windowWidth() - width) > 1) nav.updateWindowWidth(width);
  }
}

void BaseNavigation::applyLayout() {
  const bool phone = controller_->isMobileLayout();
  if (controller_->aiFeaturesEnabled() != lastAiEnabled_) rebuildPages();
  appBar_->setVisible(phone);
  tabBar_->setVisible(phone);
  sidebar_->setVisible(!phone);
  topBar_->setSidebarToggleShown(!phone);
  applySelection();
}

void BaseNavigation::rebuildPages() {
  const bool ai = controller_->aiFeaturesEnabled();
  lastAiEnabled_ = ai;
  stack_->setChildren(pageBuilders(*controller_));
  tabBar_->setDestinations(MainNavigationController::getMobileDestinations(ai));
  applySelection();
}

void BaseNavigation::applySelection() {
  const int page = controller_->selectedIndex();
  if (page < stack_->count()) stack_->setIndex(page);
  sidebar_->setSelectedIndex(page);
  tabBar_->setSelectedIndex(mobileSelectedIndex(page));
  refreshAppBar();
}

void BaseNavigation::refreshAppBar() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const int tab = mobileSelectedIndex(controller_->selectedIndex());
  appBarTitle_->setText(appBarTitleForTab(tab));
  ui::TextStyle style = tab == 0 ? theme.titleMedium.withSize(17).withWeight(600) : theme.titleMedium;
  appBarTitle_->setFont(style.font());
  QPalette pal = appBarTitle_->palette();
  pal.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  appBarTitle_->setPalette(pal);
}

void BaseNavigation::refreshSignInButton() {
  const std::optional<SignedInUser> user = options_.signIn ? options_.signIn->signedInUser() : std::nullopt;
  if (user) {
    signInButton_->setIcon(ui::LucideIcon::user);
    signInButton_->setColor(ui::getGreen());
    signInButton_->setTooltipText(localised(&l10n::AppLocalizations::signedInAs, "Signed in as") +
                                  QLatin1Char(' ') + user->email.value_or(QString()));
  } else {
    signInButton_->setIcon(ui::LucideIcon::circleUser);
    signInButton_->setColor(ui::getRed());
    signInButton_->setTooltipText(localised(&l10n::AppLocalizations::signIn, "Sign in"));
  }
}

void BaseNavigation::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    refreshAppBar();
    refreshSignInButton();
  }
  QWidget::changeEvent(event);
}

void BaseNavigation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::currentTheme().pageBackground);
}

}  // namespace vadavuv::navigation
