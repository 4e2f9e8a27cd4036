/*
 * Checks that a heading takes its colour from the current theme even after a switch, while a label
 * given its own colour keeps it.
 */
#include "features/training/screens/components/details_text.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::training {
namespace {

TEST(DetailsText, HeadingsInTheThemesTextColourFollowASwitchAndGivenColoursStay) {
  ui::ThemeController::instance().setDarkMode(true);
  std::unique_ptr<QLabel> heading(sectionHeading(QStringLiteral("TRAINING DATA"), nullptr));
  std::unique_ptr<QLabel> red(styledLabel(QStringLiteral("-3 %"), ui::currentTheme().bodySmall, nullptr, Qt::red));
  // The labels are built in dark mode and the loop begins with light, so both passes are real
  // switches.
  for (const bool dark : {false, true}) {
    ui::ThemeController::instance().setDarkMode(dark);
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), ui::currentTheme().titleSmall.color) << dark;
    EXPECT_EQ(red->palette().color(QPalette::WindowText), QColor(Qt::red)) << dark;
  }
}

}  // namespace
}  // namespace vadavuv::training
