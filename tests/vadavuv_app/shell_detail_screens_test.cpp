// Screens opened "in detail" through the shell's own navigator, on a desktop-sized window (detail
// windows) and a phone-sized one (pushed pages), and the window changing between the two.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "navigation/window/vadavuv_resizable_window.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "l10n/locale_provider.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/main_navigation.h"
#include "navigation/page_navigator.h"
#include "navigation/vadavuv_navigator.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/event_driving.h"
#include "support/trim_session_fixtures.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/shell_test_data.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using ui::components::VadavuvWindowManagerController;

// The started application, its shell's navigator and window manager, at a given window width.
class ShellDetailScreensTest : public ::testing::Test {
 protected:
  // The width is set before the window is shown, so the shell starts in the layout under test. The
  // navigator and the window manager are fetched last, once initialisation is over and the shell
  // has settled.
  void start(int width) {
    root = std::make_unique<VadavuvApp>(std::nullopt, std::nullopt,
                                        [](const std::optional<QString>&) { return shellOnlyData(); });
    root->resize(width, 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleShell();
    navigator = root->content()->findChild<navigation::PageNavigator*>();
    ASSERT_NE(navigator, nullptr);
    windows = appServices().screens.windowManager;
  }
  void resizeTo(int width) {
    root->resize(width, 900);
    settleShell();
  }
  // The hook is set through a static call and onTrimSheet leaves it in place, so it is cleared
  // here; otherwise it would outlive the test whose locals it refers to. The application goes
  // next, and settling afterwards handles the events its destruction leaves.
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    root.reset();
    settleShell();
  }

  // Searched for anew on each call and null when there is no such view, so tests also use it to
  // check that the view has closed.
  training::SessionTrimDetailView* trimView() const {
    return root->findChild<training::SessionTrimDetailView*>();
  }
  // Adds pushed pages and detail windows, so one open detail screen counts as 1 at any width.
  int openScreens() const { return navigator->depth() + static_cast<int>(windows->windows().size()); }

  // The trim view of the fixture ride, saving into counters.
  void openTrim(std::function<void(const training::SavedTrim&)> onSaved = {}) {
    training::TrimmedSessionSaver saver;
    // The savers store nothing; they count calls, which tells a test which of the two ways of
    // saving was taken.
    saver.saveOver = [this](const training::TrainingSession&) { ++savedOver; };
    saver.saveAsNew = [this](const training::TrainingSession&, const QString&) { ++savedAsNew; };
    saver.nowMs = [] { return qint64(1700000000000); };
    // An empty callback is replaced by one that does nothing, so there is always something to call
    // after a save.
    if (!onSaved) onSaved = [](const training::SavedTrim&) {};
    // On a phone-sized window this call returns after the modal sheet has closed, so a test must
    // install its sheet hook beforehand.
    training::openTrimView(fixtures::trim::ride(), saver, std::move(onSaved), {}, nullptr, {},
                           app::trainingSessionScreens(appServices()).screens());
    settleShell();
  }
  // For the detail window form, where saving goes through an options dialog. The click on the
  // apply button opens that dialog and the hook answers it, so the hook has to be in place before
  // the click.
  void saveTrim(bool asNew) {
    training::SessionTrimDetailView* view = trimView();
    ASSERT_NE(view, nullptr);
    auto* trim = view->findChild<training::QuickTrimView*>(QStringLiteral("quickTrimView"));
    ASSERT_NE(trim, nullptr);
    trim->onRangeChanged(0.1, 0.6);
    ui::VadavuvDialog::setOpenHookForTesting([asNew](QDialog* dialog) {
      auto* options = dialog->findChild<training::SaveTrimOptionsView*>();
      // Any other dialog is turned away, so that it cannot keep the click from returning.
      if (!options) return dialog->reject();
      // The box starts out ticked, so a single toggle chooses saving over the original.
      if (!asNew) options->findChild<ui::VadavuvCheckbox*>(QStringLiteral("trimSaveAsNew"))->toggle();
      options->saveButton()->click();
      // The save runs off the window's thread; its answer closes the dialog.
      EXPECT_TRUE(test::pumpUntil([dialog] { return !dialog->isVisible(); }));
    });
    trim->findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton"))->click();
    // Cleared at once, so that dialogs opened later are not answered by this hook.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    settleShell();
  }
  // Emits the view's signal directly, so what is tested is the closing that follows it, not the
  // button.
  void cancelTrim() {
    training::SessionTrimDetailView* view = trimView();
    ASSERT_NE(view, nullptr);
    Q_EMIT view->findChild<training::QuickTrimView*>(QStringLiteral("quickTrimView"))->cancelled();
    settleShell();
  }

