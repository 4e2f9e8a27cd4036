/*
 * Draws a pannable, zoomable map of raster tiles with line and marker layers on top, and turns
 * mouse, wheel and key input into camera moves and signals. Input handlers work out a new centre
 * and zoom and pass them to moveTo, which limits them, repaints and emits cameraChanged. Painting
 * drives tile loading: a tile not in the cache is requested while painting, and its arrival
 * triggers another paint. Lines are projected once at zoom 0 and scaled to the camera for both
 * painting and hit testing, so the two agree.
 */
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {

// Screen-space simplification and culling of lines.
constexpr double kSimplifyTolerance = 0.3;
// Culling tests the centre line of a stroke, so segments slightly outside the view must still
// count for their width to reach in.
constexpr double kCullMargin = 10.0;
// Smallest distance from a line's centre that still counts as on the line.
constexpr double kMinHitRadius = 10.0;
// A press that moves further is a drag, not a tap.
constexpr double kTapSlop = 4.0;
constexpr double kKeyPanPixels = 80.0;

// Projects p onto the segment and clamps to its ends. For a (0,0), b (10,0) and p (13,4), t is
// 1.3, clamped to 1, and the distance is 5. A segment of zero length gives the distance to a.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF d = p - (a + ab * t);
  return std::hypot(d.x(), d.y());
}

bool segmentNear(const QRectF& area, const QPointF& a, const QPointF& b) {
  // The half pixel on each side matters for horizontal and vertical segments: their box would be
  // empty, and QRectF never reports an empty rectangle as intersecting. A diagonal may pass
  // although it misses the area, which only costs a needless stroke.
  const QRectF box = QRectF(a, b).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
  return area.intersects(box);
}

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent), settings_(MapTileSettings::defaults()) {
  // Delivers moves without a pressed button, which tooltips and hover hits depend on.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to clear the widget first; paintEvent therefore has to cover the whole rectangle,
  // which its background fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapView::~MapView() {
  // The loader is shared and can outlive this view. Wanting nothing withdraws the view as owner,
  // so requests no other map needs are aborted.
  if (loader_) loader_->keepOnly(this, {});
}

void MapView::setTileLoader(std::shared_ptr<MapTileLoader> loader) {
  // Setting the same loader twice must not connect tileReady a second time.
  if (loader_ == loader) return;
  if (loader_) {
    loader_->keepOnly(this, {});
    loader_->disconnect(this);
  }
  loader_ = std::move(loader);
  if (loader_) connect(loader_.get(), &MapTileLoader::tileReady, this, &MapView::onTileArrived);
  update();
}

void MapView::setBaseCursor(Qt::CursorShape shape) {
  baseCursor_ = shape;
  setCursor(shape);
}

void MapView::setTileSettings(MapTileSettings settings) {
  settings_ = std::move(settings);
  update();
}

void MapView::setTileUrlTemplate(const QString& urlTemplate) {
  if (urlTemplate_ == urlTemplate) return;
  urlTemplate_ = urlTemplate;
  update();
}

// Replaces the whole layer under the key. world[i] holds the zoom 0 projection of lines[i], and
// painting and hit testing index both together, so the two vectors must keep the same length and
// order.
void MapView::setLineLayer(int key, std::vector<MapLine> lines, bool hitTest) {
  Layer layer;
  layer.world.reserve(lines.size());
  for (const auto& line : lines) {
    std::vector<QPointF> world;
    world.reserve(line.points.size());
    for (const auto& p : line.points) world.push_back(mercator::project(p, 0.0));
    layer.world.push_back(std::move(world));
  }
  layer.lines = std::move(lines);
  layer.hitTest = hitTest;
  layers_[key] = std::move(layer);
  update();
}

// Also replaces everything under the key, so a line layer stored there before is gone.
void MapView::setMarkerLayer(int key, std::vector<MapMarker> markers) {
  Layer layer;
  layer.markers = std::move(markers);
  layers_[key] = std::move(layer);
  update();
}

