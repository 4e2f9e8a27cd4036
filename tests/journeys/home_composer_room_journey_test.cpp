// Home with a pre-made dashboard taller than the window: on a desktop the assistant's composer
// docked at the bottom covers no tile once the dashboard is scrolled to its end, the lowest tile
// standing wholly above the composer; a phone shows no docked composer and its lowest tile
// reaches the bottom of the list.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::test {
namespace {

// The shown tiles of Home, in the dashboard's scroll area.
std::vector<QWidget*> shownTiles(QWidget* home) {
  std::vector<QWidget*> out;
  for (QWidget* tile : home->findChildren<QWidget*>(QStringLiteral("vadavuvWidgetWidget")))
    if (JourneyDriver::isShown(tile)) out.push_back(tile);
  return out;
}

QScrollArea* scrollAreaOf(QWidget* tile) {
  for (QWidget* p = tile->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->verticalScrollBar()->maximum() > 0) return area;
  return nullptr;
}

class HomeComposerRoomJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(HomeComposerRoomJourney, TheLowestTileStandsAboveTheDockedComposer) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QWidget* home = homeWithPremadeDashboard(app, 0);
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return shownTiles(home).size() >= 4; })) << "the pre-made dashboard shows no tiles";
  app.quiet();
  app.settle();

  QWidget* composer = app.find("bottomAiOverlay", home);
  if (app.isPhone()) {
    EXPECT_FALSE(composer && JourneyDriver::isShown(composer)) << "a phone shows the docked composer";
  } else {
    ASSERT_TRUE(composer && JourneyDriver::isShown(composer)) << "Home shows no docked composer";
    // Its buttons stand on a surface of their own, bordered, not bare over the tiles' text.
    QWidget* buttons = app.find("ai_composer_buttons", composer);
    ASSERT_TRUE(buttons && JourneyDriver::isShown(buttons)) << "the docked composer shows no buttons";
    const QImage shot = buttons->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    // The pill's leftmost pixel is antialiased: near the border's colour, not exactly it.
    const QColor edge = shot.pixelColor(0, int(buttons->height() / 2 * ratio));
    const QColor border = ui::currentTheme().colorScheme.outlineVariant;
    EXPECT_LE(std::abs(edge.red() - border.red()) + std::abs(edge.green() - border.green()) + std::abs(edge.blue() - border.blue()), 24)
        << "the composer's buttons have no edge of their own: " << edge.name().toStdString() << " against "
        << border.name().toStdString();
    EXPECT_EQ(shot.pixelColor(int(buttons->width() / 2 * ratio), int(1 * ratio)).rgb(), ui::currentTheme().colorScheme.surface.rgb())
        << "the composer's buttons have no surface of their own";
  }

  std::vector<QWidget*> tiles = shownTiles(home);
  QScrollArea* area = nullptr;
  for (QWidget* tile : tiles)
    if ((area = scrollAreaOf(tile))) break;
  ASSERT_TRUE(area) << "the dashboard does not scroll at " << GetParam().width() << " px";
  // The wheel over the dashboard, down to its end.
  QWidget* viewport = area->viewport();
  for (int turn = 0; turn < 60 && area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum(); ++turn)
    ASSERT_TRUE(app.wheel(viewport, viewport->rect().center(), -3));
  app.settle();
  ASSERT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());

  tiles = shownTiles(home);
  ASSERT_FALSE(tiles.empty());
  QWidget* lowest = *std::max_element(tiles.begin(), tiles.end(), [&](QWidget* a, QWidget* b) {
    return a->mapTo(home, a->rect().bottomLeft()).y() < b->mapTo(home, b->rect().bottomLeft()).y();
  });
  const int tileBottom = lowest->mapTo(home, lowest->rect().bottomLeft()).y();
  const int visibleBottom = viewport->mapTo(home, viewport->rect().bottomLeft()).y();
  EXPECT_LE(tileBottom, visibleBottom) << "the lowest tile runs past the dashboard's end";
  if (app.isPhone()) return;
  // The composer's own face: its text field and buttons, not the room around them.
  const int composerTop = composer->mapTo(home, QPoint(0, 0)).y();
  EXPECT_LT(tileBottom, composerTop) << "the docked composer covers the lowest tile ("
                                     << tileBottom - composerTop + 1 << " px of it)";
  // The tile's middle at the bottom takes the press, not the composer.
  const QPoint probe = lowest->mapTo(home, QPoint(lowest->width() / 2, lowest->height() - 4));
  QWidget* at = home->childAt(probe);
  EXPECT_TRUE(at == lowest || lowest->isAncestorOf(at)) << "the lowest tile's bottom lies under another widget";
}

// Home's docked composer comes back after a restart as wide as it was left, its field showing its
// whole hint, and lies over no tile's text but its own surface; a phone shows none before or after.
TEST_P(HomeComposerRoomJourney, TheDockedComposerComesBackWholeAfterARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QWidget* home = homeWithPremadeDashboard(app, 0);
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return shownTiles(home).size() >= 4; })) << "the pre-made dashboard shows no tiles";
  app.quiet();
  app.settle();
  const auto dockedWidth = [&]() -> int {
    QWidget* page = app.first<home::HomePage>();
    QWidget* composer = page ? app.find("bottomAiOverlay", page) : nullptr;
    return composer && JourneyDriver::isShown(composer) ? composer->width() : 0;
  };
  const int before = dockedWidth();
  if (app.isPhone()) {
    EXPECT_EQ(before, 0) << "a phone shows the docked composer";
  } else {
    ASSERT_GT(before, 0) << "Home shows no docked composer";
  }

  ASSERT_TRUE(app.restart());
  home::HomePage* page = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (page = app.first<home::HomePage>()) && shownTiles(page).size() >= 4; }))
      << "after the restart Home shows no tiles";
  app.quiet();
  app.settle();
  EXPECT_EQ(dockedWidth(), before) << "the docked composer came back " << dockedWidth() << " px wide, not " << before;
  if (app.isPhone()) return;
  auto* field = app.find("bottomAiOverlay", page)->findChild<QLineEdit*>();
  ASSERT_TRUE(field) << "the docked composer shows no field";
  const QFontMetrics metrics(field->font());
  EXPECT_GE(field->width(), metrics.horizontalAdvance(field->placeholderText()))
      << "the composer's field is " << field->width() << " px, its hint "
      << metrics.horizontalAdvance(field->placeholderText());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeComposerRoomJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone(), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return info.param.width() == 1366 ? std::string("Laptop") : JourneyDriver::formName(info);
                         });

}  // namespace
}  // namespace vadavuv::test
