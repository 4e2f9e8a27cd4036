/*
 * Draws session routes on a MapView, with controls and info cards floating above it, and reports
 * hovers and taps to the owner's callbacks. Setters store new state and then rebuild what depends
 * on it from scratch: lines and endpoints, hover markers, or cards. A route's index in routes_ is
 * the hit value of its lines and endpoint markers, which is how a hit leads back to its route, so
 * the layers have to be rebuilt whenever routes_ changes. Pointer hits set the hovered route, and
 * a tap on the map acts on that hovered route. The camera is fitted to the routes once there is
 * both data and a size.
 */
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {
const QColor kBlue(0x21, 0x96, 0xF3);
constexpr double kDefaultZoom = 12.0;
// Serves both the constructor and calculateOptimalMapView, and equals the lowest zoom the map
// allows.
constexpr double kNoDataZoom = 3.0;
// Compared with a squared distance in degrees, so it admits points up to about 0.022 degrees away
// (0.022 squared is about 0.00048).
constexpr double kNearestLimit = 0.0005;

// Multiplies the alpha already there instead of replacing it: a colour at 0.5 scaled by 0.3 ends
// at 0.15.
QColor withScaledOpacity(QColor c, double factor) {
  c.setAlphaF(float(c.alphaF() * factor));
  return c;
}
}  // namespace

namespace session_map {

// Mean of all recorded points, so a densely sampled route pulls the centre towards itself. Without
// points it returns a default GeoPoint, which also avoids dividing by zero.
GeoPoint calculateMapCenter(const std::vector<SessionRoute>& routes) {
  double lat = 0, lng = 0;
  std::size_t n = 0;
  for (const auto& r : routes) {
    for (const auto& p : r.points) {
      lat += p.lat;
      lng += p.lng;
      ++n;
    }
  }
  if (n == 0) return {};
  return {lat / double(n), lng / double(n)};
}

// Built from drawnPoints(), the same points rebuildLayers draws, so the box encloses the visible
// lines. Returns nullopt when no route has a point to draw.
std::optional<GeoBounds> calculateRoutesBoundingBox(const std::vector<SessionRoute>& routes) {
  std::optional<GeoBounds> box;
  for (const auto& r : routes) {
    for (const auto& p : r.drawnPoints()) {
      // The first point starts a box of zero size; extending it by that same point changes
      // nothing.
      if (!box) box = GeoBounds{p.lat, p.lat, p.lng, p.lng};
      box->extend(p);
    }
  }
  return box;
}

// Picks the zoom from the larger span in degrees, then backs off half a level to leave a margin. A
// span of 0.3 passes only the 0.1 step, giving 12 and then 11.5; a single point has span 0 and
// gives 17.5.
double calculateZoomLevelForBoundingBox(const GeoBounds& box) {
  const double span = std::max(box.latSpan(), box.lngSpan());
  double zoom = 18;
  if (span > 10) zoom = 3;
  else if (span > 5) zoom = 5;
  else if (span > 1) zoom = 8;
  else if (span > 0.5) zoom = 10;
  else if (span > 0.1) zoom = 12;
  else if (span > 0.05) zoom = 14;
  else if (span > 0.01) zoom = 16;
  // The lower limit matters for wide boxes: a span of 20 gives 3 - 0.5 = 2.5, which is raised to
  // 3.
  return std::clamp(zoom - 0.5, 3.0, 18.0);
}

// The initial zoom counts only when there is nothing to fit; with a box, the span table decides.
// The centre is the middle of the box, not the mean of the points, so uneven sampling does not
// shift it.
SessionMapView calculateOptimalMapView(const std::vector<SessionRoute>& routes, std::optional<double> initialZoom) {
  const auto box = calculateRoutesBoundingBox(routes);
  if (!box) return {GeoPoint{}, initialZoom.value_or(kNoDataZoom)};
  return {GeoPoint{(box->minLat + box->maxLat) / 2, (box->minLng + box->maxLng) / 2},
          calculateZoomLevelForBoundingBox(*box)};
}

QColor defaultSportColor(const QString& sportType) {
  const QString s = sportType.toLower();
  if (s == QLatin1String("running")) return QColor(0x21, 0x96, 0xF3);
  if (s == QLatin1String("cycling")) return QColor(0x4C, 0xAF, 0x50);
  if (s == QLatin1String("swimming")) return QColor(0x9C, 0x27, 0xB0);
  if (s == QLatin1String("walking")) return QColor(0xFF, 0x98, 0x00);
  if (s == QLatin1String("hiking")) return QColor(0x79, 0x55, 0x48);
  return QColor(0x9E, 0x9E, 0x9E);
}

// Looks at the recorded points only, not at the segments between them. Distances stay squared
// because only their order and the limit matter; on a tie the earlier point wins.
std::optional<GeoPoint> findNearestPointOnRoute(const std::vector<GeoPoint>& points, const GeoPoint& position) {
  const GeoPoint* best = nullptr;
  double bestD = 0;
  for (const auto& p : points) {
    const double d = (p.lat - position.lat) * (p.lat - position.lat) + (p.lng - position.lng) * (p.lng - position.lng);
    if (!best || d < bestD) {
      best = &p;
      bestD = d;
    }
  }
  // Covers an empty route as well as one whose nearest point is too far off; callers then show no
  // point marker.
  if (!best || !(bestD < kNearestLimit)) return std::nullopt;
  return *best;
}

}  // namespace session_map

