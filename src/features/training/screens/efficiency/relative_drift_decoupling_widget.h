#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

// About a hundred points evenly spread over the list, plus its last; lists of 100 or fewer as they are.
std::vector<RelativeDriftDataPoint> downsampleDriftPoints(const std::vector<RelativeDriftDataPoint>& points);
// Elapsed seconds as "m:ss" (125 -> "2:05"); text that is no number gives "".
QString formatDriftDuration(const QString& secondsText);
// Red above 5 points, orange above 2, else green.
QColor driftColor(double drift);

// The final power % of FTP and heart rate % of maximum, the drift with its rating, and both
// smoothed series over elapsed time.
class RelativeDriftDecouplingWidget : public QWidget {
  Q_OBJECT
 public:
  RelativeDriftDecouplingWidget(const RelativeDriftDecouplingResult& result, int height, QWidget* parent = nullptr);
  ui::ChartView* chart() const { return chart_; }

 private:
  ui::ChartView* chart_ = nullptr;
};

}  // namespace vadavuv::training