void MapView::clearLayer(int key) {
  if (layers_.erase(key)) update();
}

// Null for an unknown key, an empty list for a key that holds markers. The pointer refers into the
// layer and must not be kept past clearLayer.
const std::vector<MapLine>* MapView::lineLayer(int key) const {
  auto it = layers_.find(key);
  return it == layers_.end() ? nullptr : &it->second.lines;
}

const std::vector<MapMarker>* MapView::markerLayer(int key) const {
  auto it = layers_.find(key);
  return it == layers_.end() ? nullptr : &it->second.markers;
}

// The way by which the code here changes the camera, so limits and the signal apply to pans, zooms
// and fits alike. A zoom that is not finite keeps the current one.
void MapView::moveTo(const GeoPoint& center, double zoom) {
  const double z = std::isfinite(zoom) ? std::clamp(zoom, kMinZoom, kMaxZoom) : camera_.zoom;
  const GeoPoint c{std::clamp(center.lat, -mercator::kMaxLatitude, mercator::kMaxLatitude),
                   std::clamp(center.lng, -180.0, 180.0)};
  // Clamping turns infinities into the nearest limit but passes NaN through, so the check comes
  // after it.
  if (!std::isfinite(c.lat) || !std::isfinite(c.lng)) return;
  const MapCamera next{c, z};
  // An unchanged camera emits nothing, so a cameraChanged handler that sets the same camera again
  // does not loop.
  if (next == camera_) return;
  camera_ = next;
  update();
  Q_EMIT cameraChanged();
}

void MapView::fitBounds(const GeoBounds& bounds, double padding) {
  // Fits to the widget's size at the time of the call, so call it once the widget has its real
  // size.
  const MapCamera c = fitCamera(bounds, QSizeF(size()), QMarginsF(padding, padding, padding, padding), kMinZoom, kMaxZoom);
  moveTo(c.center, c.zoom);
}

QPointF MapView::toScreen(const GeoPoint& point) const { return camera_.toScreen(point, QSizeF(size())); }
GeoPoint MapView::toGeo(const QPointF& screen) const { return camera_.toGeo(screen, QSizeF(size())); }

// Takes zoom 0 world coordinates. At zoom 3 the scale is 8: with the centre at x 90 and a width of
// 400, the left edge lies at 720 - 200 = 520, and a point at x 100 lands on 800 - 520 = 280.
QPointF MapView::worldToScreen(const QPointF& world0) const {
  const double scale = std::exp2(camera_.zoom);
  const QPointF origin = mercator::project(camera_.center, 0.0) * scale - QPointF(width() / 2.0, height() / 2.0);
  return world0 * scale - origin;
}

// Used for drawing and for clicks. The 11 px font has to match the one in paintAttribution, or the
// text would not fit its box.
QRectF MapView::attributionRect() const {
  QFont f = font();
  f.setPixelSize(11);
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(settings_.attributionText) + 12;
  const double h = fm.height() + 6;
  return QRectF(width() - w - 4, height() - h - 4, w, h);
}

void MapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  paintTiles(painter);
  // Switched on after the tiles, whose edges can fall on fractions of a pixel; smoothed edges
  // there could show as seams.
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto& [key, layer] : layers_) {
    // Within a layer the lines go first, so its markers lie on top; the attribution is drawn last
    // and stays readable over every layer.
    if (!layer.lines.empty()) paintLines(painter, layer);
    if (!layer.markers.empty()) paintMarkers(painter, layer);
  }
  paintAttribution(painter);
}

