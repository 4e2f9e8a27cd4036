/*
 * Drives a MapView with synthetic mouse and wheel events and checks its camera, hit testing,
 * signals and painted pixels. Lines and markers are placed by turning screen positions into
 * geographic ones with toGeo, so the expected pixels do not depend on the projection's numbers.
 * Events are delivered synchronously, so their effects can be checked on the next line. The
 * fixture sets no tile loader, and pixels beside the layers show the plain background.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vadavuv::ui {
namespace {

// Qt expects a move event to name no button of its own, hence NoButton there. The buttons argument
// is the state after the event: the left button for a press or a drag, none for a release.
void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The delta is an angle in eighths of a degree, so 120 is one notch of a common mouse wheel; the
// pixel delta stays empty.
void wheel(QWidget* w, QPointF pos, int delta) {
  QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(w, &e);
}

// The default hitValue of -1 leaves a line out of hit testing.
MapLine lineOf(std::vector<GeoPoint> points, QColor color, double width, int hitValue = -1) {
  MapLine l;
  l.points = std::move(points);
  l.color = color;
  l.width = width;
  l.hitValue = hitValue;
  return l;
}

class MapViewTest : public testing::Test {
 protected:
  // Screen and geographic positions convert through the widget's size and the camera, so both are
  // set before a test places anything.
  void SetUp() override {
    view.resize(600, 400);
    view.moveTo({60.0, 25.0}, 12);
  }
  MapView view;
};

TEST_F(MapViewTest, ZoomStaysWithinItsLimits) {
  // Values outside 3 to 18 are clamped, and fractions inside are kept as they are: 11.25 is not
  // rounded.
  for (const auto& [asked, kept] : std::vector<std::pair<double, double>>{{2.0, 3.0}, {18.5, 18.0}, {11.25, 11.25}}) {
    view.moveTo(view.camera().center, asked);
    EXPECT_EQ(view.zoom(), kept);
  }
  // The wheel must respect the same limits as moveTo, so two notches outward at 3 and two inward
  // at 18 change nothing.
  view.moveTo(view.camera().center, 3);
  wheel(&view, QPointF(300, 200), -240);
  EXPECT_EQ(view.zoom(), 3.0);
  view.moveTo(view.camera().center, 18);
  wheel(&view, QPointF(300, 200), 240);
  EXPECT_EQ(view.zoom(), 18.0);
}

TEST_F(MapViewTest, WheelZoomKeepsThePositionUnderThePointer) {
  // The anchor lies off the centre (300, 200), because zooming about the centre would keep a
  // centred pointer in place as well.
  const QPointF anchor(100, 80);
  const GeoPoint under = view.toGeo(anchor);
  wheel(&view, anchor, 120);
  // One notch adds half a zoom level, from 12 to 12.5.
  EXPECT_DOUBLE_EQ(view.zoom(), 12.5);
  const QPointF again = view.toScreen(under);
  EXPECT_NEAR(again.x(), anchor.x(), 1e-6);
  EXPECT_NEAR(again.y(), anchor.y(), 1e-6);
}

TEST_F(MapViewTest, DraggingPansAndATapReportsItsPosition) {
  std::vector<GeoPoint> taps;
  QObject::connect(&view, &MapView::tapped, [&](const GeoPoint& p, const QPoint&) { taps.push_back(p); });
  const GeoPoint grabbed = view.toGeo(QPointF(300, 200));
  mouse(&view, QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton);
  mouse(&view, QEvent::MouseMove, QPointF(350, 230), Qt::LeftButton);
  mouse(&view, QEvent::MouseButtonRelease, QPointF(350, 230), Qt::NoButton);
  // A move of 50 by 30 pixels is a drag, so no tap is reported, and the grabbed position has
  // followed the pointer to (350, 230).
  EXPECT_TRUE(taps.empty());
  const QPointF moved = view.toScreen(grabbed);
  EXPECT_NEAR(moved.x(), 350, 1e-6);
  EXPECT_NEAR(moved.y(), 230, 1e-6);

  mouse(&view, QEvent::MouseButtonPress, QPointF(120, 90), Qt::LeftButton);
  // One pixel of movement between press and release still counts as a tap, reported where the
  // button was released.
  mouse(&view, QEvent::MouseButtonRelease, QPointF(121, 90), Qt::NoButton);
  ASSERT_EQ(taps.size(), 1u);
  const QPointF tapped = view.toScreen(taps.front());
  EXPECT_NEAR(tapped.x(), 121, 1e-6);
}

TEST_F(MapViewTest, HitTestFindsHitLinesTopMostFirstWithinTheMinimumRadius) {
  const GeoPoint west = view.toGeo(QPointF(100, 200));
  const GeoPoint east = view.toGeo(QPointF(500, 200));
  const MapLine a = lineOf({west, east}, Qt::red, 4, 0);
  const MapLine b = lineOf({view.toGeo(QPointF(300, 50)), view.toGeo(QPointF(300, 350))}, Qt::blue, 4, 1);
  const MapLine inert = lineOf({west, east}, Qt::green, 4);  // not hit-testable
  view.setLineLayer(0, {a, b, inert}, true);
  // This line is 30 pixels wide and covers (200, 211), yet it must not be hit there because its
  // layer was set without hit testing.
  view.setLineLayer(1, {lineOf({west, east}, Qt::black, 30, 5)}, false);  // a layer without hit test
  struct Case {
    QPointF at;
    std::vector<int> hits;
  };
  // The lines are 4 pixels wide, so their edge is 2 from the centre, yet 9 pixels away still hits
  // and 11 does not: a minimum radius applies. At (300, 200) both lines are hit, and b comes first
  // because it is later in its layer. (50, 200) is 50 pixels past the end of a.
  for (const auto& c : {Case{{200, 200}, {0}}, Case{{200, 209}, {0}}, Case{{200, 211}, {}}, Case{{300, 200}, {1, 0}},
                        Case{{305, 100}, {1}}, Case{{50, 200}, {}}}) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    EXPECT_EQ(view.hitTest(c.at).values, c.hits);
  }
  std::vector<MapHit> hovers;
  QObject::connect(&view, &MapView::hoverChanged, [&](const MapHit& h) { hovers.push_back(h); });
  // A move without a pressed button is a hover. Leaving the widget must report an empty hit, or a
  // listener would keep its last highlight.
  mouse(&view, QEvent::MouseMove, QPointF(200, 201), Qt::NoButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  ASSERT_EQ(hovers.size(), 2u);
  EXPECT_EQ(hovers[0].values, std::vector<int>{0});
  EXPECT_TRUE(hovers[1].isEmpty());
}

TEST_F(MapViewTest, TapsOnTappableMarkersAndOnTheAttributionAreTheirOwn) {
  MapMarker m;
  m.position = view.toGeo(QPointF(200, 100));
  m.size = QSizeF(14, 14);
  m.hitValue = 7;
  view.setMarkerLayer(2, {m});
  std::vector<int> markerTaps;
  int mapTaps = 0, attributionTaps = 0;
  QObject::connect(&view, &MapView::markerTapped, [&](int v) { markerTaps.push_back(v); });
  QObject::connect(&view, &MapView::tapped, [&] { ++mapTaps; });
  view.setOnAttributionTap([&] { ++attributionTaps; });
  auto tap = [&](QPointF p) {
    mouse(&view, QEvent::MouseButtonPress, p, Qt::LeftButton);
    mouse(&view, QEvent::MouseButtonRelease, p, Qt::NoButton);
  };
  // This is 5 and 4 pixels from the marker's centre, inside its half size of 7. A tap on the
  // marker or on the attribution is not reported as a map tap too, which is why mapTaps ends at 1.
  tap(QPointF(205, 104));
  tap(view.attributionRect().center());
  tap(QPointF(400, 300));
  EXPECT_EQ(markerTaps, std::vector<int>{7});
  EXPECT_EQ(attributionTaps, 1);
  EXPECT_EQ(mapTaps, 1);
  EXPECT_GT(view.attributionRect().left(), 300);
  EXPECT_GT(view.attributionRect().top(), 300);
}

TEST_F(MapViewTest, PerSegmentColoursAndBordersAreDrawn) {
  MapLine line = lineOf({view.toGeo(QPointF(100, 200)), view.toGeo(QPointF(300, 200)), view.toGeo(QPointF(500, 200))},
                        Qt::gray, 6);
  // There is one colour for each stretch between neighbouring points, so three points take two,
  // and they replace the line's grey.
  line.segmentColors = {Qt::red, Qt::blue};
  line.borderColor = Qt::white;
  line.borderWidth = 3;
  view.setLineLayer(0, {line});
  const QImage shot = view.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(200, 200)), QColor(Qt::red));
  EXPECT_EQ(QColor(shot.pixel(400, 200)), QColor(Qt::blue));
  // The 6 pixel line reaches 3 pixels from its centre at y 200, so 205 falls in the white border
  // outside it, and 230 is clear of both.
  EXPECT_EQ(QColor(shot.pixel(400, 205)), QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(400, 230)), MapView::kBackground);
}

}  // namespace
}  // namespace vadavuv::ui
