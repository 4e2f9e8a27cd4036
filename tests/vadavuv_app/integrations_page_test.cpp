// The sidebar's Integrations page through the shell: the list at desktop and phone widths, the
// chosen integration's page beside the list or pushed, and the manual sync from its page.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "integrations/base_sync.h"
#include "integrations/screens/base_integration_info_page.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/screens/integrations_page.h"
#include "l10n/locale_provider.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_navigator.h"
#include "navigation/page_table.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/event_driving.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/widget_test_helpers.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/shell_test_data.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Starts the whole VadavuvApp on shell test data, opens its Integrations entry and works the page
// with synthetic taps and clicks. Each test calls start first, takes the visible list from page()
// and taps a row by index, where 1 is Polar and 2 is Garmin. Dialogs are read and answered by an
// open hook while the click that opened them is still being handled. Connection flags and
// callbacks belong to the app services and not to the widgets, so tests put back what they change
// and TearDown clears the chosen integration.
class IntegrationsPageShellTest : public ::testing::TestWithParam<int> {
 protected:
  void start(int width) {
    root = std::make_unique<VadavuvApp>(std::nullopt, std::nullopt,
                                        [](const std::optional<QString>&) { return shellOnlyData(); });
    root->resize(width, 900);
    root->show();
    root->start();
    // The navigator is looked up inside content(), so the app must have finished initializing
    // first.
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleShell();
    navigator = root->content()->findChild<navigation::PageNavigator*>();
    ASSERT_NE(navigator, nullptr);
    auto navigation = app::appServices().shell.navigation;
    // The index means a tab in the mobile layout and a page otherwise. pageToTab translates it and
    // needs the AI flag, because the tab's position can depend on it.
    navigation->handleScreenChanged(
        navigation->isMobileLayout()
            ? navigation::MainNavigationController::pageToTab(navigation::kIntegrationsPage, navigation->aiFeaturesEnabled())
            : navigation::kIntegrationsPage);
    settleShell();
  }
  void TearDown() override {
    // The hook is static and its closures refer to a test's locals. A test that returned early on
    // a failed ASSERT may have left one behind, so it is cleared before anything else.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    // The selection lives in the services, so destroying root would not clear it and the next test
    // could start with a page already open.
    appServices().integrations.page->setSelectedIntegration(std::nullopt);
    root.reset();
    settleShell();
  }
  integrations::IntegrationsPage* page() const {
    // The widget tree may hold more than one such page; the first visible one is meant, and null
    // tells that none is shown.
    for (auto* p : root->findChildren<integrations::IntegrationsPage*>())
      if (p->isVisible()) return p;
    return nullptr;
  }
  void tap(QWidget* row) {
    auto* tile = qobject_cast<ui::VadavuvListTile*>(row);
    ASSERT_NE(tile, nullptr);
    // Only the release is sent, straight to the tile. This skips hit testing, so the row need not
    // be scrolled into view or lie uncovered.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tile, &release);
    settleShell();
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  // Owned by root's widget tree, so it is invalid once TearDown has reset root.
  navigation::PageNavigator* navigator = nullptr;
};

// The page's parts as shown now, by name: the phone's one list, the wide layout's list column
// and the integration's own page beside it.
QWidget* shownPart(QWidget* page, const char* name) {
  // Several widgets may share a name while only one layout is shown, so a plain findChild could
  // return a hidden one.
  for (QWidget* part : page->findChildren<QWidget*>(QString::fromLatin1(name))) {
    if (part->isVisible()) return part;
  }
  return nullptr;
}

TEST_P(IntegrationsPageShellTest, TheListOpensTheChosenIntegrationsPage) {
  start(GetParam());
  // Two measures are in play: phone goes by the window's width, narrow below by the list's own
  // width, which can be smaller than the window's.
  const bool phone = GetParam() < 850;
  integrations::IntegrationsPage* list = page();
  ASSERT_NE(list, nullptr) << "the Integrations entry shows no integrations page";
  // The narrow list must be there exactly when the list is under 900 wide. At a window of 500 it
  // is; at 1600 it depends on the room the shell leaves, so the width is measured.
  EXPECT_EQ(shownPart(list, "integrationsNarrowList") != nullptr, list->width() < 900);
  const bool narrow = list->width() < 900;
  // Fatal on purpose: the lines below index rows up to 4.
  ASSERT_EQ(list->rows().size(), 5u);
  EXPECT_EQ(list->rows()[0]->objectName(), "integrationRow_oura");
  EXPECT_EQ(list->rows()[3]->objectName(), "integrationRow_intervals");
  EXPECT_EQ(list->rows()[4]->objectName(), "integrationRow_apple_health") << "inactive, under the four";

  tap(list->rows()[2]);  // Garmin Connect
  integrations::BaseIntegrationInfoPage* info = root->findChild<integrations::BaseIntegrationInfoPage*>(
      QStringLiteral("integrationInfoPage_garmin"));
  ASSERT_NE(info, nullptr);
  if (narrow) {
    // In the narrow layout the page is pushed onto the navigator, so the depth rises to 1.
    EXPECT_EQ(navigator->depth(), 1);
  } else {
    // The column's width is animated; read before the end it would be somewhere on the way to 400.
    test::finishAnimations(list);
    settleShell();
    ASSERT_TRUE(shownPart(list, "integrationsListColumn"));
    EXPECT_EQ(shownPart(list, "integrationsListColumn")->width(), 400);
  }
  // No coordinator under the test runner: the web flow only, said in the box.
  auto* box = info->findChild<ui::VadavuvTextInfoBox*>(QStringLiteral("connectionInfoBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->textLabel()->text().contains("Native connection is not available on this platform yet."));
  EXPECT_NE(info->findChild<QWidget*>(QStringLiteral("webFlowButton")), nullptr);
  EXPECT_EQ(info->findChild<QWidget*>(QStringLiteral("manualSyncButton")), nullptr);
  EXPECT_NE(info->findChild<QWidget*>(QStringLiteral("historicalImportSection")), nullptr);
  // Compares presence with the layout: the close button exists beside the list on a desktop and is
  // absent on a phone.
  EXPECT_EQ(info->findChild<QWidget*>(QStringLiteral("integrationInfoClose")) != nullptr, !phone);
  EXPECT_FALSE(info->findChildren<QWidget*>(QStringLiteral("metricType")).isEmpty());

  // Connected: Manual Sync runs the dispatcher over the chosen range.
  auto controller = appServices().integrations.garmin;
  // Sets the observable flag directly, with no real connection. The page exchanges its buttons in
  // answer, so they are looked up again after the shell has settled.
  controller->connected.set(true);
  settleShell();
  auto* sync = info->findChild<ui::VadavuvButton*>(QStringLiteral("manualSyncButton"));
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(info->findChild<QWidget*>(QStringLiteral("connectButton")), nullptr);
  bool sawPicker = false;
  // Runs inside sync->click(), so sawPicker is already set when the click returns. Picking Cancel
  // keeps a sync from starting.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
    sawPicker = dialog->findChild<QWidget*>(QStringLiteral("manualSyncPicker")) != nullptr;
    kit->pick(0);  // Cancel
  });
  sync->click();
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  EXPECT_TRUE(sawPicker);
  // The controller belongs to the services and not to this page, so the flag is put back.
  controller->connected.set(false);
  settleShell();

  if (!narrow) {
    auto* close = info->findChild<ui::VadavuvIconButton*>(QStringLiteral("integrationInfoClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    settleShell();
    // Closing widens the list column with an animation too, so its end is awaited before the width
    // is read.
    test::finishAnimations(list);
    settleShell();
    EXPECT_EQ(shownPart(list, "integrationView"), nullptr);
    ASSERT_TRUE(shownPart(list, "integrationsListColumn"));
    // This branch was entered with a list at least 900 wide, so at that width the smaller value is
    // 640.
    EXPECT_EQ(shownPart(list, "integrationsListColumn")->width(), std::min(640, list->width()));
  }
}

// "Use Web Flow Instead" tells what happened: the flow opened in the browser, or no browser
// could be opened, with the address to open by hand and a button that copies it.
TEST_P(IntegrationsPageShellTest, TheWebFlowSaysWhetherABrowserOpenedAndElseOffersTheAddress) {
  start(GetParam());
  integrations::IntegrationsPage* list = page();
  ASSERT_NE(list, nullptr);
  tap(list->rows()[2]);  // Garmin Connect
  auto* info = root->findChild<integrations::BaseIntegrationInfoPage*>(QStringLiteral("integrationInfoPage_garmin"));
  ASSERT_NE(info, nullptr);
  test::finishAnimations(list);
  settleShell();
  auto services = appServices().integrations.screens;
  // Kept so that the replaced callback can be put back after the loop; the test's own closures
  // refer to locals.
  const auto kept = services->openWebFlow;
  const QUrl address(QStringLiteral("https://vadavuv.example/oauth-start/garmin"));
  struct Case {
    bool browserOpens;
    const char* title;
  };
  for (const Case c : {Case{true, "Continue in Browser"}, Case{false, "No Browser Opened"}}) {
    QStringList asked;
    // asked is held by reference and lives for one pass only; the next pass installs a new
    // closure. The address and the case are copied.
    services->openWebFlow = [&asked, address, c](const QString& service) {
      asked << service;
      // Throwing is how the callback reports that no browser opened, and the exception carries the
      // address to the page.
      if (!c.browserOpens) throw integrations::BrowserNotOpened(address);
    };
    auto* web = info->findChild<QWidget*>(QStringLiteral("webFlowButton"));
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(web->isVisible());
    ui::testing::sendClick(web);
    settleShell();
    // One click asks exactly once, with the service's name.
    EXPECT_EQ(asked, QStringList{QStringLiteral("garmin")});
    const auto toast = test::shownToast(info);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->title, QString::fromLatin1(c.title));
    if (c.browserOpens) {
      // With a browser open the address is of no use to the user, so the notice leaves it out, and
      // the copy button is not looked for.
      EXPECT_FALSE(toast->message.contains(address.toString()));
      continue;
    }
    EXPECT_TRUE(toast->message.contains(address.toString())) << toast->message.toStdString();
    EXPECT_FALSE(toast->message.contains(QStringLiteral("was opened"))) << toast->message.toStdString();
    auto* copy = toast->widget->findChild<QWidget*>(QStringLiteral("copyWebFlowAddress"));
    ASSERT_NE(copy, nullptr);
    // The clipboard is shared and could still hold the same address from the run at the other
    // width, so it is emptied before the copy.
    QGuiApplication::clipboard()->clear();
    ui::testing::sendClick(copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address.toString());
  }
  // Ends the use of the loop's closures in the shared services.
  services->openWebFlow = kept;
}

// A manual sync that fails says why on the page it was asked from. The shell's Garmin run has no
// account to sync with, so it fails.
TEST_P(IntegrationsPageShellTest, AFailedManualSyncShowsItsReason) {
  start(GetParam());
  integrations::IntegrationsPage* list = page();
  ASSERT_NE(list, nullptr);
  tap(list->rows()[2]);  // Garmin Connect
  auto* info = root->findChild<integrations::BaseIntegrationInfoPage*>(QStringLiteral("integrationInfoPage_garmin"));
  ASSERT_NE(info, nullptr);
  test::finishAnimations(list);
  settleShell();
  auto controller = appServices().integrations.garmin;
  controller->connected.set(true);
  settleShell();
  auto* sync = info->findChild<ui::VadavuvButton*>(QStringLiteral("manualSyncButton"));
  ASSERT_NE(sync, nullptr);
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    // Action 0 is Cancel, as the list test uses it; action 1 goes on with the sync. Dialogs
    // without the picker are left alone.
    if (dialog->findChild<QWidget*>(QStringLiteral("manualSyncPicker"))) qobject_cast<ui::VadavuvDialog*>(dialog)->pick(1);
  });
  ui::testing::sendClick(sync);
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  std::optional<test::ShownToast> toast;
  // The notice is read anew in each round and matched by title, so an earlier notice does not end
  // the wait. EXPECT and not ASSERT, so that the connected flag is still put back below.
  EXPECT_TRUE(waitUntil([&] {
    settleShell();
    toast = test::shownToast(info);
    return toast && toast->title == QStringLiteral("Sync Failed");
  })) << "no notice of the failed run";
  // Empty if the wait timed out without a notice. Only the start of the message is checked, since
  // the reason after the colon comes from the failed run.
  if (toast) {
    EXPECT_TRUE(toast->message.startsWith(QStringLiteral("Garmin Connect could not be synced: "))) << toast->message.toStdString();
  }
  controller->connected.set(false);
  settleShell();
}

