#include <gtest/gtest.h>

#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QAbstractButton>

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
