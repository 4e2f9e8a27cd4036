#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {

class MapTileLoader;

// A line of a line layer. With one colour per segment (`segmentColors` one shorter than
// `points`) each segment takes its own; a border widens the line underneath on both sides.
struct MapLine {
  std::vector<GeoPoint> points;
  QColor color = QColor(0x21, 0x96, 0xF3);
  double width = 4.0;
  std::vector<QColor> segmentColors;
  QColor borderColor;
  double borderWidth = 0.0;
  // Reported by the hover hit test of a hit-testing layer; negative: not hit-testable.
  int hitValue = -1;
};

// A marker centred on its position: a disc with an optional border, centre dot, shadow and
// label; a tooltip shows while the pointer rests on it.
struct MapMarker {
  GeoPoint position;
  QSizeF size = QSizeF(10, 10);
  QColor fill = Qt::white;
  QColor border;
  double borderWidth = 0.0;
  QColor centerDot;  // invalid: none
  double centerDotSize = 0.0;
  QString label;
  QColor labelColor = Qt::black;
  bool shadow = false;
  QString tooltip;
  bool pointingCursor = false;
  int hitValue = -1;  // reported when tapped; negative: not tappable
};

// The lines under the pointer (top-most first, by hit value) and the pointer's position.
struct MapHit {
  std::vector<int> values;
  GeoPoint position;
  bool isEmpty() const { return values.empty(); }
};

// The base map every tiled map draws on: Web Mercator, zoom 3 to 18, a light grey background
// where no tile is drawn, raster tiles from a URL template through a shared loader, line and
// marker layers stacked by their key, the attribution at the bottom right. Drag pans, the wheel
// and double clicks zoom, the arrow and +/- keys do both. Without a loader (or without network)
// it draws the layers on the background alone.
class MapView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMinZoom = 3.0;
  static constexpr double kMaxZoom = 18.0;
  static inline const QColor kBackground = QColor(0xE0, 0xE0, 0xE0);

  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  void setTileLoader(std::shared_ptr<MapTileLoader> loader);
  void setTileSettings(MapTileSettings settings);
  const MapTileSettings& tileSettings() const { return settings_; }
  // Empty: no tiles.
  void setTileUrlTemplate(const QString& urlTemplate);

  // Layers draw in ascending key; a key holds either lines or markers.
  void setLineLayer(int key, std::vector<MapLine> lines, bool hitTest = false);
  void setMarkerLayer(int key, std::vector<MapMarker> markers);
  void clearLayer(int key);
  const std::vector<MapLine>* lineLayer(int key) const;
  const std::vector<MapMarker>* markerLayer(int key) const;

  const MapCamera& camera() const { return camera_; }
  double zoom() const { return camera_.zoom; }
  // The zoom is clamped to the limits.
  void moveTo(const GeoPoint& center, double zoom);
  // Fits the box inside the view less `padding` on every side.
  void fitBounds(const GeoBounds& bounds, double padding);
  QPointF toScreen(const GeoPoint& point) const;
  GeoPoint toGeo(const QPointF& screen) const;

  // Replaces the attribution tap's default (opening the attribution page in the browser).
  void setOnAttributionTap(std::function<void()> action) { onAttributionTap_ = std::move(action); }
  QRectF attributionRect() const;
  // The cursor away from pointing markers (the owner's hover state).
  void setBaseCursor(Qt::CursorShape shape);
  // The hit test of the hit-testing layers at a local position.
  MapHit hitTest(const QPointF& position) const;
  // The tiles the last paint drew.
  int paintedTileCount() const { return paintedTiles_; }

  QSize sizeHint() const override { return QSize(400, 300); }

 Q_SIGNALS:
  void cameraChanged();
  // On every pointer move while a hit-testing layer exists, and with an empty hit on leaving.
  void hoverChanged(const vadavuv::ui::MapHit& hit);
  // A tap that was not on a tappable marker.
  void tapped(const vadavuv::ui::GeoPoint& position, const QPoint& globalPosition);
  void markerTapped(int hitValue);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Layer {
    std::vector<MapLine> lines;
    std::vector<std::vector<QPointF>> world;  // the lines' points projected at zoom 0
    std::vector<MapMarker> markers;
    bool hitTest = false;
  };
  void paintTiles(QPainter& painter);
  void paintLines(QPainter& painter, const Layer& layer) const;
  void paintMarkers(QPainter& painter, const Layer& layer) const;
  void paintAttribution(QPainter& painter) const;
  QPointF worldToScreen(const QPointF& world0) const;
  const MapMarker* markerAt(const QPointF& position) const;
  void zoomAround(const QPointF& anchor, double newZoom);
  void onTileArrived(const QString& url);

  std::shared_ptr<MapTileLoader> loader_;
  MapTileSettings settings_;
  QString urlTemplate_;
  std::map<int, Layer> layers_;
  MapCamera camera_;
  std::function<void()> onAttributionTap_;
  std::optional<QPointF> pressPosition_;
  MapCamera pressCamera_;
  bool dragging_ = false;
  bool pressOnAttribution_ = false;
  int paintedTiles_ = 0;
  QStringList wantedTiles_;
  QString shownTooltip_;
  Qt::CursorShape baseCursor_ = Qt::ArrowCursor;
};

}  // namespace vadavuv::ui
