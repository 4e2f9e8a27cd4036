/*
 * Draws the trackball, its line, markers and tooltip box, on a transparent widget above the plot,
 * so that moving it does not need a replot. refresh() and paintEvent() both work from scene(),
 * which turns the chart's trackball state into overlay pixels and fetches the tooltip pixmap.
 * refresh() requests a repaint of the area last painted together with the new one, and
 * paintEvent() records what it covered for the next refresh(). The tooltip caches its text,
 * laid-out document and pixmap separately.
 */
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vadavuv::ui {

namespace {

// The box is drawn this far inside its pixmap, so its outline is not cut at the edges.
constexpr double kBoxInset = 1.0;
constexpr double kMarkerRadius = 4.0;

}  // namespace

void ChartTrackballTooltip::setBuilder(Builder builder) {
  builder_ = std::move(builder);
  stale_ = true;
}

// The builder runs on the first request after the text has gone stale and not again until the next
// time; builds_ counts those runs.
const QString& ChartTrackballTooltip::text(const ChartTrackballInfo& info) {
  if (stale_) {
    stale_ = false;
    text_ = builder_ ? builder_(info) : QString();
    if (builder_) ++builds_;
  }
  return text_;
}

// The result refers to the cached pixmap, or to a shared null one for an empty text, and a later
// call may repaint it. Text, pixel ratio and the three theme colours form the cache key.
const QPixmap& ChartTrackballTooltip::box(const ChartTrackballInfo& info, qreal devicePixelRatio) {
  static const QPixmap none;
  const QString& shown = text(info);
  if (shown.isEmpty()) return none;
  const auto& scheme = currentTheme().colorScheme;
  QColor fill = scheme.surfaceContainerLow;
  fill.setAlphaF(0.9);
  const QRgb colors[3] = {fill.rgba(), scheme.outlineVariant.rgba(), scheme.onSurface.rgba()};
  if (shown == boxText_ && devicePixelRatio == boxRatio_ && std::equal(colors, colors + 3, boxColors_)) return box_;
  // Laying out the HTML depends on the text alone, so a new theme or pixel ratio repaints the box
  // without doing it again.
  if (shown != docText_) {
    doc_.setDocumentMargin(8);
    doc_.setHtml(shown);
    docText_ = shown;
  }
  const QSizeF size = doc_.size();
  const QSizeF whole(size.width() + 2 * kBoxInset, size.height() + 2 * kBoxInset);
  // The extra pixel makes up for toSize() rounding down. A 120 × 40 document grows to 122 × 42
  // with the insets, and at a ratio of 1.5 to 183 × 63, stored as 184 × 64.
  box_ = QPixmap((whole * devicePixelRatio).toSize() + QSize(1, 1));
  box_.setDevicePixelRatio(devicePixelRatio);
  box_.fill(Qt::transparent);
  QPainter p(&box_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(scheme.outlineVariant, 0.6));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(QPointF(kBoxInset, kBoxInset), size), 4, 4);
  p.translate(kBoxInset, kBoxInset);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, scheme.onSurface);
  doc_.documentLayout()->draw(&p, context);
  p.end();
  boxText_ = shown;
  boxRatio_ = devicePixelRatio;
  std::copy(colors, colors + 3, boxColors_);
  return box_;
}

ChartTrackballOverlay::ChartTrackballOverlay(ChartViewImpl* chart, QWidget* parent)
    : QWidget(parent), chart_(chart) {
  setAttribute(Qt::WA_NoSystemBackground);
}

QRect ChartTrackballOverlay::Scene::bounds() const {
  if (!shown) return {};
  // A pixel of room either side for antialiasing.
  QRectF r(px - 1.5, area.top() - 1.5, 3.0, area.height() + 3.0);
  // Must cover everything paintEvent() draws for a marker, outline included; anything outside
  // these bounds would stay behind when the trackball moves.
  const double reach = kMarkerRadius + 1.5;
  for (const auto& m : markers) r |= QRectF(m.at.x() - reach, m.at.y() - reach, 2 * reach, 2 * reach);
  if (box && !box->isNull()) r |= QRectF(boxAt, box->deviceIndependentSize()).adjusted(-1, -1, 1, 1);
  return r.toAlignedRect();
}

ChartTrackballOverlay::Scene ChartTrackballOverlay::scene() {
  Scene out;
  if (!chart_->trackball.visible) return out;
  QCustomPlot* plot = chart_->plot;
  // The axis rect and coordToPixel() count from the plot's corner, the overlay from the chart's,
  // so the plot's position is added throughout.
  out.area = plot->axisRect()->rect().translated(plot->pos());
  out.px = plot->xAxis->coordToPixel(chart_->trackball.info.x) + plot->x();
  if (!std::isfinite(out.px) || out.px < out.area.left() - 1 || out.px > out.area.right() + 1) return out;
  out.shown = true;
  for (const auto& v : chart_->trackball.info.values) {
    if (!std::isfinite(v.y)) continue;
    const auto& s = chart_->series[static_cast<std::size_t>(v.series)];
    const double py = chart_->axes.axis(s.spec.axis)->coordToPixel(v.y) + plot->y();
    if (py < out.area.top() - 4 || py > out.area.bottom() + 4) continue;
    // Placed by the value's own x on the series' own key axis, so a marker of a series on the top
    // axis need not stand on the line.
    out.markers.push_back({QPointF(chart_->axes.keyAxis(s.spec.xAxis)->coordToPixel(v.x) + plot->x(), py), s.spec.color});
  }
  const QPixmap& box = chart_->trackball.tooltip.box(chart_->trackball.info, devicePixelRatioF());
  if (box.isNull()) return out;
  const QSizeF size = box.deviceIndependentSize() - QSizeF(2 * kBoxInset, 2 * kBoxInset);
  double left = out.px + 10;
  // The box goes to the left of the line when it would not fit on the right. In a 400 px wide
  // overlay with the line at 300, a 120 px box would end at 430, so it starts at 170 instead.
  if (left + size.width() > width() - 2) left = out.px - 10 - size.width();
  left = std::max(2.0, left);
  const double top = std::max(2.0, static_cast<double>(out.area.top()) + 4);
  out.boxAt = QPointF(left - kBoxInset, top - kBoxInset);
  out.box = &box;
  return out;
}

void ChartTrackballOverlay::refresh() {
  if (!isVisible()) {
    // Painted whole when shown; nothing to build for a chart nobody sees.
    painted_ = QRect();
    return;
  }
  const QRect now = scene().bounds();
  // painted_ changes only when painting happens, so refreshes that come between two paints still
  // include what is on screen.
  const QRect dirty = painted_.united(now);
  if (!dirty.isEmpty()) update(dirty);
}

void ChartTrackballOverlay::paintEvent(QPaintEvent*) {
  const Scene s = scene();
  // Recorded even when nothing is shown: the bounds are then empty, and the next refresh() has no
  // old area to clear.
  painted_ = s.bounds();
  if (!s.shown) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(chart_->trackball.lineColor, 1));
  p.drawLine(QPointF(s.px, s.area.top()), QPointF(s.px, s.area.bottom()));
  const QColor ring = currentTheme().colorScheme.surface;
  for (const auto& m : s.markers) {
    p.setPen(QPen(ring, 1));
    p.setBrush(m.color);
    p.drawEllipse(m.at, kMarkerRadius, kMarkerRadius);
  }
  if (s.box) p.drawPixmap(s.boxAt, *s.box);
}

}  // namespace vadavuv::ui
