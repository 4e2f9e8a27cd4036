/*
 * Checks the desktop top bar and its sync indicator. The bar tests drive the sidebar toggle, the
 * command box and the theme button through clicks or a sent mouse press, then read back widths,
 * tool tips and drawn icons. The sync tests feed a fake progress source to the indicator and to
 * the function that builds its tooltip, and compare the size, the outline and the text lines.
 * Animations are moved by hand to a chosen time, so the results don't depend on timing.
 */
#include "navigation/top_bar/desktop_window_top_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariantAnimation>

#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"
#include "navigation/contracts/sync_progress_source.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "support/drawn_icon.h"

namespace vadavuv::ui::components {
namespace {

// A sync source whose answers are plain fields. Writing a field emits nothing; setBusy is what
// tells listeners, so a test fills in the other fields first.
class FakeSync : public SyncProgressSource {
 public:
  bool isBusy() const override { return busy; }
  QStringList syncingIntegrations() const override { return syncing; }
  // A name without an entry gives an empty string, not an error.
  QString statusText(const QString& name) const override { return status.value(name); }
  std::map<QString, std::vector<SyncDataTypeProgress>> getAllSyncProgress() const override { return progress; }
  void setBusy(bool b) {
    // Stored before the signal goes out, so a slot that calls isBusy() already reads the new
    // value.
    busy = b;
    Q_EMIT busyChanged(b);
  }

  bool busy = false;
  QStringList syncing;
  QMap<QString, QString> status;
  std::map<QString, std::vector<SyncDataTypeProgress>> progress;
};

// Finds the labels by object name, so headings and status texts in the tooltip are not counted as
// progress lines.
QStringList lineTexts(const QWidget* tooltip) {
  QStringList texts;
  for (const QLabel* label : tooltip->findChildren<QLabel*>("syncProgressLine")) texts << label->text();
  return texts;
}

TEST(DesktopWindowTopBar, WithoutAToggleThereIsNoLeadingArea) {
  DesktopWindowTopBar bar({});
  EXPECT_FALSE(bar.findChild<QAbstractButton*>("sidebarToggleButton"));
  // The area itself exists without a toggle; it is just 0 px wide.
  EXPECT_EQ(bar.findChild<QWidget*>("topBarLeadingArea")->width(), 0);
  EXPECT_EQ(bar.commandBox()->placeholderText(), "Search, ask or type a command");
  EXPECT_TRUE(bar.commandBox()->isReadOnly());
  EXPECT_EQ(bar.helpButton()->toolTip(), "Help & Getting Started");
}

TEST(DesktopWindowTopBar, TheLeadingAreaAnimatesWithTheSidebarAndTheToggleTellsItsAction) {
  int toggles = 0;
  DesktopWindowTopBar::Options options;
  options.onToggleSidebar = [&] { ++toggles; };
  DesktopWindowTopBar bar(options);
  bar.resize(1200, 86);
  bar.show();
  // The area is 56 px wide beside a collapsed sidebar and 250 px beside an expanded one; the slide
  // runs between these two.
  EXPECT_EQ(bar.findChild<QWidget*>("topBarLeadingArea")->width(), 56);
  EXPECT_EQ(bar.findChild<QAbstractButton*>("sidebarToggleButton")->toolTip(), "Expand sidebar");
  bar.setSidebarExpanded(true);
  EXPECT_EQ(bar.findChild<QAbstractButton*>("sidebarToggleButton")->toolTip(), "Collapse sidebar");
  EXPECT_EQ(bar.findChild<QVariantAnimation*>("topBarLeadingSlide")->duration(), 280);
  // Half of the 280 ms. The width is checked just to lie strictly between 56 and 250, which leaves
  // the easing curve free.
  bar.findChild<QVariantAnimation*>("topBarLeadingSlide")->setCurrentTime(140);
  EXPECT_GT(bar.findChild<QWidget*>("topBarLeadingArea")->width(), 56);
  EXPECT_LT(bar.findChild<QWidget*>("topBarLeadingArea")->width(), 250);
  bar.findChild<QVariantAnimation*>("topBarLeadingSlide")->setCurrentTime(280);
  EXPECT_EQ(bar.findChild<QWidget*>("topBarLeadingArea")->width(), 250);
  bar.findChild<QAbstractButton*>("sidebarToggleButton")->click();
  EXPECT_EQ(toggles, 1);
}

TEST(DesktopWindowTopBar, TheCommandBoxRunsItsCallbackAndTakesNoTyping) {
  int taps = 0;
  DesktopWindowTopBar::Options options;
  options.onCommandBoxTap = [&] { ++taps; };
  DesktopWindowTopBar bar(options);
  QLineEdit* box = bar.commandBox();
  // A press without a release is enough to run the callback.
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &down);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(box->text().isEmpty());
  // Just the start is compared, so the text inside the parentheses can differ.
  EXPECT_TRUE(bar.commandBoxTooltip().startsWith("Open command dialog ("));
}

TEST(DesktopWindowTopBar, TheThemeButtonShowsTheOtherModeAndSwitches) {
  DesktopWindowTopBar bar({});
  ThemeController& theme = ThemeController::instance();
  // The theme controller is one instance shared by the whole process, so the starting mode is kept
  // here and put back at the end; otherwise later tests would run in the other theme.
  const bool dark = theme.isDarkMode();
  EXPECT_EQ(test::drawnIcon(*bar.findChild<VadavuvIconButton*>("topBarThemeButton")), dark ? LucideIcon::sun : LucideIcon::moon);
  bar.findChild<VadavuvIconButton*>("topBarThemeButton")->click();
  EXPECT_EQ(theme.isDarkMode(), !dark);
  EXPECT_EQ(test::drawnIcon(*bar.findChild<VadavuvIconButton*>("topBarThemeButton")), dark ? LucideIcon::moon : LucideIcon::sun);
  theme.setDarkMode(dark);
}

TEST(SyncStatus, TheTooltipStaysInsideTheWindow) {
  struct Case {
    int x, width, window, left;
  };
  // The tooltip counts as 400 px wide. At x = 1100 it would reach 1500 in a 1200 px window, so it
  // ends at the indicator instead: 1100 + 20 - 400 = 720. At x = 1180 that gives 800, which is
  // past 1200 - 408, so 792 is used.
  const Case cases[] = {
      {100, 20, 1200, 100},   // room on the right: starts at the indicator
      {1100, 20, 1200, 720},  // shifted to end at the indicator's right edge: x + w - 400
      {1180, 20, 1200, 792},  // and never past W - 408
      {2, 20, 860, 8},        // never left of 8
  };
  for (const Case& c : cases) {
    const QPoint at = DesktopWindowTopBarSyncStatus::tooltipPosition(QPoint(c.x, 10), QSize(c.width, 20), c.window);
    // The top is the indicator's bottom edge plus a gap of 4 px: 10 + 20 + 4 = 34.
    EXPECT_EQ(at, QPoint(c.left, 34)) << c.x;
  }
}

TEST(SyncStatus, NothingToHoverWhileIdleAndTheTooltipClosesWithTheSync) {
  auto sync = std::make_shared<FakeSync>();
  QWidget window;
  window.resize(1200, 400);
  auto* status = new DesktopWindowTopBarSyncStatus(sync, &window);
  status->move(900, 10);
  window.show();
  EXPECT_EQ(status->size(), QSize(0, 0));
  // Set before setBusy, because that call's signal makes the indicator update.
  sync->syncing = {"garmin"};
  sync->setBusy(true);
  EXPECT_EQ(status->size(), QSize(20, 20));
  // Hovered, it is outlined in the primary colour (the middle of its top edge) and its tooltip shows.
  const QColor primary = ui::currentTheme().colorScheme.primary;
  // Both helpers look afresh at each call: the outline is a new grab of the widget, and the
  // tooltip is searched for by name, so no pointer to a deleted tooltip is kept.
  const auto outline = [&] { return status->grab().toImage().pixelColor(status->width() / 2, 0); };
  const auto tooltip = [&] { return window.findChild<QWidget*>(QStringLiteral("syncProgressTooltip")); };
  EXPECT_NE(outline(), primary);
  EXPECT_FALSE(tooltip());
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(902, 12));
  QApplication::sendEvent(status, &enter);
  EXPECT_EQ(outline(), primary);
  ASSERT_TRUE(tooltip());
  EXPECT_TRUE(tooltip()->isVisible());
  sync->setBusy(false);
  // No event loop runs in the test, so a tooltip given to deleteLater would still be found without
  // this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(tooltip());
  EXPECT_EQ(status->size(), QSize(0, 0));
}

