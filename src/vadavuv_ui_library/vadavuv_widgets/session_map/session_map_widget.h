#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_overlays.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_route.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {

class MapTileLoader;
class MapView;
struct MapHit;

// The map view's automatic camera.
struct SessionMapView {
  GeoPoint center;
  double zoom = 3.0;
};

// Pure steps of the view, exposed for tests.
namespace session_map {
// Mean latitude and longitude of all routes' points; (0, 0) without any.
GeoPoint calculateMapCenter(const std::vector<SessionRoute>& routes);
// The box over every route's drawn points; none without any.
std::optional<GeoBounds> calculateRoutesBoundingBox(const std::vector<SessionRoute>& routes);
// From the larger span in degrees by a fixed table, minus 0.5, clamped to 3..18.
double calculateZoomLevelForBoundingBox(const GeoBounds& box);
SessionMapView calculateOptimalMapView(const std::vector<SessionRoute>& routes, std::optional<double> initialZoom);
// The colour of a sport type by its lower-cased name (grey when unknown).
QColor defaultSportColor(const QString& sportType);
// Among `points`, the one nearest in squared degrees (first on a tie) when below 0.0005.
std::optional<GeoPoint> findNearestPointOnRoute(const std::vector<GeoPoint>& points, const GeoPoint& position);
}  // namespace session_map

struct SessionMapWidgetOptions {
  std::optional<double> initialZoom;
  std::function<void(const SessionRoute&)> onRouteTap;
  std::function<void(const std::optional<SessionRoute>&)> onRouteHover;
  std::function<void(const QString& sessionId, const GeoPoint& point)> onRoutePointHover;
  std::function<QColor(const SessionRoute&, int index)> routeColorBuilder;
  std::function<QColor(const QString& sportType)> sportColorBuilder;
  RouteContentBuilder hoverContentBuilder;
  RouteContentBuilder sessionContentBuilder;
  std::function<void(QWidget* context, const SessionRoute&, const QPoint& globalPosition)> onRouteContextMenu;
  std::shared_ptr<MapTileLoader> tiles;
  MapTileSettings tileSettings = MapTileSettings::forUiPackage();
};

// The routes of one or more sessions on the base map, with start and end markers, a camera that
// fits them once, hover and tap reporting, a card for the hovered and one for the selected route.
// It knows nothing of storage: the caller hands it routes and reacts to its callbacks.
class SessionMapWidget : public QWidget {
  Q_OBJECT

 public:
  enum Layer { linesLayer = 0, endpointsLayer, externalHoverLayer, hoverPointLayer };

  SessionMapWidget(std::vector<SessionRoute> routes, SessionMapWidgetOptions options, QWidget* parent = nullptr);
  ~SessionMapWidget() override;

  void setRoutes(std::vector<SessionRoute> routes);
  const std::vector<SessionRoute>& routes() const { return routes_; }
  void setSelectedRoute(std::optional<SessionRoute> route);
  void setSimilarRoutes(std::vector<SessionRoute> routes);
  void setExternallyHoveredSessionId(std::optional<QString> sessionId);
  void setExternalHover(std::optional<GeoPoint> position, std::optional<QString> sessionId);
  void setRouteGroups(std::optional<RouteGroups> groups);
  void setHighlightedSimilarRoutes(std::vector<SessionRoute> routes);

  void setTileStyle(TileStyle style);
  // The line colour of each route by session id.
  QColor routeColor(const SessionRoute& route) const;

  // One change of the line layer's hit result, and a tap on the map.
  void handleHit(const MapHit& hit);
  void handleMapTap(const QPoint& globalPosition);

  MapView* mapView() const { return map_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool hasData() const { return !routes_.empty(); }
  void rebuildLayers();
  void rebuildHoverMarkers();
  void rebuildOverlays();
  void updateExternallyHoveredRoute();
  void applyIntelligentZoomIfDue();
  void applyTileTemplate();
  QWidget* defaultContent(const SessionRoute& route, bool hover) const;

  std::vector<SessionRoute> routes_;
  SessionMapWidgetOptions options_;
  std::optional<SessionRoute> selectedRoute_;
  std::vector<SessionRoute> similarRoutes_;
  std::optional<QString> externallyHoveredSessionId_;
  std::optional<GeoPoint> externalHoverPosition_;
  std::optional<QString> externalHoverSessionId_;
  std::optional<RouteGroups> routeGroups_;

  MapView* map_;
  QWidget* controls_ = nullptr;
  TileStyleSelector* tileSelector_ = nullptr;
  MapZoomControls* zoomControls_ = nullptr;
  QPointer<QWidget> hoverCard_;
  QPointer<QWidget> sessionCard_;
  QPointer<SimilarSessionsHighlightBanner> banner_;
  QPointer<NoPositionDataOverlay> noData_;

  std::optional<SessionRoute> hoveredRoute_;
  std::optional<SessionRoute> externallyHoveredRoute_;
  std::optional<GeoPoint> hoveredPoint_;
  TileStyle tileStyle_ = TileStyle::dark;
  std::vector<SessionRoute> highlightedSimilarRoutes_;
  bool hasAppliedIntelligentZoom_ = false;
  // The camera the last fit chose; a camera still equal to it has not been moved by the user.
  std::optional<MapCamera> fittedCamera_;
};

}  // namespace vadavuv::ui
