#include <gtest/gtest.h>

#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {

struct LineCase {
  const char* name;
  double width;
  bool antialiased;
  Qt::PenStyle style;
};

// Noisy values with gaps of one and of several points, one point alone between two gaps, and a
// gap at each end.
QVector<double> values(int n) {
  const double gap = std::numeric_limits<double>::quiet_NaN();
  QVector<double> y(n);
  for (int i = 0; i < n; ++i) y[i] = 50 + 40 * std::sin(i * 0.37) * std::cos(i * 0.051) + (i % 7) * 3.0;
  for (int i : {0, 1, 40, 90, 91, 92, 94, 96, n - 1}) y[i] = gap;
  return y;
}

// What a plot of 300 points draws, with the given graph, into a white picture.
template <class Graph>
QImage drawn(const LineCase& c) {
  QCustomPlot plot;
  plot.resize(320, 200);
  plot.setPlottingHint(QCP::phFastPolylines, true);
  auto* graph = new Graph(plot.xAxis, plot.yAxis);
  graph->setAdaptiveSampling(false);
  QPen pen(QColor(200, 40, 60, 220), c.width);
  pen.setStyle(c.style);
  graph->setPen(pen);
  graph->setAntialiased(c.antialiased);
  QVector<double> x(300);
  for (int i = 0; i < 300; ++i) x[i] = i;
  graph->setData(x, values(300), true);
  plot.xAxis->setRange(-5, 305);
  plot.yAxis->setRange(0, 110);
  plot.replot(QCustomPlot::rpImmediateRefresh);
  return plot.toPixmap(320, 200).toImage();
}

// The line's red shows somewhere: the comparison is not of two empty plots.
bool showsTheLine(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 120) return true;
    }
  return false;
}

TEST(ChartLineGraphTest, DrawsTheSamePixelsAsQCustomPlotsOwnGraph) {
  const LineCase cases[] = {
      {"2 px antialiased", 2.0, true, Qt::SolidLine},  {"2 px aliased", 2.0, false, Qt::SolidLine},
      {"1 px antialiased", 1.0, true, Qt::SolidLine},  {"1 px aliased", 1.0, false, Qt::SolidLine},
      {"2.5 px antialiased", 2.5, true, Qt::SolidLine}, {"dashed", 2.0, true, Qt::DashLine},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage own = drawn<QCPGraph>(c);
    const QImage ours = drawn<ChartLineGraph>(c);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(ours, own);
    EXPECT_TRUE(showsTheLine(own));
  }
}

}  // namespace
}  // namespace vadavuv::ui
