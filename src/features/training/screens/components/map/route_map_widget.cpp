/*
 * Shows a saved route on a child map view in four layers: the whole line, its sections, the picked
 * stretch and the markers. The setters change the stored options and call rebuild(), which sets up
 * the layers again from points_ and those options. Section, selection and tap indices all refer to
 * positions in points_, which stays as given to the constructor. The camera is fitted in
 * resizeEvent(), since it needs the widget's real size.
 */
#include "features/training/screens/components/map/route_map_widget.h"

#include "features/training/screens/components/map/training_session_map_data.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QResizeEvent>

#include <limits>

namespace vadavuv::training {

namespace {
const QColor kOrange(0xF9, 0x73, 0x16);
constexpr double kRouteZoom = 14.0;
}  // namespace

std::vector<ui::GeoPoint> routeSlice(const std::vector<ui::GeoPoint>& points, int a, int b) {
  if (a < 0 || b >= int(points.size()) || b < a) return {};
  // The end of an iterator range is excluded, hence the + 1: from 2 to 4 gives the three points 2,
  // 3 and 4, and equal indices give one point.
  return std::vector<ui::GeoPoint>(points.begin() + a, points.begin() + b + 1);
}

std::optional<int> findNearestRoutePoint(const std::vector<ui::GeoPoint>& points, const ui::GeoPoint& position) {
  std::optional<int> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = geodesicDistanceMeters(position, points[i]);
    // The strict comparison keeps the earlier point on a tie, as on a route that passes the same
    // place twice. A NaN distance doesn't win either.
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

RouteMapWidget::RouteMapWidget(std::vector<ui::GeoPoint> points, Options options, SessionMapServices services,
                               QWidget* parent)
    : QWidget(parent), points_(std::move(points)), options_(std::move(options)), services_(std::move(services)),
      map_(new ui::MapView(this)) {
  setObjectName(QStringLiteral("routeMapWidget"));
  // The map exists even without points, so mapView() is not null, but it stays hidden and no tap
  // is connected.
  if (points_.empty()) {
    setFixedSize(0, 0);
    map_->hide();
    return;
  }
  setFixedHeight(options_.height);
  map_->setTileLoader(services_.tiles);
  map_->setTileSettings(services_.tileSettings);
  const bool dark = ui::ThemeController::instance().isDarkMode();
  map_->setTileUrlTemplate(dark ? services_.tileSettings.darkUrlTemplate : services_.tileSettings.lightUrlTemplate);
  // A starting view on the first point, until the first resize with a real size fits the whole
  // route.
  map_->moveTo(points_.front(), kRouteZoom);
  connect(map_, &ui::MapView::tapped, this, [this](const ui::GeoPoint& p, const QPoint&) { handleTap(p); });
  rebuild();
}

void RouteMapWidget::setSections(std::vector<SectionOverlay> sections) {
  options_.sections = std::move(sections);
  rebuild();
}

void RouteMapWidget::setSelection(std::optional<int> startIndex, std::optional<int> endIndex) {
  options_.selectionStartIndex = startIndex;
  options_.selectionEndIndex = endIndex;
  rebuild();
}

void RouteMapWidget::handleTap(const ui::GeoPoint& position) {
  // The flag is read at each tap, which is why setTapEnabled() needs no rebuild.
  if (!options_.tapEnabled || !options_.onPointTap) return;
  if (auto index = findNearestRoutePoint(points_, position)) options_.onPointTap(*index);
}

void RouteMapWidget::rebuild() {
  if (points_.empty()) return;
  const bool dark = ui::ThemeController::instance().isDarkMode();
  ui::MapLine base;
  base.points = points_;
  if (options_.sections.empty()) {
    base.width = 3;
    base.color = QColor(0x3B, 0x82, 0xF6);
  } else {
    base.width = 2;
    // With sections on top, the route becomes a thin translucent line, so that their colours stand
    // out. The alpha is cut to a whole number: 63 on dark, 45 on light.
    base.color = dark ? QColor(255, 255, 255, int(0.25 * 255)) : QColor(0, 0, 0, int(0.18 * 255));
  }
  map_->setLineLayer(baseLayer, {base});
  std::vector<ui::MapLine> sections;
  for (const auto& s : options_.sections) {
    ui::MapLine line;
    line.points = routeSlice(points_, s.startIndex, s.endIndex);
    // A section whose indices don't fit the points gives an empty slice and is skipped; the others
    // are still drawn.
    if (line.points.empty()) continue;
    line.width = 4;
    line.color = s.color;
    sections.push_back(std::move(line));
  }
  map_->setLineLayer(sectionsLayer, std::move(sections));
  // The stretch needs both ends. With one end picked the layer is cleared, while the marker for
  // that end is still added below.
  if (options_.selectionStartIndex && options_.selectionEndIndex) {
    ui::MapLine picked;
    picked.points = routeSlice(points_, *options_.selectionStartIndex, *options_.selectionEndIndex);
    picked.width = 5;
    picked.color = kOrange;
    map_->setLineLayer(pickedLayer, {picked});
  } else {
    map_->clearLayer(pickedLayer);
  }
  auto disc = [](const ui::GeoPoint& p, const QColor& fill, double size) {
    ui::MapMarker m;
    m.position = p;
    m.size = QSizeF(size, size);
    m.fill = fill;
    return m;
  };
  std::vector<ui::MapMarker> markers{disc(points_.front(), QColor(0x22, 0xC5, 0x5E), 14),
                                     disc(points_.back(), QColor(0xEF, 0x44, 0x44), 14)};
  for (const auto& index : {options_.selectionStartIndex, options_.selectionEndIndex}) {
    // The indices come from the host unchecked, so each is tested before it is used to read a
    // point.
    if (!index || *index < 0 || *index >= int(points_.size())) continue;
    auto m = disc(points_[std::size_t(*index)], kOrange, 16);
    m.border = Qt::white;
    m.borderWidth = 2;
    markers.push_back(m);
  }
  map_->setMarkerLayer(markersLayer, std::move(markers));
}

void RouteMapWidget::fitCamera() {
  // One point spans no area to fit, so the fixed zoom is used. The dereference below relies on
  // points_ not being empty, which resizeEvent() checks before calling.
  if (points_.size() == 1) {
    map_->moveTo(points_.front(), kRouteZoom);
    return;
  }
  map_->fitBounds(ui::GeoBounds::of(points_)->widened(0.15), 40);
}

void RouteMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // There is no layout, so the map is sized by hand, and before the fit, which works from the
  // map's size.
  map_->setGeometry(rect());
  // Once, when the view first has a size; later point changes keep the camera.
  if (!fitted_ && !points_.empty() && width() > 0 && height() > 0) {
    fitted_ = true;
    fitCamera();
  }
}

}  // namespace vadavuv::training

#include "moc_route_map_widget.cpp"
