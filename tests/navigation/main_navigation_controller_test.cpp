/*
 * Drives the controller through the callbacks in Services and reads back the sidebar state, the
 * selected page, the hot keys, the dashboard refresh and the keyboard focus. No test waits for a
 * timer: the width debounce is flushed by hand, and tasks given to the schedule callback are
 * collected in a vector and run when the test chooses. Screen changes carry a tab number in the
 * phone layout and a page number on the desktop, and several tests depend on that difference. The
 * focus tests skip themselves where the platform gives no keyboard focus.
 */
#include "navigation/main_navigation_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <optional>

#include "navigation/empty_feature_page.h"
#include "navigation/navigation_test_support.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/window_sheet.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

namespace vadavuv::navigation {
namespace {

using testing::FakeHotKeys;

TEST(MainNavigationController, FirstDesktopWidthExpandsTheSidebarFrom1200Only) {
  struct Case {
    double width;
    bool expanded;
  };
  // 1200 and 1199 sit on either side of the limit, which shows that 1200 itself still expands.
  for (const Case c : {Case{1200, true}, Case{1199, false}, Case{1600, true}, Case{700, false}}) {
    MainNavigationController controller;
    controller.initializeWindowWidth(c.width);
    EXPECT_EQ(controller.isNavigationExpanded(), c.expanded) << c.width;
    EXPECT_EQ(controller.windowWidth(), c.width);
    // Only the first width counts.
    controller.initializeWindowWidth(c.expanded ? 800 : 1500);
    // The second width lies on the other side of 1200 (800 after 1600, 1500 after 700), so a
    // second call that took effect would flip this value.
    EXPECT_EQ(controller.isNavigationExpanded(), c.expanded) << c.width;
    EXPECT_EQ(controller.windowWidth(), c.width);
  }
}

TEST(MainNavigationController, NarrowingCollapsesAfterTheDebounceAndWideningNeverExpands) {
  MainNavigationController controller;
  controller.initializeWindowWidth(1400);
  ASSERT_TRUE(controller.isNavigationExpanded());

  controller.updateWindowWidth(1100);
  controller.updateWindowWidth(1000);
  // Nothing happens before the 150 ms timer fires.
  EXPECT_TRUE(controller.hasPendingWidthUpdate());
  EXPECT_TRUE(controller.isNavigationExpanded());
  EXPECT_EQ(controller.windowWidth(), 1400);
  // Applies the waiting width at once instead of letting the timer run. Of the burst 1100, 1000
  // only the last value was kept, so the controller goes from 1400 straight to 1000 and collapses.
  controller.flushPendingWidthUpdate();
  EXPECT_FALSE(controller.hasPendingWidthUpdate());
  EXPECT_EQ(controller.windowWidth(), 1000);  // only the last width of the burst
  EXPECT_FALSE(controller.isNavigationExpanded());

  // 1400 is the width that opened the sidebar at the start of this test, yet coming back to it
  // leaves the sidebar shut. After a collapse it takes the toggle to open it again.
  controller.updateWindowWidth(1400);
  controller.flushPendingWidthUpdate();
  EXPECT_EQ(controller.windowWidth(), 1400);
  EXPECT_FALSE(controller.isNavigationExpanded());
  controller.toggleNavigationExpanded();
  EXPECT_TRUE(controller.isNavigationExpanded());
}

TEST(MainNavigationController, TheSidebarComesBackAsTheLastRunLeftIt) {
  // What the preferences keep between runs.
  std::optional<bool> kept;
  // Each call makes a new Services whose two callbacks read and write the same variable, so
  // controllers made one after another share it as successive runs would. The variable starts
  // empty, which is a first run with nothing stored; there the width decides, and 1000 gives a
  // shut sidebar.
  auto services = [&kept] {
    MainNavigationController::Services s;
    s.storedNavigationExpanded = [&kept] { return kept; };
    s.storeNavigationExpanded = [&kept](bool expanded) { kept = expanded; };
    return s;
  };
  {
    MainNavigationController first(services());
    first.initializeWindowWidth(1000);
    EXPECT_FALSE(first.isNavigationExpanded());
    first.toggleNavigationExpanded();
    EXPECT_EQ(kept, true);
  }
  struct Case {
    double firstWidth;  // a maximised window is laid out at its normal size first
    bool kept;
    bool expanded;
  };
  // The stored state wins over the width in both directions: 1000 opens with true stored although
  // it is under 1200, and 1600 stays shut with false stored although it is over it.
  for (const Case c : {Case{1000, true, true}, Case{1366, true, true}, Case{1600, false, false}, Case{700, false, false}}) {
    kept = c.kept;
    MainNavigationController next(services());
    next.initializeWindowWidth(c.firstWidth);
    EXPECT_EQ(next.isNavigationExpanded(), c.expanded) << c.firstWidth << (c.kept ? " kept open" : " kept shut");
    // Applying the first width must not be written back, or a narrow first layout could replace
    // what the user chose in the run before.
    EXPECT_EQ(kept, c.kept) << "the first width overwrote the kept state";
  }
  // Narrowing still collapses, and the next run starts so.
  kept = true;
  MainNavigationController narrowed(services());
  narrowed.initializeWindowWidth(1400);
  narrowed.updateWindowWidth(1000);
  narrowed.flushPendingWidthUpdate();
  EXPECT_FALSE(narrowed.isNavigationExpanded());
  EXPECT_EQ(kept, false);
}

TEST(MainNavigationController, PhoneTabsMapToPagesAndBack) {
  struct Case {
    bool ai;
    int tab;
    std::optional<int> page;
  };
  // With AI on, the assistant (page 10) takes tab 1 and moves the later tabs along by one: page 5
  // is tab 2 with AI and tab 1 without. A tab below 0 or past the last one gives no page, and the
  // last one is 3 with AI but 2 without.
  const Case cases[] = {{true, 0, 0},  {true, 1, 10}, {true, 2, 5},  {true, 3, 6},  {true, 4, std::nullopt},
                        {true, -1, std::nullopt},     {false, 0, 0}, {false, 1, 5}, {false, 2, 6},
                        {false, 3, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(MainNavigationController::tabToPage(c.tab, c.ai), c.page) << c.ai << " tab " << c.tab;
    // The way back is checked only for tabs that have a page, since an empty optional must not be
    // dereferenced.
    if (c.page) {
      EXPECT_EQ(MainNavigationController::pageToTab(*c.page, c.ai), c.tab);
    }
  }
  // Pages without a tab mark Home.
  for (int page : {1, 2, 3, 4, 7, 8, 9}) {
    EXPECT_EQ(MainNavigationController::pageToTab(page, true), 0);
    EXPECT_EQ(MainNavigationController::pageToTab(page, false), 0);
  }
}

TEST(MainNavigationController, ScreenChangesAreTabsOnPhonesAndPagesOnTheDesktop) {
  bool ai = true;
  MainNavigationController::Services services;
  // The flag is captured by reference, so the controller sees it change later in the test without
  // being made again. The same tab 1 then leads to page 10 before the change and to page 5 after
  // it.
  services.aiFeaturesEnabled = [&ai] { return ai; };
  MainNavigationController controller(services);

  controller.setMobileLayout(true);
  controller.handleScreenChanged(1);
  EXPECT_EQ(controller.selectedIndex(), 10);
  controller.handleScreenChanged(4);  // no such tab
  EXPECT_EQ(controller.selectedIndex(), 10);
  ai = false;
  controller.handleScreenChanged(1);
  EXPECT_EQ(controller.selectedIndex(), 5);
  controller.handleScreenChanged(3);
  EXPECT_EQ(controller.selectedIndex(), 5);

  controller.setMobileLayout(false);
  // Outside the phone layout the number is the page itself, so 7 is accepted although no tab leads
  // to it.
  controller.handleScreenChanged(7);
  EXPECT_EQ(controller.selectedIndex(), 7);
  controller.handleScreenChanged(10);  // the assistant page is gone with AI off
  EXPECT_EQ(controller.selectedIndex(), 7);
}

TEST(MainNavigationController, ThePageTableHasTheAssistantWhileAiIsOnAndEmptyPagesSayWhatComes) {
  MainNavigationController plain;  // no settings: AI counts as on
  EXPECT_TRUE(plain.aiFeaturesEnabled());
  EXPECT_EQ(plain.pages().size(), 11u);
  ASSERT_EQ(MainNavigationController::getMobileDestinations(true).size(), 4u);
  EXPECT_EQ(MainNavigationController::getMobileDestinations(true)[1].label, "vadavuv.ai");

  MainNavigationController::Services services;
  // A settings callback that throws counts as AI on, the same as having no callback. The exception
  // must be caught inside aiFeaturesEnabled, or it would end this test.
  services.aiFeaturesEnabled = []() -> bool { throw std::runtime_error("settings not loaded"); };
  EXPECT_TRUE(MainNavigationController(services).aiFeaturesEnabled());
  services.aiFeaturesEnabled = [] { return false; };
  MainNavigationController off(services);
  const auto pages = off.pages();
  ASSERT_EQ(pages.size(), 10u);
  const QStringList titles = {"Home", "Sessions", "Sleep", "Metrics", "Planning", "Integrations",
                              "General", "Custom Metrics", "Tags", "Custom Scripts"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The built page has no parent here, so the unique_ptr deletes it at the end of each turn.
    std::unique_ptr<QWidget> page(pages[i].build());
    auto* empty = qobject_cast<EmptyFeaturePage*>(page.get());
    ASSERT_TRUE(empty) << i;
    EXPECT_EQ(empty->title(), titles[static_cast<int>(i)]);
    EXPECT_FALSE(empty->comingText().isEmpty());
  }
}

TEST(MainNavigationController, DesktopDestinationsAndTheirSharedGlyphs) {
  MainNavigationController controller;
  // Held by reference because the last check compares addresses; a copy would always differ from
  // the controller's own list.
  const auto& d = controller.destinations();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].label, "Home");
  EXPECT_EQ(d[1].label, "Explore");
  ASSERT_EQ(d[1].subDestinations.size(), 3u);
  EXPECT_EQ(d[1].subDestinations[0].icon, ui::LucideIcon::bike);
  EXPECT_EQ(d[1].icon, d[1].subDestinations[2].icon);  // Explore and Metrics
  ASSERT_EQ(d[4].subDestinations.size(), 4u);
  EXPECT_EQ(d[4].icon, d[4].subDestinations[0].icon);  // Settings and General
  EXPECT_EQ(d[1].icon, d[4].subDestinations[1].icon);  // Custom Metrics
  EXPECT_EQ(&d, &controller.destinations());           // made once
}

TEST(MainNavigationController, HotKeysRunThePaletteAndTheRefreshAndAreRemovedOnClose) {
  auto keys = std::make_shared<FakeHotKeys>();
  int palette = 0, refresh = 0;
  MainNavigationController::Services services;
  services.hotKeys = keys;
  services.openCommandPalette = [&] { ++palette; };
  services.refreshDashboard = [&] { ++refresh; };
  MainNavigationController controller(services);
  // The shortcuts are tried only after onInit, which registers them with the hot-key service.
  controller.onInit();
  EXPECT_TRUE(keys->trigger("Ctrl+Shift+P"));
  EXPECT_TRUE(keys->trigger("Ctrl+R"));
  EXPECT_EQ(palette, 1);
  EXPECT_EQ(refresh, 1);
  // onClose has to take back both registrations: no key may be left, and two removals are
  // recorded, one for each shortcut.
  controller.onClose();
  EXPECT_TRUE(keys->keys.empty());
  EXPECT_EQ(keys->unregistered.size(), 2u);

  // A hot-key service that fails leaves the application without them.
  auto broken = std::make_shared<FakeHotKeys>();
  broken->failRegistration = true;
  services.hotKeys = broken;
  MainNavigationController withoutKeys(services);
  // Both ends are tried, because onClose also has to cope with an onInit whose registrations
  // failed.
  EXPECT_NO_THROW(withoutKeys.onInit());
  EXPECT_NO_THROW(withoutKeys.onClose());
}

// A dashboard whose refresh does not finish by itself. refresh counts the start and keeps the
// finish callback, so a test can hold the refresh open, try a second one meanwhile, and then end
// it through done: with a text for a failure, with nullopt for success.
class FakeDashboard : public DashboardRefreshTarget {
 public:
  bool isLoading() const override { return loading; }
  void refresh(std::function<void(std::optional<QString>)> finish) override {
    ++runs;
    done = std::move(finish);
  }
  bool loading = false;
  int runs = 0;
  std::function<void(std::optional<QString>)> done;
};

TEST(MainNavigationController, DashboardRefreshRunsOnHomeOnlyOnceAtATimeAndReportsFailure) {
  QWidget host;
  host.resize(900, 820);
  // Installed on the same widget that navigatorContext returns, which is also where the test later
  // looks for the toast.
  auto* toaster = ui::VadavuvToaster::install(&host);
  auto dashboard = std::make_shared<FakeDashboard>();
  MainNavigationController::Services services;
  services.homeDashboard = dashboard;
  services.navigatorContext = [&] { return &host; };
  MainNavigationController controller(services);

  // The conditions that block a refresh are tried one at a time: another page selected, then Home
  // while it is loading, then a refresh already running. After the first two, runs is still 0.
  controller.handleScreenChanged(3);
  controller.runDashboardRefreshAction();
  EXPECT_EQ(dashboard->runs, 0);  // not on Home
  controller.handleScreenChanged(0);
  dashboard->loading = true;
  controller.runDashboardRefreshAction();
  EXPECT_EQ(dashboard->runs, 0);  // the home page is loading
  dashboard->loading = false;

  controller.runDashboardRefreshAction();
  controller.runDashboardRefreshAction();  // a second Ctrl+R while the first runs
  EXPECT_EQ(dashboard->runs, 1);
  EXPECT_TRUE(controller.isRefreshingDashboard());
  // The text marks the refresh as failed but is not shown: the toast carries its own fixed
  // message. The running state has to be cleared on failure too, or no later refresh could start.
  dashboard->done(QStringLiteral("sync failed"));
  EXPECT_FALSE(controller.isRefreshingDashboard());
  const auto toast = test::shownToast(&host);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->title, "Dashboard");
  EXPECT_EQ(toast->message, "Could not refresh dashboard data.");
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::error));

  controller.runDashboardRefreshAction();  // runs again after a failure
  EXPECT_EQ(dashboard->runs, 2);
  // The earlier error toast is hidden first; otherwise the final check could find that one and
  // could not show that a successful refresh stays silent.
  toaster->hideToast();
  dashboard->done(std::nullopt);
  EXPECT_FALSE(test::shownToast(&host));
}

