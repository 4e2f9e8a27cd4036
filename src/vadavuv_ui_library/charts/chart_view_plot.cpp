#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include "l10n/number_format.h"

#include "vadavuv_ui_library/charts/series_decimation.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

double FormatterTicker::getTickStep(const QCPRange& range) {
  if (step > 0.0) {
    // Too many labels make the axis unreadable and slow: widen the step by whole multiples.
    double s = step;
    while (range.size() / s > maxTicks) s *= 2.0;
    return fitted(s, range, true);
  }
  const double automatic = QCPAxisTicker::getTickStep(range);
  if (clockSteps) return clockTickStep(automatic);
  return fitted(distinctLabelStep(automatic, range.lower, range.size(), formatter), range, false);
}

double FormatterTicker::fitted(double s, const QCPRange& range, bool whole) const {
  // A chart out of view has no length laid out yet; it is drawn again when shown.
  if (!labelledAxis || !labelledAxis->axisRect() || !labelledAxis->tickLabels() || !labelledAxis->parentPlot()->isVisible())
    return s;
  const double pixels = labelledAxis->axisRect()->width();
  const QFontMetricsF metrics(labelledAxis->tickLabelFont());
  const double rotation = qDegreesToRadians(std::fabs(labelledAxis->tickLabelRotation()));
  const auto extent = [&](double tick) {
    const QString label = formatter ? formatter(tick) : QString::number(tick);
    if (label.isEmpty()) return 0.0;
    const double width = metrics.horizontalAdvance(label);
    // A slanted label takes its line's height along the axis, up to its width when it is level.
    if (rotation < 1e-3) return width;
    return std::min(width, metrics.height() / std::sin(rotation));
  };
  return fittingLabelStep(s, range.lower, range.size(), pixels, whole, extent);
}

double fittingLabelStep(double step, double from, double span, double pixels, bool whole,
                        const std::function<double(double tick)>& extent) {
  if (!extent || step <= 0.0 || !std::isfinite(step) || span <= 0.0 || pixels <= 0.0) return step;
  constexpr double kGap = 12.0;
  // The widest label of the first ticks of the span at a step.
  const auto widest = [&](double by) {
    const double first = std::ceil(from / by) * by;
    double most = 0.0;
    for (int k = 0; k <= 60 && first + k * by <= from + span + by * 1e-9; ++k) most = std::max(most, extent(first + k * by));
    return most;
  };
  double s = step;
  for (int guard = 0; guard < 40; ++guard) {
    if (s / span * pixels >= widest(s) + kGap) break;
    double next = s * 2.0;
    if (!whole) {
      const double magnitude = std::pow(10.0, std::floor(std::log10(s)));
      const double mantissa = s / magnitude;
      next = (mantissa < 1.5 ? 2.0 : mantissa < 3.5 ? 5.0 : 10.0) * magnitude;
    }
    if (next > span) break;
    s = next;
  }
  return s;
}

double distinctLabelStep(double step, double from, double span, const std::function<QString(double)>& formatter) {
  if (!formatter || step <= 0.0 || !std::isfinite(step)) return step;
  // A formatter that rounds (whole metres, whole beats) turns 0.2 steps into "0 m, 0 m, 1 m":
  // the step grows through 1, 2, 5 × 10ⁿ until neighbouring labels differ, but not past the span.
  double s = step;
  // Whether two neighbouring ticks of the span (the first 100) would read alike.
  const auto repeats = [&](double by) {
    const double first = std::ceil(from / by) * by;
    QString previous = formatter(first);
    for (int k = 1; k <= 100 && first + k * by <= from + span + by * 1e-9; ++k) {
      QString label = formatter(first + k * by);
      if (label == previous) return true;
      previous = std::move(label);
    }
    return false;
  };
  for (int guard = 0; guard < 40 && repeats(s); ++guard) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(s)));
    const double mantissa = s / magnitude;
    const double next = (mantissa < 1.5 ? 2.0 : mantissa < 3.5 ? 5.0 : 10.0) * magnitude;
    if (next > span) break;
    s = next;
  }
  return s;
}

