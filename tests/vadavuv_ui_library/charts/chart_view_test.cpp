/*
 * Checks the chart widget from outside, by its public state, by synthetic mouse and wheel events,
 * and by the axes, graphs and pixels of the plot inside it. The usual path is to add a series,
 * hand it shared x values with its own y values, and then force a draw with replotNow or let the
 * event loop draw, since ranges, drawn point counts and pixel positions are read after that draw.
 * Fixtures hold shown charts for tests that need a real size. Where the look itself matters, a
 * second chart built in a plainer way serves as the reference picture.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/charts/chart_view.h"

#include "support/chart_lines.h"
#include "utils/numbers.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


// Point i lies at origin + i * step, so xs(11, 10.0, 100.0) runs 100, 110 and on to 200. The
// vector is shared and const, so several series can use it.
std::shared_ptr<const std::vector<double>> xs(std::size_t n, double step = 1.0, double origin = 0.0) {
  auto v = std::make_shared<std::vector<double>>(n);
  for (std::size_t i = 0; i < n; ++i) (*v)[i] = origin + static_cast<double>(i) * step;
  return v;
}

// The event is delivered before the call returns, so results can be checked on the next line. The
// button is the one that changed and is NoButton for a move; the buttons are those still held, so
// a release passes none.
void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
  QApplication::sendEvent(w, &e);
}

ChartLineSeriesSpec line(const QString& name, ChartAxisId axis = kPrimaryValueAxis) {
  ChartLineSeriesSpec spec;
  spec.name = name;
  spec.axis = axis;
  return spec;
}

// Start and end may be equal, as for a lap line at one x; the 2 px border is then what there is to
// see.
ChartBand band(double start, double end) {
  ChartBand b;
  b.start = start;
  b.end = end;
  b.border = Qt::blue;
  b.borderWidth = 2;
  return b;
}

// Records what a signal carried, one entry per emission.
struct Recorder {
  std::vector<double> values;
  int count() const { return static_cast<int>(values.size()); }
  // Uses the checked access, so a missing emission throws and fails the test instead of reading
  // past the end.
  double at(int i) const { return values.at(static_cast<std::size_t>(i)); }
};

// The slot shares ownership of the recorder, so it stays valid for as long as the connection does.
// Arguments after the first are swallowed by the pack, which lets signals with one or more values
// share this helper.
template <class Signal>
std::shared_ptr<Recorder> record(ChartView* chart, Signal signal) {
  auto r = std::make_shared<Recorder>();
  QObject::connect(chart, signal, chart, [r](double value, auto...) { r->values.push_back(value); });
  return r;
}

template <class Signal>
std::shared_ptr<Recorder> recordVoid(ChartView* chart, Signal signal) {
  auto r = std::make_shared<Recorder>();
  // The signal carries nothing to keep; a zero is stored so that count() still works.
  QObject::connect(chart, signal, chart, [r] { r->values.push_back(0.0); });
  return r;
}

class ChartViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.resize(800, 300);
    chart.show();
  }
  // A chart of 0..100 with a gap at 40..49.
  int addGappedSeries() {
    const int s = chart.addLineSeries(line(QStringLiteral("hr")));
    std::vector<double> y(101);
    // y is 100 + x outside the gap, so a test can tell the expected value from the position: x =
    // 10 reads 110.
    for (int i = 0; i <= 100; ++i) y[static_cast<std::size_t>(i)] = (i >= 40 && i < 50) ? kNaN : 100.0 + i;
    chart.setSeriesData(s, {xs(101), y});
    chart.replotNow();
    return s;
  }
  // Uses the current x range, so the point has to be computed again after a zoom or pan. The
  // height is the middle of the plot area, clear of the axes.
  QPointF pixelAt(double x) const {
    return {chart.xToPixel(x), static_cast<double>(chart.plotArea().center().y())};
  }
  // Mouse events have to go to the inner plot widget, which covers the chart.
  QWidget* surface() { return chart.plot(); }

  ChartView chart;
};

TEST_F(ChartViewTest, LongSeriesAreDecimatedForDrawing) {
  const int s = chart.addLineSeries(line(QStringLiteral("power")));
  std::vector<double> y(36000);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = 200.0 + std::sin(static_cast<double>(i) / 30.0) * 50.0;
  chart.setSeriesData(s, {xs(36000), y});
  chart.replotNow();
  EXPECT_LT(chart.drawnPointCount(s), 4000u);
  // Zoomed in, the visible part is drawn in full detail again.
  ChartZoomPanOptions deep;
  // A tenth of the span is the closest view by default, here about 3600. At 0.001 the limit is
  // about 36, so the 200 wide range below is accepted as asked.
  deep.maximumZoom = 0.001;
  chart.setZoomPan(deep);
  chart.setXRange(1000, 1200);
  chart.replotNow();
  // 1000..1200 holds 201 points. One more on each side lets the line run out to the plot's edges,
  // which makes 203.
  EXPECT_LE(chart.drawnPointCount(s), 203u);
  EXPECT_GE(chart.drawnPointCount(s), 200u);
}

// A flat series gets room in its own scale, so its line never sits on the plot's edge.
TEST_F(ChartViewTest, AFlatSeriesGetsRoomAroundItsValue) {
  const int s = chart.addLineSeries(line(QStringLiteral("duration")));
  chart.setSeriesData(s, {xs(2), {2400, 2400}});
  chart.replotNow();
  const auto [lo, hi] = chart.valueRange(kPrimaryValueAxis);
  // With both values at 2400 the data has no height of its own. The bounds ask for at least 100 of
  // room on each side and at most 200 above.
  EXPECT_LE(hi, 2600);
  EXPECT_GE(hi, 2500);
  EXPECT_LE(lo, 2300);
}

TEST_F(ChartViewTest, ValueAxesScaleTheirOwnSeries) {
  const int hr = chart.addLineSeries(line(QStringLiteral("hr")));
  ChartValueAxisSpec rightSpec;
  rightSpec.side = ChartAxisSide::right;
  rightSpec.grid = false;
  const ChartAxisId right = chart.addValueAxis(rightSpec);
  const int speed = chart.addLineSeries(line(QStringLiteral("speed"), right));
  chart.setSeriesData(hr, {xs(3), {120, 150, 180}});
  // The gap must not disturb the scale: only 10 and 30 count, which is why the upper end stays
  // under 40.
  chart.setSeriesData(speed, {xs(3), {10, kNaN, 30}});
  chart.replotNow();
  // The series index serves as the plot's graph index here, which holds because only line series
  // were added.
  EXPECT_EQ(chart.plot()->graph(speed)->valueAxis()->axisType(), QCPAxis::atRight);
  EXPECT_EQ(chart.plot()->graph(hr)->valueAxis()->axisType(), QCPAxis::atLeft);
  const auto [hrLo, hrHi] = chart.valueRange(kPrimaryValueAxis);
  const auto [spLo, spHi] = chart.valueRange(right);
  EXPECT_LE(hrLo, 120);
  EXPECT_GE(hrHi, 180);
  // Had the speed values leaked into the left axis, its lower end would have dropped to 10 or
  // below.
  EXPECT_GT(hrLo, 100);
  EXPECT_LE(spLo, 10);
  EXPECT_LT(spHi, 40);
  // A fixed, inverted axis keeps its bounds whatever the data.
  rightSpec.inverted = true;
  rightSpec.minimum = 0.0;
  rightSpec.maximum = 24.0;
  chart.configureValueAxis(right, rightSpec);
  chart.replotNow();
  // The speed data reaches 30, yet the axis ends at the fixed 24.
  EXPECT_EQ(chart.valueRange(right), std::make_pair(0.0, 24.0));
  // Pixel y grows downwards, so on the inverted axis the larger value lies lower on the screen.
  EXPECT_GT(chart.valueToPixel(right, 20), chart.valueToPixel(right, 5));
}

TEST_F(ChartViewTest, TrackballSnapsToTheNearestPointAndReportsGaps) {
  addGappedSeries();
  int built = 0;
  chart.setTrackballTooltip([&](const ChartTrackballInfo& info) {
    ++built;
    return std::isnan(info.values.at(0).y) ? QString() : QStringLiteral("v=%1").arg(info.values[0].y);
  });
  // 10.3 snaps to the point at 10, where y is 110.
  chart.showTrackballAt(10.3);
  ASSERT_TRUE(chart.isTrackballVisible());
  EXPECT_EQ(chart.trackballInfo()->x, 10.0);
  EXPECT_EQ(chart.trackballTooltipText(), QStringLiteral("v=110"));
  // 45 lies inside the gap. The trackball still stands there and reports NaN, and the empty text
  // means no tooltip.
  chart.showTrackballAt(45);
  EXPECT_TRUE(std::isnan(chart.trackballInfo()->values.at(0).y));
  EXPECT_TRUE(chart.trackballTooltipText().isEmpty());
  chart.hideTrackball();
  EXPECT_FALSE(chart.isTrackballVisible());
  EXPECT_FALSE(chart.trackballInfo());
  // One build for each shown position; neither reading the text nor hiding adds one.
  EXPECT_EQ(built, 2);
}

TEST_F(ChartViewTest, PointerMovesTheTrackballAndCodeDoesNotReportIt) {
  addGappedSeries();
  auto moved = record(&chart, &ChartView::trackballMoved);
  // Moves made by code stay silent. Otherwise charts that follow one another would keep answering
  // each other's moves.
  chart.showTrackballAt(20);
  EXPECT_EQ(moved->count(), 0);
  mouse(surface(), QEvent::MouseMove, pixelAt(70), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(moved->count(), 1);
  // Half a unit of tolerance covers the rounding to whole pixels: 100 units share a plot under 800
  // px wide.
  EXPECT_NEAR(moved->at(0), 70.0, 0.5);
  EXPECT_NEAR(chart.trackballInfo()->x, 70.0, 0.5);
  // By pixel, as another chart's sync does.
  chart.showTrackballAtPixel(pixelAt(30));
  EXPECT_NEAR(chart.trackballInfo()->x, 30.0, 0.5);
  EXPECT_EQ(moved->count(), 1);
}

TEST_F(ChartViewTest, LeftDragReportsARangeAndOtherButtonsDoNot) {
  addGappedSeries();
  auto started = record(&chart, &ChartView::dragStarted);
  auto movedTo = record(&chart, &ChartView::dragMoved);
  auto finished = recordVoid(&chart, &ChartView::dragFinished);
  // A full press and release with the right button must leave no drag behind that the left
  // button's events below would continue.
  mouse(surface(), QEvent::MouseButtonPress, pixelAt(10), Qt::RightButton, Qt::RightButton);
  mouse(surface(), QEvent::MouseButtonRelease, pixelAt(10), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(started->count(), 0);
  EXPECT_EQ(finished->count(), 0);

  mouse(surface(), QEvent::MouseButtonPress, pixelAt(10), Qt::LeftButton, Qt::LeftButton);
  mouse(surface(), QEvent::MouseMove, pixelAt(60), Qt::NoButton, Qt::LeftButton);
  // Beyond the plot the position clamps to the end of the axis.
  mouse(surface(), QEvent::MouseMove, QPointF(chart.width() - 1, 50), Qt::NoButton, Qt::LeftButton);
  mouse(surface(), QEvent::MouseButtonRelease, pixelAt(60), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(started->count(), 1);
  EXPECT_NEAR(started->at(0), 10.0, 0.5);
  // Both moves report, including the one outside the plot, which gives exactly 100.
  ASSERT_EQ(movedTo->count(), 2);
  EXPECT_NEAR(movedTo->at(0), 60.0, 0.5);
  EXPECT_DOUBLE_EQ(movedTo->at(1), 100.0);
  EXPECT_EQ(finished->count(), 1);
}

TEST_F(ChartViewTest, ZoomAndPanMoveOnlyTheXAxisWithinItsBounds) {
  addGappedSeries();
  const auto values = chart.valueRange(kPrimaryValueAxis);
  auto changed = record(&chart, &ChartView::xRangeChanged);
  chart.zoomX(0.5, 50.0);
  // The span of 100 is halved around 50, so 25 is left on each side.
  EXPECT_EQ(chart.xRange(), std::make_pair(25.0, 75.0));
  // Never closer than a tenth of the whole range.
  chart.zoomX(0.01, 50.0);
  // A factor of 0.01 on the span of 50 would leave 0.5; the limit of a tenth of 100 stops it at
  // 10, still centred on 50.
  EXPECT_EQ(chart.xRange(), std::make_pair(45.0, 55.0));
  chart.replotNow();
  // The view now shows a tenth of the data, but the value axis must not rescale to it.
  EXPECT_EQ(chart.valueRange(kPrimaryValueAxis), values);

  // Shift-drag pans; the view stops at the data's end.
  const double perPixel = 10.0 / chart.plotArea().width();
  mouse(surface(), QEvent::MouseButtonPress, pixelAt(50), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  mouse(surface(), QEvent::MouseMove, QPointF(chart.xToPixel(50) - 2.0 / perPixel, 50), Qt::NoButton,
        Qt::LeftButton, Qt::ShiftModifier);
  mouse(surface(), QEvent::MouseButtonRelease, pixelAt(50), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  // The pointer went left by the pixels of 2 units, so the view moves right by 2, from 45 to 47.
  EXPECT_NEAR(chart.xRange().first, 47.0, 0.2);
  // The upper end lies past the data, which ends at 100, so the view is held back there.
  chart.setXRange(95, 120);
  EXPECT_DOUBLE_EQ(chart.xRange().second, 100.0);
  EXPECT_GE(changed->count(), 3);

  chart.resetZoom();
  EXPECT_EQ(chart.xRange(), std::make_pair(0.0, 100.0));
}

TEST_F(ChartViewTest, BandsAndAnnotationsAreReplacedGroupByGroup) {
  addGappedSeries();
  // Bands with equal ends count like any others, so two are expected below.
  chart.setXBands(QStringLiteral("laps"), {band(0, 0), band(50, 50)});
  chart.setXBands(QStringLiteral("selection"), {band(10, 20)});
  ChartBand zone = band(100, 120);
  zone.text = QStringLiteral("Zone 1");
  chart.setValueBands(kPrimaryValueAxis, QStringLiteral("zones"), {zone});
  EXPECT_EQ(chart.bandCount(QStringLiteral("laps")), 2u);
  EXPECT_EQ(chart.bandCount(QStringLiteral("zones")), 1u);
  // An empty list removes the group of that name and leaves the other groups alone.
  chart.setXBands(QStringLiteral("selection"), {});
  EXPECT_EQ(chart.bandCount(QStringLiteral("selection")), 0u);
  EXPECT_EQ(chart.bandCount(QStringLiteral("laps")), 2u);
  ChartAnnotation lap1, lap2;
  lap1.text = QStringLiteral("Lap 1");
  lap2.x = 50;
  lap2.text = QStringLiteral("Lap 2");
  chart.setAnnotations({lap1, lap2});
  // The value band's label comes first and the annotations follow in the order given. Setting
  // annotations again replaces the whole list but keeps the band's label.
  EXPECT_EQ(test::drawnPlotTexts(chart), (QStringList{QStringLiteral("Zone 1"), QStringLiteral("Lap 1"), QStringLiteral("Lap 2")}));
  chart.setAnnotations({lap2});
  EXPECT_EQ(test::drawnPlotTexts(chart), (QStringList{QStringLiteral("Zone 1"), QStringLiteral("Lap 2")}));
  chart.replotNow();  // items on a live plot draw without trouble
}

// A lap's label at the foot of the plot starts at its lap: the first lap's, at the plot's left
// edge, is read whole ("Kierros 1" was cut to "ros 1" when centred on the edge).
TEST_F(ChartViewTest, ALabelPinnedToTheFootStartsAtItsMarkInsideThePlot) {
  addGappedSeries();
  chart.resize(600, 300);
  ChartAnnotation first;
  // The left edge of the view is the worst place for a centred label, since half of it would fall
  // outside.
  first.x = chart.xRange().first;
  first.pinToBottom = true;
  first.text = QStringLiteral("Kierros 1");
  first.background = Qt::red;
  chart.setAnnotations({first});
  chart.replotNow();
  QCustomPlot* plot = chart.plot();
  // No bands were set, so the label is the only item and index 0 is certain to be it.
  ASSERT_EQ(plot->itemCount(), 1);
  auto* label = qobject_cast<QCPItemText*>(plot->item(0));
  ASSERT_TRUE(label);
  const QRect inside = plot->axisRect()->rect();
  EXPECT_GE(label->topLeft->pixelPosition().x(), inside.left() - 0.5);
  EXPECT_LE(label->bottomRight->pixelPosition().y(), inside.bottom() + 1.0);
  // Staying inside the plot is not enough: the label's left side must also sit on its mark, to
  // within a pixel.
  EXPECT_NEAR(label->left->pixelPosition().x(), plot->xAxis->coordToPixel(first.x), 1.0);
}

// A band is drawn with the very pixels of one plain rectangle item of the same fill and border,
// whatever its height, edges (fractional, off the plot) or overlap with others.
TEST(ChartViewBands, TallBandsLookLikeOnePlainRectangle) {
  struct Case {
    const char* name;
    std::vector<ChartBand> xBands;
    std::vector<ChartBand> valueBands;
  };
  const auto fill = [](double a, double b, QColor c) {
    ChartBand x;
    x.start = a;
    x.end = b;
    x.fill = c;
    return x;
  };
  ChartBand bordered = fill(20.3, 61.7, QColor(40, 120, 200, 90));
  bordered.border = QColor(200, 30, 30, 180);
  bordered.borderWidth = 2;
  bordered.dashPattern = {4, 2};
  const std::vector<Case> cases = {
      {"adjacent fractional phases",
       {fill(0, 13.37, QColor(255, 0, 0, 51)), fill(13.37, 40.05, QColor(0, 160, 0, 51)),
        fill(40.05, 100, QColor(0, 0, 255, 51))},
       {}},
      {"overlapping, bordered and partly outside",
       {fill(-20, 35.5, QColor(255, 128, 0, 120)), bordered, fill(55, 140, QColor(0, 0, 0, 30))},
       {}},
      {"value bands under phase bands",
       {fill(10.5, 90.25, QColor(0, 128, 128, 60))},
       {fill(110.2, 150.9, QColor(200, 0, 200, 50)), fill(150.9, 199.1, QColor(90, 90, 0, 70))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One chart gets its bands through the chart's own calls, the other gets one rectangle item
    // per band placed directly on the plot. Everything else is the same, so a differing pixel
    // comes from how bands are drawn.
    ChartView banded, plain;
    for (ChartView* chart : {&banded, &plain}) {
      chart->resize(900, 520);
      std::vector<double> y(101);
      for (int i = 0; i <= 100; ++i) y[static_cast<std::size_t>(i)] = 100.0 + i;
      chart->setSeriesData(chart->addLineSeries(line(QStringLiteral("hr"))), {xs(101), y});
    }
    banded.setXBands(QStringLiteral("phases"), c.xBands);
    banded.setValueBands(kPrimaryValueAxis, QStringLiteral("zones"), c.valueBands);
    QCustomPlot* p = plain.plot();
    const auto rect = [&](const ChartBand& b, bool alongX) {
      auto* r = new QCPItemRect(p);
      // The grid layer lies below the one the graphs are on, so the rectangles go under the line.
      r->setLayer(QStringLiteral("grid"));
      r->setClipAxisRect(p->axisRect());
      for (auto* pos : {r->topLeft, r->bottomRight}) {
        pos->setAxes(p->xAxis, p->yAxis);
        pos->setAxisRect(p->axisRect());
        // The band's own direction uses axis coordinates; the other is a fraction of the axis
        // rect, with 0 at the top or left and 1 at the bottom or right, so the rectangle spans the
        // plot at any size.
        if (alongX) {
          pos->setTypeY(QCPItemPosition::ptAxisRectRatio);
        } else {
          pos->setTypeX(QCPItemPosition::ptAxisRectRatio);
        }
      }
      if (alongX) {
        r->topLeft->setCoords(b.start, 0.0);
        r->bottomRight->setCoords(b.end, 1.0);
      } else {
        // The higher value is higher on the screen, so the end belongs to the top corner and the
        // start to the bottom one.
        r->topLeft->setCoords(0.0, b.end);
        r->bottomRight->setCoords(1.0, b.start);
      }
      QPen pen = Qt::NoPen;
      if (b.borderWidth > 0) {
        pen = QPen(b.border, b.borderWidth);
        QVector<qreal> pattern;
        // A pen counts dashes in multiples of its width while the band gives pixels: {4, 2} at a
        // width of 2 becomes {2, 1}.
        for (qreal v : b.dashPattern) pattern << v / b.borderWidth;
        pen.setDashPattern(pattern);
        // The default square cap would lengthen every dash by the pen's width and narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
      }
      r->setPen(pen);
      r->setBrush(QBrush(b.fill));
    };
    // Items on one layer draw in the order they were made, and translucent fills give another
    // colour when stacked the other way round. The x bands therefore have to come before the value
    // bands.
    for (const auto& b : c.xBands) rect(b, true);
    for (const auto& b : c.valueBands) rect(b, false);
    banded.replotNow();
    plain.replotNow();
    const QImage got = banded.plot()->toPixmap(900, 520).toImage();
    const QImage want = plain.plot()->toPixmap(900, 520).toImage();
    // Stops here on a size mismatch, so the comparison below is about pixels alone.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
}

TEST_F(ChartViewTest, PointerEnterAndLeaveAreReportedAndLeaveHidesAfterTheDelay) {
  addGappedSeries();
  auto entered = recordVoid(&chart, &ChartView::pointerEntered);
  auto left = recordVoid(&chart, &ChartView::pointerLeft);
  // With a delay of 0 the trackball is gone as soon as the leave event returns, so the check needs
  // no turn of the event loop.
  chart.setTrackballHideDelay(0);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(surface(), &enter);
  chart.showTrackballAt(5);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(surface(), &leave);
  EXPECT_EQ(entered->count(), 1);
  EXPECT_EQ(left->count(), 1);
  EXPECT_FALSE(chart.isTrackballVisible());
  // Negative: only code hides it.
  chart.setTrackballHideDelay(-1);
  chart.showTrackballAt(5);
  QApplication::sendEvent(surface(), &leave);
  EXPECT_TRUE(chart.isTrackballVisible());
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

TEST(ChartViewTitles, AxisTitlesReachThePlotAndCanBeCleared) {
  ChartView chart;
  chart.setXAxisTitle(QStringLiteral("Time of Day"));
  ChartValueAxisSpec right;
  right.side = ChartAxisSide::right;
  right.title = QStringLiteral("Power");
  const ChartAxisId axis = chart.addValueAxis(right);
  ChartValueAxisSpec left;
  left.title = QStringLiteral("Hr");
  // The primary value axis exists from the start and is the plot's yAxis; the first one added on
  // the right turns up as yAxis2.
  chart.configureValueAxis(kPrimaryValueAxis, left);
  EXPECT_EQ(chart.plot()->xAxis->label(), "Time of Day");
  EXPECT_EQ(chart.plot()->yAxis->label(), "Hr");
  EXPECT_EQ(chart.plot()->yAxis2->label(), "Power");
  // An empty title must overwrite the old label, not be taken as leaving it unchanged.
  right.title.clear();
  chart.configureValueAxis(axis, right);
  EXPECT_EQ(chart.plot()->yAxis2->label(), "");
}

TEST(ChartViewTitles, ADashedSeriesKeepsItsPattern) {
  ChartView chart;
  ChartLineSeriesSpec spec;
  spec.dashPattern = {4, 4};
  const int s = chart.addLineSeries(spec);
  // A second series with default settings shows that the dashes belong to one series and do not
  // carry over to the next.
  chart.addLineSeries(ChartLineSeriesSpec{});
  EXPECT_EQ(chart.plot()->graph(s)->pen().dashPattern(), (QVector<qreal>{4, 4}));
  EXPECT_EQ(chart.plot()->graph(1)->pen().style(), Qt::SolidLine);
}

TEST(ChartViewTitles, AStepSeriesHoldsEachValueUntilTheNextPoint) {
  struct Case {
    const char* label;
    bool step;
    double width;
    QCPGraph::LineStyle style;
  };
  // A step line holds the left point's value up to the next point. A width of 0 leaves markers
  // without any line, and that wins even when a step is asked for.
  const std::vector<Case> cases{{"plain", false, 2, QCPGraph::lsLine},
                                {"step", true, 2, QCPGraph::lsStepLeft},
                                {"markers only win over step", true, 0, QCPGraph::lsNone}};
  for (const auto& c : cases) {
    ChartView chart;
    ChartLineSeriesSpec spec;
    spec.stepLeft = c.step;
    spec.width = c.width;
    const int s = chart.addLineSeries(spec);
    EXPECT_EQ(chart.plot()->graph(s)->lineStyle(), c.style) << c.label;
  }
}

TEST(ChartViewLook, FollowsALiveThemeSwitch) {
  auto& themes = ThemeController::instance();
  // Switching to the opposite of whatever is set makes the test work from either theme.
  const bool wasDark = themes.isDarkMode();
  ChartView chart;
  const QColor labelsBefore = chart.plot()->xAxis->tickLabelColor();
  themes.setDarkMode(!wasDark);
  // The chart takes the new colours from a posted event, so its labels are not compared before the
  // flush.
  QCoreApplication::sendPostedEvents();
  EXPECT_NE(chart.plot()->xAxis->tickLabelColor(), labelsBefore);
  // The controller is shared by the whole process, so the mode is put back for the tests that
  // follow.
  themes.setDarkMode(wasDark);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(chart.plot()->xAxis->tickLabelColor(), labelsBefore);
}

// A chart in a layout is drawn once when it first shows, with its data and at the size the
// layout gives it, and once again after each resize, at the new size.
TEST(ChartViewLook, DrawsOnceWhenShownAndOnceAfterEachResize) {
  // Handling one event can post others, such as a layout followed by a resize and a redraw.
  // Several rounds let that chain run out before draws are counted.
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  };
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* chart = new ChartView(&window);
  column->addWidget(chart);
  const int s = chart->addLineSeries(line(QStringLiteral("power")));
  std::vector<double> y(36000);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = 200.0 + std::sin(static_cast<double>(i) / 30.0) * 50.0;
  chart->setSeriesData(s, {xs(36000), y});
  window.resize(1200, 300);
  window.show();
  settle();
  // Setting data, showing and the layout's resize each call for a drawing, but they must end up as
  // one.
  EXPECT_EQ(chart->replotCount(), 1);
  EXPECT_GT(chart->plotArea().width(), 1000);
  const std::size_t wide = chart->drawnPointCount(s);
  EXPECT_GT(wide, 0u);

  window.resize(400, 300);
  settle();
  EXPECT_EQ(chart->replotCount(), 2);
  EXPECT_LT(chart->plotArea().width(), 400);
  // The inner plot must already have the new width; a viewport left at the old one would stretch
  // or cut the picture.
  EXPECT_EQ(chart->plot()->viewport().width(), chart->width());
  // Decimated again for the narrower plot.
  EXPECT_LT(chart->drawnPointCount(s), wide);
}

// A fixed tick step widens on narrow charts: a label at least every 48 px.
TEST(ChartViewLook, NarrowChartsThinTheirTimeLabels) {
  for (const int width : {1200, 300}) {
    ChartView chart;
    chart.resize(width, 200);
    chart.show();
    const int s = chart.addLineSeries(line(QStringLiteral("hr")));
    chart.setSeriesData(s, {xs(3601), std::vector<double>(3601, 120.0)});
    chart.setXTickStep(60.0);  // one a minute would give 60 labels
    chart.replotNow();
    QVector<double> ticks;
    QVector<QString> labels;
    // Asks the ticker directly for the ticks of the current range, so the count does not have to
    // be read from the picture.
    chart.plot()->xAxis->ticker()->generate(chart.plot()->xAxis->range(), QLocale(), 'g', 6, ticks, nullptr, &labels);
    // At 1200 px this allows 27 ticks and at 300 px 8; the 2 added covers ticks at or just past
    // the ends.
    EXPECT_LE(ticks.size(), width / 48 + 2) << width;
    // Thinning must not go so far that the scale can no longer be read.
    EXPECT_GE(ticks.size(), 3) << width;
  }
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

TEST(ChartViewBars, BarsStandOnZeroWithTheirOwnColoursAndHalfABarOfRoomOutside) {
  ChartView chart;
  chart.resize(400, 200);
  ChartBarSeriesSpec spec;
  spec.name = QStringLiteral("Ratio");
  spec.color = Qt::blue;
  // The width is in x units, so the outer bars reach 0.25 past their points and the full range
  // becomes -0.25..2.25.
  spec.width = 0.5;
  const int bars = chart.addBarSeries(spec);
  const int lineSeries = chart.addLineSeries(ChartLineSeriesSpec{});
  auto x = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1, 2});
  chart.setSeriesData(bars, {x, {3.0, std::numeric_limits<double>::quiet_NaN(), 5.0}});
  // The list is shorter than the data: index 0 takes green and later bars fall back to the series
  // colour.
  chart.setBarColors(bars, {Qt::green});
  chart.replotNow();

  EXPECT_TRUE(chart.isBarSeries(bars));
  EXPECT_FALSE(chart.isBarSeries(lineSeries));
  EXPECT_EQ(chart.seriesSpec(bars).name, QStringLiteral("Ratio"));
  EXPECT_EQ(chart.drawnPointCount(bars), 2u);  // the NaN draws no bar
  EXPECT_EQ(chart.barColor(bars, 0), QColor(Qt::green));
  EXPECT_EQ(chart.barColor(bars, 2), QColor(Qt::blue));
  // The missing value has no bar, hence no valid colour to report.
  EXPECT_FALSE(chart.barColor(bars, 1).isValid());
  const auto [lo, hi] = chart.valueRange(kPrimaryValueAxis);
  // The smallest value is 3, but bars grow from zero, so zero must be part of the scale.
  EXPECT_LE(lo, 0.0);
  EXPECT_GE(hi, 5.0);
  EXPECT_EQ(chart.fullXRange(), std::make_pair(-0.25, 2.25));

  // New data keeps the colours by index; clearing removes every bar.
  chart.setSeriesData(bars, {x, {1.0, 2.0, 3.0}});
  EXPECT_EQ(chart.barColor(bars, 0), QColor(Qt::green));
  // Index 1 was a gap before; now that it has a value it gets a bar in the series colour.
  EXPECT_EQ(chart.barColor(bars, 1), QColor(Qt::blue));
  const int plottables = chart.plot()->plottableCount();
  // Each bar is a plottable of its own on the plot, so a series index is no longer a safe
  // plottable index once bars are present.
  EXPECT_EQ(plottables, 4);  // three bars and the line
  chart.clearSeries();
  EXPECT_EQ(chart.plot()->plottableCount(), 0);
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

// Two series over different x spans: the bottom one over 0..10, the top one over 100..200.
class ChartViewTopAxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.resize(800, 300);
    chart.show();
    bottom = chart.addLineSeries(line(QStringLiteral("bottom")));
    auto spec = line(QStringLiteral("top"));
    spec.xAxis = ChartXAxisSide::top;
    top = chart.addLineSeries(spec);
    chart.setSeriesData(bottom, {xs(11), std::vector<double>(11, 1.0)});
    std::vector<double> y(11);
    for (int i = 0; i <= 10; ++i) y[static_cast<std::size_t>(i)] = 1000.0 + i;
    // 100..200 in steps of 10 has as many points as the bottom series, so equal indexes share a
    // pixel although the x values differ.
    chart.setSeriesData(top, {xs(11, 10.0, 100.0), y});
    chart.replotNow();
  }
  ChartView chart;
  int bottom = -1, top = -1;
};

TEST_F(ChartViewTopAxisTest, TheTopAxisSpansItsOwnSeriesWithTheBottomAxisSettings) {
  EXPECT_TRUE(chart.hasTopXAxis());
  EXPECT_TRUE(chart.plot()->xAxis2->visible());
  // The full range covers the bottom series alone; the top series has its own range and does not
  // widen it.
  EXPECT_EQ(chart.fullXRange(), (std::pair<double, double>{0.0, 10.0}));
  EXPECT_EQ(chart.topXRange(), (std::pair<double, double>{100.0, 200.0}));
  chart.setXLabelRotation(45);
  EXPECT_DOUBLE_EQ(chart.plot()->xAxis2->tickLabelRotation(), 45.0);
  // Both axes hold the very same ticker object, so a change of tick step or format reaches the two
  // at once.
  EXPECT_EQ(chart.plot()->xAxis2->ticker(), chart.plot()->xAxis->ticker());
  chart.setXAxisVisible(false);
  chart.replotNow();
  // The top axis follows the one switch for x axes, even while it still has a series.
  EXPECT_FALSE(chart.plot()->xAxis2->visible());
  chart.setXAxisVisible(true);
  chart.clearSeries();
  // The switch is on again, yet without a top series there is nothing to show, so the axis goes
  // away.
  EXPECT_FALSE(chart.hasTopXAxis());
  EXPECT_FALSE(chart.plot()->xAxis2->visible());
}

TEST_F(ChartViewTopAxisTest, TheTrackballReadsTopSeriesUnderTheSamePixel) {
  // This mode reports a value for every series, which the checks on the second entry need.
  chart.setTrackballMode(ChartTrackballMode::groupAllPoints);
  chart.showTrackballAt(3.0);
  const auto info = chart.trackballInfo();
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->x, 3.0);
  ASSERT_EQ(info->values.size(), 2u);
  // 3 lies at 30% of 0..10, and 30% of 100..200 is 130. That is the top series' point 3, so its y
  // is 1003.
  EXPECT_DOUBLE_EQ(info->values[1].x, 130.0);
  EXPECT_DOUBLE_EQ(info->values[1].y, 1003.0);
}

TEST(ChartViewTopAxis, AChartWithOnlyTopSeriesStillSpansThemOnTheBottomAxis) {
  ChartView chart;
  chart.resize(600, 300);
  chart.show();
  ChartBarSeriesSpec bars;
  bars.width = 1.0;
  bars.xAxis = ChartXAxisSide::top;
  const int s = chart.addBarSeries(bars);
  chart.setSeriesData(s, {xs(3, 1.0, 5.0), {1, 2, 3}});
  chart.replotNow();
  EXPECT_TRUE(chart.hasTopXAxis());
  // The bars stand at 5, 6 and 7 with half a bar outside, which gives 4.5..7.5. With no series of
  // its own, the bottom axis takes over the top one's range.
  EXPECT_EQ(chart.fullXRange(), (std::pair<double, double>{4.5, 7.5}));
  EXPECT_EQ(chart.topXRange(), (std::pair<double, double>{4.5, 7.5}));
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

// The page a chart sits in: counts the wheel turns that reach it.
class WheelCountingPage : public QWidget {
 public:
  int turns = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++turns;
    // Accepting ends the event's way up the parents, so a turn is counted once.
    event->accept();
  }
};

TEST(ChartViewWheel, WithoutWheelZoomTheTurnGoesToThePageAround) {
  WheelCountingPage page;
  page.resize(600, 300);
  auto* chart = new ChartView(&page);
  chart->resize(600, 300);
  ChartZoomPanOptions options;
  options.wheelZoom = false;
  chart->setZoomPan(options);
  page.show();
  const QPointF at(300, 150);
  // 120 is one notch of a common wheel. The event goes to the inner plot and reaches the page only
  // if both the plot and the chart leave it unaccepted.
  QWheelEvent turn(at, chart->plot()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(chart->plot(), &turn);
  EXPECT_EQ(page.turns, 1);

  options.wheelZoom = true;
  chart->setZoomPan(options);
  // A separate event, since the first one has already been accepted by the page.
  QWheelEvent zoom(at, chart->plot()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(chart->plot(), &zoom);
  // Still 1: with wheel zoom on, the chart uses the turn itself and the page must not scroll as
  // well.
  EXPECT_EQ(page.turns, 1);
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

// Two charts fed the same steps, one keeping its series' picture, must look alike after each.
class ChartViewPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept.setKeepsSeriesPicture(true);
    for (ChartView* c : {&kept, &plain}) {
      c->resize(600, 300);
      ChartValueAxisSpec fixed;
      // Fixed bounds keep the value axis still when a series is added. Only the x range can then
      // force a full redraw, which makes the paint counts below predictable.
      fixed.minimum = 0;
      fixed.maximum = 100;
      c->configureValueAxis(kPrimaryValueAxis, fixed);
      c->show();
    }
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Adds the same wave to both charts. Its values stay within 10..90, inside the fixed axis, and
  // the point count sets how far it reaches along x.
  void addWave(double phase, std::size_t points = 101) {
    static const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::darkYellow};
    for (ChartView* c : {&kept, &plain}) {
      ChartLineSeriesSpec spec = line(QStringLiteral("wave %1").arg(phase));
      spec.color = colors[c->seriesCount() % 6];
      spec.opacity = 0.8;  // overlapping lines blend
      const int s = c->addLineSeries(spec);
      std::vector<double> y(points);
      for (std::size_t i = 0; i < points; ++i) y[i] = 50 + 40 * std::sin(static_cast<double>(i) * 0.2 + phase);
      c->setSeriesData(s, {xs(points), y});
    }
  }
  // The most any colour channel of a pixel differs between the two charts.
  int difference() {
    settle();
    const QImage a = kept.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Pictures of different size cannot be compared pixel by pixel; 255 is the largest difference
    // there is, so the caller's check fails.
    if (a.size() != b.size()) return 255;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                         std::abs(qBlue(p) - qBlue(q))});
      }
    return most;
  }

  ChartView kept;
  ChartView plain;
};

TEST_F(ChartViewPictureTest, ASeriesAddedAfterTheOthersIsTheOnlyOneDrawnAndTheChartLooksTheSame) {
  for (double phase : {0.0, 1.0, 2.0}) addWave(phase);
  // A step or two per channel is allowed, as blending by way of a separate picture can round
  // differently from painting straight onto the plot.
  EXPECT_LE(difference(), 2);
  EXPECT_EQ(kept.seriesPicturePaints(), 3);
  EXPECT_EQ(plain.seriesPicturePaints(), 0);

  // Same axes: only the new one is drawn, over the others.
  addWave(3.0);
  EXPECT_LE(difference(), 2);
  EXPECT_EQ(kept.seriesPicturePaints(), 4);
  kept.replotNow();
  // A redraw with nothing changed reuses the picture, so no series is painted.
  EXPECT_EQ(kept.seriesPicturePaints(), 4);

  // A longer series moves the x axis: every series is drawn again.
  addWave(4.0, 201);
  EXPECT_LE(difference(), 2);
  // x now ends at 200 instead of 100, so the four older series have to be painted again along with
  // the new one.
  EXPECT_EQ(kept.seriesPicturePaints(), 4 + 5);

  // New points for the first series: drawn again from it on.
  std::vector<double> flat(201, 20.0);
  for (ChartView* c : {&kept, &plain}) c->setSeriesData(0, {xs(201), flat});
  EXPECT_LE(difference(), 2);
  // Series 0 is the lowest. The lines above blend with it, so replacing it means painting all five
  // again; a change higher up could keep what lies below.
  EXPECT_EQ(kept.seriesPicturePaints(), 9 + 5);

  // A resize draws everything again, at the new size.
  for (ChartView* c : {&kept, &plain}) c->resize(500, 260);
  EXPECT_LE(difference(), 2);
  EXPECT_EQ(kept.seriesPicturePaints(), 14 + 5);

  // Bars among the lines: every series draws itself, in the order given.
  ChartBarSeriesSpec bars;
  bars.color = QColor(0, 0, 0, 120);
  for (ChartView* c : {&kept, &plain}) {
    const int b = c->addBarSeries(bars);
    c->setSeriesData(b, {std::make_shared<const std::vector<double>>(std::vector<double>{50, 100}), {60.0, 80.0}});
  }
  EXPECT_LE(difference(), 2);
  // The count stands still because the picture is not used while a bar series is present.
  EXPECT_EQ(kept.seriesPicturePaints(), 19);

  for (ChartView* c : {&kept, &plain}) c->clearSeries();
  addWave(0.5);
  EXPECT_LE(difference(), 2);
  // Clearing also removes the bars, so the picture is in use again and the new wave adds one
  // paint.
  EXPECT_EQ(kept.seriesPicturePaints(), 20);
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

TEST(ChartViewOutOfView, AChartOnAPagePutAwayDrawsWhenThePageIsShownAgain) {
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  };
  // Shows one page at a time and hides the others, so switching pages takes the chart out of view
  // without closing its window.
  QStackedWidget window;
  auto* chart = new ChartView;
  auto* other = new QWidget;
  window.addWidget(chart);
  window.addWidget(other);
  window.resize(600, 300);
  window.show();
  settle();
  const int s = chart->addLineSeries(line(QStringLiteral("hr")));
  chart->setSeriesData(s, {xs(50), std::vector<double>(50, 10.0)});
  settle();
  // Kept as a base, so the checks below count draws from here on whatever the first showing took.
  const int shownReplots = chart->replotCount();
  EXPECT_EQ(chart->drawnPointCount(s), 50u);

  window.setCurrentWidget(other);
  settle();
  chart->setSeriesData(s, {xs(80), std::vector<double>(80, 20.0)});
  chart->setXAxisTitle(QStringLiteral("time"));
  settle();
  EXPECT_EQ(chart->replotCount(), shownReplots) << "drawn out of view";
  // Still the 50 points of the last drawing: the 80 new ones are stored but not drawn yet.
  EXPECT_EQ(chart->drawnPointCount(s), 50u);

  // Shown: drawn before its first paint, once.
  window.setCurrentWidget(chart);
  // Checked before any turn of the event loop, so the drawing must happen during the switch
  // itself. The new data and the new title share that one draw.
  EXPECT_EQ(chart->replotCount(), shownReplots + 1);
  EXPECT_EQ(chart->drawnPointCount(s), 80u);
  settle();
  // The requests made while hidden must not cause a second draw later.
  EXPECT_EQ(chart->replotCount(), shownReplots + 1);

  // A chart in no window on screen draws as before (code that renders it off screen).
  ChartView alone;
  const int a = alone.addLineSeries(line(QStringLiteral("hr")));
  alone.setSeriesData(a, {xs(30), std::vector<double>(30, 5.0)});
  settle();
  // This chart was never shown and replotNow was not called, so waiting to be shown must apply
  // only to charts hidden inside a window that is on screen.
  EXPECT_EQ(alone.drawnPointCount(a), 30u);
}

}  // namespace
}  // namespace vadavuv::ui
