#include <gtest/gtest.h>

#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include "support/event_driving.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace vadavuv::training {
namespace {

TEST(SnackbarImportNotices, ToastsOnTheHostWithAViewButton) {
  QWidget host;
  host.resize(800, 600);
  auto* toaster = ui::VadavuvToaster::install(&host);
  SnackbarImportNotices notices([&host] { return &host; });

  notices.showError("Error", "ride.fit: no activity in file");
  ASSERT_NE(toaster->currentToast(), nullptr);
  EXPECT_EQ(toaster->currentToast()->type(), ui::SnackbarType::error);
  EXPECT_EQ(toaster->currentToast()->message(), "ride.fit: no activity in file");

  int opened = 0;
  notices.showSuccess("Imported", "Session imported successfully", "View Session", [&] { ++opened; });
  auto* toast = toaster->currentToast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->type(), ui::SnackbarType::success);
  auto* button = qobject_cast<QAbstractButton*>(toast->action());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "View Session");
  button->click();
  EXPECT_EQ(opened, 1);
}

// Until something can open a session the toast carries no action that would do nothing.
TEST(SnackbarImportNotices, WithoutAnOpenerTheSuccessToastHasNoAction) {
  QWidget host;
  host.resize(800, 600);
  auto* toaster = ui::VadavuvToaster::install(&host);
  SnackbarImportNotices notices([&host] { return &host; });
  notices.showSuccess("Imported", "Session imported successfully", "View Session", {});
  ASSERT_NE(toaster->currentToast(), nullptr);
  EXPECT_EQ(toaster->currentToast()->message(), "Session imported successfully");
  EXPECT_EQ(toaster->currentToast()->action(), nullptr);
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
  host.show();
  auto* toaster = ui::VadavuvToaster::install(&host);
  SnackbarImportNotices notices([&host] { return &host; });

  notices.showProgress("Importing", "Importing 50 sessions");
  QPointer<ui::VadavuvToast> toast = toaster->currentToast();
  ASSERT_TRUE(toast);
  test::fireTimers(&host);  // the time any other notice stays
  ASSERT_EQ(toaster->currentToast(), toast) << "the run's notice went while the run goes";
  notices.updateProgress("Importing", "Importing 50 sessions\n12 of 50 files done, 3 already stored");
  EXPECT_EQ(toaster->currentToast(), toast) << "a new toast for each file";
  EXPECT_EQ(toast->message(), "Importing 50 sessions\n12 of 50 files done, 3 already stored");
  auto* text = toast->findChild<QLabel*>("toastMessage");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), toast->message());
  EXPECT_GE(toast->height(), toast->layout()->totalHeightForWidth(toast->width())) << "the second line is cut off";

  ui::showVadavuvSnackbar(&host, "Sync", "Garmin synchronised", ui::SnackbarType::success);
  notices.updateProgress("Importing", "Importing 50 sessions\n13 of 50 files done, 3 already stored");
  ASSERT_TRUE(toaster->currentToast());
  EXPECT_EQ(toaster->currentToast()->title(), "Importing");
  EXPECT_EQ(toaster->currentToast()->message(), "Importing 50 sessions\n13 of 50 files done, 3 already stored");

  notices.endProgress();
  const QPointer<ui::VadavuvToast> last = toaster->currentToast();
  test::fireTimers(&host);
  test::processPendingEvents();
  EXPECT_FALSE(toaster->currentToast()) << "the notice stays after the run";
  EXPECT_FALSE(last && last->isVisible());
}

}  // namespace
}  // namespace vadavuv::training