SessionMapWidget::SessionMapWidget(std::vector<SessionRoute> routes, SessionMapWidgetOptions options, QWidget* parent)
    : QWidget(parent), routes_(std::move(routes)), options_(std::move(options)), map_(new MapView(this)) {
  setObjectName(QStringLiteral("sessionMapWidget"));
  map_->setTileLoader(options_.tiles);
  map_->setTileSettings(options_.tileSettings);
  // The session map view asks first whether the attribution page can be opened.
  map_->setOnAttributionTap([url = options_.tileSettings.attributionUrl] {
    // An empty or scheme-less URL makes the tap do nothing.
    if (url.isValid() && !url.scheme().isEmpty()) QDesktopServices::openUrl(url);
  });
  // A provisional camera: applyIntelligentZoomIfDue replaces it once the widget has a size and
  // data.
  const double zoom = hasData() ? options_.initialZoom.value_or(kDefaultZoom) : kNoDataZoom;
  map_->moveTo(session_map::calculateMapCenter(routes_), zoom);
  connect(map_, &MapView::hoverChanged, this, &SessionMapWidget::handleHit);
  connect(map_, &MapView::tapped, this, [this](const GeoPoint&, const QPoint& global) { handleMapTap(global); });
  // Taps on endpoint markers arrive here and not through tapped, so they reach onRouteTap but open
  // no context menu. The index is the hit value given in rebuildLayers.
  connect(map_, &MapView::markerTapped, this, [this](int index) {
    if (index >= 0 && index < int(routes_.size()) && options_.onRouteTap) options_.onRouteTap(routes_[std::size_t(index)]);
  });

  controls_ = new QWidget(this);
  controls_->setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(controls_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The row floats over the map, outside any layout: it follows its controls' size itself, as a
  // phone's taller drop-down takes its size after the row was first measured.
  row->setSizeConstraint(QLayout::SetFixedSize);
  tileSelector_ = new TileStyleSelector(tileStyle_, [this](TileStyle s) { setTileStyle(s); }, controls_);
  tileSelector_->setObjectName(QStringLiteral("mapTileStyleSelector"));
  // Needs no limits of its own, as moveTo clamps the zoom.
  auto zoomBy = [this](double delta) { map_->moveTo(map_->camera().center, map_->zoom() + delta); };
  zoomControls_ = new MapZoomControls(zoomBy, [zoomBy](double d) { zoomBy(-d); }, 1.0, controls_);
  zoomControls_->setObjectName(QStringLiteral("mapZoomControls"));
  row->addWidget(tileSelector_);
  row->addWidget(zoomControls_);
  controls_->adjustSize();
  controls_->move(16, 16);

  applyTileTemplate();
  // Has to precede rebuildLayers, which reads the route found here to choose widths and opacity.
  updateExternallyHoveredRoute();
  rebuildLayers();
  rebuildOverlays();
}

SessionMapWidget::~SessionMapWidget() = default;

void SessionMapWidget::applyTileTemplate() {
  map_->setTileUrlTemplate(tileStyle_ == TileStyle::dark ? options_.tileSettings.darkUrlTemplate
                                                         : options_.tileSettings.lightUrlTemplate);
}

void SessionMapWidget::setTileStyle(TileStyle style) {
  tileStyle_ = style;
  // Keeps the selector in step when the style is set from code and not by a click on it.
  tileSelector_->setSelectedStyle(style);
  applyTileTemplate();
}

void SessionMapWidget::setRoutes(std::vector<SessionRoute> routes) {
  // Routes arriving after an empty list are fitted again.
  if (routes_.empty() && !routes.empty()) hasAppliedIntelligentZoom_ = false;
  // Has to follow the check above, which needs the old list. Replacing one non-empty list with
  // another keeps the current camera.
  routes_ = std::move(routes);
  // Compares whole routes, not just session ids, so a hovered route whose data has changed is
  // dropped too.
  if (hoveredRoute_ && std::find(routes_.begin(), routes_.end(), *hoveredRoute_) == routes_.end()) {
    hoveredRoute_.reset();
    hoveredPoint_.reset();
  }
  updateExternallyHoveredRoute();
  rebuildLayers();
  rebuildOverlays();
  applyIntelligentZoomIfDue();
}

void SessionMapWidget::setSelectedRoute(std::optional<SessionRoute> route) {
  selectedRoute_ = std::move(route);
  rebuildLayers();
  rebuildOverlays();
}

// These routes only get a wider line and a halo; the banner and the count on the cards come from
// setHighlightedSimilarRoutes.
void SessionMapWidget::setSimilarRoutes(std::vector<SessionRoute> routes) {
  similarRoutes_ = std::move(routes);
  rebuildLayers();
}

// Only the id is kept, so it may be set before its route arrives: setRoutes looks it up again. The
// cards do not depend on it and are left alone.
void SessionMapWidget::setExternallyHoveredSessionId(std::optional<QString> sessionId) {
  if (externallyHoveredSessionId_ == sessionId) return;
  externallyHoveredSessionId_ = std::move(sessionId);
  updateExternallyHoveredRoute();
  rebuildLayers();
}

// Moves a marker only. Unlike the externally hovered session id, it neither widens nor dims any
// line.
void SessionMapWidget::setExternalHover(std::optional<GeoPoint> position, std::optional<QString> sessionId) {
  externalHoverPosition_ = position;
  externalHoverSessionId_ = std::move(sessionId);
  rebuildHoverMarkers();
}

void SessionMapWidget::setRouteGroups(std::optional<RouteGroups> groups) {
  routeGroups_ = std::move(groups);
  rebuildOverlays();
}

void SessionMapWidget::setHighlightedSimilarRoutes(std::vector<SessionRoute> routes) {
  highlightedSimilarRoutes_ = std::move(routes);
  rebuildOverlays();
}

void SessionMapWidget::updateExternallyHoveredRoute() {
  externallyHoveredRoute_.reset();
  if (!externallyHoveredSessionId_) return;
  for (const auto& r : routes_) {
    if (r.sessionId == *externallyHoveredSessionId_) {
      externallyHoveredRoute_ = r;
      return;
    }
  }
}

// Looks the route up by session id and takes the first match. The route colour builder wins over
// the sport colour builder, which wins over the default palette; a route not in the list gets
// blue.
QColor SessionMapWidget::routeColor(const SessionRoute& route) const {
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    if (routes_[i].sessionId != route.sessionId) continue;
    if (options_.routeColorBuilder) return options_.routeColorBuilder(routes_[i], int(i));
    const QString& sport = routes_[i].sportType;
    return options_.sportColorBuilder ? options_.sportColorBuilder(sport) : session_map::defaultSportColor(sport);
  }
  return kBlue;
}