double clockTickStep(double seconds) {
  static constexpr double kUnits[] = {1,   2,   5,    10,   15,   30,   60,    120,   300,   600,
                                      900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
  for (double unit : kUnits) {
    if (seconds <= unit) return unit;
  }
  return std::ceil(seconds / 86400.0) * 86400.0;
}

QVector<double> FormatterTicker::createSubTickVector(int subTickCount, const QVector<double>& ticks) {
  if (!betweenTicks) return QCPAxisTicker::createSubTickVector(subTickCount, ticks);
  // The boundaries of the labelled steps: half a step before each label and after the last.
  QVector<double> out;
  if (ticks.size() < 2) {
    for (double t : ticks) out << t - 0.5 << t + 0.5;
    return out;
  }
  const double half = (ticks[1] - ticks[0]) / 2.0;
  for (double t : ticks) out << t - half;
  out << ticks.back() + half;
  return out;
}

QString FormatterTicker::getTickLabel(double tick, const QLocale&, QChar formatChar, int precision) {
  if (formatter) return formatter(tick);
  // The app's language sets the decimal separator, not the plot's (the system's) locale.
  return l10n::localizeNumberText(QCPAxisTicker::getTickLabel(tick, QLocale::c(), formatChar, precision));
}

ChartAxes::ChartAxes(QCustomPlot* plot) : plot(plot) {
  gridColor = withOpacity(currentTheme().colorScheme.outlineVariant, 0.2);
  labelFont = QApplication::font();
  labelFont.setPixelSize(11);
}

ChartTrackball::ChartTrackball() {
  lineColor = withOpacity(currentTheme().colorScheme.onSurface, 0.5);
  hideTimer.setSingleShot(true);
}

void ChartTrackball::show(ChartTrackballInfo at) {
  info = std::move(at);
  visible = true;
  hideTimer.stop();
  tooltip.invalidate();
}

bool ChartTrackball::hide() {
  hideTimer.stop();
  return std::exchange(visible, false);
}

std::pair<double, double> ChartPointerDrag::pannedRange(double px, int width) const {
  const double perPixel = (panStartRange.second - panStartRange.first) / std::max(1, width);
  const double shift = (panStartPixel - px) * perPixel;
  return {panStartRange.first + shift, panStartRange.second + shift};
}

ChartViewImpl::ChartViewImpl(ChartView* owner, QCustomPlot* plot) : q(owner), plot(plot), axes(plot) {}

void ChartViewImpl::applyTheme() {
  const auto& theme = currentTheme();
  trackball.lineColor = withOpacity(theme.colorScheme.onSurface, 0.5);
  plot->setBackground(theme.pageBackground.isValid() ? theme.pageBackground : theme.colorScheme.surface);
  axes.applyTheme(hasTopSeries());
  plot->legend->setTextColor(theme.colorScheme.onSurface);
}

void ChartAxes::applyTheme(bool topShown) {
  gridColor = withOpacity(currentTheme().colorScheme.outlineVariant, 0.2);
  style(plot->xAxis, plot->xAxis->grid()->visible());
  if (topShown) style(plot->xAxis2, plot->xAxis->grid()->visible());
  for (std::size_t i = 0; i < valueAxes.size(); ++i) applySpec(static_cast<ChartAxisId>(i));
}

QCPAxis* ChartAxes::axis(ChartAxisId id) const {
  if (id < 0 || id >= static_cast<int>(valueAxes.size())) return valueAxes.front();
  return valueAxes[static_cast<std::size_t>(id)];
}

QCPAxis* ChartAxes::keyAxis(ChartXAxisSide side) const {
  return side == ChartXAxisSide::top ? plot->xAxis2 : plot->xAxis;
}

void ChartAxes::setUp() {
  xTicker = QSharedPointer<FormatterTicker>::create();
  xTicker->labelledAxis = plot->xAxis;
  plot->xAxis->setTicker(xTicker);
  style(plot->xAxis, true);
  addValueAxis(plot->yAxis, ChartValueAxisSpec{});
}

ChartAxisId ChartAxes::addValueAxis(QCPAxis* a, const ChartValueAxisSpec& spec) {
  valueAxes.push_back(a);
  specs.push_back(spec);
  valueTickers.push_back(QSharedPointer<FormatterTicker>::create());
  a->setTicker(valueTickers.back());
  const auto id = static_cast<ChartAxisId>(valueAxes.size() - 1);
  applySpec(id);
  return id;
}

bool ChartViewImpl::hasTopSeries() const {
  return std::any_of(series.begin(), series.end(),
                     [](const Series& s) { return s.spec.xAxis == ChartXAxisSide::top; });
}

void ChartAxes::showTopAxis() {
  QCPAxis* top = plot->xAxis2;
  // The same ticker: the same steps and label texts as the bottom axis.
  top->setTicker(xTicker);
  top->setTickLabels(true);
  top->setTickLabelRotation(plot->xAxis->tickLabelRotation());
  top->setLabel(plot->xAxis->label());
  style(top, plot->xAxis->grid()->visible());
  top->setVisible(xAxisVisible);
}

// Tick labels are numbers, times and dates: a new chart lays out each of them twice (its size,
// then its cached picture), and shaping them was a third of a chart's first replot. Scripts that
// need shaping are still shaped.
QFont tickLabelFont(QFont font) {
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

void ChartAxes::style(QCPAxis* a, bool grid) {
  const auto& theme = currentTheme();
  const QColor text = theme.colorScheme.onSurfaceVariant;
  a->setTickLabelFont(tickLabelFont(labelFont));
  a->setTickLabelColor(text);
  a->setLabelFont(labelFont);
  a->setLabelColor(text);
  a->setBasePen(QPen(withOpacity(theme.colorScheme.outlineVariant, 0.6), 1));
  a->setTickPen(QPen(withOpacity(theme.colorScheme.outlineVariant, 0.6), 1));
  a->setSubTicks(false);
  a->grid()->setVisible(grid);
  QPen gridPen(gridColor, 1);
  gridPen.setDashPattern({5, 5});
  a->grid()->setPen(gridPen);
  a->grid()->setZeroLinePen(Qt::NoPen);
  const bool xAxis = isXAxis(a);
  if (xAxis && xTicker->betweenTicks) {
    // Labels in the middle of their category; the marks and grid lines on its edges.
    a->setTickLength(0, 0);
    a->setSubTicks(true);
    a->setSubTickLength(0, 5);
    a->grid()->setPen(Qt::NoPen);
    a->grid()->setSubGridPen(gridPen);
    a->grid()->setSubGridVisible(true);
  } else if (xAxis) {
    a->setTickLength(5, 0);
    a->setSubTickLength(2, 0);
    a->grid()->setSubGridVisible(false);
  }
}

void ChartAxes::applySpec(ChartAxisId id) {
  QCPAxis* a = axis(id);
  const auto& spec = specs[static_cast<std::size_t>(id)];
  a->setVisible(spec.visible);
  a->setRangeReversed(spec.inverted);
  a->setLabel(spec.title);
  style(a, spec.grid);
  valueTickers[static_cast<std::size_t>(id)]->formatter = spec.labelFormatter;
  valueTickers[static_cast<std::size_t>(id)]->step = spec.tickStep;
  valueTickers[static_cast<std::size_t>(id)]->clockSteps = spec.clockSteps;
}

std::pair<double, double> ChartViewImpl::dataExtent() const {
  if (window.bounds) return *window.bounds;
  return sideExtent(ChartXAxisSide::bottom);
}

std::pair<double, double> ChartViewImpl::sideExtent(ChartXAxisSide side) const {
  const bool anyOnSide = std::any_of(series.begin(), series.end(), [side](const Series& s) {
    return s.spec.xAxis == side && s.data.x && !s.data.x->empty();
  });
  const bool everySeries = side == ChartXAxisSide::bottom && !anyOnSide;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const auto& s : series) {
    if (!s.data.x || s.data.x->empty()) continue;
    if (!everySeries && s.spec.xAxis != side) continue;
    const double half = (s.isBar || s.rangeBars) ? s.barWidth / 2.0 : 0.0;
    lo = std::min(lo, s.data.x->front() - half);
    hi = std::max(hi, s.data.x->back() + half);
  }
  if (!(lo <= hi)) return {0.0, 1.0};
  if (lo == hi) return {lo - 1.0, hi + 1.0};
  return {lo, hi};
}

void ChartViewImpl::applyXRange(double lo, double hi, bool emitChange) {
  const auto [fullLo, fullHi] = dataExtent();
  const double full = fullHi - fullLo;
  const double minSpan = full * std::clamp(drag.zoomPan.maximumZoom, 0.001, 1.0);
  const double span = std::clamp(hi - lo, minSpan, full);
  // A span widened to the zoom limit keeps the requested centre.
  if (span != hi - lo) lo = (lo + hi - span) / 2.0;
  if (lo < fullLo) lo = fullLo;
  if (lo + span > fullHi) lo = fullHi - span;
  hi = lo + span;
  const bool changed = lo != window.range.first || hi != window.range.second;
  window.range = {lo, hi};
  window.zoomed = span < full || lo > fullLo;
  // The pixel offset becomes room in x units at both ends.
  const int width = plot->axisRect()->width() > 0 ? plot->axisRect()->width() : q->width();
  double pad = 0.0;
  if (window.plotOffset > 0 && width > 2 * window.plotOffset) pad = window.plotOffset * span / (width - 2.0 * window.plotOffset);
  plot->xAxis->setRange(lo - pad, hi + pad);
  if (hasTopSeries()) {
    // The top axis shows the same share of its own extent as the bottom one of its.
    const auto [topLo, topHi] = window.bounds ? *window.bounds : sideExtent(ChartXAxisSide::top);
    const double a = full > 0.0 ? (lo - fullLo) / full : 0.0;
    const double b = full > 0.0 ? (hi - fullLo) / full : 1.0;
    const double topFull = topHi - topLo;
    window.topRange = {topLo + a * topFull, topLo + b * topFull};
    const double topPad = span > 0.0 ? pad * (window.topRange.second - window.topRange.first) / span : 0.0;
    plot->xAxis2->setRange(window.topRange.first - topPad, window.topRange.second + topPad);
  }
  needsDecimation = true;
  if (changed && emitChange) Q_EMIT q->xRangeChanged(lo, hi);
}

void ChartViewImpl::autoscaleValueAxes() {
  for (std::size_t a = 0; a < axes.valueAxes.size(); ++a) {
    const auto& spec = axes.specs[a];
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& s : series) {
      if (s.spec.axis != static_cast<int>(a) || !s.hasValues) continue;
      lo = std::min(lo, s.isBar ? std::min(0.0, s.minY) : s.minY);
      hi = std::max(hi, s.isBar ? std::max(0.0, s.maxY) : s.maxY);
    }
    if (!(lo <= hi)) {
      lo = 0.0;
      hi = 1.0;
    } else if (lo == hi) {
      // One value: room around it in its own scale, so a flat line does not sit on an edge.
      const double pad = std::max(1.0, std::abs(hi) * 0.05);
      lo -= pad;
      hi += pad;
    } else {
      const double pad = (hi - lo) * spec.rangePadding;
      lo -= pad;
      hi += pad;
    }
    if (spec.minimum) lo = *spec.minimum;
    if (spec.maximum) hi = *spec.maximum;
    axes.valueAxes[a]->setRange(lo, hi);
  }
}

