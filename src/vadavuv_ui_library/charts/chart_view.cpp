/*
 * Wraps a QCustomPlot in a chart widget whose setters store their settings in the shared Impl and
 * then mostly ask for a queued replot, so several changes in a row need not each draw. Series are
 * addressed by the index their add call returns, and value axes by a similar id; new data marks a
 * series for decimation before it is drawn again. Mouse and wheel input reaches the view through
 * an event filter on the plot, which drives zooming, panning and the trackball. The trackball
 * itself is painted by an overlay widget on top of the plot.
 */
#include "vadavuv_ui_library/charts/chart_view.h"

#include "vadavuv_ui_library/charts/chart_view_impl.h"
#include "vadavuv_ui_library/charts/series_decimation.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QDateTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace {

// QCustomPlot redraws all its layers on every resize, before the view has decimated its series
// for the new width, and the view then draws again; a chart shown in a layout gets resized more
// than once on its way to the screen. Here a resize only moves the viewport and the view's one
// queued replot draws the new size.
class ChartViewPlot : public QCustomPlot {
 public:
  ChartViewPlot(std::function<void()> onResize, QWidget* parent)
      : QCustomPlot(parent), onResize_(std::move(onResize)) {}

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The viewport has to be set here because the base class's handler, which would do it, is not
    // called.
    setViewport(rect());
    onResize_();
  }

 public:
  // A replot makes its ticks before it lays the plot out, on the axes' former lengths: laid out
  // first, a plot of a new width keeps its labels apart on the length they are drawn on.
  void layOutBeforeReplot() { updateLayout(); }

 private:
  std::function<void()> onResize_;
};

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  d_ = std::make_unique<Impl>(this, new ChartViewPlot(
                                        [this] {
                                          // The plot is built before d_ is assigned, so this
                                          // callback relies on being run only by resize events
                                          // that arrive after construction.
                                          d_->needsDecimation = true;
                                          d_->queueReplot();
                                        },
                                        this));
  // updateLayout() is protected in QCustomPlot, so Impl is given this way in. The cast holds
  // because the plot made above is a ChartViewPlot.
  d_->layOutPlot = [plot = static_cast<ChartViewPlot*>(d_->plot)] { plot->layOutBeforeReplot(); };
  // QCustomPlot queues a replot of its own when made; the view's queued one draws it with data.
  QCoreApplication::removePostedEvents(d_->plot, QEvent::MetaCall);
  // Before any graph, so that it stands first in their layer.
  d_->picture = new ChartSeriesPicture(d_->plot);
  Column{d_->plot}.attachTo(this);
  QCustomPlot* plot = d_->plot;
  plot->setNoAntialiasingOnDrag(true);
  // Solid lines drawn segment by segment: a wide antialiased polyline over dense data is stroked
  // as one outline that crosses itself at every column, several times slower.
  plot->setPlottingHint(QCP::phFastPolylines, true);
  plot->setMouseTracking(true);
  // QCustomPlot paints itself opaque: a see-through background would keep earlier frames.
  const auto& theme = currentTheme();
  plot->setBackground(theme.pageBackground.isValid() ? theme.pageBackground : theme.colorScheme.surface);
  plot->axisRect()->setBackground(Qt::NoBrush);
  plot->setInteractions(QCP::Interactions());
  // Sends the plot's events through eventFilter() below, which keeps most mouse input from
  // QCustomPlot's own handlers.
  plot->installEventFilter(this);
  plot->axisRect()->setAutoMargins(QCP::msAll);
  plot->plotLayout()->setMargins(QMargins(10, 10, 10, 10));

  d_->axes.setUp();

  plot->legend->setVisible(false);
  plot->legend->setBrush(Qt::NoBrush);
  plot->legend->setBorderPen(Qt::NoPen);
  plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  plot->legend->setTextColor(currentTheme().colorScheme.onSurface);
  plot->legend->setFont(d_->axes.labelFont);

  // The overlay is a sibling of the plot covering the same area. It is raised to paint above the
  // plot, and lets mouse events through so that the plot still receives hover, press and wheel
  // input.
  d_->overlay = new ChartTrackballOverlay(d_.get(), this);
  d_->overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  d_->overlay->raise();
  connect(&d_->trackball.hideTimer, &QTimer::timeout, this, [this] { hideTrackball(); });
  connect(plot, &QCustomPlot::afterReplot, this, [this] { ++d_->replots; });
  // A live theme switch recolours the chart; series keep the colours their owners gave them.
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] {
    d_->applyTheme();
    d_->queueReplot();
  });
  d_->queueReplot();
}