void SessionMapWidget::rebuildLayers() {
  if (!hasData()) {
    map_->clearLayer(linesLayer);
    map_->clearLayer(endpointsLayer);
    rebuildHoverMarkers();
    return;
  }
  std::vector<MapLine> lines;
  std::vector<MapMarker> markers;
  // Selection alone dims nothing. While some route is hovered, all the others fade, including a
  // selected one.
  const bool anyHover = hoveredRoute_ || externallyHoveredRoute_;
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    const SessionRoute& route = routes_[i];
    const QColor c = routeColor(route);
    const bool hovered = hoveredRoute_ && *hoveredRoute_ == route;
    const bool selected = selectedRoute_ && *selectedRoute_ == route;
    const bool external = externallyHoveredRoute_ && *externallyHoveredRoute_ == route;
    const bool similar = std::find(similarRoutes_.begin(), similarRoutes_.end(), route) != similarRoutes_.end();
    const double width = (selected || hovered || external) ? 6 : similar ? 5 : 4;
    const QColor lineColor = (!anyHover || hovered || external) ? c : withScaledOpacity(c, 0.3);
    auto points = route.drawnPoints();
    if (!points.empty()) {
      if (selected || hovered || external || similar) {
        MapLine halo;
        // Copied, because the line below moves the points away.
        halo.points = points;
        // A hovered line of width 6 gets a halo of 9, showing 1.5 on each side. The halo is pushed
        // first so that the line draws over it, and both carry the same index, so a hit on either
        // names the same route.
        halo.width = width + 3;
        halo.color = withScaledOpacity(c, 0.3);
        halo.hitValue = int(i);
        lines.push_back(std::move(halo));
      }
      MapLine line;
      line.points = std::move(points);
      line.width = width;
      line.color = lineColor;
      line.hitValue = int(i);
      lines.push_back(std::move(line));
    }
    const bool highlighted = selected || hovered || external;
    auto endpoint = [&](const GeoPoint& p, const QColor& fill) {
      MapMarker m;
      m.position = p;
      m.size = highlighted ? QSizeF(14, 14) : QSizeF(10, 10);
      m.fill = fill;
      m.border = highlighted ? QColor(Qt::black) : QColor(Qt::white);
      m.borderWidth = highlighted ? 3 : 1;
      m.hitValue = int(i);
      return m;
    };
    if (route.startPosition) markers.push_back(endpoint(*route.startPosition, QColor(0x4C, 0xAF, 0x50)));
    if (route.endPosition) markers.push_back(endpoint(*route.endPosition, QColor(0xF4, 0x43, 0x36)));
  }
  // Hit testing has to be on for this layer, or the map sends no hoverChanged and handleHit never
  // runs.
  map_->setLineLayer(linesLayer, std::move(lines), true);
  map_->setMarkerLayer(endpointsLayer, std::move(markers));
  // The hover markers take their ring colour from the routes, so they are refreshed along with
  // them.
  rebuildHoverMarkers();
}

