#pragma once

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

namespace vadavuv::training {

// What the profile reads of a stored route point (metres, both optional).
struct RouteElevationPoint {
  std::optional<double> elevation;
  std::optional<double> distanceFromStart;
};

// A section's band on the profile, in kilometres from the route start.
struct ElevationSectionBand {
  double start = 0.0;
  double end = 0.0;
  QColor color;
};

// A band's kilometres from the distances of the points at the section's indices (0 outside the
// points or where a point has no distance).
ElevationSectionBand elevationBandFor(const std::vector<RouteElevationPoint>& points, int startIndex, int endIndex,
                                      const QColor& color);

// A saved route's elevation over distance with its sections as coloured bands: a display only,
// without axes, tooltip or interaction. Without a point that has both values it draws nothing
// and takes no space.
class RouteElevationGraph : public QWidget {
  Q_OBJECT

 public:
  struct DataPoint {
    double km = 0.0;
    double elevation = 0.0;
  };

  RouteElevationGraph(const std::vector<RouteElevationPoint>& points, std::vector<ElevationSectionBand> bands,
                      int height = 120, QWidget* parent = nullptr);

  // The points with both values, in order, distances in kilometres.
  static std::vector<DataPoint> buildData(const std::vector<RouteElevationPoint>& points);
  const std::vector<DataPoint>& data() const { return data_; }
  const std::vector<ElevationSectionBand>& bands() const { return bands_; }
  // Local x of a distance and y of an elevation.
  double xFor(double km) const;
  double yFor(double elevation) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<DataPoint> data_;
  std::vector<ElevationSectionBand> bands_;
  double minKm_ = 0, maxKm_ = 0, minEle_ = 0, maxEle_ = 0;
};

}  // namespace vadavuv::training
