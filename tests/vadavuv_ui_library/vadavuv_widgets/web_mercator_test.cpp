/*
 * Checks the map maths end to end: positions to tile numbers, tile corners back to degrees, a
 * camera between screen and geography, the zoom that fits a box, and the tile URL asked for. Most
 * checks go there and back, so an error in either direction shows, while fixed tile numbers catch
 * an error that both directions share. Screen checks rely on one tile being 256 px at its own
 * zoom.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <cmath>

namespace vadavuv::ui {
namespace {

struct TileCase {
  double lat, lng;
  int zoom, x, y;
};

TEST(WebMercator, TileOfAPositionMatchesTheSlippyMapScheme) {
  // Longitude 24.9384 at zoom 10 gives (24.9384 + 180) / 360 * 1024 = 582.9, cut down to column
  // 582. Rows are counted from the north, so northern positions have the smaller y.
  for (const auto& c : {TileCase{60.1699, 24.9384, 10, 582, 296}, TileCase{51.5074, -0.1278, 12, 2046, 1362},
                        TileCase{-33.8688, 151.2093, 8, 235, 153}, TileCase{40.7128, -74.006, 15, 9647, 12320},
                        TileCase{0.0, 0.0, 1, 1, 1},
                        // Beyond the projection's edges the tiles clamp to the first and last.
                        TileCase{89.9, -180.0, 3, 0, 0}, TileCase{-89.9, 180.0, 4, 15, 15}}) {
    SCOPED_TRACE(testing::Message() << c.lat << "," << c.lng << " z" << c.zoom);
    EXPECT_EQ(mercator::tileX(c.lng, c.zoom), c.x);
    EXPECT_EQ(mercator::tileY(c.lat, c.zoom), c.y);
  }
}

TEST(WebMercator, TileCornersAndProjectionRoundTrip) {
  for (int z : {3, 10, 18}) {
    // The first, second and last tile and one a third of the way along; at zoom 3 these are 0, 1,
    // 7 and 2. The 1e-9 degree nudge keeps rounding from dropping a corner into its neighbour.
    for (int i : {0, 1, (1 << z) / 3, (1 << z) - 1}) {
      // A corner lies in its own tile; a hair north-west of it in the previous one.
      EXPECT_EQ(mercator::tileX(mercator::tileLng(i, z) + 1e-9, z), i);
      // Latitude falls as the row grows, so the nudge into the tile is a subtraction here and an
      // addition for longitude.
      EXPECT_EQ(mercator::tileY(mercator::tileLat(i, z) - 1e-9, z), i);
    }
  }
  EXPECT_NEAR(mercator::tileLat(0, 5), mercator::kMaxLatitude, 1e-9);
  EXPECT_DOUBLE_EQ(mercator::tileLng(0, 7), -180.0);
  for (const GeoPoint p : {GeoPoint{60.17, 24.94}, GeoPoint{-45.0, -120.5}, GeoPoint{0.0, 179.0}}) {
    // The zoom is fractional on purpose: the camera is not limited to whole tile levels.
    const GeoPoint back = mercator::unproject(mercator::project(p, 13.7), 13.7);
    EXPECT_NEAR(back.lat, p.lat, 1e-9);
    EXPECT_NEAR(back.lng, p.lng, 1e-9);
  }
}

TEST(MapCameraTest, CentreIsTheViewportCentreAndScreenToGeoInvertsGeoToScreen) {
  const MapCamera camera{{60.17, 24.94}, 14.3};
  const QSizeF viewport(800, 400);
  EXPECT_EQ(camera.toScreen(camera.center, viewport), QPointF(400, 200));
  for (const QPointF screen : {QPointF(0, 0), QPointF(799, 13), QPointF(250.5, 390)}) {
    const QPointF again = camera.toScreen(camera.toGeo(screen, viewport), viewport);
    EXPECT_NEAR(again.x(), screen.x(), 1e-6);
    EXPECT_NEAR(again.y(), screen.y(), 1e-6);
  }
  // North is up, east is right; one zoom level doubles distances on screen.
  const QPointF ne = camera.toScreen({60.171, 24.941}, viewport);
  EXPECT_LT(ne.y(), 200);
  EXPECT_GT(ne.x(), 400);
  const MapCamera closer{camera.center, camera.zoom + 1};
  // Offsets are taken from x = 400 because the centre stays put when zooming; only distances from
  // it double.
  EXPECT_NEAR(closer.toScreen({60.171, 24.941}, viewport).x() - 400, 2 * (ne.x() - 400), 1e-6);
}

TEST(MapCameraTest, FitBoundsShowsTheBoxInsideThePaddedViewport) {
  // Exactly one tile at zoom 10 fits a 256 px viewport at zoom 10, and at 9 with room to spare.
  const GeoBounds tile{mercator::tileLat(297, 10), mercator::tileLat(296, 10), mercator::tileLng(582, 10),
                       mercator::tileLng(583, 10)};
  EXPECT_NEAR(fitCamera(tile, QSizeF(256, 256), {}, 3, 18).zoom, 10.0, 1e-9);
  // The tighter side decides: 512 px of width would allow zoom 11, but 256 px of height allows
  // only 10.
  EXPECT_NEAR(fitCamera(tile, QSizeF(512, 256), {}, 3, 18).zoom, 10.0, 1e-9);
  EXPECT_NEAR(fitCamera(tile, QSizeF(256 + 2 * 64, 256 + 2 * 64), QMarginsF(64, 64, 64, 64), 3, 18).zoom, 10.0, 1e-9);
  // Margins of 10 leave 236 px for a 256 px tile, so the zoom drops to about 9.88.
  EXPECT_LT(fitCamera(tile, QSizeF(256, 256), QMarginsF(10, 10, 10, 10), 3, 18).zoom, 10.0);

  const GeoBounds box{60.10, 60.20, 24.80, 25.10};
  const QSizeF viewport(800, 400);
  const MapCamera c = fitCamera(box, viewport, QMarginsF(50, 50, 50, 50), 3, 18);
  // Two opposite corners are enough, since the box's sides stay parallel to the screen's.
  for (const GeoPoint corner : {GeoPoint{box.maxLat, box.minLng}, GeoPoint{box.minLat, box.maxLng}}) {
    const QPointF s = c.toScreen(corner, viewport);
    EXPECT_GE(s.x(), 50 - 1e-6);
    EXPECT_LE(s.x(), 750 + 1e-6);
    EXPECT_GE(s.y(), 50 - 1e-6);
    EXPECT_LE(s.y(), 350 + 1e-6);
  }
  // A point has no extent: the closest zoom; a whole hemisphere: the widest.
  EXPECT_EQ(fitCamera({60, 60, 25, 25}, viewport, {}, 3, 18).zoom, 18.0);
  // At zoom 3 these 340 degrees are about 1934 px wide, far more than 800, so the lower zoom bound
  // wins over the fit.
  EXPECT_EQ(fitCamera({-80, 80, -170, 170}, viewport, {}, 3, 18).zoom, 3.0);
}

TEST(GeoBoundsTest, OfPointsAndWidening) {
  EXPECT_FALSE(GeoBounds::of({}));
  const auto b = GeoBounds::of({{1, 10}, {3, 14}, {2, 12}});
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, (GeoBounds{1, 3, 10, 14}));
  // Each side moves out by the fraction of its own span: 0.15 * 2 = 0.3 in latitude and 0.15 * 4 =
  // 0.6 in longitude.
  EXPECT_EQ(b->widened(0.15), (GeoBounds{1 - 0.3, 3 + 0.3, 10 - 0.6, 14 + 0.6}));
}

TEST(TileUrlTest, PlaceholdersAreFilledAndTheSubdomainRotates) {
  const QString t = QStringLiteral("https://{s}.tiles.test/dark_all/{z}/{x}/{y}{r}.png");
  const QStringList subs{"a", "b", "c"};
  EXPECT_EQ(expandTileUrl(t, 12, 2046, 1362, subs, false), "https://a.tiles.test/dark_all/12/2046/1362.png");
  EXPECT_EQ(expandTileUrl(t, 12, 2047, 1362, subs, true), "https://b.tiles.test/dark_all/12/2047/1362@2x.png");
  // A template without {s} and {r} works with an empty subdomain list, and the high-resolution
  // flag then changes nothing.
  EXPECT_EQ(expandTileUrl(QStringLiteral("http://127.0.0.1:9/{z}-{x}-{y}"), 3, 1, 2, {}, true), "http://127.0.0.1:9/3-1-2");
  const auto defaults = MapTileSettings::defaults();
  EXPECT_TRUE(defaults.lightUrlTemplate.contains("light_all"));
  // The replacement works on a copy because QString::replace changes the string it is called on.
  EXPECT_EQ(QString(defaults.lightUrlTemplate).replace("light_all", "dark_all"), defaults.darkUrlTemplate);
  EXPECT_NE(MapTileSettings::forUiPackage().userAgent(), defaults.userAgent());
}

}  // namespace
}  // namespace vadavuv::ui
