/*
 * Drives the map widgets of a single session and of a route as a user would, through taps, hover
 * times, dropdowns and buttons, and reads the result from the map view's layers and camera. The
 * session map and the graphs share a SessionSelectionNotifier: taps write a time range into it,
 * and changes made to it from outside come back as markers, a highlighted stretch and a camera
 * move. A layer pointer is null when nothing has been put there, which differs from a layer that
 * is present but empty. The later tests cover the controls, the route map and its elevation graph
 * on their own.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/map/map_controls.h"
#include "features/training/screens/components/map/route_elevation_graph.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "features/training/screens/components/map/training_session_map.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "map_test_sessions.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QCoreApplication>

namespace vadavuv::training {
namespace {

using maptest::mapTime;
using maptest::lapOf;
using maptest::sessionOf;

// The map's controls, found by name as a user's eye finds them.
IntensitySourceSelector* intensitySelector(const QWidget& map) {
  // findChild gives null when there is no child of this type and name, so the tests can also use
  // these helpers to show that a control is absent.
  return map.findChild<IntensitySourceSelector*>(QStringLiteral("mapIntensitySelector"));
}
TileStyleSelector* tileStyleSelector(const QWidget& map) {
  return map.findChild<TileStyleSelector*>(QStringLiteral("mapTileStyleSelector"));
}
ZoomControls* zoomControls(const QWidget& map) { return map.findChild<ZoomControls*>(QStringLiteral("mapZoomControls")); }
MapControlButton* zoomButton(const QWidget& controls, const char* name) {
  return controls.findChild<MapControlButton*>(QString::fromLatin1(name));
}

// The map holds a pointer to `selection`, which therefore has to outlive it: the fixture's members
// are destroyed after the test body and its local map. The session has heart rate in its first lap
// only, rising from 100 to 200, so both a coloured and an uncoloured lap occur.
class TrainingSessionMapTest : public ::testing::Test {
 protected:
  std::unique_ptr<TrainingSessionMap> make(const TrainingSession& s, TrainingSessionMap::Options options = {}) {
    auto map = std::make_unique<TrainingSessionMap>(s, std::vector<QColor>{Qt::red, Qt::blue}, &selection,
                                                    SessionMapServices{}, options);
    map->resize(800, 400);
    map->show();
    return map;
  }
  SessionSelectionNotifier selection;
  TrainingSession session = [] {
    Lap a = lapOf(0, 100);
    for (int t = 0; t <= 100; ++t) a.hrSamples.insert(mapTime(t), 100 + t);
    return sessionOf({{a, lapOf(101, 200)}});
  }();
};

TEST_F(TrainingSessionMapTest, TwoTapsSelectTheStretchBetweenThemAndAThirdStartsAgain) {
  auto map = make(session);
  auto* view = map->mapView();
  const ui::GeoPoint far{60.0 + 0.0001 * 20, 25.0 + 0.0002 * 20 + 0.05};  // well east of the track
  map->handleTap(far);
  EXPECT_TRUE(map->isSelecting());
  const auto* a = view->markerLayer(TrainingSessionMap::abLayer);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(a->front().label, "A");
  EXPECT_EQ(a->front().position, far);  // "A" stands where the tap was
  // The marker stays at the tapped spot, while the selection takes the time of a track sample.
  // Which sample that is isn't fixed here; further down the test asks only that it comes before
  // 150 s.
  ASSERT_TRUE(selection.selectionStart());
  // A copy, so that the camera after the second tap can be compared with it.
  const auto cameraAfterFirst = view->camera();
  map->handleTap({60.0 + 0.0001 * 150, 25.0 + 0.0002 * 150});
  EXPECT_FALSE(map->isSelecting());
  ASSERT_TRUE(selection.hasSelection());
  EXPECT_EQ(*selection.selectionEnd(), mapTime(150));
  EXPECT_LT(selection.selectionStart()->microseconds(), mapTime(150).microseconds());
  EXPECT_NE(view->camera(), cameraAfterFirst);  // fitted to the stretch
  // Fetched again instead of going through `a`, so the check doesn't depend on the earlier pointer
  // still being valid.
  const auto* ab = view->markerLayer(TrainingSessionMap::abLayer);
  ASSERT_TRUE(ab);
  ASSERT_EQ(ab->size(), 2u);
  EXPECT_EQ((*ab)[1].label, "B");
  const auto* highlight = view->lineLayer(TrainingSessionMap::selectionLayer);
  ASSERT_TRUE(highlight);
  EXPECT_EQ(highlight->front().width, 6);

  map->handleTap({60.0, 25.0});
  EXPECT_TRUE(map->isSelecting());
  // This tap lies on the first sample, so the old range gives way to a new start at second 0.
  EXPECT_EQ(*selection.selectionStart(), mapTime(0));
  ASSERT_TRUE(view->markerLayer(TrainingSessionMap::abLayer));
  ASSERT_EQ(view->markerLayer(TrainingSessionMap::abLayer)->size(), 1u);  // no "B" until the second tap
  EXPECT_EQ(view->markerLayer(TrainingSessionMap::abLayer)->front().label, "A");
}

TEST_F(TrainingSessionMapTest, ASelectionFromTheGraphsMovesTheCameraAndClearingRemovesTheMarkers) {
  auto map = make(session);
  const auto whole = map->mapView()->camera();
  selection.startSelection(mapTime(10));
  // The first call sets both ends to second 10. With no stretch to show, the camera must stay
  // where it was, or it would jump as soon as a drag in a graph begins.
  EXPECT_FALSE(map->mapView()->lineLayer(TrainingSessionMap::selectionLayer));  // start == end: nothing between
  EXPECT_EQ(map->mapView()->camera(), whole);
  // Now there are positions between 10 and 30 s, and the view closes in on them.
  selection.updateSelection(mapTime(30));
  EXPECT_GT(map->mapView()->zoom(), whole.zoom);
  selection.endSelection();
  // The tap puts an "A" on the map, so that clearing the selection has a marker to remove.
  map->handleTap({60.0, 25.0});
  selection.clearSelection();
  EXPECT_FALSE(map->mapView()->markerLayer(TrainingSessionMap::abLayer));  // neither "A" nor "B"
  EXPECT_FALSE(map->mapView()->lineLayer(TrainingSessionMap::selectionLayer));
}

TEST_F(TrainingSessionMapTest, HoverTimeMarksThePositionAndControlsDriveTheTrack) {
  auto map = make(session);
  map->setCurrentTime(mapTime(50.2));
  map->setCurrentPosition(map->positionAt(mapTime(50.2)));
  const auto* current = map->mapView()->markerLayer(TrainingSessionMap::currentTimeLayer);
  ASSERT_TRUE(current && current->size() == 1);
  // The earliest sample less than 5 s away is taken, not the nearest: 45 is 5.2 s from 50.2, so it
  // is 46, at 4.2 s.
  EXPECT_EQ(current->front().position, (ui::GeoPoint{60.0 + 0.0001 * 46, 25.0 + 0.0002 * 46}));
  EXPECT_TRUE(map->mapView()->markerLayer(TrainingSessionMap::positionLayer));
  map->setCurrentTime(std::nullopt);
  map->setCurrentPosition(std::nullopt);
  EXPECT_FALSE(map->mapView()->markerLayer(TrainingSessionMap::currentTimeLayer));

  // The selector offers none and the session's sources; choosing one colours the track.
  ASSERT_NE(intensitySelector(*map), nullptr);
  auto* dropdown = intensitySelector(*map)->dropdown();
  EXPECT_EQ(intensitySelector(*map)->sources(),
            (std::vector<IntensitySource>{IntensitySource::none, IntensitySource::heartRate}));
  // The laps are 1 s apart, well under a minute, so the plain track joins them with a connector.
  // The intensity track below has none and is left with two lines.
  EXPECT_EQ(map->mapView()->lineLayer(TrainingSessionMap::trackLayer)->size(), 3u);  // two laps and a connector
  dropdown->choose(1);
  EXPECT_EQ(dropdown->shownText(), intensitySourceLabel(IntensitySource::heartRate));
  const auto* track = map->mapView()->lineLayer(TrainingSessionMap::trackLayer);
  ASSERT_EQ(track->size(), 2u);
  // The first lap has 101 positions and so 100 segments.
  EXPECT_EQ(track->front().segmentColors.size(), 100u);
  // Two laps give one marker, since the last lap's end isn't marked.
  EXPECT_EQ(map->mapView()->markerLayer(TrainingSessionMap::lapLayer)->size(), 1u);

  map->mapView()->moveTo(map->mapView()->camera().center, 3);
  ASSERT_NE(zoomControls(*map), nullptr);
  zoomButton(*zoomControls(*map), "mapZoomOut")->click();
  // The buttons stop at the ends of the zoom range, 3 and 18: a click there leaves the zoom as it
  // is.
  EXPECT_EQ(map->mapView()->zoom(), 3.0);
  map->mapView()->moveTo(map->mapView()->camera().center, 18);
  zoomButton(*zoomControls(*map), "mapZoomIn")->click();
  EXPECT_EQ(map->mapView()->zoom(), 18.0);
  // The default options don't ask for full screen, so the button is not built at all.
  EXPECT_EQ(zoomControls(*map)->fullScreen(), nullptr);
}

TEST_F(TrainingSessionMapTest, ThemeChangeResetsTheTileStyleAndOnePointSitsAtZoomFourteen) {
  auto& theme = ui::ThemeController::instance();
  // The theme controller is shared by the whole process, so the mode found here is put back at the
  // end and later tests start from the same state.
  const bool wasDark = theme.isDarkMode();
  theme.setDarkMode(true);
  auto map = make(sessionOf({{lapOf(0, 0)}}));
  // A single position has no extent to fit, so a fixed zoom is used and the point becomes the
  // centre.
  EXPECT_EQ(map->mapView()->zoom(), 14.0);
  EXPECT_EQ(map->mapView()->camera().center, (ui::GeoPoint{60.0, 25.0}));
  ASSERT_NE(tileStyleSelector(*map), nullptr);
  auto* tiles = tileStyleSelector(*map)->dropdown();
  EXPECT_EQ(tiles->shownText(), "Dark");
  tiles->choose(1);
  EXPECT_EQ(tiles->shownText(), "Light");
  // Moves the camera away, so that the zoom of 14 checked below must come from the theme change.
  map->mapView()->moveTo({10, 10}, 5);
  theme.setDarkMode(true);
  // The mode was dark already, so the signal is emitted by hand to run the map's handler whether
  // or not setDarkMode reports a change.
  Q_EMIT theme.changed();
  QCoreApplication::processEvents();
  EXPECT_EQ(tiles->shownText(), "Dark");
  EXPECT_EQ(map->mapView()->zoom(), 14.0);
  theme.setDarkMode(wasDark);
}

TEST_F(TrainingSessionMapTest, WithoutPositionsTheMapIsAnEmptyViewAndFullScreenIsOffered) {
  TrainingSession none = sessionOf({{Lap{}}});
  TrainingSessionMap empty(none, {}, &selection, {}, {});
  // A maximum size of zero keeps the widget from taking up room in a layout.
  EXPECT_EQ(empty.maximumSize(), QSize(0, 0));
  int fullScreen = 0;
  // The counter is declared before the map that holds the callback referring to it, so it outlives
  // the map.
  auto map = make(session, TrainingSessionMap::Options{std::nullopt, true, [&] { ++fullScreen; }});
  ASSERT_NE(zoomControls(*map), nullptr);
  ASSERT_NE(zoomControls(*map)->fullScreen(), nullptr);
  zoomControls(*map)->fullScreen()->button()->click();
  EXPECT_EQ(fullScreen, 1);
  // An empty lap-colour list hides the plain track, not the intensity one.
  map->setLapColors({});
  // The layer is there but empty, so the pointer can be followed. The intensity track takes its
  // colours from the samples and therefore shows without lap colours.
  EXPECT_TRUE(map->mapView()->lineLayer(TrainingSessionMap::trackLayer)->empty());
  map->setIntensitySource(IntensitySource::heartRate);
  EXPECT_FALSE(map->mapView()->lineLayer(TrainingSessionMap::trackLayer)->empty());
}

TEST(MapControlsTest, AZoomButtonWithoutActionIsFadedAndInert) {
  int out = 0;
  // A null action makes the button inactive; clicking it has to be harmless. The other button
  // shows that clicks do get through.
  MapZoomControls controls(nullptr, [&] { ++out; });
  auto* zoomIn = zoomButton(controls, "mapZoomIn");
  auto* zoomOut = zoomButton(controls, "mapZoomOut");
  ASSERT_TRUE(zoomIn && zoomOut);
  EXPECT_FALSE(zoomIn->isActive());
  zoomIn->click();
  zoomOut->click();
  EXPECT_EQ(out, 1);
  EXPECT_EQ(zoomIn->toolTip(), "Zoom in");
  // The flag asks for full screen, but without an action there is nothing to run, so no button is
  // offered.
  ZoomControls noAction([](double) {}, [](double) {}, nullptr, true);
  EXPECT_EQ(noAction.fullScreen(), nullptr);
  IntensitySourceSelector selector(IntensitySource::pace, {IntensitySource::none, IntensitySource::pace}, nullptr);
  EXPECT_EQ(selector.dropdown()->shownText(), "Pace");
}

TEST(RouteMapTest, SlicesNearestPointAndTaps) {
  const std::vector<ui::GeoPoint> pts{{60.0, 25.0}, {60.001, 25.0}, {60.002, 25.0}};
  // Both ends are included, so 0 to 2 is three points. An end past the last index, a reversed
  // range or a negative start gives an empty slice rather than a shortened one.
  EXPECT_EQ(routeSlice(pts, 0, 2).size(), 3u);
  EXPECT_TRUE(routeSlice(pts, 0, 3).empty());
  EXPECT_TRUE(routeSlice(pts, 2, 1).empty());
  EXPECT_TRUE(routeSlice(pts, -1, 1).empty());
  EXPECT_EQ(findNearestRoutePoint(pts, {60.0011, 25.0}), 1);
  EXPECT_EQ(findNearestRoutePoint(pts, {60.0005, 25.0}), 0);  // a tie: the lowest index

  std::vector<int> tapped;
  RouteMapWidget::Options options;
  // The second section ends at index 3 while the last point is 2, so it is dropped whole instead
  // of being cut to fit.
  options.sections = {SectionOverlay{Qt::green, 0, 1}, SectionOverlay{Qt::red, 1, 3}};
  options.selectionStartIndex = 1;
  options.onPointTap = [&](int i) { tapped.push_back(i); };
  RouteMapWidget map(pts, options, {});
  map.resize(600, 320);
  map.show();
  map.handleTap({60.0021, 25.001});
  // Taps do nothing until they are enabled, even with a callback set. The same tap then reports
  // index 2, the nearest point, though it lies beside the line.
  EXPECT_TRUE(tapped.empty());
  map.setTapEnabled(true);
  map.handleTap({60.0021, 25.001});
  EXPECT_EQ(tapped, std::vector<int>{2});
  EXPECT_EQ(map.mapView()->lineLayer(RouteMapWidget::baseLayer)->front().width, 2);
  EXPECT_EQ(map.mapView()->lineLayer(RouteMapWidget::sectionsLayer)->size(), 1u);  // the bad section draws nothing
  EXPECT_FALSE(map.mapView()->lineLayer(RouteMapWidget::pickedLayer));  // one index alone: no stretch
  // One more than the two markers of the single-point route below, as one selection index is set
  // here.
  EXPECT_EQ(map.mapView()->markerLayer(RouteMapWidget::markersLayer)->size(), 3u);
  map.setSections({});
  // The base line is 2 px wide under the sections and goes back to 3 once they are gone.
  EXPECT_EQ(map.mapView()->lineLayer(RouteMapWidget::baseLayer)->front().width, 3);

  RouteMapWidget single({{61.0, 24.0}}, {}, {});
  single.resize(600, 260);
  single.show();
  EXPECT_EQ(single.mapView()->camera(), (ui::MapCamera{{61.0, 24.0}, 14.0}));
  EXPECT_EQ(single.mapView()->markerLayer(RouteMapWidget::markersLayer)->size(), 2u);
}

TEST(RouteElevationGraphTest, KeepsPointsWithBothValuesAndPlacesTheBands) {
  // Each point is elevation, then distance in metres. The two in the middle lack one of the
  // values, so only the first and the last reach the graph, at 0 and 1 km.
  const std::vector<RouteElevationPoint> pts{{10.0, 0.0}, {12.0, std::nullopt}, {std::nullopt, 500.0}, {15.0, 1000.0}};
  const auto data = RouteElevationGraph::buildData(pts);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[1].km, 1.0);
  EXPECT_EQ(data[1].elevation, 15.0);
  const auto band = elevationBandFor(pts, 9, 3, Qt::red);
  // An index past the points falls back to 0 km, and so does a point without distance, as checked
  // for index 1 below.
  EXPECT_EQ(band.start, 0.0);  // beyond the points
  EXPECT_EQ(band.end, 1.0);
  EXPECT_EQ(elevationBandFor(pts, 1, 2, Qt::red).start, 0.0);  // a point without distance
  RouteElevationGraph none({{10.0, std::nullopt}}, {}, 120);
  // Without one complete point there is nothing to draw, and the graph takes up no room.
  EXPECT_EQ(none.maximumSize(), QSize(0, 0));
  RouteElevationGraph graph(pts, {band}, 120);
  graph.resize(400, 120);
  EXPECT_EQ(graph.height(), 120);
  // The last distance lands on the right edge of the 400 px width.
  EXPECT_DOUBLE_EQ(graph.xFor(1.0), 400.0);
  // Widget y grows downwards, so the higher elevation has the smaller y.
  EXPECT_LT(graph.yFor(15.0), graph.yFor(10.0));
}

}  // namespace
}  // namespace vadavuv::training
