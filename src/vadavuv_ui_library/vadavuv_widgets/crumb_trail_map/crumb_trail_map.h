#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_location.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {

// The projection of a crumb trail onto a canvas: one scale for both axes (degrees, no latitude
// correction), the trail filling 80 % of the tighter side, centred, north up. A trail without
// extent in either direction has no finite scale: it is drawn as a dot in the canvas centre.
class CrumbTrailProjection {
 public:
  CrumbTrailProjection(const std::vector<CrumbTrailLocation>& locations, const QSizeF& canvas);
  QPointF toCanvas(const CrumbTrailLocation& location) const;
  // True when all locations coincide.
  bool isPoint() const { return point_; }

 private:
  double minLat_ = 0, minLon_ = 0, lonSpan_ = 0, latSpan_ = 0, scale_ = 0;
  QSizeF canvas_;
  bool point_ = true;
};

// A session's GPS track as a small line drawing without tiles (a table cell, a dialog's list
// entry): the line in `color`, a green dot at the start and a red one at the end. With no
// locations it draws nothing and takes no space.
class CrumbTrailMap : public QWidget {
  Q_OBJECT

 public:
  CrumbTrailMap(std::shared_ptr<const std::vector<CrumbTrailLocation>> locations, QColor color, double strokeWidth,
                QWidget* parent = nullptr);

  // Repaints only when the list object or the colour changes.
  void setLocations(std::shared_ptr<const std::vector<CrumbTrailLocation>> locations);
  void setColor(const QColor& color);
  int repaintRequests() const { return repaints_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updatePolicy();
  std::shared_ptr<const std::vector<CrumbTrailLocation>> locations_;
  QColor color_;
  double strokeWidth_;
  int repaints_ = 0;
};

// Paints the trail on a canvas of `size` (exposed for tests and for painting into images).
void paintCrumbTrail(QPainter& painter, const QSizeF& size, const std::vector<CrumbTrailLocation>& locations,
                     const QColor& color, double strokeWidth);

}  // namespace vadavuv::ui
