// Range-bar series of ChartView.

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

// The base class registers the new plottable with the plot that holds the key axis, and that plot
// then owns and deletes it. Selection is switched off because the bars are display only.
ChartRangeBars::ChartRangeBars(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
  setSelectable(QCP::stNone);
  setAntialiasedFill(false);
}

// A colour list shorter than the bars, or an invalid entry in it, falls back to defaultColor, so a
// series in one colour can leave the list empty.
QColor ChartRangeBars::colorAt(std::size_t index) const {
  if (index < data.colors.size() && data.colors[index].isValid()) return data.colors[index];
  return defaultColor;
}

// QCustomPlot reads a negative distance as no hit, so clicks pass through the bars.
double ChartRangeBars::selectTest(const QPointF&, bool, QVariant*) const { return -1.0; }

// Relies on x being ascending, as only the first and last are read. Half a bar is added at each
// end: x from 1 to 3 with width 1 gives 0.5 to 3.5.
QCPRange ChartRangeBars::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  foundRange = data.x && !data.x->empty();
  if (!foundRange) return {};
  return QCPRange(data.x->front() - barWidth / 2.0, data.x->back() + barWidth / 2.0);
}

QCPRange ChartRangeBars::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
  // The bounds start inverted, so a series without one finite bar leaves lo above hi and reports
  // no range.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  const std::size_t n = std::min(data.low.size(), data.high.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(data.low[i]) || !std::isfinite(data.high[i])) continue;
    lo = std::min({lo, data.low[i], data.high[i]});
    hi = std::max({hi, data.low[i], data.high[i]});
  }
  foundRange = lo <= hi;
  return foundRange ? QCPRange(lo, hi) : QCPRange();
}

// Walks the bars in view and joins matching neighbours into runs, each painted with a single
// fillRect.
void ChartRangeBars::draw(QCPPainter* painter) {
  paintedRects = 0;
  QCPAxis* keyAxis = mKeyAxis.data();
  QCPAxis* valueAxis = mValueAxis.data();
  if (!keyAxis || !valueAxis || !data.x || data.x->empty()) return;
  const auto& xs = *data.x;
  // The three lists may differ in length; indexes past the shortest are never read.
  const std::size_t n = std::min({xs.size(), data.low.size(), data.high.size()});
  const QCPRange visible = keyAxis->range();
  const double half = barWidth / 2.0;
  // Only the bars that reach into the visible range.
  auto first = std::lower_bound(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n), visible.lower - half);
  // With 10 to 20 visible and bars 2 wide, the walk starts at the first x of at least 9 and stops
  // after 21.
  std::size_t i = static_cast<std::size_t>(first - xs.begin());
  painter->setPen(Qt::NoPen);
  painter->setAntialiasing(false);

  // The open run is a rectangle not yet painted; flush paints it and closes it, and does nothing
  // when none is open.
  bool open = false;
  QRectF run;
  QColor runColor;
  double runLow = 0.0, runHigh = 0.0;
  const auto flush = [&] {
    if (!open) return;
    painter->fillRect(run.normalized(), runColor);
    ++paintedRects;
    open = false;
  };
  for (; i < n; ++i) {
    const double x = xs[i];
    if (x - half > visible.upper) break;
    const double lo = data.low[i], hi = data.high[i];
    if (!std::isfinite(x) || !std::isfinite(lo) || !std::isfinite(hi)) {
      // A missing bar ends the run, so the bars on either side of it are not joined across it.
      flush();
      continue;
    }
    const double left = keyAxis->coordToPixel(x - half);
    const double right = keyAxis->coordToPixel(x + half);
    const QColor color = colorAt(i);
    // A bar that continues the open run (same colour and extent, touching it) widens it.
    if (open && color == runColor && lo == runLow && hi == runHigh && std::min(left, right) <= run.right() + 1.0) {
      // A gap of up to one pixel is closed too: a run from 0 to 4 and a bar from 4.5 to 8.5 become
      // one rectangle from 0 to 8.5.
      run.setRight(std::max({run.right(), left, right}));
      continue;
    }
    flush();
    const double top = valueAxis->coordToPixel(hi);
    const double bottom = valueAxis->coordToPixel(lo);
    // Taking the smaller and larger pixel keeps the rectangle upright even when low and high are
    // swapped.
    run = QRectF(QPointF(std::min(left, right), std::min(top, bottom)), QPointF(std::max(left, right), std::max(top, bottom)));
    // A bar narrower than a pixel still shows.
    if (run.width() < 1.0) run.setWidth(1.0);
    runColor = color;
    runLow = lo;
    runHigh = hi;
    open = true;
  }
  // The last run is still open when the loop ends or breaks off.
  flush();
}

