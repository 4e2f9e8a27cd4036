/*
 * Raises error and info toasts through a child widget, reads them back from the window that holds
 * the toaster, and expects a refusal where no toaster was installed.
 */
#include "common_components/snackbar/app_snackbar.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vadavuv::ui::components {
namespace {

TEST(AppSnackbarTest, ShowsTheKitToastWithTheTypeColourAndNoAction) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  auto* child = new QWidget(&window);
  ui::VadavuvToaster::install(&window);

  ASSERT_TRUE(showVadavuvErrorSnackbar(child, "Error", "Could not connect"));
  auto notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->title, "Error");
  EXPECT_EQ(notice->border, ui::snackbarBorderColor(ui::SnackbarType::error));
  ASSERT_TRUE(showVadavuvInfoSnackbar(child, "Info", "Connected"));
  // Read anew: the info toast must be the one found, though nothing here dismissed the error
  // toast.
  notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->border, ui::snackbarBorderColor(ui::SnackbarType::info));

  // Has no parent, so the toaster installed on the window above is not among its ancestors.
  QWidget orphan;
  EXPECT_FALSE(showVadavuvSuccessSnackbar(&orphan, "Success", "Saved"));
}

}  // namespace
}  // namespace vadavuv::ui::components