  // Declared first, so it is built before the application and destroyed after it.
  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  // Belongs to the application's widget tree, so it must not be used once root is reset.
  navigation::PageNavigator* navigator = nullptr;
  std::shared_ptr<VadavuvWindowManagerController> windows;
  int savedOver = 0;
  int savedAsNew = 0;
};

// WithParamInterface adds the width to a plain fixture, which leaves the base class usable for the
// TEST_F tests that choose their own widths.
class TrimViewClosesInBothForms : public ShellDetailScreensTest, public ::testing::WithParamInterface<int> {};

// Runs `inside` on the phone's "Quick Trim" sheet while it is open (the sheet is modal); the
// sheet must be closed by then.
void onTrimSheet(const std::function<void(QDialog*, training::QuickTrimView*)>& inside) {
  // The callback is copied into the hook, which runs after this function has returned.
  ui::VadavuvDialog::setOpenHookForTesting([inside](QDialog* sheet) {
    auto* view = sheet->findChild<training::QuickTrimView*>();
    if (!view) {
      ADD_FAILURE() << "no trim view on the sheet";
      // Rejecting ends the modal sheet, so the test fails instead of hanging.
      return sheet->reject();
    }
    inside(sheet, view);
    // A failed ASSERT inside the callback returns from the callback alone and leaves the sheet
    // open; closing it here lets the test go on to report the failure.
    if (sheet->isVisible()) {
      ADD_FAILURE() << "the sheet stayed open";
      sheet->reject();
    }
  });
}

// Gives null when no child has both this name and this type.
template <class T>
T* sheetChild(QDialog* sheet, const char* name) {
  return sheet->findChild<T*>(QString::fromLatin1(name));
}

// Cancel and the close after a save take the trim view away: a detail window on a wide window,
// the "Quick Trim" sheet (close, and save, which stores a new session) on a phone-sized one.
TEST_P(TrimViewClosesInBothForms, OnCancelAndAfterSaving) {
  start(GetParam());
  const bool phone = GetParam() < 850;
  // Puts one screen underneath, so the counts below must fall back to 1, not 0: closing the trim
  // view may not take the session's own screen with it.
  app::trainingSessionScreens(appServices()).openInDetail(new QLabel(QStringLiteral("details")), QStringLiteral("Ride"));
  if (phone) {
    // The checks sit inside the hook, so if no sheet ever opened they would all be skipped; this
    // flag makes that a failure.
    bool sawSheet = false;
    onTrimSheet([&](QDialog* sheet, training::QuickTrimView* view) {
      sawSheet = true;
      auto* title = sheetChild<QLabel>(sheet, "sheetTitle");
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->text(), "Quick Trim");
      EXPECT_EQ(view->findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton")), nullptr)
          << "the sheet's own header saves";
      auto* save = sheetChild<ui::VadavuvIconButton>(sheet, "quickTrimSheetSave");
      ASSERT_NE(save, nullptr);
      EXPECT_FALSE(save->isEnabled()) << "nothing to save before the slider rests";
      sheetChild<ui::VadavuvIconButton>(sheet, "quickTrimSheetClose")->click();
    });
    openTrim();
    EXPECT_TRUE(sawSheet);
    EXPECT_EQ(openScreens(), 1);
    EXPECT_EQ(savedAsNew + savedOver, 0);

    onTrimSheet([&](QDialog* sheet, training::QuickTrimView* view) {
      view->onRangeChanged(0.1, 0.6);
      // A range change stays pending until the slider rests. Flushing applies it at once, which is
      // what enables the save button checked next.
      view->flushPendingTrim();
      auto* save = sheetChild<ui::VadavuvIconButton>(sheet, "quickTrimSheetSave");
      ASSERT_TRUE(save->isEnabled());
      save->click();
      EXPECT_TRUE(test::pumpUntil([sheet] { return !sheet->isVisible(); }));
    });
    openTrim();
    EXPECT_EQ(savedAsNew, 1) << "the phone form always saves as a new session";
    EXPECT_EQ(savedOver, 0);
    EXPECT_EQ(openScreens(), 1);
    return;
  }
  openTrim();
  ASSERT_NE(trimView(), nullptr);
  // The details and the trim view; the depth of 0 shows that both are windows and neither is a
  // pushed page.
  EXPECT_EQ(openScreens(), 2);
  EXPECT_EQ(navigator->depth(), 0);

  cancelTrim();
  EXPECT_EQ(trimView(), nullptr) << "Cancel left the trim view open";
  EXPECT_EQ(openScreens(), 1);

  // Cancelling took the first view away, so saving needs a new one.
  openTrim();
  saveTrim(false);
  EXPECT_EQ(savedOver, 1);
  EXPECT_EQ(trimView(), nullptr) << "the trim view stays open after the save";
  EXPECT_EQ(openScreens(), 1);
}