TEST(MainNavigationController, ResumeNotifiesAndAsksForFocusOnlyWhenItIsMissing) {
  std::vector<std::function<void()>> scheduled;
  MainNavigationController::Services services;
  // Tasks are kept instead of run, which lets the test move the focus between the resume and the
  // delayed check.
  services.schedule = [&](int ms, std::function<void()> task) {
    EXPECT_EQ(ms, 100);
    scheduled.push_back(std::move(task));
  };
  MainNavigationController controller(services);
  QWidget window;
  auto* target = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  controller.setFocusTarget(target);
  int notified = 0;
  QObject::connect(&controller, &MainNavigationController::changed, [&] { ++notified; });

  controller.didChangeAppLifecycleState(Qt::ApplicationInactive);
  EXPECT_TRUE(scheduled.empty());
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  // The count was connected before the Inactive call, so that call added nothing, and the two
  // Active calls account for the two notifications and the two tasks.
  EXPECT_EQ(notified, 2);
  ASSERT_EQ(scheduled.size(), 2u);
  other->setFocus();
  if (QApplication::focusWidget() != other) GTEST_SKIP() << "no keyboard focus on this platform";
  // Where the focus belongs is decided when the task runs, not when it is scheduled: the focus
  // went to other after scheduling, and the task still moves it. other is a sibling of the target,
  // not inside it, so it does not count as focus in the pages.
  scheduled[0]();
  EXPECT_TRUE(target->hasFocus() || QApplication::focusWidget() == target);
  scheduled[1]();  // already focused: nothing changes
  EXPECT_EQ(QApplication::focusWidget(), target);
}

