/*
 * Assembles the root widget and keeps it in step with the navigation controller. Taps in the
 * sidebar, the tab bar and the pages sheet go to the controller, and its signals come back to
 * applySelection, applyLayout or rebuildPages, which push the new state into the child widgets. A
 * resize updates the controller's layout flag and so reaches applyLayout by the same way. The
 * phone and desktop bars both exist from construction on and are only shown or hidden, so the
 * refresh methods can run in either layout.
 */
#include "navigation/main_navigation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "l10n/app_localizations.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/onboarding_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/home_shell_actions.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile/dashboard_page_view.h"
#include "navigation/mobile/dashboard_tab_strip.h"
#include "navigation/mobile/mobile_add_sheet.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::navigation {
namespace {

// The pages' builders; with a home page, the Home place is the dashboard page view around it.
std::vector<LazyIndexedStack::Builder> pageBuilders(const MainNavigationController& controller,
                                                    const std::shared_ptr<HomeShellActions>& home) {
  std::vector<LazyIndexedStack::Builder> builders;
  for (const PageEntry& entry : controller.pages()) builders.push_back(entry.build);
  if (home && !builders.empty() && builders[0]) {
    // The original builder is copied out first, because the new one calls it after builders[0] has
    // been overwritten. The controller is captured as a raw pointer, so the builder may run only
    // while the controller lives; BaseNavigation holds it through a shared_ptr.
    LazyIndexedStack::Builder build = builders[0];
    const MainNavigationController* nav = &controller;
    builders[0] = [build, home, nav]() -> QWidget* {
      auto* view = new DashboardPageView(build(), home);
      // This reads the layout at the moment the page is built; later switches reach the view
      // through applyLayout.
      view->setPaged(nav->isMobileLayout());
      return view;
    };
  }
  return builders;
}

}  // namespace

