/*
 * Keeps the main window's navigation state and announces its changes through signals, so views
 * follow the state instead of driving each other. Clicks, phone tabs and direct page requests all
 * end in setSelectedIndex, which checks the index against the page table as it stands at that
 * moment. Desktop widths wait in a restartable timer before they can collapse the sidebar, and
 * every sidebar change goes through one setter that can also store it. onInit connects the
 * application-state signal and registers the hot keys; onClose undoes both and stops the timer.
 */
#include "navigation/main_navigation_controller.h"

#include <QApplication>

#include <QGuiApplication>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include <exception>

#include "l10n/app_localizations.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/shell_texts.h"
#include "platform/window/in_app_hot_keys.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/window_sheet.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::navigation {
namespace {

using ui::LucideIcon;

VadavuvDestination destination(const QString& label, LucideIcon icon, std::vector<VadavuvDestination> subs = {}) {
  return VadavuvDestination{label, icon, icon, std::move(subs)};
}

// Ctrl on Linux and Windows, Cmd on macOS.
QKeySequence commandPaletteKeys() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P); }
// Registration and removal both build their sequence through these helpers, so the keys taken in
// initHotkeys are the ones given back in onClose.
QKeySequence dashboardRefreshKeys() { return QKeySequence(Qt::CTRL | Qt::Key_R); }

}  // namespace

MainNavigationController::MainNavigationController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), widthDebounceTimer_(new QTimer(this)) {
  widthDebounceTimer_->setSingleShot(true);
  widthDebounceTimer_->setInterval(kWidthDebounceMs);
  connect(widthDebounceTimer_, &QTimer::timeout, this, &MainNavigationController::flushPendingWidthUpdate);
  // pages() hands this pointer to builders that dereference it without a check, so an absent
  // registry is replaced here once and for all.
  if (!services_.pages) services_.pages = std::make_shared<NavigationPageRegistry>();
}

MainNavigationController::~MainNavigationController() = default;

void MainNavigationController::onInit() {
  // The state signal belongs to QGuiApplication; under a plain QCoreApplication the cast gives
  // null and only the connection is skipped.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this,
            &MainNavigationController::didChangeAppLifecycleState);
  }
  initHotkeys();
}

void MainNavigationController::onClose() {
  if (services_.hotKeys && hotKeysRegistered_) {
    // Each unregistration on its own; a failure leaves the other.
    try {
      services_.hotKeys->unregisterHotKey(commandPaletteKeys());
    } catch (...) {
    }
    try {
      services_.hotKeys->unregisterHotKey(dashboardRefreshKeys());
    } catch (...) {
    }
    hotKeysRegistered_ = false;
  }
  if (auto* app = QCoreApplication::instance()) disconnect(app, nullptr, this, nullptr);
  // A width still waiting is dropped, so nothing is applied or stored by the timer after closing.
  widthDebounceTimer_->stop();
}

void MainNavigationController::initHotkeys() {
  if (!services_.hotKeys) return;
  try {
    // The handlers hold a bare pointer to this controller, so onClose has to remove them before it
    // is destroyed.
    services_.hotKeys->registerHotKey(commandPaletteKeys(), [this] {
      if (services_.openCommandPalette) services_.openCommandPalette();
    });
    services_.hotKeys->registerHotKey(dashboardRefreshKeys(), [this] {
      if (services_.refreshDashboard) services_.refreshDashboard();
    });
    hotKeysRegistered_ = true;
  } catch (...) {
    // The application runs without them.
  }
}

void MainNavigationController::setMobileLayout(bool mobile) {
  if (isMobileLayout_ == mobile) return;
  isMobileLayout_ = mobile;
  Q_EMIT mobileLayoutChanged(mobile);
}

void MainNavigationController::initializeWindowWidth(double width) {
  if (windowWidthInitialized_) return;
  // Set before setNavigationExpanded runs below, because that setter stores nothing until this
  // flag is on. With no kept state, a first width of 1300 expands the sidebar and stores true; a
  // first width of 1000 matches the initial false, so nothing is stored.
  windowWidthInitialized_ = true;
  windowWidth_ = width;
  Q_EMIT windowWidthChanged(width);
  // The first width a window is shown at may be a passing one (a maximised window is laid out
  // at its normal size first), so a kept state wins over it.
  std::optional<bool> stored;
  if (services_.storedNavigationExpanded) stored = services_.storedNavigationExpanded();
  // A kept state wins in both directions: false stays collapsed at 1600, and true opens even at
  // 1000, until a later flush below 1200 collapses it.
  setNavigationExpanded(stored.value_or(width >= kSidebarExpandWidth));
}

void MainNavigationController::updateWindowWidth(double width) {
  pendingWidth_ = width;
  // Starting a running timer restarts it. Widths 1300, 1250 and 1190 arriving less than 150 ms
  // apart therefore give one update, with 1190.
  widthDebounceTimer_->start();
}