// A user who comes back to the window mid-word keeps typing where they were: a field inside the
// pages holds its focus, as does a dialog open over the window.
TEST(MainNavigationController, ResumeLeavesTheFocusInAFieldOfThePagesOrADialog) {
  std::vector<std::function<void()>> scheduled;
  MainNavigationController::Services services;
  services.schedule = [&](int, std::function<void()> task) { scheduled.push_back(std::move(task)); };
  MainNavigationController controller(services);
  QWidget window;
  auto* pages = new QWidget(&window);
  pages->setFocusPolicy(Qt::StrongFocus);
  auto* field = new QLineEdit(pages);
  window.show();
  QApplication::setActiveWindow(&window);
  controller.setFocusTarget(pages);
  field->setFocus();
  if (QApplication::focusWidget() != field) GTEST_SKIP() << "no keyboard focus on this platform";
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  ASSERT_EQ(scheduled.size(), 1u);
  // Here the focused field is a child of the target. Focus anywhere inside the pages counts as
  // present, so the task must not pull it up to pages itself.
  scheduled[0]();
  EXPECT_EQ(QApplication::focusWidget(), field);

  // The next case puts the focus in a second window. dialogField is outside pages, as other was in
  // the test above, but an open dialog keeps its focus.
  QWidget dialog(&window, Qt::Dialog);
  auto* dialogField = new QLineEdit(&dialog);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialogField->setFocus();
  if (QApplication::focusWidget() != dialogField) GTEST_SKIP() << "no focus in a second window here";
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  ASSERT_EQ(scheduled.size(), 2u);
  scheduled[1]();
  EXPECT_EQ(QApplication::focusWidget(), dialogField);
  dialog.hide();

  // A sheet open over the pages, its search field typed into (the phone's templates sheet).
  QApplication::setActiveWindow(&window);
  // The dialog is hidden and the main window active again by now, so the dialog plays no part in
  // this case and the sheet alone has to keep the focus.
  auto* sheet = new ui::WindowSheet(&window, {});
  auto* sheetField = new QLineEdit(sheet->panel());
  sheet->column()->addWidget(sheetField);
  sheet->open();
  sheetField->setFocus();
  if (QApplication::focusWidget() != sheetField) GTEST_SKIP() << "no focus in the sheet here";
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  // One vector serves all three cases, so the tasks pile up and the third resume is entry 2.
  ASSERT_EQ(scheduled.size(), 3u);
  scheduled[2]();
  EXPECT_EQ(QApplication::focusWidget(), sheetField) << "the pages behind the sheet took the keys";
}

}  // namespace
}  // namespace vadavuv::navigation

