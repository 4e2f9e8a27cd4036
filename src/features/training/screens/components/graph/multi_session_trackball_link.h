#pragma once

#include "features/training/screens/components/graph/multi_session_graph_types.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// The chart's trackball as the provider drives it for an outside hover.
class MultiSessionTrackball {
 public:
  virtual ~MultiSessionTrackball() = default;
  virtual void showAtPixel(const QPointF& pixel) = 0;
  virtual void hide() = 0;
};

// Converts a chart point of one drawn series into a pixel position of its chart.
class MultiSessionSeriesMapper {
 public:
  virtual ~MultiSessionSeriesMapper() = default;
  virtual std::optional<QPointF> toPixel(double x, double y) const = 0;
};

// The comparison chart's trackball and its series' mappers, held weakly: a chart that goes away
// leaves nothing that would be called.
class MultiSessionTrackballLink {
 public:
  void registerTrackball(std::shared_ptr<MultiSessionTrackball> trackball);
  void registerChartController(const QString& seriesKey, std::shared_ptr<MultiSessionSeriesMapper> mapper);
  // The trackball at the session's sample nearest to `time` in the drawn series.
  void showAt(const std::vector<MultiSessionSeries>& series, const QString& sessionId, const DateTime& time) const;
  void hide() const;

 private:
  std::weak_ptr<MultiSessionTrackball> trackball_;
  std::vector<std::pair<QString, std::weak_ptr<MultiSessionSeriesMapper>>> seriesControllers_;
};

}  // namespace vadavuv::training