ChartView::~ChartView() = default;

// A formatter set earlier is kept. Without one, a date-time axis gets local "HH:mm" labels, which
// setXLabelFormatter() can replace afterwards.
void ChartView::setXAxisKind(ChartXAxisKind kind) {
  d_->axes.xKind = kind;
  if (kind == ChartXAxisKind::dateTime && !d_->axes.xTicker->formatter) {
    d_->axes.xTicker->formatter = [](double ms) {
      return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("HH:mm"));
    };
  }
  d_->queueReplot();
}

void ChartView::setXTickStep(double step) {
  d_->axes.xTicker->step = step;
  d_->queueReplot();
}

void ChartView::setXClockSteps(bool on) {
  d_->axes.xTicker->clockSteps = on;
  d_->queueReplot();
}

void ChartView::setXLabelFormatter(std::function<QString(double)> formatter) {
  d_->axes.xTicker->formatter = std::move(formatter);
  d_->queueReplot();
}

void ChartView::setXLabelRotation(double degrees) {
  d_->plot->xAxis->setTickLabelRotation(degrees);
  d_->plot->xAxis2->setTickLabelRotation(degrees);
  d_->queueReplot();
}

bool ChartView::hasTopXAxis() const { return d_->hasTopSeries(); }

std::pair<double, double> ChartView::topXRange() const { return d_->window.topRange; }

void ChartView::setXAxisTitle(const QString& title) {
  d_->plot->xAxis->setLabel(title);
  if (d_->hasTopSeries()) d_->plot->xAxis2->setLabel(title);
  d_->queueReplot();
}

// The top axis follows this setting only while a series is drawn against it.
void ChartView::setXAxisVisible(bool visible) {
  d_->axes.xAxisVisible = visible;
  d_->plot->xAxis->setVisible(visible);
  d_->plot->xAxis2->setVisible(visible && d_->hasTopSeries());
  d_->queueReplot();
}

void ChartView::setXLabelsBetweenTicks(bool between) {
  d_->axes.xTicker->betweenTicks = between;
  d_->axes.style(d_->plot->xAxis, d_->plot->xAxis->grid()->visible());
  if (d_->hasTopSeries()) d_->axes.style(d_->plot->xAxis2, d_->plot->xAxis->grid()->visible());
  d_->queueReplot();
}

bool ChartView::xLabelsBetweenTicks() const { return d_->axes.xTicker->betweenTicks; }

void ChartView::setXGrid(bool visible) {
  d_->plot->xAxis->grid()->setVisible(visible);
  if (d_->hasTopSeries()) d_->plot->xAxis2->grid()->setVisible(visible);
  d_->queueReplot();
}

void ChartView::setXPlotOffset(int pixels) {
  d_->window.plotOffset = std::max(0, pixels);
  d_->queueReplot();
}

// The given font is kept for the legend, while the tick labels of all axes use the one
// tickLabelFont() derives from it.
void ChartView::setLabelFont(const QFont& font) {
  d_->axes.labelFont = font;
  const QFont ticks = tickLabelFont(font);
  d_->plot->xAxis->setTickLabelFont(ticks);
  d_->plot->xAxis2->setTickLabelFont(ticks);
  for (auto* a : d_->axes.valueAxes) a->setTickLabelFont(ticks);
  d_->plot->legend->setFont(font);
  d_->queueReplot();
}

// The ends may come in either order: (5, 2) is kept as 2 to 5. Equal ends are widened by 1, so (3,
// 3) becomes 3 to 4 and the axis never gets an empty span.
void ChartView::setXBounds(double lo, double hi) {
  d_->window.bounds = std::make_pair(std::min(lo, hi), std::max(lo, hi));
  if (d_->window.bounds->first == d_->window.bounds->second) d_->window.bounds->second += 1.0;
  d_->queueReplot();
}

void ChartView::clearXBounds() {
  d_->window.bounds.reset();
  d_->queueReplot();
}

std::optional<std::pair<double, double>> ChartView::xBounds() const { return d_->window.bounds; }

