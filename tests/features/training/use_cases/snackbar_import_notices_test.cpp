/*
 * Drives SnackbarImportNotices against a real host widget with a toaster installed on it, and
 * reads back what the user would see through test::shownToast. Single notices are checked for
 * border colour, message and action button. The progress notice is checked over its whole life:
 * shown once, updated in place, brought back after another toast, and gone after endProgress.
 * Timers are fired by hand, so no test waits for a toast to expire.
 */
#include <gtest/gtest.h>

#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include "support/event_driving.h"
#include "support/toast_reading.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace vadavuv::training {
namespace {

TEST(SnackbarImportNotices, ToastsOnTheHostWithAViewButton) {
  QWidget host;
  host.resize(800, 600);
  ui::VadavuvToaster::install(&host);
  // The lambda holds the host by reference and the notices ask it for the widget, so the host is
  // declared first and destroyed last.
  SnackbarImportNotices notices([&host] { return &host; });

  notices.showError("Error", "ride.fit: no activity in file");
  const auto error = test::shownToast(&host);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->border, ui::snackbarBorderColor(ui::SnackbarType::error));
  EXPECT_EQ(error->message, "ride.fit: no activity in file");

  int opened = 0;
  notices.showSuccess("Imported", "Session imported successfully", "View Session", [&] { ++opened; });
  const auto toast = test::shownToast(&host);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::success));
  auto* button = toast->widget->findChild<QAbstractButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "View Session");
  button->click();
  EXPECT_EQ(opened, 1);
}

// Until something can open a session the toast carries no action that would do nothing.
TEST(SnackbarImportNotices, WithoutAnOpenerTheSuccessToastHasNoAction) {
  QWidget host;
  host.resize(800, 600);
  ui::VadavuvToaster::install(&host);
  SnackbarImportNotices notices([&host] { return &host; });
  // The empty std::function stands for "no opener". The label is still passed, so it is the
  // missing callback alone that keeps the button away.
  notices.showSuccess("Imported", "Session imported successfully", "View Session", {});
  const auto toast = test::shownToast(&host);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->message, "Session imported successfully");
  EXPECT_EQ(toast->widget->findChild<QAbstractButton*>(), nullptr);
}

}  // namespace
}  // namespace vadavuv::training

namespace vadavuv::training {
namespace {

// A run of years of files takes minutes: its notice stays while it goes, shows how far it is, and
// comes back when another notice took its place; at the end it goes as any notice does.
TEST(SnackbarImportNotices, TheRunsNoticeLastsUpdatesInPlaceAndComesBackWhenReplaced) {
  QWidget host;
  host.resize(800, 600);
  // A child widget counts as visible only while its ancestors are shown, so without this the
  // isVisible check at the end would hold for any toast.
  host.show();
  ui::VadavuvToaster::install(&host);
  SnackbarImportNotices notices([&host] { return &host; });
  const auto shown = [&host]() -> QWidget* {
    const auto toast = test::shownToast(&host);
    return toast ? toast->widget.data() : nullptr;
  };

  notices.showProgress("Importing", "Importing 50 sessions");
  const QPointer<QWidget> toast = shown();
  ASSERT_TRUE(toast);
  test::fireTimers(&host);  // the time any other notice stays
  ASSERT_EQ(shown(), toast) << "the run's notice went while the run goes";
  // The text grows from one line to two in the same widget, so the toast must also grow. The
  // layout's height for the current width tells how much room the wrapped text needs.
  notices.updateProgress("Importing", "Importing 50 sessions\n12 of 50 files done, 3 already stored");
  EXPECT_EQ(shown(), toast) << "a new toast for each file";
  ASSERT_TRUE(test::shownToast(&host));
  EXPECT_EQ(test::shownToast(&host)->message, "Importing 50 sessions\n12 of 50 files done, 3 already stored");
  EXPECT_GE(toast->height(), toast->layout()->totalHeightForWidth(toast->width())) << "the second line is cut off";

  // An unrelated toast takes the place of the progress notice. The next update must bring the
  // notice back with the newest count, 13, and not the 12 it showed before.
  ui::showVadavuvSnackbar(&host, "Sync", "Garmin synchronised", ui::SnackbarType::success);
  notices.updateProgress("Importing", "Importing 50 sessions\n13 of 50 files done, 3 already stored");
  const auto back = test::shownToast(&host);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, "Importing");
  EXPECT_EQ(back->message, "Importing 50 sessions\n13 of 50 files done, 3 already stored");

  notices.endProgress();
  // QPointer turns null when the widget is deleted, so the last check holds both for a toast that
  // was destroyed and for one that is merely hidden.
  const QPointer<QWidget> last = shown();
  test::fireTimers(&host);
  test::processPendingEvents();
  EXPECT_FALSE(test::shownToast(&host)) << "the notice stays after the run";
  EXPECT_FALSE(last && last->isVisible());
}

}  // namespace
}  // namespace vadavuv::training
