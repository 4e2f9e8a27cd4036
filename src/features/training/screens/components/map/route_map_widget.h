#pragma once

#include "features/training/screens/components/map/session_map_services.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class MapView;
}

namespace vadavuv::training {

// A section drawn over a route: its colour and its first and last point index.
struct SectionOverlay {
  QColor color;
  int startIndex = 0;
  int endIndex = 0;
};

// The points from a to b, both included; empty when a < 0, b is not below the count or b < a.
std::vector<ui::GeoPoint> routeSlice(const std::vector<ui::GeoPoint>& points, int a, int b);
// The index of the point geodesically nearest to the position (lowest on a tie); none without points.
std::optional<int> findNearestRoutePoint(const std::vector<ui::GeoPoint>& points, const ui::GeoPoint& position);

// A saved route's points on the base map with its sections, a picked stretch, start and end
// markers and, when taps are enabled, the index of the route point nearest each tap.
class RouteMapWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    int height = 320;
    std::vector<SectionOverlay> sections;
    std::optional<int> selectionStartIndex;
    std::optional<int> selectionEndIndex;
    bool tapEnabled = false;
    std::function<void(int)> onPointTap;
  };
  enum Layer { baseLayer = 0, sectionsLayer, pickedLayer, markersLayer };

  RouteMapWidget(std::vector<ui::GeoPoint> points, Options options, SessionMapServices services, QWidget* parent = nullptr);

  void setSections(std::vector<SectionOverlay> sections);
  void setSelection(std::optional<int> startIndex, std::optional<int> endIndex);
  void setTapEnabled(bool enabled) { options_.tapEnabled = enabled; }
  void handleTap(const ui::GeoPoint& position);
  ui::MapView* mapView() const { return map_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void fitCamera();

  std::vector<ui::GeoPoint> points_;
  Options options_;
  SessionMapServices services_;
  ui::MapView* map_;
  bool fitted_ = false;
};

}  // namespace vadavuv::training