void ChartViewImpl::decimate() {
  // Before the first layout pass the axis rect has no width; the widget's is close enough.
  const int buckets = std::max({plot->axisRect()->width(), plot->width() - 60, 100});
  for (auto& s : series) {
    if (s.isBar || s.rangeBars) continue;  // bars are drawn as given
    const auto& shown = s.spec.xAxis == ChartXAxisSide::top ? window.topRange : window.range;
    // A series added beside others leaves theirs as they were.
    if (s.decimated && s.decimatedWindow == shown && s.decimatedBuckets == buckets) continue;
    s.decimated = true;
    s.decimatedWindow = shown;
    s.decimatedBuckets = buckets;
    ++s.graph->revision;
    if (!s.data.x) {
      s.graph->data()->clear();
      s.drawn = 0;
      continue;
    }
    DecimatedSeries d = decimateForDisplay(*s.data.x, s.data.y, shown.first, shown.second, buckets);
    QVector<double> xs(d.x.begin(), d.x.end());
    QVector<double> ys(d.y.begin(), d.y.end());
    s.graph->setData(xs, ys, true);
    s.drawn = d.x.size();
  }
  needsDecimation = false;
}

QColor ChartViewImpl::barColorAt(const Series& s, std::size_t index) const {
  if (index < s.barColors.size() && s.barColors[index].isValid()) return s.barColors[index];
  return s.spec.color;
}