bool MainNavigationController::hasPendingWidthUpdate() const { return widthDebounceTimer_->isActive(); }

void MainNavigationController::flushPendingWidthUpdate() {
  // A direct call must also cancel the timer, or the same width would be processed a second time
  // when it fires.
  widthDebounceTimer_->stop();
  if (windowWidth_ != pendingWidth_) {
    windowWidth_ = pendingWidth_;
    Q_EMIT windowWidthChanged(windowWidth_);
  }
  // Narrowing collapses; widening never expands again (only the user's toggle does).
  if (windowWidth_ < kSidebarExpandWidth && isNavigationExpanded_) setNavigationExpanded(false);
}

void MainNavigationController::toggleNavigationExpanded() { setNavigationExpanded(!isNavigationExpanded_); }

void MainNavigationController::setNavigationExpanded(bool expanded) {
  if (isNavigationExpanded_ == expanded) return;
  isNavigationExpanded_ = expanded;
  // Before the first width is known a change is not stored, so it can't overwrite the kept state
  // that initializeWindowWidth has yet to read. Afterwards the collapse on narrowing is stored
  // just like a toggle.
  if (windowWidthInitialized_ && services_.storeNavigationExpanded) services_.storeNavigationExpanded(expanded);
  Q_EMIT navigationExpandedChanged(expanded);
}

void MainNavigationController::handleScreenChanged(int index) {
  if (!isMobileLayout_) {
    setSelectedIndex(index);
    return;
  }
  // The same number means different pages in the two layouts and with the AI switch: tab 2 is
  // integrations with AI on and general settings with it off. A tab outside the table leaves the
  // selection alone.
  if (auto page = tabToPage(index, aiFeaturesEnabled())) setSelectedIndex(*page);
}

void MainNavigationController::setSelectedIndex(int index) {
  // The table is rebuilt for this check, so the index kFixedPageCount is accepted only while AI
  // features are on.
  if (index < 0 || index >= static_cast<int>(pages().size())) return;
  if (selectedIndex_ == index) return;
  selectedIndex_ = index;
  Q_EMIT selectedIndexChanged(index);
}

bool MainNavigationController::aiFeaturesEnabled() const {
  if (!services_.aiFeaturesEnabled) return true;
  try {
    return services_.aiFeaturesEnabled();
  } catch (...) {
    return true;
  }
}

std::vector<PageEntry> MainNavigationController::pages() const {
  std::vector<PageEntry> entries;
  // The AI switch adds or drops only the last index, so the other pages keep theirs.
  const int count = kFixedPageCount + (aiFeaturesEnabled() ? 1 : 0);
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<NavigationPageRegistry> registry = services_.pages;
    // Nothing is built yet. Each entry shares ownership of the registry and copies its index, so
    // its builder still works after the controller is gone.
    entries.push_back(PageEntry{i, describePage(i).title, [registry, i] { return registry->build(i); }});
  }
  return entries;
}

const std::vector<VadavuvDestination>& MainNavigationController::destinations() const {
  const l10n::AppLocalizations* l = l10n::AppLocalizations::of();
  const QString language = l ? l->localeName() : QStringLiteral("en");
  // Labels are translated when the table is made, so a new language means a new table. The rebuild
  // replaces the entries behind the returned reference; don't keep pointers to single entries
  // across a language change.
  if (!destinations_ || destinationsLanguage_ != language) {
    destinationsLanguage_ = language;
    destinations_ = std::vector<VadavuvDestination>{
        destination(l10n::uiText(l10n::ShellText::pageHome), LucideIcon::house),
        destination(l10n::uiText(l10n::ShellText::pageExplore), LucideIcon::chartLine,
                    {destination(l10n::uiText(l10n::ShellText::pageSessions), LucideIcon::bike),
                     destination(l10n::uiText(l10n::ShellText::pageSleep), LucideIcon::bed),
                     destination(l10n::uiText(l10n::ShellText::pageMetrics), LucideIcon::chartLine)}),
        destination(l10n::uiText(l10n::ShellText::pagePlanning), LucideIcon::calendarDays),
        destination(l10n::uiText(l10n::ShellText::pageIntegrations), LucideIcon::plug),
        destination(l10n::uiText(l10n::ShellText::pageSettings), LucideIcon::settings,
                    {destination(l10n::uiText(l10n::ShellText::pageGeneral), LucideIcon::settings),
                     destination(l10n::uiText(l10n::ShellText::pageCustomMetrics), LucideIcon::chartLine),
                     destination(l10n::uiText(l10n::ShellText::pageTags), LucideIcon::tags),
                     destination(l10n::uiText(l10n::ShellText::pageCustomScripts), LucideIcon::fileCode)}),
    };
  }
  return *destinations_;
}