void MapView::paintTiles(QPainter& painter) {
  paintedTiles_ = 0;
  wantedTiles_.clear();
  if (urlTemplate_.isEmpty() || !loader_ || width() <= 0 || height() <= 0) return;
  // Tiles exist for whole zooms only, so the nearest one is taken and stretched by the rest: zoom
  // 13.4 uses level 13 at a scale of about 1.32, zoom 13.6 level 14 at about 0.76.
  const int z = std::clamp(int(std::lround(camera_.zoom)), 0, int(kMaxZoom));
  const double scale = std::exp2(camera_.zoom - z);
  const double tile = mercator::kTileSize * scale;
  const QPointF centerWorld = mercator::project(camera_.center, z) * scale;
  const QPointF origin = centerWorld - QPointF(width() / 2.0, height() / 2.0);
  const int count = 1 << z;
  // Indices are cut to 0 … 2^z - 1, so the world is not repeated past its edges and the background
  // shows there.
  const int x0 = std::max(0, int(std::floor(origin.x() / tile)));
  const int y0 = std::max(0, int(std::floor(origin.y() / tile)));
  // A tile that only touches the far edge is not visible.
  const int x1 = std::min(count - 1, int(std::ceil((origin.x() + width()) / tile)) - 1);
  // For example, with origin y 0, height 512 and tiles of 256 px, ceil(2) - 1 gives row 1 as the
  // last.
  const int y1 = std::min(count - 1, int(std::ceil((origin.y() + height()) / tile)) - 1);
  QSet<QString> wanted;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1.0);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const QString url = expandTileUrl(urlTemplate_, z, x, y, settings_.subdomains, settings_.highDensity);
      const QRectF target(x * tile - origin.x(), y * tile - origin.y(), tile, tile);
      if (auto image = loader_->cachedTile(url)) {
        painter.drawImage(target, *image);
        ++paintedTiles_;
        continue;
      }
      // Kept in two places: the local set tells the loader what to keep, the member lets
      // onTileArrived recognise the tile later.
      wanted.insert(url);
      wantedTiles_ << url;
      // Runs again on each paint while the tile is missing; the loader ignores addresses that are
      // already pending under this owner or have failed.
      loader_->request(url, settings_.userAgent(), this);
    }
  }
  // Comes after the loop, when the set is complete, and cancels requests for tiles that have left
  // the view.
  loader_->keepOnly(this, wanted);
}

