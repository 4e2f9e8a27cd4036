// A tile's actions on Home: on the desktop the menu opens on the kit's popover surface with its
// border, not on the page colour it lies over; on a phone the same actions open in a sheet. Both
// offer the tile's actions by name.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>

#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::test {
namespace {

// Opens the actions of a dashboard tile and checks what appears, with one handler serving both
// forms. The type of the opened widget picks the branch, and each branch then checks that it suits
// the form, so a menu on a phone or a sheet on the desktop fails. The menu's colours are read from
// a grabbed image and compared with the current kit.
class MenuSurfaceJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(MenuSurfaceJourney, ATilesMenuStandsOnItsOwnSurface) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QWidget* home = homeWithPremadeDashboard(app, 0);
  ASSERT_TRUE(home);
  ui::DashboardWidgetWithActionButtons* tile = nullptr;
  // The tile is assigned inside the condition, so it is set when the wait succeeds.
  ASSERT_TRUE(app.waitFor([&] { return (tile = app.first<ui::DashboardWidgetWithActionButtons>(home)) != nullptr; }));
  app.quiet();
  app.settle();
  if (!app.isPhone()) {
    ASSERT_TRUE(app.clickAt(tile, tile->rect().center()));
  }
  QWidget* actions = showTileActions(app, tile);
  ASSERT_TRUE(actions) << "the tile shows no actions button";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(actions)); },
                            [&](QWidget* shown) {
                              if (auto* menu = qobject_cast<QMenu*>(shown)) {
                                bool refresh = false;
                                // Keeps an earlier match while going through the rest; the text
                                // must be equal, not just contain the words.
                                for (QAction* a : menu->actions()) refresh = refresh || a->text() == QStringLiteral("Refresh widget");
                                EXPECT_TRUE(refresh) << "the menu offers no Refresh widget";
                                EXPECT_FALSE(app.isPhone()) << "a phone opens a desktop menu";
                                const ui::ComponentKitTheme& kit = ui::currentComponentKit();
                                const QImage image = menu->grab().toImage();
                                // Widget sizes are in logical pixels but the image is indexed in
                                // device pixels, so each coordinate is multiplied by this ratio.
                                const double ratio = image.devicePixelRatio();
                                // The leftmost column at half height lies on the border and away
                                // from the corners.
                                EXPECT_EQ(image.pixelColor(0, int(menu->height() / 2 * ratio)).rgb(), kit.colors.border.rgb())
                                    << "the menu has no border";
                                // Two logical pixels below the top edge, at mid width: a menu 180
                                // wide at ratio 1.5 is sampled at x 135, y 3.
                                EXPECT_EQ(image.pixelColor(int(menu->width() / 2 * ratio), int(2 * ratio)).rgb(), kit.colors.popover.rgb())
                                    << "the menu has no surface of its own";
                              } else {
                                EXPECT_TRUE(app.isPhone()) << "the desktop opens no menu";
                                EXPECT_TRUE(app.find("Refresh widget", shown)) << "the sheet offers no Refresh widget";
                              }
                              // Closes the menu or sheet without triggering an action; withModal
                              // fails when its steps leave a modal open.
                              ASSERT_TRUE(app.press(Qt::Key_Escape));
                            }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuSurfaceJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