void ChartView::setXTickOrigin(double origin) {
  d_->axes.xTicker->setTickOrigin(origin);
  d_->queueReplot();
}

// QCustomPlot's yAxis2 is taken only if it is hidden and not yet registered. Being hidden is not
// enough, since an axis handed out earlier may have been hidden since; a further right axis, like
// each left one, is added to the axis rect.
ChartAxisId ChartView::addValueAxis(const ChartValueAxisSpec& spec) {
  QCPAxisRect* rect = d_->plot->axisRect();
  const auto type = spec.side == ChartAxisSide::right ? QCPAxis::atRight : QCPAxis::atLeft;
  QCPAxis* a = nullptr;
  // The first right axis is QCustomPlot's own yAxis2.
  if (type == QCPAxis::atRight && !d_->plot->yAxis2->visible() &&
      std::find(d_->axes.valueAxes.begin(), d_->axes.valueAxes.end(), d_->plot->yAxis2) == d_->axes.valueAxes.end()) {
    a = d_->plot->yAxis2;
  } else {
    a = rect->addAxis(type);
  }
  a->setVisible(true);
  const ChartAxisId id = d_->axes.addValueAxis(a, spec);
  d_->queueReplot();
  return id;
}

// The whole spec is replaced, so a field left at its default goes back to that default rather than
// keeping its former value. An unknown axis is ignored.
void ChartView::configureValueAxis(ChartAxisId axis, const ChartValueAxisSpec& spec) {
  if (axis < 0 || axis >= valueAxisCount()) return;
  d_->axes.specs[static_cast<std::size_t>(axis)] = spec;
  d_->axes.applySpec(axis);
  d_->queueReplot();
}

int ChartView::valueAxisCount() const { return static_cast<int>(d_->axes.valueAxes.size()); }

std::pair<double, double> ChartView::valueRange(ChartAxisId axis) const {
  const QCPRange r = d_->axes.axis(axis)->range();
  return {r.lower, r.upper};
}

// Returns the index by which the other methods address the series. Indices follow the order in
// which series of all kinds are added, and start again at 0 after clearSeries().
int ChartView::addLineSeries(const ChartLineSeriesSpec& spec) {
  Impl::Series s;
  s.spec = spec;
  // Asked before the new series joins the list, since afterwards it would count itself.
  const bool firstOnTop = spec.xAxis == ChartXAxisSide::top && !d_->hasTopSeries();
  s.graph = new ChartLineGraph(d_->axes.keyAxis(spec.xAxis), d_->axes.axis(spec.axis));
  s.graph->setAdaptiveSampling(false);  // decimated here, keeping gaps
  QColor line = spec.color;
  // The opacity scales the alpha the colour already has: 0.5 on a colour of alpha 0.8 draws at
  // 0.4. The fill below scales that result again, so a fill opacity of 0.3 gives 0.12.
  line.setAlphaF(std::clamp(spec.opacity, 0.0, 1.0) * spec.color.alphaF());
  QPen pen(line, spec.width);
  if (!spec.dashPattern.isEmpty()) pen.setDashPattern(spec.dashPattern);
  s.graph->setPen(pen);
  s.graph->setName(spec.name);
  // A width of 0 takes precedence over stepLeft, as there is no line left to step.
  if (spec.width <= 0.0) s.graph->setLineStyle(QCPGraph::lsNone);  // markers only
  else if (spec.stepLeft) s.graph->setLineStyle(QCPGraph::lsStepLeft);
  if (spec.markerSize > 0.0)
    s.graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, line, line, spec.markerSize));
  // The target has to be already in the list and have a graph. An index that is negative, not yet
  // added or that of a series without a graph is ignored, and fillArea then still fills to the
  // axis base.
  const bool fillsToSeries = spec.fillToSeries >= 0 && spec.fillToSeries < static_cast<int>(d_->series.size()) &&
                             d_->series[static_cast<std::size_t>(spec.fillToSeries)].graph != nullptr;
  if (spec.fillArea || fillsToSeries) {
    QColor fill = line;
    fill.setAlphaF(line.alphaF() * std::clamp(spec.fillOpacity, 0.0, 1.0));
    s.graph->setBrush(fill);
    if (fillsToSeries) s.graph->setChannelFillGraph(d_->series[static_cast<std::size_t>(spec.fillToSeries)].graph);
  }
  if (!spec.inLegend) s.graph->removeFromLegend();
  if (d_->keepPicture) s.graph->picture = d_->picture;
  d_->series.push_back(std::move(s));
  if (firstOnTop) d_->axes.showTopAxis();
  d_->queueReplot();
  return static_cast<int>(d_->series.size() - 1);
}