void MapView::paintLines(QPainter& painter, const Layer& layer) const {
  const QRectF area = QRectF(rect()).adjusted(-kCullMargin, -kCullMargin, kCullMargin, kCullMargin);
  for (std::size_t i = 0; i < layer.lines.size(); ++i) {
    const MapLine& line = layer.lines[i];
    const auto& world = layer.world[i];
    if (world.empty() || line.width <= 0) continue;
    // Screen points, dropping those within the tolerance of the last one kept.
    std::vector<QPointF> pts;
    // Index of each kept point in the original line. If points 0, 3 and 7 are kept, the stroke
    // from 3 to 7 takes segmentColors[3].
    std::vector<std::size_t> source;
    pts.reserve(world.size());
    for (std::size_t k = 0; k < world.size(); ++k) {
      const QPointF p = worldToScreen(world[k]);
      // Measuring from the last kept point lets small steps add up: with steps of 0.2 px the first
      // is dropped and the second, at 0.4, is kept. The final point is kept in any case so the
      // line ends where it should.
      if (!pts.empty() && k + 1 < world.size()) {
        const QPointF d = p - pts.back();
        if (std::abs(d.x()) < kSimplifyTolerance && std::abs(d.y()) < kSimplifyTolerance) continue;
      }
      pts.push_back(p);
      source.push_back(k);
    }
    // Colours per segment apply only if there is exactly one fewer than points; any other count
    // falls back to the line's single colour.
    const bool perSegment = line.segmentColors.size() + 1 == line.points.size() && line.points.size() > 1;
    auto strokePath = [&](const QColor& color, double width) {
      QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      // Happens only for lines of one point, since longer ones keep their first and last; the
      // round cap makes it a dot.
      if (pts.size() == 1) {
        if (area.contains(pts.front())) painter.drawPoint(pts.front());
        return;
      }
      QPainterPath path;
      bool open = false;
      for (std::size_t k = 1; k < pts.size(); ++k) {
        if (!segmentNear(area, pts[k - 1], pts[k])) {
          // The next visible segment then starts a new subpath, so no stroke is drawn across the
          // skipped part.
          open = false;
          continue;
        }
        if (!open) path.moveTo(pts[k - 1]);
        path.lineTo(pts[k]);
        open = true;
      }
      painter.drawPath(path);
    };
    // Drawn first and wider, so it shows on both sides of the line: width 4 with border 1.5 gives
    // a stroke of 7.
    if (line.borderWidth > 0 && line.borderColor.isValid()) strokePath(line.borderColor, line.width + 2 * line.borderWidth);
    if (!perSegment) {
      strokePath(line.color, line.width);
      continue;
    }
    for (std::size_t k = 1; k < pts.size(); ++k) {
      if (!segmentNear(area, pts[k - 1], pts[k])) continue;
      // A kept point stands for the dropped ones before it; its segment takes the first colour.
      const QColor color = line.segmentColors[std::min(source[k - 1], line.segmentColors.size() - 1)];
      painter.setPen(QPen(color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawLine(pts[k - 1], pts[k]);
    }
  }
}

void MapView::paintMarkers(QPainter& painter, const Layer& layer) const {
  for (const MapMarker& m : layer.markers) {
    const QPointF c = toScreen(m.position);
    const QRectF box(c.x() - m.size.width() / 2, c.y() - m.size.height() / 2, m.size.width(), m.size.height());
    // The margin keeps markers whose shadow still reaches into the view.
    if (!box.adjusted(-8, -8, 8, 8).intersects(QRectF(rect()))) continue;
    if (m.shadow) {
      painter.setPen(Qt::NoPen);
      // Four faint ellipses, from 2 px larger per side down to 0.5, overlap and darken towards the
      // marker, which gives a soft edge.
      for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 18));
        painter.drawEllipse(box.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5));
      }
    }
    painter.setBrush(m.fill);
    if (m.borderWidth > 0 && m.border.isValid()) {
      painter.setPen(QPen(m.border, m.borderWidth));
      // The pen is centred on the outline, so half its width is taken off to keep the border
      // within the marker's size.
      const double inset = m.borderWidth / 2;
      painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    } else {
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(box);
    }
    if (m.centerDot.isValid() && m.centerDotSize > 0) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(m.centerDot);
      painter.drawEllipse(c, m.centerDotSize / 2, m.centerDotSize / 2);
    }
    if (!m.label.isEmpty()) {
      QFont f = painter.font();
      f.setBold(true);
      // 60 % of the marker's height but at least 8 px: height 20 gives 12, height 10 gives 8.
      f.setPixelSize(int(std::max(8.0, m.size.height() * 0.6)));
      painter.setFont(f);
      painter.setPen(m.labelColor);
      painter.drawText(box, Qt::AlignCenter, m.label);
    }
  }
}

void MapView::paintAttribution(QPainter& painter) const {
  if (settings_.attributionText.isEmpty()) return;
  const QRectF box = attributionRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 200));
  painter.drawRoundedRect(box, 3, 3);
  QFont f = font();
  f.setPixelSize(11);
  f.setUnderline(true);
  painter.setFont(f);
  painter.setPen(QColor(0x33, 0x33, 0x33));
  painter.drawText(box, Qt::AlignCenter, settings_.attributionText);
}