// The order of the steps matters. controller_ is declared before lastAiEnabled_, so it is already
// set when that initialiser reads it. The bars and the stack are created without a parent and get
// one from the layouts. The signals are connected only after topBar_, sidebar_, stack_ and tabBar_
// are assigned, since the handlers use them unchecked.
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
  // Both sides share the room the title leaves equally, so the title stays centred whatever
  // either side holds.
  auto* leading = new QWidget;
  auto* leadingLayout = new QHBoxLayout(leading);
  leadingLayout->setContentsMargins(0, 0, 0, 0);
  signInButton_->setObjectName(QStringLiteral("phoneSignInButton"));
  // Three outcomes: the profile sheet for a signed-in user, the login view when nobody is signed
  // in, and the placeholder when no sign-in state was given.
  signInButton_->setOnPressed([this] {
    if (options_.signIn) {
      if (const auto user = options_.signIn->signedInUser()) {
        showUserProfileSheet(*user);
        return;
      }
      options_.signIn->showLoginView(this);
      return;
    }
    showSignInPlaceholder(this);
  });
  leadingLayout->addWidget(signInButton_);
  // The tab bar holds four tabs; the explorers and planning open from this sheet.
  pagesButton_ = new ui::VadavuvIconButton(ui::LucideIcon::compass, 16, true);
  pagesButton_->setObjectName(QStringLiteral("phonePagesButton"));
  pagesButton_->setTooltipText(l10n::uiText(l10n::ShellText::exploreAndPlan));
  pagesButton_->setOnPressed([this] { showMorePagesSheet(); });
  leadingLayout->addWidget(pagesButton_);
  leadingLayout->addStretch(1);
  appBarLayout->addWidget(leading, 1);
  appBarTitle_->setObjectName(QStringLiteral("phoneAppBarTitle"));
  appBarTitle_->setAlignment(Qt::AlignCenter);
  appBarLayout->addWidget(appBarTitle_);
  // The edit and save button on the Home tab.
  editButton_ = new ui::VadavuvIconButton(ui::LucideIcon::squarePen, 16, true);
  editButton_->setObjectName(QStringLiteral("phoneEditButton"));
  editButton_->setOnPressed([this] {
    if (options_.home && options_.home->available()) options_.home->toggleEditMode();
    // Refreshed here as well, so the icon follows the toggle without depending on the changed
    // signal.
    refreshHomeActions();
  });
  auto* trailing = new QWidget;
  trailing->setObjectName(QStringLiteral("phoneAppBarTrailing"));
  trailing_ = trailing;
  auto* trailingLayout = new QHBoxLayout(trailing);
  trailingLayout->setContentsMargins(0, 0, 0, 0);
  trailingLayout->addStretch(1);
  trailingLayout->addWidget(editButton_);
  appBarLayout->addWidget(trailing, 1);

  ui::components::DesktopWindowTopBar::Options bar;
  bar.onCommandBoxTap = [this] {
    if (options_.openCommandPalette) options_.openCommandPalette(this);
  };
  // This only asks the controller. The top bar and the sidebar are updated by the
  // navigationExpandedChanged handler below, so both follow whichever control was used.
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

  stack_ = new LazyIndexedStack(nav.selectedIndex(), pageBuilders(nav, options_.home));
  // A plain QWidget takes no focus from Tab or clicks by default; this policy lets the stack take
  // it both ways.
  stack_->setFocusPolicy(Qt::StrongFocus);
  nav.setFocusTarget(stack_);
  // The callback sends the tab's position in the bar, not a page number. The marked tab goes the
  // other way and is worked out from the page by mobileSelectedIndex.
  tabBar_ = new IOSTabBar(MainNavigationController::getMobileDestinations(lastAiEnabled_),
                          mobileSelectedIndex(nav.selectedIndex()),
                          [this](int tab) { controller_->handleScreenChanged(tab); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(appBar_);
  pillArea_ = new QWidget;
  pillArea_->setObjectName(QStringLiteral("phonePillArea"));
  pillArea_->setFixedHeight(44);
  auto* pillLayout = new QVBoxLayout(pillArea_);
  pillLayout->setContentsMargins(0, 4, 0, 0);
  // Without home actions strip_ stays null and the pill area stays empty; refreshHomeActions then
  // keeps the area hidden.
  if (options_.home) {
    strip_ = new DashboardTabStrip(options_.home, pillArea_);
    pillLayout->addWidget(strip_);
  }
  column->addWidget(pillArea_);
  column->addWidget(topBar_);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(sidebar_);
  row->addWidget(new IOSSwipeBackDetector(stack_), 1);
  column->addLayout(row, 1);
  column->addWidget(tabBar_);

  // The controller is shared and may outlive this widget. With this as the context object, each
  // connection ends when the widget is destroyed.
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

  // The phone "+" button floats over the page, above the tab bar.
  addButton_ = new ui::VadavuvIconButton(ui::LucideIcon::plus, 22, false, this);
  addButton_->setObjectName(QStringLiteral("phoneAddButton"));
  addButton_->setTooltipText(l10n::uiText(l10n::ShellText::addLabel));
  addButton_->setOnPressed([this] {
    // The two callbacks below copy this shared_ptr, so the actions stay alive for as long as the
    // sheet holds the callbacks.
    std::shared_ptr<HomeShellActions> home = options_.home;
    if (!home || !home->available()) return;
    showMobileAddSheet(
        this, [home](QWidget* context) { home->addDashboard(context); },
        [home](QWidget* context) { home->addWidget(context); });
  });
  if (options_.home) connect(options_.home.get(), &HomeShellActions::changed, this, [this] { refreshHomeActions(); });

  refreshSignInButton();
  // This gives the widgets their first visibility, before any resize arrives. It ends in
  // applySelection, which reaches every widget made above, so it has to come last.
  applyLayout();
}

// Decides what the phone shows for the Home page. The edit and add buttons need the phone layout,
// page 0 and available home actions, all three; missing one hides both. It runs after each
// selection or layout change and whenever the home actions report a change, so it must be cheap to
// repeat.
void BaseNavigation::refreshHomeActions() {
  const bool phone = isPhoneLayout();
  const bool homeTab = controller_->selectedIndex() == 0;
  const bool home = options_.home && options_.home->available();
  editButton_->setVisible(phone && homeTab && home);
  if (home) {
    const bool editing = options_.home->isEditMode();
    editButton_->setIcon(editing ? ui::LucideIcon::save : ui::LucideIcon::squarePen);
    editButton_->setTooltipText(editing ? l10n::uiText(l10n::CommonText::saveChanges)
                                        : l10n::uiText(l10n::CommonText::editDashboard));
  }
  // The area needs only the home object, not available(), so its height stays reserved while the
  // home is unavailable. The strip inside is stricter: with one dashboard name it is hidden, from
  // two it shows.
  pillArea_->setVisible(phone && homeTab && options_.home);
  if (strip_) strip_->setVisible(home && options_.home->dashboardNames().size() >= 2);
  addButton_->setVisible(phone && homeTab && home);
  // isHidden, unlike isVisible, is already false after setVisible(true) while the window itself is
  // not on screen yet, so the button is placed in time for the first show.
  if (!addButton_->isHidden()) {
    placeAddButton();
    addButton_->raise();
  }
}

// Puts the button 16 px from the right edge and 16 px above the tab bar, or above the bottom edge
// when the tab bar is not visible. In a 400 x 800 widget with the 60 px bar and a 48 px button,
// bottom is 740 and the button moves to x 336, y 676.
void BaseNavigation::placeAddButton() {
  const QSize size = addButton_->sizeHint().expandedTo(QSize(48, 48));
  addButton_->resize(size);
  // The tab bar's height, not its geometry: a resize places the button before the layout runs.
  const int bottom = height() - (tabBar_->isVisible() ? std::max(tabBar_->height(), tabBar_->sizeHint().height()) : 0);
  addButton_->move(width() - size.width() - 16, bottom - size.height() - 16);
}

void BaseNavigation::showUserProfileSheet(const SignedInUser& user) {
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("profileSheetHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto* glyph = new ui::VadavuvIconButton(ui::LucideIcon::user, 24, true, header);
  glyph->setColor(ui::getGreen());
  // The button class serves only as a picture here, so its input is switched off.
  glyph->setEnabledInput(false);
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* caption = new QLabel(l10n::uiText(l10n::AccountText::signedInAs), header);
  caption->setFont(ui::currentTheme().bodyMedium.font());
  // A missing email and an empty one are treated alike: both show the unknown-user text.
  auto* email = new QLabel(user.email && !user.email->isEmpty() ? *user.email : l10n::uiText(l10n::ShellText::unknownUser), header);
  email->setObjectName(QStringLiteral("profileSheetEmail"));
  QFont emailFont = ui::currentTheme().bodyLarge.font();
  emailFont.setWeight(QFont::Medium);
  email->setFont(emailFont);
  texts->addWidget(caption);
  texts->addWidget(email);
  row->addLayout(texts, 1);

  // The actions can run after this method has returned, when the widget may be gone. The QPointer
  // then reads as null, where a captured this would dangle.
  QPointer<BaseNavigation> self(this);
  std::vector<SheetAction> actions;
  actions.push_back({ui::LucideIcon::circleHelp, l10n::uiText(l10n::CommonText::helpAndGettingStarted),
                     [self] {
                       if (self && self->options_.showHelp) self->options_.showHelp(self);
                     },
                     QStringLiteral("profileSheetHelp")});
  actions.push_back({ui::LucideIcon::command, l10n::uiText(l10n::CommonText::openCommandPalette),
                     [self] {
                       if (self && self->options_.openCommandPalette) self->options_.openCommandPalette(self);
                     },
                     QStringLiteral("profileSheetPalette")});
  actions.push_back({ui::LucideIcon::logOut, l10n::uiText(l10n::AccountText::signOut),
                     [self] {
                       if (self && self->options_.signIn) self->options_.signIn->signOut();
                     },
                     QStringLiteral("profileSheetSignOut")});
  showSheetActions(this, header, actions);
}

BaseNavigation::~BaseNavigation() = default;

bool BaseNavigation::isPhoneLayout() const { return controller_->isMobileLayout(); }

int BaseNavigation::mobileSelectedIndex(int page) const {
  // A page reached from the pages sheet (sessions, sleep, metrics, planning) is none of the tabs':
  // no tab is marked, so Home does not read as open while it is not.
  // The settings pages a phone opens from the Settings tab keep that tab marked.
  if (page >= kCustomMetricsPage && page <= kCustomScriptsPage) page = kGeneralSettingsPage;
  // pageToTab alone does not settle it, because pages without a tab of their own still map to one.
  // The tab counts only if tabToPage leads back to the same page. Otherwise the result is -1,
  // which the tab bar shows as no mark and refreshAppBar takes as the cue to colour the pages
  // button.
  const bool ai = controller_->aiFeaturesEnabled();
  const int tab = MainNavigationController::pageToTab(page, ai);
  return MainNavigationController::tabToPage(tab, ai) == page ? tab : -1;
}

// With AI features on, an extra tab stands at position 1 and pushes the later ones up by one:
// integrations is tab 2 instead of 1, settings 3 instead of 2. Any other number, such as 3 with AI
// off, falls through to the app's name.
QString BaseNavigation::appBarTitleForTab(int tab) const {
  const bool ai = controller_->aiFeaturesEnabled();
  if (tab == 0) return QStringLiteral("Vadavuv");
  if (ai && tab == 1) return QStringLiteral("vadavuv.ai");
  if ((ai && tab == 2) || (!ai && tab == 1)) return l10n::uiText(l10n::ShellText::navIntegrations);
  if ((ai && tab == 3) || (!ai && tab == 2)) return l10n::uiText(l10n::ShellText::navSettings);
  return QStringLiteral("Vadavuv");
}

QString BaseNavigation::appBarTitleForPage(int page) const {
  // The settings pages a phone opens from the Settings tab keep that tab marked.
  if (page >= kCustomMetricsPage && page <= kCustomScriptsPage) page = kGeneralSettingsPage;
  const bool ai = controller_->aiFeaturesEnabled();
  const int tab = MainNavigationController::pageToTab(page, ai);
  // The same round trip as in mobileSelectedIndex: a page that its tab does not lead back to shows
  // its own title from the page table.
  if (MainNavigationController::tabToPage(tab, ai) == page) return appBarTitleForTab(tab);
  return describePage(page).title;
}

QString BaseNavigation::windowTitleForPage(int page) const {
  if (page == kHomePage) return QStringLiteral("Vadavuv");
  return describePage(page).title + QString::fromUtf8(" – Vadavuv");
}

void BaseNavigation::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width goes first, because it can switch the layout and with it the visibility of the tab
  // bar and the add button, on which the placing below depends.
  applyWidth(event->size().width());
  if (addButton_ && !addButton_->isHidden()) placeAddButton();
}

void BaseNavigation::applyWidth(int width) {
  MainNavigationController& nav = *controller_;
  // The limit itself belongs to the desktop layout: 599 px is a phone, 600 px is not.
  nav.setMobileLayout(width < kPhoneLayoutWidth);
  // The phone layout leaves the stored window width alone, so narrowing the window does not
  // overwrite the desktop value.
  if (!nav.isMobileLayout()) {
    nav.initializeWindowWidth(width);
    // A difference of one pixel is ignored. With 1000 stored, a width of 1001 makes no update and
    // 1002 does.
    if (std::abs(nav.windowWidth() - width) > 1) nav.updateWindowWidth(width);
  }
}

void BaseNavigation::applyLayout() {
  const bool phone = controller_->isMobileLayout();
  // A changed AI setting alters the set of tabs and the page-to-tab mapping, so the tabs are
  // renewed before the selection is applied at the end.
  if (controller_->aiFeaturesEnabled() != lastAiEnabled_) rebuildPages();
  appBar_->setVisible(phone);
  tabBar_->setVisible(phone);
  sidebar_->setVisible(!phone);
  topBar_->setSidebarToggleShown(!phone);
  // The cast gives null both for a Home page that is not built yet and for one without the
  // dashboard view around it; neither needs paging set.
  if (auto* pages = qobject_cast<DashboardPageView*>(stack_->page(0))) pages->setPaged(phone);
  applySelection();
}

// Renews the builder list and the tabs, not the page widgets: setChildren keeps the built pages
// that still fit the new length. To have pages built anew, use the stack's rebuildBuiltPages, as
// the language change does.
void BaseNavigation::rebuildPages() {
  const bool ai = controller_->aiFeaturesEnabled();
  lastAiEnabled_ = ai;
  stack_->setChildren(pageBuilders(*controller_, options_.home));
  tabBar_->setDestinations(MainNavigationController::getMobileDestinations(ai));
  applySelection();
}

// Brings all parts in line with the controller's selected page. It is safe to call again for the
// same page, since the stack, the toolbar and the page actions skip work that is already done. The
// stack comes first because setIndex may build the page, and refreshPageAppBarActions needs that
// widget.
void BaseNavigation::applySelection() {
  const int page = controller_->selectedIndex();
  // A page beyond the stack's length leaves the stack on the page it shows.
  if (page < stack_->count()) stack_->setIndex(page);
  sidebar_->setSelectedIndex(page);
  tabBar_->setSelectedIndex(mobileSelectedIndex(page));
  refreshAppBar();
  // The controller's signals are connected before the add button is created, hence the null check.
  if (addButton_) refreshHomeActions();
  refreshToolbar();
  refreshPageAppBarActions();
}

void BaseNavigation::refreshPageAppBarActions() {
  const int page = controller_->selectedIndex();
  // Null on the desktop layout, without a callback, or when the page is not built; in each case
  // the row is removed and none is made.
  QWidget* built = isPhoneLayout() && options_.pageAppBarActions ? stack_->page(page) : nullptr;
  // The row is kept only while it still exists and belongs to this very widget. A page built anew
  // has another widget, so its row is made again even though the page number is the same.
  if (pageActions_ && pageActionsFor_ == built && built) return;
  // Another page, a page built anew or the desktop layout: the old row goes with its page.
  delete pageActions_.data();
  pageActionsFor_ = built;
  if (!built) return;
  pageActions_ = options_.pageAppBarActions(page, built);
  if (!pageActions_) return;
  auto* layout = static_cast<QHBoxLayout*>(trailing_->layout());
  // The row goes right before the edit button. The layout holds the stretch at 0 and the button at
  // 1, so the row takes 1 and the button moves to 2.
  layout->insertWidget(layout->indexOf(editButton_), pageActions_);
}

void BaseNavigation::refreshToolbar() {
  const int page = controller_->selectedIndex();
  // applySelection also runs on layout changes, and this check keeps the current toolbar then.
  // toolbarPage_ starts at -1, so the first call gets through even for page 0.
  if (page == toolbarPage_) return;
  toolbarPage_ = page;
  topBar_->setToolbar(options_.pageToolbar ? options_.pageToolbar(page) : nullptr);
  topBar_->setSidebarToggleShown(!controller_->isMobileLayout());
}

void BaseNavigation::showMorePagesSheet() {
  // The Explore destination's pages (sessions, sleep, metrics), then planning.
  struct Entry {
    int page;
    ui::LucideIcon icon;
    QString label;
    const char* name;
  };
  const std::vector<Entry> entries{
      {kSessionsExplorerPage, ui::LucideIcon::bike, l10n::uiText(l10n::ShellText::pageSessions), "morePagesSessions"},
      {kSleepExplorerPage, ui::LucideIcon::bed, l10n::uiText(l10n::ShellText::pageSleep), "morePagesSleep"},
      {kMetricsExplorerPage, ui::LucideIcon::chartLine, l10n::uiText(l10n::ShellText::pageMetrics), "morePagesMetrics"},
      {kPlanningPage, ui::LucideIcon::calendarDays, l10n::uiText(l10n::ShellText::pagePlanning), "morePagesPlanning"}};
  // A weak pointer, so an open sheet does not keep the controller alive; a tap after the
  // controller is gone does nothing.
  std::weak_ptr<MainNavigationController> weak = controller_;
  std::vector<SheetAction> actions;
  for (const Entry& e : entries) {
    // Copied by value, because the entries end with this method while the action runs later.
    const int page = e.page;
    actions.push_back({e.icon, e.label,
                       [weak, page] {
                         if (auto nav = weak.lock()) nav->showPage(page);
                       },
                       QString::fromLatin1(e.name)});
  }
  auto* header = new QLabel(l10n::uiText(l10n::ShellText::exploreAndPlan));
  header->setObjectName(QStringLiteral("morePagesTitle"));
  header->setFont(ui::currentTheme().titleMedium.font());
  showSheetActions(this, header, actions);
}

// Updates the title, the pages button and the window's title for the current page, and runs again
// on theme and language changes because fonts, colours and texts are set here. window() is this
// widget itself until it has a parent, so changeEvent sets the window title again once it is put
// into one.
void BaseNavigation::refreshAppBar() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const int page = controller_->selectedIndex();
  appBarTitle_->setText(appBarTitleForPage(page));
  // A page of the pages sheet marks the sheet's button, as a tab marks its own page.
  pagesButton_->setColor(mobileSelectedIndex(page) < 0 ? theme.colorScheme.primary : QColor());
  // The window follows the page too (task switchers and window lists show it).
  window()->setWindowTitle(windowTitleForPage(page));
  ui::TextStyle style = page == kHomePage ? theme.titleMedium.withSize(17).withWeight(600) : theme.titleMedium;
  appBarTitle_->setFont(style.font());
  // Only the text colour changes in a copy of the palette, so the label's other colours stay as
  // they are.
  QPalette pal = appBarTitle_->palette();
  pal.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  appBarTitle_->setPalette(pal);
}