void ChartRangeBars::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->setPen(Qt::NoPen);
  painter->fillRect(rect.adjusted(rect.width() * 0.25, 0, -rect.width() * 0.25, 0), defaultColor);
}

int ChartView::addRangeBarSeries(const ChartRangeBarSeriesSpec& spec) {
  Impl::Series s;
  // A zero, negative or NaN width fails the comparison and becomes 1.
  s.barWidth = spec.width > 0.0 ? spec.width : 1.0;
  s.spec.name = spec.name;
  s.spec.color = spec.color;
  s.spec.axis = spec.axis;
  s.spec.xAxis = spec.xAxis;
  s.spec.inLegend = spec.inLegend;
  s.spec.tracked = spec.tracked;
  // Read before the new series joins the list, so that the series does not count itself.
  const bool firstOnTop = spec.xAxis == ChartXAxisSide::top && !d_->hasTopSeries();
  s.rangeBars = new ChartRangeBars(d_->axes.keyAxis(spec.xAxis), d_->axes.axis(spec.axis));
  s.rangeBars->barWidth = s.barWidth;
  s.rangeBars->defaultColor = spec.color;
  s.rangeBars->setName(spec.name);
  if (!spec.inLegend) s.rangeBars->removeFromLegend();
  d_->series.push_back(std::move(s));
  if (firstOnTop) d_->axes.showTopAxis();
  d_->queueReplot();
  // The index is the handle the other range-bar methods take.
  return static_cast<int>(d_->series.size() - 1);
}

void ChartView::setRangeBarData(int series, ChartRangeBarData data) {
  if (!isRangeBarSeries(series)) return;
  auto& s = d_->series[static_cast<std::size_t>(series)];
  const std::size_t n = data.x ? std::min({data.x->size(), data.low.size(), data.high.size()}) : 0;
  // The trackball and the value axes read the middle and the ends of each bar.
  std::vector<double> middle(n, std::numeric_limits<double>::quiet_NaN());
  s.hasValues = false;
  s.minY = std::numeric_limits<double>::infinity();
  s.maxY = -s.minY;
  for (std::size_t i = 0; i < n; ++i) {
    const double lo = data.low[i], hi = data.high[i];
    if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
    // A bar from 50 to 90 is tracked at 70; a bar with a missing end keeps NaN.
    middle[i] = (lo + hi) / 2.0;
    s.hasValues = true;
    s.minY = std::min({s.minY, lo, hi});
    s.maxY = std::max({s.maxY, lo, hi});
  }
  s.data.x = data.x;
  s.data.y = std::move(middle);
  s.drawn = n;
  // Must stay after the reads above, since the move empties the lists.
  s.rangeBars->data = std::move(data);
  d_->queueReplot();
}

bool ChartView::isRangeBarSeries(int series) const {
  return series >= 0 && series < seriesCount() && d_->series[static_cast<std::size_t>(series)].rangeBars != nullptr;
}

QColor ChartView::rangeBarColor(int series, std::size_t index) const {
  if (!isRangeBarSeries(series)) return {};
  const auto* bars = d_->series[static_cast<std::size_t>(series)].rangeBars;
  if (!bars->data.x || index >= bars->data.x->size()) return {};
  return bars->colorAt(index);
}

// Counts the runs of the latest draw, not the bars: ten touching bars of equal colour and extent
// count as one.
std::size_t ChartView::rangeBarRectCount(int series) const {
  if (!isRangeBarSeries(series)) return 0;
  return d_->series[static_cast<std::size_t>(series)].rangeBars->paintedRects;
}

}  // namespace vadavuv::ui