// Makes no plottable yet: the bars are built when setSeriesData() delivers values. A width that is
// zero or negative falls back to 0.6.
int ChartView::addBarSeries(const ChartBarSeriesSpec& spec) {
  Impl::Series s;
  s.isBar = true;
  s.barWidth = spec.width > 0.0 ? spec.width : 0.6;
  s.spec.name = spec.name;
  s.spec.color = spec.color;
  s.spec.axis = spec.axis;
  s.spec.xAxis = spec.xAxis;
  s.spec.inLegend = spec.inLegend;
  s.spec.tracked = spec.tracked;
  const bool firstOnTop = spec.xAxis == ChartXAxisSide::top && !d_->hasTopSeries();
  d_->series.push_back(std::move(s));
  if (firstOnTop) d_->axes.showTopAxis();
  d_->queueReplot();
  return static_cast<int>(d_->series.size() - 1);
}

void ChartView::setBarColors(int series, std::vector<QColor> colors) {
  if (series < 0 || series >= seriesCount()) return;
  auto& s = d_->series[static_cast<std::size_t>(series)];
  if (!s.isBar) return;
  s.barColors = std::move(colors);
  // bars and barIndex run in parallel, and barIndex holds the position in the data. The two differ
  // once a value has no bar: if the second of three is missing, bars[1] belongs to data index 2
  // and takes colour 2.
  for (std::size_t k = 0; k < s.bars.size(); ++k) s.bars[k]->setBrush(d_->barColorAt(s, s.barIndex[k]));
  d_->queueReplot();
}

bool ChartView::isBarSeries(int series) const {
  return series >= 0 && series < seriesCount() && d_->series[static_cast<std::size_t>(series)].isBar;
}

// `index` counts data values, not drawn bars. An invalid colour comes back when the series is not
// a bar series or no bar stands for that value.
QColor ChartView::barColor(int series, std::size_t index) const {
  if (!isBarSeries(series)) return {};
  const auto& s = d_->series[static_cast<std::size_t>(series)];
  for (std::size_t k = 0; k < s.bars.size(); ++k) {
    if (s.barIndex[k] == index) return s.bars[k]->brush().color();
  }
  return {};
}

void ChartView::setSeriesData(int series, ChartSeriesData data) {
  if (series < 0 || series >= seriesCount()) return;
  auto& s = d_->series[static_cast<std::size_t>(series)];
  if (s.rangeBars) return;  // their data comes through setRangeBarData
  s.data = std::move(data);
  // The limits start inverted, so the first finite value sets both: {3, NaN, -1} gives -1 to 3. If
  // no value is finite they stay at plus and minus infinity, and hasValues tells readers not to
  // use them.
  s.hasValues = false;
  s.minY = std::numeric_limits<double>::infinity();
  s.maxY = -s.minY;
  for (double y : s.data.y) {
    if (!std::isfinite(y)) continue;
    s.hasValues = true;
    s.minY = std::min(s.minY, y);
    s.maxY = std::max(s.maxY, y);
  }
  // Comes after the new data and limits are in place, because the bars are made from the series
  // record.
  if (s.isBar) d_->rebuildBars(s);
  s.decimated = false;
  d_->needsDecimation = true;
  d_->queueReplot();
}

int ChartView::seriesCount() const { return static_cast<int>(d_->series.size()); }

// Unlike the setters, which ignore an unknown index, at() throws std::out_of_range here and in
// drawnPointCount().
const ChartLineSeriesSpec& ChartView::seriesSpec(int series) const {
  return d_->series.at(static_cast<std::size_t>(series)).spec;
}

std::size_t ChartView::drawnPointCount(int series) const {
  return d_->series.at(static_cast<std::size_t>(series)).drawn;
}

