#pragma once

#include "features/training/screens/components/elevation_profile_data.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::training {

// A session's altitude over time as a filled area without axes. Under the pointer it labels the
// altitude and reports the time; leaving reports none.
class ElevationProfileGraph : public QWidget {
  Q_OBJECT

 public:
  using HoverCallback = std::function<void(std::optional<DateTime>)>;

  ElevationProfileGraph(const TrainingSession& session, int height, HoverCallback onHoverTimeChanged,
                        QWidget* parent = nullptr);

  const std::vector<ElevationRow>& rows() const { return rows_; }
  const std::optional<ElevationAxis>& axis() const { return axis_; }
  // The time at a local x, none outside the chart or without a time range.
  std::optional<DateTime> timeAtX(double x) const;
  // The marker's altitude as drawn: whole metres, or feet for a user who reads miles.
  QString markerText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::optional<QPointF> pixelFor(const DateTime& time, double altitude) const;
  void hoverAt(const QPointF& position);

  std::vector<ElevationRow> rows_;
  std::optional<ElevationAxis> axis_;
  qint64 startUs_ = 0;
  qint64 endUs_ = 0;
  bool utc_ = true;
  HoverCallback onHover_;
  std::optional<QPointF> markerPosition_;
  std::optional<double> markerElevation_;
};

}  // namespace vadavuv::training