// Keeps the owner's marker and the pointer's own marker in separate layers, so both can show at
// once. Neither sets a hit value, so a tap on one still arrives as a map tap and reaches
// handleMapTap.
void SessionMapWidget::rebuildHoverMarkers() {
  auto hoverMarker = [](const GeoPoint& p, const QColor& ring) {
    MapMarker m;
    m.position = p;
    m.size = QSizeF(16, 16);
    m.fill = Qt::white;
    m.border = ring;
    m.borderWidth = 3;
    m.shadow = true;
    return m;
  };
  auto colorOf = [this](const std::optional<QString>& sessionId) {
    if (!sessionId) return kBlue;
    for (const auto& r : routes_)
      if (r.sessionId == *sessionId) return routeColor(r);
    return kBlue;
  };
  if (hasData() && externalHoverPosition_) {
    map_->setMarkerLayer(externalHoverLayer, {hoverMarker(*externalHoverPosition_, colorOf(externalHoverSessionId_))});
  } else {
    map_->clearLayer(externalHoverLayer);
  }
  // The point can be missing while a route is hovered, when no recorded point is near enough to
  // the pointer.
  if (hasData() && hoveredPoint_ && hoveredRoute_) {
    map_->setMarkerLayer(hoverPointLayer, {hoverMarker(*hoveredPoint_, routeColor(*hoveredRoute_))});
  } else {
    map_->clearLayer(hoverPointLayer);
  }
}

