/*
 * Draws a route's elevation profile as a filled curve over coloured section bands. The constructor
 * reduces the route points to those with both values and fixes the ranges of distance and
 * elevation once; xFor() and yFor() map these ranges to the current widget size at each paint, so
 * a resize needs no recalculation. Bands and curve share the same kilometre scale.
 */
#include "features/training/screens/components/map/route_elevation_graph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vadavuv::training {

namespace {
const QColor kBlue(0x3B, 0x82, 0xF6);
}

ElevationSectionBand elevationBandFor(const std::vector<RouteElevationPoint>& points, int startIndex, int endIndex,
                                      const QColor& color) {
  auto km = [&points](int i) {
    // The bounds are tested before the point is read, so any index may be passed. Points at 1500 m
    // and 4000 m give a band from 1.5 to 4.
    if (i < 0 || i >= int(points.size()) || !points[std::size_t(i)].distanceFromStart) return 0.0;
    return *points[std::size_t(i)].distanceFromStart / 1000.0;
  };
  return {km(startIndex), km(endIndex), color};
}

std::vector<RouteElevationGraph::DataPoint> RouteElevationGraph::buildData(const std::vector<RouteElevationPoint>& points) {
  std::vector<DataPoint> out;
  for (const auto& p : points) {
    if (p.distanceFromStart && p.elevation) out.push_back({*p.distanceFromStart / 1000.0, *p.elevation});
  }
  return out;
}

RouteElevationGraph::RouteElevationGraph(const std::vector<RouteElevationPoint>& points,
                                         std::vector<ElevationSectionBand> bands, int height, QWidget* parent)
    : QWidget(parent), data_(buildData(points)), bands_(std::move(bands)) {
  setObjectName(QStringLiteral("routeElevationGraph"));
  setAttribute(Qt::WA_TranslucentBackground);
  if (data_.empty()) {
    setFixedSize(0, 0);
    return;
  }
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Seeded from the first point, not from zero: elevations of 300 to 400 m would otherwise be
  // squeezed into the top quarter.
  minKm_ = maxKm_ = data_.front().km;
  minEle_ = maxEle_ = data_.front().elevation;
  for (const auto& d : data_) {
    minKm_ = std::min(minKm_, d.km);
    maxKm_ = std::max(maxKm_, d.km);
    minEle_ = std::min(minEle_, d.elevation);
    maxEle_ = std::max(maxEle_, d.elevation);
  }
  // The bands widen the distance range like plot bands on a numeric axis would.
  for (const auto& b : bands_) {
    minKm_ = std::min({minKm_, b.start, b.end});
    maxKm_ = std::max({maxKm_, b.start, b.end});
  }
}

double RouteElevationGraph::xFor(double km) const {
  // With a single distance the range is zero, so the middle is used instead of dividing by it.
  // Otherwise, on a range of 2 to 10 km and a width of 400, 4 km lies at 100.
  if (maxKm_ <= minKm_) return width() / 2.0;
  return (km - minKm_) / (maxKm_ - minKm_) * width();
}

double RouteElevationGraph::yFor(double elevation) const {
  // Headroom above the highest point so the top border stays visible.
  const double top = 4.0;
  // A flat route runs through the middle. With elevations of 100 to 200 m and a height of 120, 200
  // lies at y 4, 150 at 62 and 100 at 120.
  if (maxEle_ <= minEle_) return height() / 2.0;
  return top + (1.0 - (elevation - minEle_) / (maxEle_ - minEle_)) * (height() - top);
}

void RouteElevationGraph::paintEvent(QPaintEvent*) {
  if (data_.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& b : bands_) {
    QColor fill = b.color;
    fill.setAlphaF(0.3f);
    // A band may be given with its ends swapped; ordering them keeps the width from going
    // negative.
    const double x0 = xFor(std::min(b.start, b.end));
    const double x1 = xFor(std::max(b.start, b.end));
    p.setPen(QPen(b.color, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(x0, 0, std::max(0.0, x1 - x0), height() - 1));
  }
  QPainterPath top;
  top.moveTo(xFor(data_.front().km), yFor(data_.front().elevation));
  for (std::size_t i = 1; i < data_.size(); ++i) top.lineTo(xFor(data_[i].km), yFor(data_[i].elevation));
  // The area is a copy closed along the bottom edge, while the open line is stroked separately, so
  // the sides and the bottom get no border.
  QPainterPath area = top;
  area.lineTo(xFor(data_.back().km), height());
  area.lineTo(xFor(data_.front().km), height());
  area.closeSubpath();
  QColor fill = kBlue;
  fill.setAlphaF(0.25f);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(area);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(top);
}

}  // namespace vadavuv::training

#include "moc_route_elevation_graph.cpp"
