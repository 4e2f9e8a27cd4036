#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vadavuv::ui {

std::optional<GeoBounds> GeoBounds::of(const std::vector<GeoPoint>& points) {
  if (points.empty()) return std::nullopt;
  GeoBounds b{points.front().lat, points.front().lat, points.front().lng, points.front().lng};
  for (const auto& p : points) b.extend(p);
  return b;
}

void GeoBounds::extend(const GeoPoint& p) {
  minLat = std::min(minLat, p.lat);
  maxLat = std::max(maxLat, p.lat);
  minLng = std::min(minLng, p.lng);
  maxLng = std::max(maxLng, p.lng);
}

GeoBounds GeoBounds::widened(double fraction) const {
  const double dLat = latSpan() * fraction;
  const double dLng = lngSpan() * fraction;
  return {minLat - dLat, maxLat + dLat, minLng - dLng, maxLng + dLng};
}

namespace mercator {

double worldSize(double zoom) { return kTileSize * std::exp2(zoom); }

QPointF project(const GeoPoint& point, double zoom) {
  const double size = worldSize(zoom);
  const double lat = std::clamp(point.lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
  const double x = (point.lng + 180.0) / 360.0 * size;
  const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
  return {x, y};
}

GeoPoint unproject(const QPointF& world, double zoom) {
  const double size = worldSize(zoom);
  const double lng = world.x() / size * 360.0 - 180.0;
  const double n = std::numbers::pi * (1.0 - 2.0 * world.y() / size);
  const double lat = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
  return {lat, lng};
}

namespace {
int clampTile(double value, int zoom) {
  const int last = (1 << std::clamp(zoom, 0, 30)) - 1;
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::floor(value), 0.0, static_cast<double>(last)));
}
}  // namespace

int tileX(double lng, int zoom) { return clampTile(project({0.0, lng}, zoom).x() / kTileSize, zoom); }
int tileY(double lat, int zoom) { return clampTile(project({lat, 0.0}, zoom).y() / kTileSize, zoom); }
double tileLng(int x, int zoom) { return unproject(QPointF(double(x) * kTileSize, 0.0), zoom).lng; }
double tileLat(int y, int zoom) { return unproject(QPointF(0.0, double(y) * kTileSize), zoom).lat; }

}  // namespace mercator

QPointF MapCamera::toScreen(const GeoPoint& point, const QSizeF& viewport) const {
  const QPointF offset = mercator::project(point, zoom) - mercator::project(center, zoom);
  return QPointF(viewport.width() / 2.0, viewport.height() / 2.0) + offset;
}

GeoPoint MapCamera::toGeo(const QPointF& screen, const QSizeF& viewport) const {
  const QPointF world = mercator::project(center, zoom) + screen - QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
  return mercator::unproject(world, zoom);
}

MapCamera fitCamera(const GeoBounds& bounds, const QSizeF& viewport, const QMarginsF& padding, double minZoom,
                    double maxZoom) {
  const QPointF nw0 = mercator::project({bounds.maxLat, bounds.minLng}, 0.0);
  const QPointF se0 = mercator::project({bounds.minLat, bounds.maxLng}, 0.0);
  const GeoPoint center = mercator::unproject((nw0 + se0) / 2.0, 0.0);
  const double width = viewport.width() - padding.left() - padding.right();
  const double height = viewport.height() - padding.top() - padding.bottom();
  const double spanX = se0.x() - nw0.x();
  const double spanY = se0.y() - nw0.y();
  double zoom = maxZoom;
  if (width > 0 && height > 0 && (spanX > 0 || spanY > 0)) {
    const double scaleX = spanX > 0 ? width / spanX : std::numeric_limits<double>::infinity();
    const double scaleY = spanY > 0 ? height / spanY : std::numeric_limits<double>::infinity();
    zoom = std::log2(std::min(scaleX, scaleY));
  } else if (width <= 0 || height <= 0) {
    zoom = minZoom;
  }
  return {center, std::clamp(zoom, minZoom, maxZoom)};
}

}  // namespace vadavuv::ui