// The plot owns and deletes the plottables, so they are removed while the series records still
// hold their pointers. Value axes and their specs stay.
void ChartView::clearSeries() {
  for (auto& s : d_->series) {
    if (s.graph) d_->plot->removeGraph(s.graph);
    for (QCPBars* b : s.bars) d_->plot->removePlottable(b);
    if (s.rangeBars) d_->plot->removePlottable(s.rangeBars);
  }
  d_->series.clear();
  d_->plot->xAxis2->setVisible(false);
  d_->plot->xAxis2->grid()->setVisible(false);
  // The trackball's values refer to series by index, and the overlay looks those up when it
  // paints; left visible, it would index into the emptied list.
  hideTrackball();
  d_->queueReplot();
}

void ChartView::setLegendVisible(bool visible) {
  d_->legendVisible = visible;
  d_->placeLegend();
  d_->queueReplot();
}

void ChartView::setPlotMargins(const QMargins& margins) {
  d_->plot->plotLayout()->setMargins(margins);
  d_->queueReplot();
}

// An invalid colour leaves the background as it is.
void ChartView::setBackground(const QColor& color) {
  if (color.isValid()) {
    d_->plot->setBackground(QBrush(color));
    // QCustomPlot says it paints every pixel of itself, so nothing is painted beneath it: a
    // see-through background then showed whatever the window held there before.
    d_->plot->setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
  }
  d_->queueReplot();
}

void ChartView::setTrackballEnabled(bool enabled) {
  d_->trackball.enabled = enabled;
  if (!enabled) hideTrackball();
}

void ChartView::setTrackballMode(ChartTrackballMode mode) { d_->trackball.mode = mode; }

void ChartView::setTrackballTooltip(std::function<QString(const ChartTrackballInfo&)> builder) {
  d_->trackball.tooltip.setBuilder(std::move(builder));
}

// 0 hides the trackball as soon as the pointer leaves, a positive delay hides it that many
// milliseconds later, and a negative one lets it stay.
void ChartView::setTrackballHideDelay(int milliseconds) { d_->trackball.hideDelay = milliseconds; }

void ChartView::setTrackballLineColor(const QColor& color) { d_->trackball.lineColor = color; }

// `x` is on the bottom axis. Calls are ignored while the trackball is disabled, so a disabled
// chart does not follow others on a hover bus.
void ChartView::showTrackballAt(double x) {
  if (!d_->trackball.enabled || !std::isfinite(x)) return;
  d_->setTrackball(x);
}

void ChartView::showTrackballAtPixel(QPointF pixel) {
  if (!std::isfinite(pixel.x())) return;
  showTrackballAt(d_->plot->xAxis->pixelToCoord(pixel.x()));
}

void ChartView::hideTrackball() { d_->hideTrackball(); }

bool ChartView::isTrackballVisible() const { return d_->trackball.visible; }

std::optional<ChartTrackballInfo> ChartView::trackballInfo() const {
  if (!d_->trackball.visible) return std::nullopt;
  return d_->trackball.info;
}

// May run the tooltip builder, if the text has gone stale since it was last asked for.
QString ChartView::trackballTooltipText() const {
  return d_->trackball.visible ? d_->trackball.tooltip.text(d_->trackball.info) : QString();
}

int ChartView::trackballTooltipBuilds() const { return d_->trackball.tooltip.builds(); }

void ChartView::setZoomPan(const ChartZoomPanOptions& options) { d_->drag.zoomPan = options; }

void ChartView::zoomX(double factor, std::optional<double> centre) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!d_->drag.zoomPan.enabled || !(factor > 0.0)) return;
  const auto [lo, hi] = d_->window.range;
  const double c = centre.value_or((lo + hi) / 2.0);
  // Both distances from the centre are scaled, so the centre keeps its relative place in the view.
  // From 0 to 100 with centre 20 and factor 0.5 the range becomes 10 to 60, and 20 is still a
  // fifth of the way in.
  d_->applyXRange(c - (c - lo) * factor, c + (hi - c) * factor, true);
  d_->queueReplot();
}

void ChartView::resetZoom() {
  const auto [lo, hi] = d_->dataExtent();
  d_->applyXRange(lo, hi, true);
  d_->queueReplot();
}

void ChartView::setXRange(double lo, double hi) {
  d_->applyXRange(std::min(lo, hi), std::max(lo, hi), true);
  d_->queueReplot();
}

// While the chart is not zoomed the answer comes from the data extent, not from the stored window.
std::pair<double, double> ChartView::xRange() const {
  if (!d_->window.zoomed) return d_->dataExtent();
  return d_->window.range;
}

std::pair<double, double> ChartView::fullXRange() const { return d_->dataExtent(); }

