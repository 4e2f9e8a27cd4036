#include "common_components/snackbar/app_snackbar.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vadavuv::ui::components {
namespace {

TEST(AppSnackbarTest, ShowsTheKitToastWithTheTypeColourAndNoAction) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  auto* child = new QWidget(&window);
  auto* toaster = ui::VadavuvToaster::install(&window);

  ASSERT_TRUE(showVadavuvErrorSnackbar(child, "Error", "Could not connect"));
  ASSERT_NE(toaster->currentToast(), nullptr);
  EXPECT_EQ(toaster->currentToast()->title(), "Error");
  EXPECT_EQ(toaster->currentToast()->borderColor(), ui::snackbarBorderColor(ui::SnackbarType::error));
  ASSERT_TRUE(showVadavuvInfoSnackbar(child, "Info", "Connected"));
  EXPECT_EQ(toaster->currentToast()->borderColor(), ui::snackbarBorderColor(ui::SnackbarType::info));

  QWidget orphan;
  EXPECT_FALSE(showVadavuvSuccessSnackbar(&orphan, "Success", "Saved"));
}

}  // namespace
}  // namespace vadavuv::ui::components