void ChartViewImpl::rebuildBars(Series& s) {
  for (QCPBars* b : s.bars) plot->removePlottable(b);
  s.bars.clear();
  s.barIndex.clear();
  if (s.data.x) {
    const std::size_t n = std::min(s.data.x->size(), s.data.y.size());
    for (std::size_t i = 0; i < n; ++i) {
      const double y = s.data.y[i];
      if (!std::isfinite(y)) continue;
      auto* bar = new QCPBars(axes.keyAxis(s.spec.xAxis), axes.axis(s.spec.axis));
      bar->setWidth(s.barWidth);
      const QColor color = barColorAt(s, i);
      bar->setBrush(color);
      bar->setPen(Qt::NoPen);
      bar->setName(s.spec.name);
      bar->addData((*s.data.x)[i], y);
      // One legend entry for the series.
      if (!s.spec.inLegend || !s.bars.empty()) bar->removeFromLegend();
      s.bars.push_back(bar);
      s.barIndex.push_back(i);
    }
  }
  s.drawn = s.bars.size();
}

void ChartViewImpl::queueReplot() {
  if (replotQueued) return;
  replotQueued = true;
  // A replotNow() in between takes the queued one's place.
  QMetaObject::invokeMethod(q, [this] {
    if (!replotQueued) return;
    // On a page put away in a window on screen, the chart draws when it is shown again: an
    // import feeding the pages behind the one in view costs them no drawing meanwhile.
    if (isPutAway()) {
      replotQueued = false;
      replotWhenShown = true;
      return;
    }
    replot();
  }, Qt::QueuedConnection);
}

