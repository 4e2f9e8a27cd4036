/*
 * Checks how a recorded trail of latitudes and longitudes is fitted into a small canvas and
 * painted as a line with a start and an end dot. The projection is tested on its own with exact
 * coordinates, then the painting by reading pixels back from an image, and last the widget, which
 * takes no space when empty and counts its repaint requests.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

namespace vadavuv::ui {
namespace {

// Latitude comes first in each pair. The timestamps are all the same, so the results rest on the
// positions alone.
std::vector<CrumbTrailLocation> trail(std::initializer_list<std::pair<double, double>> latLng) {
  std::vector<CrumbTrailLocation> out;
  for (const auto& [lat, lng] : latLng) out.push_back({lat, lng, DateTime::utcFromSeconds(0)});
  return out;
}

TEST(CrumbTrailProjectionTest, FillsEightyPercentOfTheTighterSideCentredNorthUp) {
  struct Case {
    std::vector<CrumbTrailLocation> locations;
    QSizeF canvas;
    QPointF first, last;
  };
  // In the second case the height allows 40 px for 2 degrees, 20 px per degree, and the width 80
  // px for 1; the smaller scale wins for both axes. So one degree of longitude spans 20 px, from x
  // 40 to 60, and is not shortened for the latitude. Larger latitudes get smaller y values.
  const std::vector<Case> cases{
      // Due east: a horizontal line over 80 % of the width, centred vertically, starting west.
      {trail({{60, 25}, {60, 25.5}, {60, 26}}), {100, 50}, {10, 25}, {90, 25}},
      // Twice as tall as wide, in a 100 x 50 cell: 40 px high, centred horizontally.
      {trail({{60, 25}, {62, 26}}), {100, 50}, {40, 45}, {60, 5}},
      // Running north-west in a square.
      {trail({{0, 1}, {1, 0}}), {80, 80}, {72, 72}, {8, 8}},
  };
  for (const auto& c : cases) {
    const CrumbTrailProjection p(c.locations, c.canvas);
    EXPECT_FALSE(p.isPoint());
    const QPointF a = p.toCanvas(c.locations.front());
    const QPointF b = p.toCanvas(c.locations.back());
    EXPECT_NEAR(a.x(), c.first.x(), 1e-9);
    EXPECT_NEAR(a.y(), c.first.y(), 1e-9);
    EXPECT_NEAR(b.x(), c.last.x(), 1e-9);
    EXPECT_NEAR(b.y(), c.last.y(), 1e-9);
  }
}

TEST(CrumbTrailProjectionTest, CoincidentPointsBecomeADotInTheCentreNotAnInfiniteScale) {
  // With no extent in either direction a scale would mean dividing by zero, so such a trail is
  // mapped to the middle of the canvas, whether it has one point or several equal ones.
  for (const auto& locations : {trail({{60, 25}}), trail({{60, 25}, {60, 25}, {60, 25}})}) {
    const CrumbTrailProjection p(locations, {100, 50});
    EXPECT_TRUE(p.isPoint());
    EXPECT_EQ(p.toCanvas(locations.front()), QPointF(50, 25));
  }
  QImage image(100, 50, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be cleared before the check that the corner
  // stayed untouched.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintCrumbTrail(painter, QSizeF(100, 50), trail({{60, 25}, {60, 25}}), Qt::blue, 1.5);
  painter.end();
  // The end dot lies over the start dot.
  EXPECT_EQ(QColor(image.pixel(50, 25)), QColor(0xF4, 0x43, 0x36));
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST(CrumbTrailMapTest, PaintsTheLineAndBothDotsAndAClosedLoopEndsRed) {
  QImage image(100, 50, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintCrumbTrail(painter, QSizeF(100, 50), trail({{60, 25}, {60, 25.5}, {60, 26}}), Qt::blue, 1.5);
  painter.end();
  // The projected ends are x 10 and x 90 at half height: green marks the start, red the end, and
  // the line's own blue shows between them.
  EXPECT_EQ(QColor(image.pixel(10, 25)), QColor(0x4C, 0xAF, 0x50));
  EXPECT_EQ(QColor(image.pixel(89, 25)), QColor(0xF4, 0x43, 0x36));
  EXPECT_EQ(QColor(image.pixel(50, 25)).blue(), 255);

  QImage loop(100, 50, QImage::Format_ARGB32);
  loop.fill(Qt::transparent);
  QPainter p2(&loop);
  paintCrumbTrail(p2, QSizeF(100, 50), trail({{60, 25}, {61, 25.5}, {60, 26}, {60, 25}}), Qt::blue, 1.5);
  p2.end();
  // The three distinct places have the same bounds as the closed trail, so both give the same
  // mapping. One degree each way in 100 x 50 makes 40 px, which puts the start at (30, 45); red
  // there shows that the end dot is painted last.
  const CrumbTrailProjection proj(trail({{60, 25}, {61, 25.5}, {60, 26}}), {100, 50});
  const QPointF start = proj.toCanvas({60, 25, {}});
  EXPECT_EQ(QColor(loop.pixel(start.toPoint())), QColor(0xF4, 0x43, 0x36));
}

TEST(CrumbTrailMapTest, EmptyTakesNoSpaceAndRepaintsOnlyForANewListOrColour) {
  QWidget host;
  auto* row = new QHBoxLayout(&host);
  auto empty = std::make_shared<const std::vector<CrumbTrailLocation>>();
  // The layout hands the widget to the host as its child, so the host deletes it.
  auto* map = new CrumbTrailMap(empty, Qt::blue, 1.5);
  row->addWidget(map);
  host.resize(200, 100);
  host.show();
  EXPECT_EQ(map->sizeHint(), QSize(0, 0));
  EXPECT_EQ(map->width(), 0);
  auto full = std::make_shared<const std::vector<CrumbTrailLocation>>(trail({{60, 25}, {61, 26}}));
  // Lists are compared by pointer. The first call asks for a repaint, the second passes the same
  // list and the colour is already blue, so the count is 1. Red and a fresh list with equal
  // content add one each, making 3.
  map->setLocations(full);
  map->setLocations(full);
  map->setColor(Qt::blue);
  EXPECT_EQ(map->repaintRequests(), 1);
  map->setColor(Qt::red);
  map->setLocations(std::make_shared<const std::vector<CrumbTrailLocation>>(*full));  // same content, new list
  EXPECT_EQ(map->repaintRequests(), 3);
}

}  // namespace
}  // namespace vadavuv::ui
