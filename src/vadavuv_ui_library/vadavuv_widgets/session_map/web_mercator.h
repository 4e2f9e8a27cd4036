#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// A geographic position in degrees on WGS-84.
struct GeoPoint {
  double lat = 0.0;
  double lng = 0.0;
  bool operator==(const GeoPoint& o) const { return lat == o.lat && lng == o.lng; }
};

// A latitude/longitude box.
struct GeoBounds {
  double minLat = 0.0;
  double maxLat = 0.0;
  double minLng = 0.0;
  double maxLng = 0.0;

  // None for an empty list.
  static std::optional<GeoBounds> of(const std::vector<GeoPoint>& points);
  void extend(const GeoPoint& p);
  // Each range widened by `fraction` of its span on both sides.
  GeoBounds widened(double fraction) const;
  double latSpan() const { return maxLat - minLat; }
  double lngSpan() const { return maxLng - minLng; }
  bool operator==(const GeoBounds& o) const = default;
};

// Slippy-map tile math on the spherical Web Mercator projection: at zoom z the world is a square
// of 256 * 2^z pixels, x growing east from longitude -180 and y growing south from the north edge.
namespace mercator {

constexpr int kTileSize = 256;
// Latitudes beyond this fold onto the square's edges.
constexpr double kMaxLatitude = 85.0511287798066;

double worldSize(double zoom);
QPointF project(const GeoPoint& point, double zoom);
GeoPoint unproject(const QPointF& world, double zoom);

// The tile holding the position at an integer zoom, clamped to the tiles that exist.
int tileX(double lng, int zoom);
int tileY(double lat, int zoom);
// The north-west corner of a tile.
double tileLng(int x, int zoom);
double tileLat(int y, int zoom);

}  // namespace mercator

// Where the map looks: its centre and a fractional zoom.
struct MapCamera {
  GeoPoint center;
  double zoom = 3.0;

  QPointF toScreen(const GeoPoint& point, const QSizeF& viewport) const;
  GeoPoint toGeo(const QPointF& screen, const QSizeF& viewport) const;
  bool operator==(const MapCamera& o) const = default;
};

// The camera that shows `bounds` inside the viewport less `padding`: the box's projected centre
// at the largest zoom at which the box fits, clamped to the limits. A box without extent (one
// point) gets the maximum zoom.
MapCamera fitCamera(const GeoBounds& bounds, const QSizeF& viewport, const QMarginsF& padding, double minZoom,
                    double maxZoom);

}  // namespace vadavuv::ui