// The order here must match the arrays in tabToPage and the numbers in pageToTab, since a tab is
// known only by its position.
std::vector<VadavuvDestination> MainNavigationController::getMobileDestinations(bool aiEnabled) {
  std::vector<VadavuvDestination> list;
  list.push_back(destination(l10n::uiText(l10n::ShellText::pageHome), LucideIcon::house));
  if (aiEnabled) list.push_back(destination(QStringLiteral("vadavuv.ai"), LucideIcon::sparkles));
  list.push_back(destination(l10n::uiText(l10n::ShellText::pageIntegrations), LucideIcon::plug));
  list.push_back(destination(l10n::uiText(l10n::ShellText::pageSettings), LucideIcon::settings));
  return list;
}

std::optional<int> MainNavigationController::tabToPage(int tab, bool aiEnabled) {
  static constexpr int withAi[] = {kHomePage, kAssistantPage, kIntegrationsPage, kGeneralSettingsPage};
  static constexpr int withoutAi[] = {kHomePage, kIntegrationsPage, kGeneralSettingsPage};
  if (aiEnabled) {
    // The bounds 4 and 3 are the lengths of the two arrays; a new tab changes both the array and
    // its bound.
    if (tab < 0 || tab >= 4) return std::nullopt;
    return withAi[tab];
  }
  if (tab < 0 || tab >= 3) return std::nullopt;
  return withoutAi[tab];
}

// Reverses tabToPage for pages that have a tab. Any other page gives 0, the Home tab, so going
// from page to tab and back can end on Home: the assistant page with AI off does.
int MainNavigationController::pageToTab(int page, bool aiEnabled) {
  if (aiEnabled) {
    if (page == kAssistantPage) return 1;
    if (page == kIntegrationsPage) return 2;
    if (page == kGeneralSettingsPage) return 3;
    return 0;
  }
  if (page == kIntegrationsPage) return 1;
  if (page == kGeneralSettingsPage) return 2;
  return 0;
}

void MainNavigationController::runDashboardRefreshAction() {
  if (selectedIndex_ != kHomePage) return;
  const std::shared_ptr<DashboardRefreshTarget>& home = services_.homeDashboard;
  if (!home || isRefreshingDashboard_) return;
  QPointer<QWidget> context = services_.navigatorContext ? services_.navigatorContext() : nullptr;
  if (!context) return;
  if (home->isLoading()) return;
  // Set before refresh is called, because the target may call back before it returns; setting it
  // later would leave the flag on and block further refreshes.
  isRefreshingDashboard_ = true;
  QPointer<MainNavigationController> self(this);
  // The refresh may end after the widget or the controller is destroyed, so both are held as
  // QPointers. The error is logged even when no widget is left to show it over.
  auto finish = [self, context](std::optional<QString> error) {
    if (error) {
      getLogger().error(QStringLiteral("Dashboard refresh shortcut failed"), *error);
      if (context) {
        ui::showVadavuvErrorSnackbar(context, l10n::uiText(l10n::NoticeText::failureDashboardTitle),
                                     l10n::uiText(l10n::NoticeText::failureRefreshDashboard));
      }
    }
    if (self) self->isRefreshingDashboard_ = false;
  };
  try {
    home->refresh(finish);
  } catch (const std::exception& e) {
    // A throw is routed through the same ending, otherwise the running flag would stay on.
    finish(QString::fromUtf8(e.what()));
  } catch (...) {
    finish(QStringLiteral("unknown error"));
  }
}

void MainNavigationController::didChangeAppLifecycleState(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) return;
  Q_EMIT changed();
  // A scheduler passed in through services_ may run the task after the controller is gone, so the
  // task checks this pointer first.
  QPointer<MainNavigationController> self(this);
  schedule(100, [self] {
    if (!self || !self->focusTarget_) return;
    // A shell out of sight (the onboarding wizard in its place) takes nothing.
    if (!self->focusTarget_->isVisible()) return;
    // The shell takes the keys back only when they went nowhere useful: a field inside the
    // pages, or a dialog over the window, keeps what the user was typing into.
    QWidget* focused = QApplication::focusWidget();
    // With no focused widget this test and the loop below both pass through, and the shell takes
    // the focus.
    if (focused && (focused == self->focusTarget_ || self->focusTarget_->isAncestorOf(focused) ||
                    focused->window() != self->focusTarget_->window()))
      return;
    // So does a sheet open over the pages (a phone's templates search being typed into).
    for (QWidget* w = focused; w; w = w->parentWidget())
      if (qobject_cast<ui::WindowSheet*>(w)) return;
    self->focusTarget_->setFocus(Qt::OtherFocusReason);
  });
}

void MainNavigationController::schedule(int ms, std::function<void()> task) {
  if (services_.schedule) {
    services_.schedule(ms, std::move(task));
    return;
  }
  // Giving this as the context makes Qt drop the task if the controller is destroyed first.
  QTimer::singleShot(ms, this, std::move(task));
}

}  // namespace vadavuv::navigation

#include "moc_main_navigation_controller.cpp"
