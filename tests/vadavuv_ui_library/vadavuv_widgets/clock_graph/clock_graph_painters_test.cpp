/*
 * Checks the clock graph from its geometry up to the finished widget: angles and radii of the
 * round face, the time window and axis of the linear one, and the layout, legend and hover of the
 * widget that picks between them. The painters' calculations are compared with numbers worked out
 * by hand, and drawing is read as recorded items through drawnBy; where a test paints into an
 * image, the pixels are not compared. Curves come from ClockGraphKDE::calculateFromPoints or are
 * put together from bare samples. Hours in the linear window run on past 24, so 30 is 06:00 after
 * midnight.
 */
#include <gtest/gtest.h>

#include "support/drawn_items.h"
#include "support/event_driving.h"

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_painters.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_widget.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace vadavuv::ui {
namespace {

using test::drawnBy;

// Times fall on 10 March 2024 unless a day is given; a span over midnight passes 11 for its end.
QDateTime at(int h, int m, int s = 0, int day = 10) { return QDateTime(QDate(2024, 3, day), QTime(h, m, s)); }

// The other fields keep their defaults, so averages are on until a test sets showAverages to
// false.
ClockGraphConfiguration config(ClockFormat format, ClockGraphDisplayMode mode = ClockGraphDisplayMode::circular) {
  ClockGraphConfiguration c;
  c.clockFormat = format;
  c.displayMode = mode;
  return c;
}

// The image is thrown away: this shows that painting runs through, not how it looks.
void render(const ClockGraphPainter& painter, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  painter.paint(p, QSizeF(size));
}

TEST(ClockGraphPainter, AnglesOnBothFaces) {
  // Both painters have to outlive the table below, which holds pointers to them.
  const ClockGraphPainter day(config(ClockFormat::hour24), {}, 1, Qt::white);
  const ClockGraphPainter half(config(ClockFormat::hour12), {}, 1, Qt::white);
  struct Case {
    const ClockGraphPainter* painter;
    QDateTime time;
    double angle;
  };
  // An hour is 15 degrees on the 24-hour face and 30 on the 12-hour one, where 19:30 and 07:30
  // both give 7.5 * 30 = 225. One second before midnight stays 15 / 3600 of a degree short of 360
  // and does not wrap to 0.
  const std::vector<Case> cases = {
      {&day, at(0, 0), 0},        {&day, at(6, 0), 90},       {&day, at(12, 0), 180}, {&day, at(18, 0), 270},
      {&day, at(23, 59, 59), 360 - 15.0 / 3600}, {&half, at(19, 30), 225}, {&half, at(7, 30), 225},
      {&half, at(12, 0), 0},     {&half, at(3, 0), 90},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.painter->angleOf(c.time), c.angle, 1e-9) << c.time.toString().toStdString();
  // Angle 0 at the top, 90 at the right (screen y grows downward).
  const QPointF centre(100, 100);
  const QPointF top = ClockGraphPainter::pointAt(centre, 0, 50);
  const QPointF right = ClockGraphPainter::pointAt(centre, 90, 50);
  EXPECT_NEAR(top.x(), 100, 1e-9);
  EXPECT_NEAR(top.y(), 50, 1e-9);
  EXPECT_NEAR(right.x(), 150, 1e-9);
  EXPECT_NEAR(right.y(), 100, 1e-9);
}

TEST(ClockGraphPainter, FaceGeometryBySize) {
  const ClockGraphPainter day(config(ClockFormat::hour24), {}, 1, Qt::white);
  // The radius here is 0.4 of the side, 0.4 * 300 = 120. The tick length is a share of the radius
  // kept between 0.04 and 0.1: 0.1 * 120 = 12 and 0.04 * 3 = 0.12.
  EXPECT_DOUBLE_EQ(ClockGraphPainter::faceRadius(QSizeF(300, 300)), 120);
  EXPECT_DOUBLE_EQ(ClockGraphPainter::hourTickLength(120), 12);  // b limited to 0.1
  EXPECT_DOUBLE_EQ(ClockGraphPainter::hourTickLength(3), 0.12);  // b limited to 0.04
  // The hour numbers written round the face: every other one on a small face.
  EXPECT_EQ(drawnBy(day, QSize(300, 300)).texts.size(), 12);
  EXPECT_EQ(drawnBy(day, QSize(300, 300)).texts.first(), "0");
  EXPECT_EQ(drawnBy(day, QSize(300, 300)).texts.last(), "22");
  EXPECT_EQ(drawnBy(day, QSize(500, 500)).texts.size(), 24);
  const ClockGraphPainter half(config(ClockFormat::hour12), {}, 1, Qt::white);
  // The top of the 12-hour face is written 12 and not 0, and it comes first in the recorded texts.
  // The smaller face keeps the 12 and drops the odd hours.
  EXPECT_EQ(drawnBy(half, QSize(500, 500)).texts,
            (QStringList{"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(drawnBy(half, QSize(300, 300)).texts, (QStringList{"12", "2", "4", "6", "8", "10"}));
}

TEST(ClockGraphPainter, LayersAndRanges) {
  const ClockGraphPoint p{at(22, 0), 0xFF2196F3, "Start"};
  const auto curve = ClockGraphKDE::calculateFromPoints({p}, ClockFormat::hour24).front();
  ClockGraphCluster cluster;
  cluster.time = at(22, 0);
  cluster.intensity = 1;
  ClockGraphRange night{at(22, 0), at(6, 0, 0, 11), true, std::nullopt, 0xFF1E40AF, "Deep Sleep"};
  struct Case {
    std::vector<ClockGraphData> data;
    QString layer;
  };
  // Each further case adds one kind of data to the same point, and that kind decides the layer.
  // The case without data is painted too, so a bare face has to draw as well.
  const std::vector<Case> cases = {
      {{}, ""}, {{p, curve}, "curves"}, {{p, cluster}, "clusters"}, {{p, night}, "rangesAndPoints"}};
  for (const auto& c : cases) {
    const ClockGraphPainter painter(config(ClockFormat::hour24), c.data, 1, Qt::white);
    EXPECT_EQ(painter.dataLayer(), c.layer);
    render(painter, QSize(300, 300));
  }
  const ClockGraphPainter painter(config(ClockFormat::hour24), {night}, 0.4, Qt::white);
  // 22:00 is 22 * 15 = 330 degrees and 06:00 is 90. As the end is smaller than the start, the
  // sweep runs on through midnight: 90 - 330 + 360 = 120, which is 8 hours of 15 degrees.
  const auto [start, sweep] = painter.rangeSweep(night);
  EXPECT_DOUBLE_EQ(start, 330);
  EXPECT_DOUBLE_EQ(sweep, 120);
  EXPECT_FALSE(painter.drawsGlow());
}

TEST(ClockGraphPainter, CurvePeakReachesSevenTenthsOfTheRadius) {
  const auto curve = ClockGraphKDE::calculateFromPoints({{at(6, 0), 1, "Start"}}, ClockFormat::hour24).front();
  const ClockGraphPainter painter(config(ClockFormat::hour24), {curve}, 1, Qt::white);
  const QPointF c(150, 150);
  // The path encloses the area between the rim and the curve, so its bounds reach the rim on both
  // sides, 30 and 270, though the only peak is on the right.
  const QRectF bounds = painter.curvePath(curve, c, 120).boundingRect();
  // The peak at 06:00 (right) lies 0.7 R from the centre; everything else stays within the rim.
  EXPECT_NEAR(bounds.right(), 150 + 120, 0.5);
  EXPECT_NEAR(bounds.left(), 150 - 120, 0.5);
  // Towards 06:00 the area's inner edge lies 0.7 * 120 = 84 from the centre, so a point at 96 is
  // within it and one at 72 is in the hollow middle.
  EXPECT_TRUE(painter.curvePath(curve, c, 120).contains(QPointF(150 + 0.8 * 120, 150)));
  EXPECT_FALSE(painter.curvePath(curve, c, 120).contains(QPointF(150 + 0.6 * 120, 150)));
}

TEST(LinearClockGraphPainter, DisplayWindow) {
  const auto full = ClockGraphKDE::calculateFromPoints({{at(3, 0), 1, "Start"}}, ClockFormat::hour24);
  ClockGraphKDECurve night;
  // The hours after midnight carry the same date as the evening ones, so the window has to go by
  // the time of day and not by the order of the timestamps.
  for (int h : {20, 21, 22, 23, 0, 1, 2, 3, 4}) night.samples.push_back({at(h, 0), 0.5});
  ClockGraphKDECurve empty;
  struct Case {
    const char* name;
    std::vector<ClockGraphKDECurve> curves;
    double start, end;
  };
  // With no samples to go by, the window is 18:00 to 06:00, and samples from 20:00 to 04:00 give
  // the same. The whole-day grid gets 12 to 36 widened by 1.2 hours, 5 percent of a day, at each
  // end: 10.8 to 37.2.
  const std::vector<Case> cases = {
      {"no curves", {}, 18, 30},
      {"curves without samples", {empty}, 18, 30},
      {"evening to morning", {night}, 18, 30},
      {"whole-day grid", full, 10.8, 37.2},
  };
  for (const auto& c : cases) {
    const auto w = LinearClockGraphPainter::calculateDisplayRange(c.curves);
    EXPECT_NEAR(w.startHour, c.start, 1e-9) << c.name;
    EXPECT_NEAR(w.endHour, c.end, 1e-9) << c.name;
    EXPECT_TRUE(w.crossesMidnight);
  }
}

TEST(LinearClockGraphPainter, AxisTicksLabelsAndPlacement) {
  const LinearClockWindow evening{18, 30, {24}, true};
  EXPECT_EQ(LinearClockGraphPainter::tickStep(evening), 1);
  std::vector<QString> labels;
  // 240 pixels over 12 hours make 20 per hour: ticks are hourly, but labels stand only every
  // second hour, 40 pixels apart. labelText wraps hours past 24, so 30 reads 06:00.
  for (double v : LinearClockGraphPainter::labelPositions(evening, 240)) labels.push_back(LinearClockGraphPainter::labelText(v));
  EXPECT_EQ(labels, (std::vector<QString>{"18:00", "20:00", "22:00", "00:00", "02:00", "04:00", "06:00"}));

  const LinearClockWindow wide{10.8, 37.2, {24}, true};
  // Ticks fall on multiples of the step, here 4, and not on steps from the window's edge: the
  // first is 12, not 14.8. In a label the fraction becomes minutes, 0.8 * 60 = 48.
  EXPECT_EQ(LinearClockGraphPainter::tickHours(wide), (std::vector<double>{12, 16, 20, 24, 28, 32, 36}));
  EXPECT_EQ(LinearClockGraphPainter::labelText(10.8), "10:48");
  // 10:30 lies after midnight's side (34.5), 11:00 at the left (11.0).
  EXPECT_NEAR(LinearClockGraphPainter::timeToX(at(10, 30), wide, 0, 264), (34.5 - 10.8) * 10, 1e-9);
  EXPECT_NEAR(LinearClockGraphPainter::timeToX(at(11, 0), wide, 0, 264), (11.0 - 10.8) * 10, 1e-9);

  const QDate today(2024, 6, 1);
  // The way back, at 10 pixels per hour: 60 is hour 24 and 75 is hour 25.5. The wrapped time is
  // put on the given date, so 01:30 carries today's date though it follows midnight in the window.
  // A position left of the plot is held at its edge, 18:00.
  EXPECT_EQ(LinearClockGraphPainter::xToTime(evening, 60, 0, 120, today), QDateTime(today, QTime(0, 0)));
  EXPECT_EQ(LinearClockGraphPainter::xToTime(evening, -5, 0, 120, today), QDateTime(today, QTime(18, 0)));
  EXPECT_EQ(LinearClockGraphPainter::xToTime(evening, 75, 0, 120, today), QDateTime(today, QTime(1, 30)));
}

TEST(LinearClockGraphPainter, AveragesOutsideThePlotAreNotDrawn) {
  ClockGraphKDECurve night;
  for (int h : {22, 23, 0, 1}) night.samples.push_back({at(h, 0), 1});
  // Noon lies outside 18 to 30 both as 12 and as 36, so its line is left out and not pushed to an
  // edge. Midnight lands at (24 - 18) / 12 * 200 = 100.
  const std::vector<ClockGraphAverageIndicator> averages{{at(0, 0), "a", 1, "a"}, {at(12, 0), "b", 1, "b"}};
  // The point at x = 900 is far beyond the 200 pixels drawn, so the paint call below also runs
  // with a position off the plot.
  const LinearClockGraphPainter painter({night}, averages, 1, Qt::white, QPointF(900, 10));
  const auto xs = drawnBy(painter, QSize(200, 100)).dashedVerticalXs();
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_NEAR(xs[0], 100, 1e-9);  // midnight in the middle of 18..30
  QImage image(200, 100, QImage::Format_ARGB32);
  QPainter p(&image);
  painter.paint(p, QSizeF(200, 100));
}

TEST(CreateDashedPath, FiveOnThreeOff) {
  QPainterPath line;
  line.moveTo(0, 0);
  line.lineTo(20, 0);
  const QPainterPath dashes = createDashedPath(line);
  // Pieces 0-5, 8-13, 16-20: three moves.
  int moves = 0;
  for (int i = 0; i < dashes.elementCount(); ++i) moves += dashes.elementAt(i).isMoveTo() ? 1 : 0;
  EXPECT_EQ(moves, 3);
  // A full third dash would end at 21; it is cut where the line ends.
  EXPECT_NEAR(dashes.elementAt(dashes.elementCount() - 1).x, 20, 1e-6);
}

TEST(ClockGraphWidget, LayoutLegendAndLinearFallback) {
  const ClockGraphPoint p{at(22, 0), 0xFF2196F3, "Start"};
  const std::vector<ClockGraphLegendItem> legend{{"Start", 0xFF2196F3, ""}};
  struct Case {
    QSize size;
    bool sideBySide;
    int side;
  };
  // The wide tile gives the clock half its width, the tall one its whole width, and the large one
  // stops at 320. A square tile does not count as wide.
  for (const auto& c : std::vector<Case>{{{500, 300}, true, 250}, {{300, 400}, false, 300}, {{600, 600}, false, 320}}) {
    ClockGraphWidget w(config(ClockFormat::hour24), {p}, legend);
    w.resize(c.size);
    w.show();
    // Geometry is relative to a widget's parent, so comparing it with the legend's below needs
    // both under the same one.
    const QRect graph = w.findChild<QWidget*>("clockGraphCanvas")->geometry();
    auto* legendArea = w.findChild<QScrollArea*>("clockGraphLegend");
    ASSERT_TRUE(legendArea);
    // The legend beside the clock on a wide tile, under it otherwise.
    EXPECT_EQ(legendArea->geometry().left() > graph.right(), c.sideBySide) << c.size.width();
    EXPECT_EQ(graph.width(), std::min(c.side, c.size.height())) << c.size.width();
    EXPECT_TRUE(legendArea->isVisible());
    EXPECT_FALSE(legendArea->geometry().intersects(graph));
  }
  ClockGraphWidget w(config(ClockFormat::hour24, ClockGraphDisplayMode::linear), {p}, legend);
  EXPECT_EQ(w.legendTexts(), QStringList{"Start ( avg)"});
  // Linear without curves falls back to the clock face.
  EXPECT_FALSE(w.usesLinearPainter());
  ClockGraphWidget noLegend(config(ClockFormat::hour24), {p}, {});
  noLegend.resize(300, 400);
  noLegend.show();
  // The legend area exists even without items and is merely hidden, so the lookup still finds it.
  EXPECT_FALSE(noLegend.findChild<QScrollArea*>("clockGraphLegend")->isVisible());
}

TEST(ClockGraphWidget, AveragesAndHover) {
  const ClockGraphPoint p{at(23, 0), 0xFF2196F3, "Start"};
  auto data = std::vector<ClockGraphData>{p};
  // The point's own curves join the data, since with the point alone the widget would show the
  // clock face and linearPainter would not be in use.
  for (auto& c : ClockGraphKDE::calculateFromPoints({p}, ClockFormat::hour24)) data.push_back(c);
  auto cfg = config(ClockFormat::hour24, ClockGraphDisplayMode::linear);
  ClockGraphWidget w(cfg, data, {});
  w.resize(300, 400);
  w.show();
  // The opacity is animated, so the animations are run to their end before it is read.
  test::finishAnimations(&w);
  EXPECT_DOUBLE_EQ(w.opacity(), 1.0);
  ASSERT_TRUE(w.usesLinearPainter());
  auto* canvas = w.findChild<QWidget*>("clockGraphCanvas");
  ASSERT_TRUE(canvas);
  // With averages on, the label's average is drawn as a dashed line across the plot.
  EXPECT_EQ(drawnBy(w.linearPainter(), canvas->size()).dashedVerticalXs().size(), 1u);
  const double S = canvas->width();
  // Half-way across the plot is midnight in a window centred on it.
  w.hoverAt(QPointF(0.5 * S, 20));
  EXPECT_EQ(w.hoverText(), "00:00");
  QImage image(w.size(), QImage::Format_ARGB32);
  // Painted while the hover is set, so that its drawing runs as well.
  w.render(&image);
  w.clearHover();
  EXPECT_EQ(w.hoverText(), "");

  cfg.showAverages = false;
  w.setContent(cfg, data, {});
  // The painter is fetched again after setContent, because it has to follow the new configuration:
  // the same data now gives no average line.
  EXPECT_TRUE(drawnBy(w.linearPainter(), canvas->size()).dashedVerticalXs().empty());
}

}  // namespace
}  // namespace vadavuv::ui