bool ChartViewImpl::isPutAway() const {
  if (q->isVisible() || !q->window()->isVisible()) return false;
  // Hidden on purpose (a stack's page), not a child made after its window showed and not yet shown.
  for (const QWidget* w = q; w && !w->isWindow(); w = w->parentWidget())
    if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
  return false;
}

void ChartViewImpl::replot(bool immediate) {
  replotQueued = false;
  replotWhenShown = false;
  if (window.zoomed) {
    applyXRange(window.range.first, window.range.second, false);
  } else {
    applyXRange(dataExtent().first, dataExtent().second, false);
  }
  autoscaleValueAxes();
  if (needsDecimation) decimate();
  // The time labels are kept apart on the axis's length as last laid out: a plot first drawn, or
  // drawn at a new width, is laid out for it first (no drawing), else its labels crowd.
  if (layOutPlot && plot->isVisible() && plot->viewport().width() != drawnWidth) layOutPlot();
  plot->replot(immediate ? QCustomPlot::rpImmediateRefresh : QCustomPlot::rpQueuedRefresh);
  if (plot->isVisible()) drawnWidth = plot->viewport().width();
  overlay->update();
  // Drawn before its window was shown, the time labels had no laid-out length to keep apart on;
  // the first show draws them again.
  if (!plot->isVisible()) replotWhenShown = true;
}

void ChartItems::clear(QCustomPlot* plot, std::vector<QCPAbstractItem*>& items) {
  for (auto* item : items) plot->removeItem(item);
  items.clear();
}

void ChartViewImpl::placeLegend() {
  QCPLayoutGrid* layout = plot->plotLayout();
  const bool inLayout = layout->hasElement(1, 0) && layout->element(1, 0) == plot->legend;
  if (legendVisible && !inLayout) {
    if (plot->axisRect()->insetLayout()->elements(false).contains(plot->legend))
      plot->axisRect()->insetLayout()->take(plot->legend);
    layout->addElement(1, 0, plot->legend);
    layout->setRowStretchFactor(1, 0.001);
    plot->legend->setVisible(true);
  } else if (!legendVisible && inLayout) {
    layout->take(plot->legend);
    layout->simplify();
    plot->axisRect()->insetLayout()->addElement(plot->legend, Qt::AlignTop | Qt::AlignRight);
    plot->legend->setVisible(false);
  }
}

