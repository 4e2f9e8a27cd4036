/*
 * Checks the route calculations behind the session map and then the map widget itself. The
 * calculation tests call plain functions with small coordinate lists. The widget tests share a
 * fixture whose callbacks append to lists, so a test feeds in a hit or a tap and then reads both
 * the map's layers and what was reported. Hits go straight to handleHit instead of through mouse
 * movement, and a tap acts on the route the last hit left hovered, so the order of those calls
 * matters. Locale and theme are process-wide, and the tests that change them put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "support/event_driving.h"
#include "support/fake_http_server.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_overlays.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <map>
#include <memory>

namespace vadavuv::ui {
namespace {

// Builds a route with a fixed start time, so texts that show the date are predictable. A route
// without points gets no start or end position.
SessionRoute route(const QString& id, std::vector<GeoPoint> points, const QString& sport = "running") {
  SessionRoute r;
  r.sessionId = id;
  r.points = std::move(points);
  r.sportType = sport;
  r.date = QDateTime(QDate(2024, 5, 4), QTime(6, 30), Qt::UTC);
  // Read from r.points because the parameter has already been moved from; testing `points` here
  // would see a list with no guaranteed content.
  r.startPosition = r.points.empty() ? std::nullopt : std::optional<GeoPoint>(r.points.front());
  r.endPosition = r.points.empty() ? std::nullopt : std::optional<GeoPoint>(r.points.back());
  return r;
}

// The larger of the two spans picks the zoom: 0.06 x 0.02 gives 13.5, although 0.02 alone would
// give 15.5. A single point has no span and gets the closest zoom, 17.5.
TEST(SessionMapCalculations, ZoomFromTheLargerSpanByTheTable) {
  struct Case {
    double latSpan, lngSpan, zoom;
  };
  for (const auto& c : {Case{0.2, 0.05, 11.5}, Case{0, 0, 17.5}, Case{12, 1, 3}, Case{6, 0, 4.5},
                        Case{0, 1.5, 7.5}, Case{0.6, 0, 9.5}, Case{0.06, 0.02, 13.5}, Case{0.02, 0, 15.5},
                        Case{0.09, 0.09, 13.5}, Case{9, 9, 4.5}}) {
    SCOPED_TRACE(testing::Message() << c.latSpan << " x " << c.lngSpan);
    // The box is given as lowest and highest latitude, then lowest and highest longitude. Each
    // span is added to a corner at 60, 25, so the function has to work it out from the edges.
    EXPECT_DOUBLE_EQ(session_map::calculateZoomLevelForBoundingBox({60, 60 + c.latSpan, 25, 25 + c.lngSpan}), c.zoom);
  }
}

// Laps replace the route's own points in the box; they are not merged with them.
TEST(SessionMapCalculations, CentreBoxAndViewUseTheLapPointsWhenThereAreLaps) {
  SessionRoute a = route("a", {{60.0, 25.0}, {60.2, 25.05}});
  EXPECT_EQ(session_map::calculateMapCenter({a}), (GeoPoint{60.1, 25.025}));
  const auto view = session_map::calculateOptimalMapView({a}, std::nullopt);
  EXPECT_NEAR(view.center.lat, 60.1, 1e-12);
  EXPECT_NEAR(view.center.lng, 25.025, 1e-12);
  // The spans are 0.2 and 0.05 degrees, the first row of the zoom table above.
  EXPECT_DOUBLE_EQ(view.zoom, 11.5);
  // The laps lie a whole degree away from the route's points. Had those points counted too, the
  // box would start at latitude 60.0 instead of 61.0.
  a.laps = {SessionLap{{{61.0, 26.0}}, {}, {}}, SessionLap{{{61.0, 26.001}}, {}, {}}};
  const auto box = session_map::calculateRoutesBoundingBox({a});
  ASSERT_TRUE(box);
  EXPECT_EQ(*box, (GeoBounds{61.0, 61.0, 26.0, 26.001}));
  // A route with no points gives no box at all, not an empty one at 0, 0.
  EXPECT_FALSE(session_map::calculateRoutesBoundingBox({route("empty", {})}));
  // With nothing to show, the view falls back to the default point at zoom 3.
  const auto none = session_map::calculateOptimalMapView({}, std::nullopt);
  EXPECT_EQ(none.center, GeoPoint{});
  EXPECT_EQ(none.zoom, 3.0);
}

TEST(SessionMapCalculations, NearestPointCountsOnlyCloseEnough) {
  // Binary fractions, so the tie below is exact.
  const std::vector<GeoPoint> pts{{60.0, 25.0}, {60.015625, 25.0}, {60.03125, 25.0}};
  // The nearest point is 0.001375 degrees away, about 0.0000019 squared, well within the limit.
  EXPECT_EQ(session_map::findNearestPointOnRoute(pts, {60.017, 25.0}), (GeoPoint{60.015625, 25.0}));
  // Halfway between two points: the first wins.
  EXPECT_EQ(session_map::findNearestPointOnRoute(pts, {60.0078125, 25.0}), (GeoPoint{60.0, 25.0}));
  // 0.03^2 = 0.0009 is too far (the limit is 0.0005 squared degrees).
  EXPECT_FALSE(session_map::findNearestPointOnRoute(pts, {60.06125, 25.0}));
  EXPECT_FALSE(session_map::findNearestPointOnRoute({}, {60.0, 25.0}));
}

// Sport names match whatever their case: "Cycling" here gets the same green as the "cycling" route
// further down. A sport without a colour of its own, such as rowing, gets grey.
TEST(SessionMapCalculations, SportColoursAndRouteMapForm) {
  EXPECT_EQ(session_map::defaultSportColor("Cycling"), QColor(0x4C, 0xAF, 0x50));
  EXPECT_EQ(session_map::defaultSportColor("hiking"), QColor(0x79, 0x55, 0x48));
  EXPECT_EQ(session_map::defaultSportColor("rowing"), QColor(0x9E, 0x9E, 0x9E));
  SessionRoute r = route("s1", {{60.0, 25.0}});
  // 90.9 seconds is written as 90: the part second is cut off, not rounded up.
  r.duration = std::chrono::milliseconds(90'900);
  const Json m = r.toMap();
  std::vector<std::string> keys;
  for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
  // The order of the keys is checked as well as their names, so the map must keep insertion order;
  // a type that sorts its keys would put "color" first.
  EXPECT_EQ(keys, (std::vector<std::string>{"sessionId", "points", "sportType", "date", "color", "title", "distance",
                                            "duration", "tags", "laps", "startPosition", "endPosition"}));
  EXPECT_EQ(m["duration"], 90);
  // Unset values stay in the map as null, so a reader finds the same keys for each route.
  EXPECT_TRUE(m["color"].is_null());
  EXPECT_TRUE(m["tags"].is_null());
  EXPECT_EQ(m["points"][0]["lng"], 25.0);
  const SessionRoute same = r;
  EXPECT_TRUE(same == r);
  SessionRoute other = r;
  // One more point is enough to change both equality and the hash, so the two must keep covering
  // the points together.
  other.points.push_back({60.1, 25.1});
  EXPECT_FALSE(other == r);
  EXPECT_NE(other.hash(), r.hash());
}

// The map's cards and controls, found by name as a user's eye finds them.
QWidget* hoverCard(const SessionMapWidget& w) { return w.findChild<QWidget*>(QStringLiteral("hoverInfoOverlay")); }
// findChild also finds hidden children, so a null result in these tests means that the card does
// not exist, not merely that it is out of sight.
QWidget* sessionCard(const SessionMapWidget& w) { return w.findChild<QWidget*>(QStringLiteral("sessionInfoOverlay")); }
SimilarSessionsHighlightBanner* similarBanner(const SessionMapWidget& w) {
  return w.findChild<SimilarSessionsHighlightBanner*>(QStringLiteral("similarRoutesBanner"));
}
NoPositionDataOverlay* noDataOverlay(const SessionMapWidget& w) {
  return w.findChild<NoPositionDataOverlay*>(QStringLiteral("noPositionDataOverlay"));
}
TileStyleSelector* tileStyleSelector(const SessionMapWidget& w) {
  return w.findChild<TileStyleSelector*>(QStringLiteral("mapTileStyleSelector"));
}
MapZoomControls* zoomControls(const SessionMapWidget& w) { return w.findChild<MapZoomControls*>(QStringLiteral("mapZoomControls")); }
// The width each route's line is drawn at, by route index (the halo under a line passed over).
std::map<int, double> drawnWidths(const SessionMapWidget& w) {
  std::map<int, double> widths;
  // A missing layer leaves the result empty. Where a route has both a halo and a line, the later
  // entry overwrites the earlier: 9 then 6 ends as 6.
  if (const auto* lines = w.mapView()->lineLayer(SessionMapWidget::linesLayer))
    for (const MapLine& line : *lines) widths[line.hitValue] = line.width;  // a halo comes before its line
  return widths;
}

// Holds the callback lists and two routes of different sports. The callbacks capture the fixture,
// which outlives the widgets because each test keeps its own in a local variable.
class SessionMapWidgetTest : public testing::Test {
 protected:
  void SetUp() override {
    // Leaving a route is reported as an empty optional and stored as "none", so the list shows
    // both arrivals and departures in order.
    options.onRouteHover = [this](const std::optional<SessionRoute>& r) { hovers.push_back(r ? r->sessionId : "none"); };
    options.onRoutePointHover = [this](const QString& id, const GeoPoint&) { pointHovers.push_back(id); };
    options.onRouteTap = [this](const SessionRoute& r) { taps.push_back(r.sessionId); };
    options.onRouteContextMenu = [this](QWidget*, const SessionRoute& r, const QPoint&) { menus.push_back(r.sessionId); };
  }
  // Hands the fixture's options to the new widget, so a test that needs other options sets them
  // before this call. The size is fixed because the fitted zoom depends on it.
  std::unique_ptr<SessionMapWidget> make(std::vector<SessionRoute> routes) {
    auto w = std::make_unique<SessionMapWidget>(std::move(routes), options);
    w->resize(800, 500);
    w->show();
    return w;
  }
  // A hit on the line of one route at a place on the map. A default MapHit stands for the pointer
  // being over nothing.
  MapHit hitOn(int index, GeoPoint at) { return MapHit{{index}, at}; }
  SessionMapWidgetOptions options;
  std::vector<QString> hovers, pointHovers, taps, menus;
  SessionRoute a = route("a", {{60.0, 25.0}, {60.01, 25.01}, {60.02, 25.02}});
  SessionRoute b = route("b", {{60.1, 25.1}, {60.11, 25.12}}, "cycling");
};

TEST_F(SessionMapWidgetTest, WithoutRoutesItShowsTheNoticeAndControlsAtZoomThree) {
  auto w = make({});
  EXPECT_EQ(w->mapView()->camera(), (MapCamera{{0, 0}, 3}));
  ASSERT_NE(noDataOverlay(*w), nullptr);
  EXPECT_EQ(noDataOverlay(*w)->message(), "No position data available");
  EXPECT_NE(tileStyleSelector(*w), nullptr);
  EXPECT_NE(zoomControls(*w), nullptr);
  EXPECT_FALSE(w->mapView()->lineLayer(SessionMapWidget::linesLayer));
  // Routes arriving later are fitted: the camera comes to them.
  w->setRoutes({a});
  EXPECT_EQ(noDataOverlay(*w), nullptr);
  // The centre of the route's box: latitudes 60.0 to 60.02 meet at 60.01.
  EXPECT_NEAR(w->mapView()->camera().center.lat, 60.01, 0.001);
  EXPECT_NEAR(w->mapView()->camera().center.lng, 25.01, 0.001);
  // The span table says 15.5, at which this 2 km route overflows 800 x 500: it backs off to fit.
  EXPECT_LT(w->mapView()->zoom(), 15.5);
  EXPECT_GT(w->mapView()->zoom(), 13.0);
  // A later change of a non-empty list keeps the camera.
  w->mapView()->moveTo({10, 10}, 5);
  // Going from one route to two must not refit, or the camera would jump away from where it was
  // put.
  w->setRoutes({a, b});
  EXPECT_EQ(w->mapView()->zoom(), 5.0);

  // Fitted while its layout still gave it a sliver, the map fits again once it has its size, so
  // the route is not left a dot; a map the user has moved keeps his camera.
  auto early = make({});
  // At 40 x 20 the fit can only reach a low zoom. It is kept for comparison, since the later
  // resize must raise it by more than three levels.
  early->resize(40, 20);
  early->setRoutes({a});
  const double slivered = early->mapView()->zoom();
  early->resize(800, 500);
  EXPECT_GT(early->mapView()->zoom(), slivered + 3.0);
  EXPECT_GT(early->mapView()->zoom(), 13.0);
  // Moving the camera ends the automatic fitting, so the next resize leaves zoom 9 alone.
  early->mapView()->moveTo({60.01, 25.01}, 9);
  early->resize(700, 400);
  EXPECT_EQ(early->mapView()->zoom(), 9.0);

  // On a short map the span table's zoom would cut the route off: the camera backs off until the
  // whole route fits.
  auto low = make({});
  low->resize(600, 120);
  // The latitude span of 0.06 gives 13.5 by the table, which is the upper bound checked below.
  low->setRoutes({route("tall", {{60.0, 25.0}, {60.06, 25.0}})});
  EXPECT_LT(low->mapView()->zoom(), 13.5);
  for (const GeoPoint p : {GeoPoint{60.0, 25.0}, GeoPoint{60.06, 25.0}}) {
    // The size must match the resize above, or the screen positions would be those of another
    // view. Both points share a longitude, so only y can fall outside.
    const QPointF at = low->mapView()->camera().toScreen(p, QSizeF(600, 120));
    EXPECT_GE(at.y(), 0.0);
    EXPECT_LE(at.y(), 120.0);
  }
}

TEST_F(SessionMapWidgetTest, HoverThickensTheRouteDimsTheOthersAndLeavingReportsNoneOnce) {
  auto w = make({a, b});
  // The pointer is 0.0001 degrees from b's first point and almost 0.01 from its second, so the
  // first one gets the marker.
  w->handleHit(hitOn(1, {60.1001, 25.1}));
  EXPECT_EQ(drawnWidths(*w), (std::map<int, double>{{0, 4}, {1, 6}}));
  // The route's point nearest the pointer carries the hover marker.
  const auto* point = w->mapView()->markerLayer(SessionMapWidget::hoverPointLayer);
  ASSERT_TRUE(point && point->size() == 1);
  EXPECT_EQ(point->front().position, (GeoPoint{60.1, 25.1}));
  const auto* lines = w->mapView()->lineLayer(SessionMapWidget::linesLayer);
  ASSERT_TRUE(lines);
  // a: one dimmed 4 px line; b: halo of 9 px then its 6 px line in full colour.
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].width, 4);
  EXPECT_NEAR((*lines)[0].color.alphaF(), 0.3, 0.01);
  EXPECT_EQ((*lines)[1].width, 9);
  EXPECT_EQ((*lines)[2].width, 6);
  EXPECT_EQ((*lines)[2].color, QColor(0x4C, 0xAF, 0x50));
  EXPECT_NE(hoverCard(*w), nullptr);
  EXPECT_EQ(w->mapView()->cursor().shape(), Qt::PointingHandCursor);
  w->handleHit(hitOn(1, {60.1002, 25.1}));  // same route: no new hover report, a point report
  w->handleHit(MapHit{});
  w->handleHit(MapHit{});  // nothing hovered: nothing reported
  // Four hits give two hover reports, since a report is made only when the hovered route changes.
  // Point reports come with each hit close to a point, so b appears twice there.
  EXPECT_EQ(hovers, (std::vector<QString>{"b", "none"}));
  EXPECT_EQ(pointHovers, (std::vector<QString>{"b", "b"}));
  EXPECT_EQ(hoverCard(*w), nullptr);
  EXPECT_EQ(w->mapView()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(drawnWidths(*w), (std::map<int, double>{{0, 4}, {1, 4}}));
  // The marker layer is gone altogether, not left behind empty.
  EXPECT_FALSE(w->mapView()->markerLayer(SessionMapWidget::hoverPointLayer));
}

TEST_F(SessionMapWidgetTest, HoverFarFromEveryPointHasNoPointMarker) {
  auto w = make({a});
  // Nearly half a degree from a's last point, far beyond the nearest-point limit. The line is
  // still hit and thickens, but no point is marked or reported.
  w->handleHit(hitOn(0, {60.5, 25.5}));
  EXPECT_EQ(drawnWidths(*w), (std::map<int, double>{{0, 6}}));
  EXPECT_TRUE(pointHovers.empty());
  EXPECT_FALSE(w->mapView()->markerLayer(SessionMapWidget::hoverPointLayer));
}

TEST_F(SessionMapWidgetTest, TheHoverCardReadsInTheAppsLanguage) {
  struct Case {
    const char* locale;
    QStringList lines;
  };
  const Case cases[] = {
      {"en", {"Date: 2024-05-04", "Distance: 12.35 km", "Tap for more details"}},
      {"fi", {"Päivä: 2024-05-04", "Matka: 12,35 km", "Napauta nähdäksesi lisätietoja"}},
  };
  // 12345 metres reads as 12.35 km, with a decimal comma in Finnish.
  a.distance = 12345.0;
  for (const Case& c : cases) {
    // The locale is set before the widget is made, so its cards are built under it; each language
    // gets a fresh widget.
    l10n::AppLocalizations::setCurrentLocale(c.locale);
    auto w = make({a});
    w->handleHit(hitOn(0, {60.0, 25.0}));
    ASSERT_NE(hoverCard(*w), nullptr) << c.locale;
    QStringList texts;
    for (const QLabel* label : hoverCard(*w)->findChildren<QLabel*>()) texts << label->text();
    for (const QString& line : c.lines) EXPECT_TRUE(texts.contains(line)) << c.locale << ": " << texts.join(" | ").toStdString();
  }
  // The locale is shared by the whole process, so it is cleared for the tests that follow.
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(SessionMapWidgetTest, TapsActOnlyOnAHoveredRouteRouteTapThenContextMenu) {
  auto w = make({a, b});
  w->handleMapTap(QPoint(10, 10));
  EXPECT_TRUE(taps.empty());
  w->handleHit(hitOn(0, {60.0, 25.0}));
  // The same tap position as before now acts, because the route comes from the hover and not from
  // the point tapped. One tap calls both the tap and the menu callback.
  w->handleMapTap(QPoint(10, 10));
  EXPECT_EQ(taps, std::vector<QString>{"a"});
  EXPECT_EQ(menus, std::vector<QString>{"a"});
  // Start and end markers report their route.
  Q_EMIT w->mapView()->markerTapped(1);
  // The marker's value is the route index, so 1 reports b even though a is still the hovered
  // route.
  EXPECT_EQ(taps, (std::vector<QString>{"a", "b"}));
}

TEST_F(SessionMapWidgetTest, SelectedRouteHasTheSessionCardAndTheHoverCardMovesDown) {
  auto w = make({a, b});
  w->setSelectedRoute(a);
  ASSERT_NE(sessionCard(*w), nullptr);
  EXPECT_EQ(sessionCard(*w)->pos(), QPoint(16, 32));
  w->handleHit(hitOn(0, {60.0, 25.0}));
  EXPECT_EQ(hoverCard(*w), nullptr);  // the selected route has no hover card
  w->handleHit(hitOn(1, {60.1, 25.1}));
  ASSERT_NE(hoverCard(*w), nullptr);
  // The hover card makes room for the session card above it; the plain position checked below is
  // only 52 down.
  EXPECT_EQ(hoverCard(*w)->pos(), QPoint(16, 180));
  // Hovering another route dims the selected one too.
  const auto* lines = w->mapView()->lineLayer(SessionMapWidget::linesLayer);
  EXPECT_NEAR(lines->at(1).color.alphaF(), 0.3, 0.01);
  EXPECT_EQ(hoverInfoOverlayPosition(false, 0), QPoint(16, 52));
  EXPECT_EQ(sessionInfoOverlayPosition(2), QPoint(16, 80));
}

TEST_F(SessionMapWidgetTest, ExternalHoverAndTheSimilarBanner) {
  auto w = make({a, b});
  w->setExternallyHoveredSessionId(QString("b"));
  EXPECT_EQ(drawnWidths(*w), (std::map<int, double>{{0, 4}, {1, 6}}));
  // An id that matches no route clears the thickening instead of keeping the previous route's.
  w->setExternallyHoveredSessionId(QString("missing"));
  EXPECT_EQ(drawnWidths(*w), (std::map<int, double>{{0, 4}, {1, 4}}));
  w->setExternalHover(GeoPoint{60.1, 25.1}, QString("b"));
  const auto* marker = w->mapView()->markerLayer(SessionMapWidget::externalHoverLayer);
  ASSERT_TRUE(marker && marker->size() == 1);
  // The marker takes the colour of the route named by the id, here the cycling green of b.
  EXPECT_EQ(marker->front().border, QColor(0x4C, 0xAF, 0x50));
  w->setHighlightedSimilarRoutes({a, b});
  ASSERT_NE(similarBanner(*w), nullptr);
  EXPECT_EQ(similarBanner(*w)->text(), "2 similar routes highlighted");
  similarBanner(*w)->clear();
  // Pending events run before the second look, so the banner may be removed by a queued call and
  // not inside clear() itself.
  QCoreApplication::processEvents();
  EXPECT_EQ(similarBanner(*w), nullptr);
}

TEST_F(SessionMapWidgetTest, ZoomControlsStepByOneWithinTheLimits) {
  // The tiles of each style come from their own folder of a loopback server.
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  // Each style gets its own path prefix, so the requests themselves tell which style was drawn.
  options.tileSettings.darkUrlTemplate = server.baseUrl().toString() + "/dark/{z}/{x}/{y}.png";
  options.tileSettings.lightUrlTemplate = server.baseUrl().toString() + "/light/{z}/{x}/{y}.png";
  options.tiles = std::make_shared<MapTileLoader>(QString(), 0);
  const auto askedFor = [&](const QString& folder) {
    for (const auto& request : server.requests())
      if (request.path.startsWith(folder)) return true;
    return false;
  };
  auto w = make({a});
  // 3 is the lowest zoom, so zooming out leaves it there while zooming in moves one whole step to
  // 4.
  w->mapView()->moveTo(w->mapView()->camera().center, 3);
  zoomControls(*w)->findChild<MapZoomButton*>("mapZoomOut")->click();
  EXPECT_EQ(w->mapView()->zoom(), 3.0);
  zoomControls(*w)->findChild<MapZoomButton*>("mapZoomIn")->click();
  EXPECT_EQ(w->mapView()->zoom(), 4.0);
  (void)w->grab();
  // Tiles are asked for asynchronously once the map is painted, so the event loop has to run until
  // the request reaches the server.
  ASSERT_TRUE(test::pumpUntil([&] { return askedFor("/dark/"); }));
  EXPECT_FALSE(askedFor("/light/"));
  tileStyleSelector(*w)->dropdown()->choose(1);
  (void)w->grab();
  ASSERT_TRUE(test::pumpUntil([&] { return askedFor("/light/"); }));
}

// The style control stands on a card of the theme's own, so its light dark-theme text is not
// laid over the light grey map (or light tiles).
TEST_F(SessionMapWidgetTest, TheStyleControlIsReadableInBothThemes) {
  // The theme controller is shared by the process, so the mode found here is restored at the end.
  const bool wasDark = ThemeController::instance().isDarkMode();
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ThemeController::instance().setDarkMode(dark);
    auto w = make({a});
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    TileStyleSelector* selector = tileStyleSelector(*w);
    // Four pixels in from the left edge at half height should meet the card's background and not
    // its text. The point is mapped to the whole widget because the picture covers all of it.
    const QPoint inside = selector->mapTo(w.get(), QPoint(4, selector->height() / 2));
    const QColor behind = shot.pixelColor(inside);
    const QColor text = currentTheme().colorScheme.onSurface;
    const auto luminance = [](const QColor& c) {
      // Undoes the sRGB gamma, since relative luminance is a weighted sum of linear channel
      // values.
      const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double l1 = luminance(behind), l2 = luminance(text);
    // The WCAG contrast ratio, at least 4.5 for normal text. Taking the larger luminance first
    // makes it work for light on dark and dark on light; white on black would give 1.05 / 0.05 =
    // 21.
    EXPECT_GE((std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05), 4.5) << behind.name().toStdString();
  }
  ThemeController::instance().setDarkMode(wasDark);
}

}  // namespace
}  // namespace vadavuv::ui