double ChartView::xToPixel(double x) const { return d_->plot->xAxis->coordToPixel(x); }

double ChartView::pixelToX(double pixel) const { return d_->plot->xAxis->pixelToCoord(pixel); }

double ChartView::valueToPixel(ChartAxisId axis, double value) const { return d_->axes.axis(axis)->coordToPixel(value); }

QRect ChartView::plotArea() const { return d_->plot->axisRect()->rect(); }

// Applies to the line series already present; addLineSeries() reads the stored flag for later
// ones.
void ChartView::setKeepsSeriesPicture(bool keep) {
  d_->keepPicture = keep;
  for (auto& s : d_->series)
    if (s.graph) s.graph->picture = keep ? d_->picture : nullptr;
  d_->queueReplot();
}

int ChartView::seriesPicturePaints() const { return d_->picture->graphPaints(); }

void ChartView::replotNow() {
  d_->replot(true);
}

int ChartView::replotCount() const { return d_->replots; }

QCustomPlot* ChartView::plot() const { return d_->plot; }

// Returning true keeps an event from the plot, so QCustomPlot's own mouse handling does not act on
// it as well. Enter and Leave are only observed and go on to the plot.
bool ChartView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != d_->plot) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      // Coming back before the delay is over keeps the trackball; a timer left running would hide
      // it under the pointer.
      d_->trackball.hideTimer.stop();
      Q_EMIT pointerEntered();
      break;
    case QEvent::Leave:
      d_->drag.finish();
      // Sent before the hide delay is looked at, so if a listener hides the trackball here, there
      // is nothing left to time.
      Q_EMIT pointerLeft();
      if (d_->trackball.hideDelay == 0) {
        hideTrackball();
      } else if (d_->trackball.hideDelay > 0 && d_->trackball.visible) {
        d_->trackball.hideTimer.start(d_->trackball.hideDelay);
      }
      break;
    case QEvent::MouseMove:
      d_->handleMouseMove(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonPress:
      d_->handlePress(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      d_->handleRelease(static_cast<QMouseEvent*>(event));
      return true;
    // Halves the visible span around the pointer. The event is consumed even when zooming is off
    // or another button was used.
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (d_->drag.zoomPan.enabled && d_->drag.zoomPan.doubleClickZoom && me->button() == Qt::LeftButton)
        zoomX(0.5, d_->clampedPixelToX(me->position().x()));
      return true;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(event);
      if (!d_->drag.zoomPan.enabled || !d_->drag.zoomPan.wheelZoom) {
        // Not ours: the first widget around the chart that takes it (the page's scroll area).
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
          const QPointF at = w->mapFromGlobal(we->globalPosition());
          QWheelEvent passed(at, we->globalPosition(), we->pixelDelta(), we->angleDelta(), we->buttons(),
                             we->modifiers(), we->phase(), we->inverted(), we->source());
          // A new event starts out accepted. Clearing that first means the loop stops early only
          // at a widget that really took the event; otherwise it ends at the window.
          passed.ignore();
          QCoreApplication::sendEvent(w, &passed);
          if (passed.isAccepted() || w->isWindow()) break;
        }
        return true;
      }
      // A usual wheel notch is 120 units. One notch up scales the span by 0.85, two by about 0.72,
      // and one down by about 1.18; a purely horizontal scroll gives factor 1 and changes nothing.
      const double steps = we->angleDelta().y() / 120.0;
      zoomX(std::pow(0.85, steps), d_->clampedPixelToX(we->position().x()));
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void ChartView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Drawn before the page's first paint, not a frame after it.
  if (d_->replotWhenShown) d_->replot();
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The overlay is not part of the layout, so it is resized by hand to keep its coordinates equal
  // to the chart's. The tick limit below follows the width within 2 to 40: 480 px allows 10
  // labels, 60 px still 2, and 3000 px no more than 40.
  d_->overlay->setGeometry(rect());
  // A label every 48 px at most, so narrow charts thin their time labels instead of crowding.
  d_->axes.xTicker->maxTicks = std::clamp(event->size().width() / 48.0, 2.0, 40.0);
  // The series were thinned for the former width, so they have to be decimated again before the
  // queued replot draws them.
  d_->needsDecimation = true;
  d_->queueReplot();
}

}  // namespace vadavuv::ui

#include "moc_chart_view.cpp"