// Collects the distinct values of all lines near the position, in reverse paint order, so the
// topmost comes first. It tests the full point list, not the simplified one used for painting.
MapHit MapView::hitTest(const QPointF& position) const {
  MapHit hit;
  hit.position = toGeo(position);
  for (auto layerIt = layers_.rbegin(); layerIt != layers_.rend(); ++layerIt) {
    const Layer& layer = layerIt->second;
    if (!layer.hitTest) continue;
    for (std::size_t i = layer.lines.size(); i-- > 0;) {
      const MapLine& line = layer.lines[i];
      // A negative hitValue takes a line out of hit testing.
      if (line.hitValue < 0 || layer.world[i].empty()) continue;
      // Several lines may share a value; once it is found, the others skip the distance work.
      if (std::find(hit.values.begin(), hit.values.end(), line.hitValue) != hit.values.end()) continue;
      const double radius = std::max(kMinHitRadius, line.width / 2);
      const auto& world = layer.world[i];
      QPointF prev = worldToScreen(world.front());
      // A line of one point has no segment, so its distance is measured directly.
      bool near = world.size() == 1 && std::hypot(prev.x() - position.x(), prev.y() - position.y()) <= radius;
      for (std::size_t k = 1; k < world.size() && !near; ++k) {
        const QPointF p = worldToScreen(world[k]);
        near = distanceToSegment(position, prev, p) <= radius;
        prev = p;
      }
      if (near) hit.values.push_back(line.hitValue);
    }
  }
  return hit;
}

// Searches in reverse paint order, so the marker on top wins. The test uses the bounding box,
// corners included, and the pointer is good only until the layers change.
const MapMarker* MapView::markerAt(const QPointF& position) const {
  for (auto layerIt = layers_.rbegin(); layerIt != layers_.rend(); ++layerIt) {
    const auto& markers = layerIt->second.markers;
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
      const QPointF c = toScreen(it->position);
      if (std::abs(c.x() - position.x()) <= it->size.width() / 2 && std::abs(c.y() - position.y()) <= it->size.height() / 2)
        return &*it;
    }
  }
  return nullptr;
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressPosition_ = event->position();
  // The drag is worked out from this camera and the total movement, so rounding and clamping do
  // not build up from move to move.
  pressCamera_ = camera_;
  dragging_ = false;
  pressOnAttribution_ = attributionRect().contains(event->position());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  if (pressPosition_ && (event->buttons() & Qt::LeftButton)) {
    const QPointF delta = pos - *pressPosition_;
    // Stays set until release, so a drag that returns to its starting point does not turn into a
    // tap.
    if (!dragging_ && std::hypot(delta.x(), delta.y()) > kTapSlop) dragging_ = true;
    if (dragging_) {
      const QSizeF viewport(size());
      const QPointF center(viewport.width() / 2.0, viewport.height() / 2.0);
      // Dragging right by 30 px makes the point that was 30 px left of the centre the new centre,
      // so the map follows the pointer.
      moveTo(pressCamera_.toGeo(center - delta, viewport), camera_.zoom);
    }
    return;
  }
  const MapMarker* marker = markerAt(pos);
  if (marker && !marker->tooltip.isEmpty()) {
    // The tooltip is raised only when its text changes, not on every move over the same marker.
    if (shownTooltip_ != marker->tooltip) {
      shownTooltip_ = marker->tooltip;
      // The pre element keeps line breaks and spacing, and escaping makes characters such as <
      // appear as text.
      const QString html = QStringLiteral("<pre style=\"font-family:'JetBrains Mono',monospace\">%1</pre>")
                               .arg(marker->tooltip.toHtmlEscaped());
      const QPointF c = toScreen(marker->position);
      QToolTip::showText(mapToGlobal(QPoint(int(c.x()), int(c.y() - marker->size.height()))), html, this, QRect(), 5000);
    }
  } else if (!shownTooltip_.isEmpty()) {
    shownTooltip_.clear();
    QToolTip::hideText();
  }
  setCursor(marker && marker->pointingCursor ? Qt::PointingHandCursor : baseCursor_);
  const bool anyHitLayer = std::any_of(layers_.begin(), layers_.end(), [](const auto& l) { return l.second.hitTest; });
  // Sent on each move, also with no values, so listeners learn when the pointer has left a line.
  if (anyHitLayer) Q_EMIT hoverChanged(hitTest(pos));
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressPosition_) return QWidget::mouseReleaseEvent(event);
  const bool wasDrag = dragging_;
  const bool onAttribution = pressOnAttribution_ && attributionRect().contains(event->position());
  // The press state is cleared before any callback or signal, so a handler that opens a dialog or
  // re-enters the view finds no press in progress.
  pressPosition_.reset();
  dragging_ = false;
  pressOnAttribution_ = false;
  if (wasDrag) return;
  if (onAttribution) {
    if (onAttributionTap_) {
      onAttributionTap_();
    } else if (settings_.attributionUrl.isValid()) {
      QDesktopServices::openUrl(settings_.attributionUrl);
    }
    return;
  }
  // Only the topmost marker is asked. If its hitValue is negative, the click counts as a tap on
  // the map.
  if (const MapMarker* marker = markerAt(event->position()); marker && marker->hitValue >= 0) {
    Q_EMIT markerTapped(marker->hitValue);
    return;
  }
  Q_EMIT tapped(toGeo(event->position()), event->globalPosition().toPoint());
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this in place of the second press, so no press position is stored and the release
  // that follows emits no second tap.
  if (event->button() == Qt::LeftButton) zoomAround(event->position(), camera_.zoom + 1.0);
}