// Import History on the Garmin and Polar pages opens that provider's account-export import dialog,
// with its own data types and date range, at most 500 px wide on a desktop and within a phone's
// window.
TEST_P(IntegrationsPageShellTest, ImportHistoryOpensThePagesOwnExportImportDialog) {
  start(GetParam());
  const bool phone = GetParam() < 850;
  integrations::IntegrationsPage* list = page();
  ASSERT_NE(list, nullptr);
  // A copy of what the dialog showed, since the dialog is closed by the time the checks run. The
  // flags start out opposite to the expected values, so one that was not read fails its check.
  struct Seen {
    QString title, description, noSelection;
    QStringList options;
    std::vector<bool> ticked;
    bool rangeShown = false, startShown = false, startEnabled = true, closeShown = false;
    ui::VadavuvDialogForm form = ui::VadavuvDialogForm::desktopAlert;
    int panelWidth = 0;
  };
  // Opens one provider's dialog and returns its snapshot. The result is empty if the page, its
  // button or an import form is not found, and the caller's ASSERT reports that.
  const auto openFrom = [&](int row, const char* key) -> std::optional<Seen> {
    tap(list->rows()[row]);
    auto* info = root->findChild<integrations::BaseIntegrationInfoPage*>(QStringLiteral("integrationInfoPage_") + key);
    if (!info) return std::nullopt;
    auto* button = info->findChild<ui::VadavuvButton*>(QStringLiteral("importHistoryButton"));
    if (!button) return std::nullopt;
    std::optional<Seen> seen;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
      auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
      auto* form = dialog->findChild<integrations::HistoricalImportForm*>();
      if (!kit || !form) return;
      // Lets layout and visibility catch up, as the hook may run before they are final.
      test::processPendingEvents();
      Seen s;
      s.form = kit->form();
      s.panelWidth = kit->panel()->width();
      s.title = form->findChild<QLabel*>(QStringLiteral("historicalImportTitle"))->text();
      s.noSelection = form->findChild<QLabel*>(QStringLiteral("historicalImportPath"))->text();
      // Options are numbered from 0 without a gap, so the first number not found ends the loop:
      // Garmin yields five entries, Polar four.
      for (int i = 0;; ++i) {
        auto* box = form->findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportOption%1").arg(i));
        if (!box) break;
        s.ticked.push_back(box->value());
      }
      s.rangeShown = form->findChild<QWidget*>(QStringLiteral("historicalImportRange"))->isVisible();
      auto* startButton = form->findChild<ui::VadavuvButton*>(QStringLiteral("historicalImportStart"));
      s.startShown = startButton->isVisible();
      s.startEnabled = startButton->isEnabled();
      s.closeShown = form->findChild<QWidget*>(QStringLiteral("historicalImportClose"))->isVisible();
      seen = s;
      kit->tapBarrier();  // a tap outside closes it
    });
    button->click();
    // The closure refers to seen, which goes out of scope when openFrom returns.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    settleShell();
    return seen;
  };
  const std::optional<Seen> garmin = openFrom(2, "garmin");
  ASSERT_TRUE(garmin) << "Import History opened no import dialog";
  EXPECT_EQ(garmin->title, QStringLiteral("Import Historical Garmin Connect Data"));
  EXPECT_EQ(garmin->noSelection, QStringLiteral("No file or folder selected"));
  // Garmin starts with just the first data type ticked, while Polar below starts with all four.
  EXPECT_EQ(garmin->ticked, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_TRUE(garmin->rangeShown);
  EXPECT_TRUE(garmin->startShown);
  EXPECT_FALSE(garmin->startEnabled) << "no export chosen yet";
  EXPECT_TRUE(garmin->closeShown);
  if (phone) {
    EXPECT_EQ(garmin->form, ui::VadavuvDialogForm::phoneDialog);
    // The phone's limit follows the window and the desktop's is fixed; with the phone parameter at
    // 500 both come to the same number.
    EXPECT_LE(garmin->panelWidth, GetParam());
  } else {
    EXPECT_EQ(garmin->form, ui::VadavuvDialogForm::desktopStyled);
    EXPECT_LE(garmin->panelWidth, 500);
  }

  // Garmin's page is still open here. The tap reaches Polar's row all the same, because it is sent
  // to the tile itself.
  const std::optional<Seen> polar = openFrom(1, "polar");
  ASSERT_TRUE(polar);
  EXPECT_EQ(polar->title, QStringLiteral("Import Historical Polar Data"));
  EXPECT_EQ(polar->noSelection, QStringLiteral("No file or directory selected"));
  EXPECT_EQ(polar->ticked, (std::vector<bool>{true, true, true, true}));
  if (phone) EXPECT_LE(polar->panelWidth, GetParam());
  else EXPECT_LE(polar->panelWidth, 500);
}