// Content for cards whose owner supplied no builder. The box has no parent yet; rebuildOverlays
// hands it to a MapInfoCard.
QWidget* SessionMapWidget::defaultContent(const SessionRoute& route, bool hover) const {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* sport = new QLabel(sportDisplayName(route.sportType), box);
  QFont title = sport->font();
  title.setPixelSize(16);
  title.setWeight(QFont::Medium);
  sport->setFont(title);
  column->addWidget(sport);
  column->addSpacing(4);
  // Converted to local time before the day is taken: a session at 23:30 UTC shows the next day's
  // date in a zone two hours ahead.
  auto* date = new QLabel(l10n::uiText(l10n::SessionText::mapRouteDate) + route.date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")), box);
  column->addWidget(date);
  if (route.distance) {
    column->addWidget(new QLabel(l10n::uiText(l10n::SessionText::mapMarkerDistance) + l10n::formatFixed(*route.distance / 1000.0, 2) + QStringLiteral(" km"), box));
  }
  if (hover) {
    auto* hint = new QLabel(l10n::uiText(l10n::SessionText::mapRouteTapForDetails), box);
    QFont f = hint->font();
    f.setPixelSize(12);
    f.setItalic(true);
    hint->setFont(f);
    column->addWidget(hint);
  } else if (route.title) {
    column->addSpacing(8);
    auto* title = new QLabel(*route.title, box);
    // Without this QLabel would detect markup in the title and render it.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
  }
  return box;
}

// Deletes all the cards and creates those the current state calls for, so any change of selection,
// hover, groups or highlights can simply call it.
void SessionMapWidget::rebuildOverlays() {
  delete hoverCard_;
  delete sessionCard_;
  delete banner_;
  delete noData_;
  if (!hasData()) {
    noData_ = new NoPositionDataOverlay(l10n::uiText(l10n::SessionText::mapNoPositionData), LucideIcon::mapPinOff, this);
    noData_->setObjectName(QStringLiteral("noPositionDataOverlay"));
    // The overlay sits in no layout, so it needs its size before it can be centred; resizeEvent
    // centres it again later.
    noData_->resize(noData_->sizeHint());
    noData_->move((width() - noData_->width()) / 2, (height() - noData_->height()) / 2);
    noData_->show();
  }
  // Lifts the controls above the no-data overlay. The cards below are created afterwards and
  // therefore stack above the controls.
  controls_->raise();
  const int similarCount = int(highlightedSimilarRoutes_.size());
  // A hovered route that is also selected gets no hover card, since the session card already
  // describes it.
  if (hoveredRoute_ && !(selectedRoute_ && *selectedRoute_ == *hoveredRoute_)) {
    OverlayExtras extras;
    extras.similarCount = similarCount;
    extras.isSecondaryHover = selectedRoute_.has_value();
    // Points into the member and not to a copy, so it holds good only until setRouteGroups changes
    // the groups.
    if (routeGroups_) extras.routeGroups = &*routeGroups_;
    QWidget* content = options_.hoverContentBuilder ? options_.hoverContentBuilder(*hoveredRoute_, extras)
                                                    : defaultContent(*hoveredRoute_, true);
    hoverCard_ = new MapInfoCard(content, this);
    hoverCard_->setObjectName(QStringLiteral("hoverInfoOverlay"));
    hoverCard_->adjustSize();
    hoverCard_->move(hoverInfoOverlayPosition(selectedRoute_.has_value(), similarCount));
    hoverCard_->show();
  }
  if (selectedRoute_) {
    OverlayExtras extras;
    extras.similarCount = similarCount;
    QWidget* content = options_.sessionContentBuilder ? options_.sessionContentBuilder(*selectedRoute_, extras)
                                                      : defaultContent(*selectedRoute_, false);
    sessionCard_ = new MapInfoCard(content, this);
    sessionCard_->setObjectName(QStringLiteral("sessionInfoOverlay"));
    sessionCard_->adjustSize();
    sessionCard_->move(sessionInfoOverlayPosition(similarCount));
    sessionCard_->show();
  }
  // Dismissing the banner empties the highlighted list, which runs this method again and so
  // removes the banner.
  if (similarCount > 0) {
    banner_ = new SimilarSessionsHighlightBanner(similarCount, [this] {
      // Deferred: the banner is being clicked while it goes.
      QMetaObject::invokeMethod(this, [this] { setHighlightedSimilarRoutes({}); }, Qt::QueuedConnection);
    }, this);
    banner_->setObjectName(QStringLiteral("similarRoutesBanner"));
    banner_->move(16, 16);
    banner_->show();
  }
}

// Only the top-most line counts when several overlap. A new route rebuilds layers and cards, a new
// point on the same route just moves the marker, and an unchanged point rebuilds nothing.
void SessionMapWidget::handleHit(const MapHit& hit) {
  if (!hit.isEmpty() && hit.values.front() >= 0 && hit.values.front() < int(routes_.size())) {
    const SessionRoute& route = routes_[std::size_t(hit.values.front())];
    bool changed = false;
    if (!hoveredRoute_ || !(*hoveredRoute_ == route)) {
      hoveredRoute_ = route;
      changed = true;
    }
    const auto point = session_map::findNearestPointOnRoute(route.points, hit.position);
    const bool pointChanged = point != hoveredPoint_;
    if (pointChanged) hoveredPoint_ = point;
    if (changed) {
      rebuildLayers();
      rebuildOverlays();
    } else if (pointChanged) {
      rebuildHoverMarkers();
    }
    // Reported once per change of route, whereas the point callback below runs on every hit that
    // has a near point.
    if (changed && options_.onRouteHover) options_.onRouteHover(route);
    if (point && options_.onRoutePointHover) options_.onRoutePointHover(route.sessionId, *point);
    map_->setBaseCursor(Qt::PointingHandCursor);
    return;
  }
  // The guard makes the end of a hover count once: further empty hits only reset the cursor.
  if (hoveredRoute_) {
    hoveredRoute_.reset();
    hoveredPoint_.reset();
    rebuildLayers();
    rebuildOverlays();
    if (options_.onRouteHover) options_.onRouteHover(std::nullopt);
  }
  map_->setBaseCursor(Qt::ArrowCursor);
}

void SessionMapWidget::handleMapTap(const QPoint& globalPosition) {
  // The tap relies on the hover set by the last hit, so a tap away from any route does nothing.
  if (!hoveredRoute_) return;
  // Copied because the tap callback may change the routes or the hover before the context menu
  // callback needs the route.
  const SessionRoute route = *hoveredRoute_;
  if (options_.onRouteTap) options_.onRouteTap(route);
  if (options_.onRouteContextMenu) options_.onRouteContextMenu(this, route, globalPosition);
}

void SessionMapWidget::applyIntelligentZoomIfDue() {
  // Returning without setting the flag leaves the fit pending; setRoutes or the next resize tries
  // again.
  if (hasAppliedIntelligentZoom_ || !hasData() || width() <= 0 || height() <= 0) return;
  const SessionMapView view = session_map::calculateOptimalMapView(routes_, options_.initialZoom);
  // The span table alone can overshoot a short or narrow map: never zoom closer than the whole
  // box fits.
  double zoom = view.zoom;
  if (const auto box = session_map::calculateRoutesBoundingBox(routes_)) {
    const MapCamera fit = fitCamera(*box, QSizeF(size()), QMarginsF(24, 24, 24, 24), 3.0, 18.0);
    // The smaller zoom wins: if the table says 11.5 but the box with its 24 padding fits only at
    // 10.2, the map uses 10.2.
    zoom = std::min(zoom, fit.zoom);
  }
  map_->moveTo(view.center, zoom);
  // Read back from the map, since moveTo may clamp the zoom; resizeEvent needs the exact camera to
  // tell whether the user has moved it.
  fittedCamera_ = map_->camera();
  hasAppliedIntelligentZoom_ = true;
}

void SessionMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The map is outside any layout, so it is sized here, before the fit below moves its camera.
  map_->setGeometry(rect());
  if (noData_) noData_->move((width() - noData_->width()) / 2, (height() - noData_->height()) / 2);
  // A map fitted while its layout was still giving it a small size fits again at the new one,
  // unless the user has moved it since.
  if (hasAppliedIntelligentZoom_ && fittedCamera_ && map_->camera() == *fittedCamera_) hasAppliedIntelligentZoom_ = false;
  // Once the user has moved the map the flag stays set, so this returns at once and their view
  // survives the resize.
  applyIntelligentZoomIfDue();
}

}  // namespace vadavuv::ui

#include "moc_session_map_widget.cpp"