void MapView::wheelEvent(QWheelEvent* event) {
  // Qt counts 120 units for a usual wheel notch, so one notch changes the zoom by 0.5; finer
  // devices send less, and 60 gives 0.25.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoomAround(event->position(), camera_.zoom + notches * 0.5);
  event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
  const QPointF center(width() / 2.0, height() / 2.0);
  switch (event->key()) {
    // A key press moves a fixed distance on screen, so it covers less ground the further the map
    // is zoomed in.
    case Qt::Key_Left: moveTo(toGeo(center - QPointF(kKeyPanPixels, 0)), camera_.zoom); break;
    case Qt::Key_Right: moveTo(toGeo(center + QPointF(kKeyPanPixels, 0)), camera_.zoom); break;
    case Qt::Key_Up: moveTo(toGeo(center - QPointF(0, kKeyPanPixels)), camera_.zoom); break;
    case Qt::Key_Down: moveTo(toGeo(center + QPointF(0, kKeyPanPixels)), camera_.zoom); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: moveTo(camera_.center, camera_.zoom + 1.0); break;
    case Qt::Key_Minus: moveTo(camera_.center, camera_.zoom - 1.0); break;
    default: QWidget::keyPressEvent(event); return;
  }
}

void MapView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!shownTooltip_.isEmpty()) {
    shownTooltip_.clear();
    QToolTip::hideText();
  }
  const bool anyHitLayer = std::any_of(layers_.begin(), layers_.end(), [](const auto& l) { return l.second.hitTest; });
  // An empty hit tells listeners that hovering has ended, since no further move event will.
  if (anyHitLayer) Q_EMIT hoverChanged(MapHit{});
}

void MapView::zoomAround(const QPointF& anchor, double newZoom) {
  // Clamped before the centre is computed. Otherwise a step past the limit would shift the centre
  // for a zoom that moveTo then refuses, and the map would drift.
  const double z = std::clamp(newZoom, kMinZoom, kMaxZoom);
  const GeoPoint under = toGeo(anchor);
  // Keep the position under the pointer where it is.
  const QPointF anchorWorld = mercator::project(under, z);
  // With a width of 400 and the anchor at x 300, the new centre lies 100 px left of the anchor's
  // world position at the new zoom.
  const QPointF centerWorld = anchorWorld - (anchor - QPointF(width() / 2.0, height() / 2.0));
  moveTo(mercator::unproject(centerWorld, z), z);
}

void MapView::onTileArrived(const QString& url) {
  // The loader announces tiles for all maps that share it; only those this view lacked at its last
  // paint are worth a repaint.
  if (wantedTiles_.contains(url)) update();
}

}  // namespace vadavuv::ui

#include "moc_map_view.cpp"