namespace vadavuv::navigation {
namespace {

// With a page in the shell's place (the onboarding wizard), the keys stay in its field.
TEST(MainNavigationController, ResumeLeavesTheFocusAloneWhileTheShellIsHidden) {
  std::vector<std::function<void()>> scheduled;
  MainNavigationController::Services services;
  services.schedule = [&](int, std::function<void()> task) { scheduled.push_back(std::move(task)); };
  MainNavigationController controller(services);
  QWidget window;
  auto* pages = new QWidget(&window);
  pages->setFocusPolicy(Qt::StrongFocus);
  auto* wizardField = new QLineEdit(&window);
  window.show();
  // The target is hidden while wizardField, its sibling, stays visible. With a visible target this
  // arrangement would lose the focus to it on resume, so the hidden state is what keeps the keys
  // in the field.
  pages->hide();
  QApplication::setActiveWindow(&window);
  controller.setFocusTarget(pages);
  wizardField->setFocus();
  if (QApplication::focusWidget() != wizardField) GTEST_SKIP() << "no keyboard focus on this platform";
  controller.didChangeAppLifecycleState(Qt::ApplicationActive);
  ASSERT_EQ(scheduled.size(), 1u);
  scheduled[0]();
  EXPECT_EQ(QApplication::focusWidget(), wizardField);
}

}  // namespace
}  // namespace vadavuv::navigation