TEST(SyncStatus, TheTooltipListsEachIntegrationWithItsDomains) {
  FakeSync sync;
  // The builder returns a widget without a parent, so the test owns it. With nothing syncing it
  // still gives a widget whose first label says so.
  std::unique_ptr<QWidget> idle(DesktopWindowTopBarSyncStatus::buildSyncProgressTooltip(sync));
  ASSERT_FALSE(idle->findChildren<QLabel*>().isEmpty());
  EXPECT_EQ(idle->findChildren<QLabel*>().front()->text(), "No active syncs");

  sync.syncing = {"garmin", "polar"};
  sync.status["garmin"] = "Downloading files";
  sync.status["polar"] = "Waiting";
  // Each entry holds the domain, the count so far, an optional total and the status. With a total
  // the line reads "(3/10)"; a completed entry without one shows its count alone, as in "7 stress
  // records synced".
  sync.progress["garmin"] = {
      {SyncDomain::training, 3, 10, SyncDataTypeStatus::inProgress},
      {SyncDomain::sleep, 0, std::nullopt, SyncDataTypeStatus::failed},  // failed with nothing: left out
      {SyncDomain::activity, 3, std::nullopt, SyncDataTypeStatus::failed},
      {SyncDomain::stress, 7, std::nullopt, SyncDataTypeStatus::completed},
  };
  std::unique_ptr<QWidget> tooltip(DesktopWindowTopBarSyncStatus::buildSyncProgressTooltip(sync));
  // Polar has no progress entries, yet it gets a card because it is in the syncing list.
  EXPECT_EQ(tooltip->findChildren<QWidget*>("syncIntegrationCard").size(), 2);
  // The lines keep the order of the entries. A failed domain that had fetched 3 items is named
  // without its count.
  EXPECT_EQ(lineTexts(tooltip.get()), (QStringList{"Syncing training sessions (3/10)", "activity summaries sync failed",
                                                   "7 stress records synced"}));
  QStringList all;
  for (const QLabel* label : tooltip->findChildren<QLabel*>()) all << label->text();
  EXPECT_TRUE(all.contains("Sync in Progress"));
  EXPECT_TRUE(all.contains("Waiting"));  // a status without progress shows just that
}

}  // namespace
}  // namespace vadavuv::ui::components
