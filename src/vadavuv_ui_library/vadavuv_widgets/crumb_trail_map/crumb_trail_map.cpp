/*
 * Draws a track of positions as a line scaled to fit the widget, with a dot at each end and no map
 * beneath. CrumbTrailProjection derives scale and offsets from the bounds of the whole track, and
 * paintCrumbTrail uses it to turn each location into a canvas point. The widget shares ownership
 * of a read-only location list, and its size hint and policy depend on whether that list has
 * entries.
 */
#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace {
const QColor kStart(0x4C, 0xAF, 0x50);
const QColor kEnd(0xF4, 0x43, 0x36);
constexpr double kDotRadius = 6.0;
}  // namespace

CrumbTrailProjection::CrumbTrailProjection(const std::vector<CrumbTrailLocation>& locations, const QSizeF& canvas)
    : canvas_(canvas) {
  // Also protects the front() call below, which needs at least one element.
  if (locations.empty()) return;
  double maxLat = locations.front().latitude, maxLon = locations.front().longitude;
  minLat_ = maxLat;
  minLon_ = maxLon;
  for (const auto& l : locations) {
    minLat_ = std::min(minLat_, l.latitude);
    maxLat = std::max(maxLat, l.latitude);
    minLon_ = std::min(minLon_, l.longitude);
    maxLon = std::max(maxLon, l.longitude);
  }
  lonSpan_ = maxLon - minLon_;
  latSpan_ = maxLat - minLat_;
  const double inf = std::numeric_limits<double>::infinity();
  // An axis without extent gives infinity and so drops out of the min below, leaving the other
  // axis to set the scale. This also avoids a division by zero.
  const double byWidth = lonSpan_ > 0 ? canvas.width() / lonSpan_ : inf;
  const double byHeight = latSpan_ > 0 ? canvas.height() / latSpan_ : inf;
  const double scale = std::min(byWidth, byHeight);
  // With no extent on either axis, as for a single location, the scale stays infinite and the
  // track is treated as one point.
  point_ = !std::isfinite(scale);
  // Leaves a fifth of the limiting dimension free. On a 200 by 100 canvas with both spans 0.02,
  // the ratios are 10000 and 5000, so the scale is 4000 and the track covers 80 by 80.
  scale_ = point_ ? 0.0 : scale * 0.8;
}

QPointF CrumbTrailProjection::toCanvas(const CrumbTrailLocation& l) const {
  if (point_) return QPointF(canvas_.width() / 2, canvas_.height() / 2);
  const double x = (l.longitude - minLon_) * scale_ + (canvas_.width() - lonSpan_ * scale_) / 2;
  // Canvas y grows downwards, so latitude is flipped to put north at the top. In the example
  // above, the lowest latitude lands at y = 90 and the highest at y = 10, while x runs from 60 to
  // 140.
  const double y = canvas_.height() - ((l.latitude - minLat_) * scale_ + (canvas_.height() - latSpan_ * scale_) / 2);
  return {x, y};
}

// Leaves its pen, brush and render hint set on the painter, so a caller that draws afterwards must
// set its own.
void paintCrumbTrail(QPainter& painter, const QSizeF& size, const std::vector<CrumbTrailLocation>& locations,
                     const QColor& color, double strokeWidth) {
  if (locations.empty()) return;
  const CrumbTrailProjection projection(locations, size);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!projection.isPoint()) {
    QPainterPath path;
    path.moveTo(projection.toCanvas(locations.front()));
    for (std::size_t i = 1; i < locations.size(); ++i) path.lineTo(projection.toCanvas(locations[i]));
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  // The dots go over the line, and the end dot comes last, so it covers the start dot when a track
  // closes on itself or is a single point.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kStart);
  painter.drawEllipse(projection.toCanvas(locations.front()), kDotRadius, kDotRadius);
  painter.setBrush(kEnd);
  painter.drawEllipse(projection.toCanvas(locations.back()), kDotRadius, kDotRadius);
}

CrumbTrailMap::CrumbTrailMap(std::shared_ptr<const std::vector<CrumbTrailLocation>> locations, QColor color,
                             double strokeWidth, QWidget* parent)
    : QWidget(parent), locations_(std::move(locations)), color_(color), strokeWidth_(strokeWidth) {
  updatePolicy();
}

void CrumbTrailMap::updatePolicy() {
  // The drawing takes what the parent allows; without locations it takes nothing.
  const bool empty = !locations_ || locations_->empty();
  const auto policy = empty ? QSizePolicy::Fixed : QSizePolicy::Expanding;
  setSizePolicy(policy, policy);
}

void CrumbTrailMap::setLocations(std::shared_ptr<const std::vector<CrumbTrailLocation>> locations) {
  // Compares pointers, not contents: an equal list in a new object still repaints, while the same
  // object passed again does nothing.
  if (locations == locations_) return;
  locations_ = std::move(locations);
  updatePolicy();
  // Switching between an empty and a filled list changes the size hint, so the parent layout has
  // to ask again.
  updateGeometry();
  // Counts accepted changes of locations or colour, not actual paint events, which Qt may merge.
  ++repaints_;
  update();
}

void CrumbTrailMap::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  ++repaints_;
  update();
}

QSize CrumbTrailMap::sizeHint() const {
  return locations_ && !locations_->empty() ? QSize(100, 50) : QSize(0, 0);
}

// Lets a layout shrink the drawing below its preferred 100 by 50.
QSize CrumbTrailMap::minimumSizeHint() const { return QSize(0, 0); }

void CrumbTrailMap::paintEvent(QPaintEvent*) {
  // The parent may still give the widget an area when there is nothing to draw, and the pointer
  // may be null.
  if (!locations_ || locations_->empty()) return;
  QPainter painter(this);
  paintCrumbTrail(painter, QSizeF(size()), *locations_, color_, strokeWidth_);
}

}  // namespace vadavuv::ui

#include "moc_crumb_trail_map.cpp"