// The page's import line follows the run: its text and bar are set in place (never built again),
// and a burst of progress within one frame reaches them at most twice, the last of it kept.
TEST_P(IntegrationsPageShellTest, TheImportLineIsSetInPlaceAtMostOncePerFrameAndShowsTheLastProgress) {
  start(GetParam());
  integrations::IntegrationsPage* list = page();
  ASSERT_NE(list, nullptr);
  tap(list->rows()[2]);  // Garmin Connect
  auto* info = root->findChild<integrations::BaseIntegrationInfoPage*>(QStringLiteral("integrationInfoPage_garmin"));
  ASSERT_NE(info, nullptr);
  auto* line = info->findChild<QWidget*>(QStringLiteral("importProgress"));
  // QPointer becomes null when its widget is deleted, so the last check of the test can tell that
  // text and bar outlived the whole run.
  QPointer<QLabel> text = info->findChild<QLabel*>(QStringLiteral("importProgressText"));
  QPointer<QProgressBar> bar = info->findChild<QProgressBar*>(QStringLiteral("importProgressBar"));
  ASSERT_TRUE(line && text && bar);
  // isHidden looks at the line's own state, whatever its ancestors do.
  EXPECT_TRUE(line->isHidden());

  auto& state = appServices().integrations.garmin->import.state;
  state.isImporting.set(true);
  ASSERT_TRUE(waitUntil([&] { return !line->isHidden(); }));
  EXPECT_EQ(text->text(), QStringLiteral("Importing..."));
  int barSets = 0, textSets = 0;
  // valueChanged fires only when the value really changes, so this counts the updates that reached
  // the bar.
  QObject::connect(bar, &QProgressBar::valueChanged, [&barSets] { ++barSets; });
  const QString lastText = QStringLiteral("Processing files... 100%");
  // The loop does not return to the event loop itself, so the hundred steps form one burst and
  // deferred updates wait until after it.
  for (int i = 1; i <= 100; ++i) {
    state.importProgress.set(i / 100.0);
    const QString t = QStringLiteral("Processing files... %1%").arg(i);
    state.importStatusText.set(t);
    // A label that already shows t right after the set was updated at once and not deferred.
    if (text->text() == t) ++textSets;
  }
  EXPECT_LE(barSets, 1) << "only a change after a quiet frame is shown at once";
  EXPECT_LE(textSets, 1);
  // The deferred update must bring the last step and not one in between: progress 1.0 stands at
  // 1000 on the bar.
  ASSERT_TRUE(waitUntil([&] { return bar->value() == 1000 && text->text() == lastText; }));
  // One update at once and one deferred make the limit of two.
  EXPECT_LE(barSets, 2);
  // The same addresses as before the burst prove that the widgets were updated and not replaced.
  EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("importProgressText")), text.data()) << "the line was built again";
  EXPECT_EQ(info->findChild<QProgressBar*>(QStringLiteral("importProgressBar")), bar.data());

  state.isImporting.set(false);
  ASSERT_TRUE(waitUntil([&] { return line->isHidden(); }));
  // Ending the import hides the line and keeps its widgets for the next run.
  EXPECT_TRUE(text && bar);
}

// One width on each side of the 850 limit, so both values of phone are covered.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntegrationsPageShellTest, ::testing::Values(1600, 500));

}  // namespace
}  // namespace vadavuv::app