void BaseNavigation::refreshSignInButton() {
  // Without a sign-in state the button looks the same as for a signed-out user.
  const std::optional<SignedInUser> user = options_.signIn ? options_.signIn->signedInUser() : std::nullopt;
  if (user) {
    signInButton_->setIcon(ui::LucideIcon::user);
    signInButton_->setColor(ui::getGreen());
    signInButton_->setTooltipText(l10n::uiText(l10n::AccountText::signedInAs) +
                                  QLatin1Char(' ') + user->email.value_or(QString()));
  } else {
    signInButton_->setIcon(ui::LucideIcon::circleUser);
    signInButton_->setColor(ui::getRed());
    signInButton_->setTooltipText(l10n::uiText(l10n::ShellText::navSignIn));
  }
}

void BaseNavigation::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The pages read their texts as they are built.
    stack_->rebuildBuiltPages();
    // This must follow the rebuild: the action row still belongs to the old page, and the new page
    // widget is what makes it be replaced.
    refreshPageAppBarActions();
    refreshAppBar();
    refreshSignInButton();
    // The destinations carry translated labels, so both lists are fetched again; the tabs use the
    // AI setting they were last built with.
    if (sidebar_) sidebar_->setDestinations(controller_->destinations());
    tabBar_->setDestinations(MainNavigationController::getMobileDestinations(lastAiEnabled_));
    tabBar_->setSelectedIndex(mobileSelectedIndex(controller_->selectedIndex()));
  }
  // Put into a window after it was built: that window takes the page's title.
  if (event->type() == QEvent::ParentChange) window()->setWindowTitle(windowTitleForPage(controller_->selectedIndex()));
  QWidget::changeEvent(event);
}

void BaseNavigation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Fills the whole area from the current theme; the update() in the theme handler is what brings
  // a new colour in.
  p.fillRect(rect(), ui::currentTheme().pageBackground);
}

}  // namespace vadavuv::navigation

#include "moc_main_navigation.cpp"