double ChartViewImpl::clampedPixelToX(double px) const {
  const QRect area = plot->axisRect()->rect();
  px = std::clamp(px, static_cast<double>(area.left()), static_cast<double>(area.left() + area.width()));
  return std::clamp(plot->xAxis->pixelToCoord(px), window.range.first, window.range.second);
}

ChartTrackballInfo ChartViewImpl::trackballInfoAt(double x) const {
  ChartTrackballInfo info;
  info.x = x;
  // A series of the top axis is read at the point under the same pixel.
  const bool top = hasTopSeries();
  const auto ownX = [&](const Series& s, double bottomX) {
    if (!top || s.spec.xAxis == ChartXAxisSide::bottom) return bottomX;
    return plot->xAxis2->pixelToCoord(plot->xAxis->coordToPixel(bottomX));
  };
  const auto bottomX = [&](const Series& s, double own) {
    if (!top || s.spec.xAxis == ChartXAxisSide::bottom) return own;
    return plot->xAxis->pixelToCoord(plot->xAxis2->coordToPixel(own));
  };
  // Snap to the nearest point of any tracked series.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& s : series) {
    if (!s.spec.tracked || !s.data.x || s.data.x->empty()) continue;
    const double px = bottomX(s, (*s.data.x)[nearestIndex(*s.data.x, ownX(s, x))]);
    if (std::abs(px - x) < best) {
      best = std::abs(px - x);
      info.x = px;
    }
  }
  for (std::size_t i = 0; i < series.size(); ++i) {
    const auto& s = series[i];
    if (!s.spec.tracked) continue;
    ChartTrackedValue v{static_cast<int>(i), s.spec.name, s.spec.color, info.x,
                        std::numeric_limits<double>::quiet_NaN()};
    if (s.data.x && !s.data.x->empty()) {
      const double at = ownX(s, info.x);
      const std::size_t k = nearestIndex(*s.data.x, at);
      const double kx = (*s.data.x)[k];
      // Through pixels a top-axis x comes back only nearly equal.
      const bool same = kx == at || (top && std::abs(kx - at) <= 1e-9 * std::max(1.0, std::abs(kx)));
      if (same || trackball.mode == ChartTrackballMode::groupAllPoints) {
        v.x = kx;
        if (k < s.data.y.size()) v.y = s.data.y[k];
      }
    }
    info.values.push_back(v);
  }
  return info;
}

void ChartViewImpl::setTrackball(double x) {
  trackball.show(trackballInfoAt(x));
  overlay->refresh();
}

void ChartViewImpl::hideTrackball() {
  if (trackball.hide()) overlay->refresh();
}

void ChartViewImpl::handleMouseMove(QMouseEvent* event) {
  const double px = event->position().x();
  if (drag.kind == ChartPointerDrag::Kind::pan) {
    const auto [lo, hi] = drag.pannedRange(px, plot->axisRect()->width());
    applyXRange(lo, hi, true);
    queueReplot();
    return;
  }
  if (drag.kind == ChartPointerDrag::Kind::select) Q_EMIT q->dragMoved(clampedPixelToX(px));
  if (trackball.enabled && plot->axisRect()->rect().contains(event->position().toPoint())) {
    setTrackball(plot->xAxis->pixelToCoord(px));
    Q_EMIT q->trackballMoved(trackball.info.x);
  }
}

void ChartViewImpl::handlePress(QMouseEvent* event) {
  const double px = event->position().x();
  const bool panButton = event->button() == Qt::MiddleButton ||
                         (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
  if (drag.zoomPan.enabled && drag.zoomPan.panning && panButton) {
    drag.kind = ChartPointerDrag::Kind::pan;
    drag.panStartPixel = px;
    drag.panStartRange = window.range;
    return;
  }
  if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
    drag.kind = ChartPointerDrag::Kind::select;
    Q_EMIT q->dragStarted(clampedPixelToX(px));
  }
}

void ChartViewImpl::handleRelease(QMouseEvent*) {
  if (drag.finish() == ChartPointerDrag::Kind::select) Q_EMIT q->dragFinished();
}

}  // namespace vadavuv::ui