// 850 and 849 sit on either side of the switch: 850 still gets detail windows, 849 already gets
// the sheet.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, TrimViewClosesInBothForms, ::testing::Values(1200, 850, 849, 500));

// Saved as new on a phone-sized window: the new session's page opens over the original once the
// sheet has closed, and Back from it returns to the original.
TEST_F(ShellDetailScreensTest, BackAfterASaveAsNewOnAPhoneReturnsToTheOriginal) {
  start(500);
  app::trainingSessionScreens(appServices()).openInDetail(new QLabel(QStringLiteral("original")), QStringLiteral("Ride"));
  // Kept to compare by identity at the end: Back must reveal this very page, not a rebuilt one.
  QWidget* original = navigator->topPage();
  onTrimSheet([](QDialog* sheet, training::QuickTrimView* view) {
    view->onRangeChanged(0.2, 0.8);
    view->flushPendingTrim();
    sheetChild<ui::VadavuvIconButton>(sheet, "quickTrimSheetSave")->click();
    EXPECT_TRUE(test::pumpUntil([sheet] { return !sheet->isVisible(); }));
  });
  // Plays the part of the caller that opens the new session after a save. The page it pushes makes
  // the depth 2, on top of the original.
  openTrim([](const training::SavedTrim& saved) {
    EXPECT_TRUE(saved.asNew);
    app::trainingSessionScreens(appServices()).openInDetail(new QLabel(QStringLiteral("new session")), QStringLiteral("Training Session"));
  });
  EXPECT_EQ(savedAsNew, 1);
  ASSERT_EQ(navigator->depth(), 2);

  auto* top = qobject_cast<navigation::MaterialPageWithActions*>(navigator->topPage());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->title(), "Training Session");
  top->backButton()->click();
  settleShell();
  EXPECT_EQ(navigator->depth(), 1);
  EXPECT_EQ(navigator->topPage(), original);
}

// Maps the widget's corner into the window's coordinates and tests the whole rectangle, so a part
// hanging out is enough to fail: 400 px wide at x = 150 ends at 550, outside a 500 px window. The
// window must be an ancestor of the widget, as mapTo requires.
bool insideMainWindow(const QWidget* widget, const QWidget* window) {
  const QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return window->rect().contains(shown);
}

// A detail window opened on a wide window stays inside it, close button and all, when the
// window is made 500 px wide; back at full width the page pushed meanwhile becomes a detail
// window and the sidebar returns.
TEST_F(ShellDetailScreensTest, WindowsStayInsideAtPhoneWidthAndTheLayoutFollowsTheWidthBack) {
  start(1600);
  navigation::VadavuvNavigator::to(navigator, new QLabel(QStringLiteral("ride")), QStringLiteral("Morning ride"));
  settleShell();
  ASSERT_EQ(windows->windows().size(), 1u);
  auto* stack = root->content()->findChild<ui::components::VadavuvWindowManagerWidget*>();
  ASSERT_NE(stack, nullptr);

  resizeTo(500);
  // Positions are measured next, so running animations are brought to their end first.
  test::finishAnimations(stack);
  // Frames are named after the id of their window, which ties this widget to the first entry of
  // the controller.
  QWidget* frame = stack->findChild<QWidget*>("window_" + windows->windows()[0].id);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(insideMainWindow(frame, root.get())) << "the window hangs out of the main window";
  auto* close = frame->findChild<QWidget*>(QStringLiteral("closeWindowButton"));
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isVisibleTo(root.get()));
  EXPECT_TRUE(insideMainWindow(close, root.get())) << "the close button is out of reach";

  navigation::VadavuvNavigator::to(navigator, new QLabel(QStringLiteral("run")), QStringLiteral("Evening run"));
  settleShell();
  // At this width the second screen is pushed as a page, while the first remains a window.
  EXPECT_EQ(navigator->depth(), 1);
  auto* sidebar = root->content()->findChild<navigation::DesktopSidebarNavigation*>();
  ASSERT_NE(sidebar, nullptr);
  EXPECT_FALSE(sidebar->isVisibleTo(root.get()));

  resizeTo(1600);
  EXPECT_EQ(navigator->depth(), 0) << "the pushed page stays full-window";
  ASSERT_EQ(windows->windows().size(), 2u);
  EXPECT_EQ(windows->windows()[1].title, "Evening run");
  // The label itself must have moved into the window, not just the title; a content widget
  // destroyed on the way would give null here.
  auto* run = qobject_cast<QLabel*>(windows->windows()[1].content.data());
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->text(), "run");
  EXPECT_TRUE(sidebar->isVisibleTo(root.get()));
}

}  // namespace
}  // namespace vadavuv::app
