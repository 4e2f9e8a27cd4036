#pragma once

#include "utils/date_time.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace vadavuv::ui {
class ChartView;
class ChartHoverBus;
}  // namespace vadavuv::ui

namespace vadavuv::training {

// Keeps the trackballs of one session graph's charts (the single or stacked charts and the
// selection's mini chart) on the same time: the chart under the pointer leads, the others
// follow on the next event-loop turn; all hide 100 ms after the pointer leaves the last one.
// Charts register by id and drop out when they are destroyed.
class GraphTrackballSync : public QObject {
  Q_OBJECT

 public:
  explicit GraphTrackballSync(QObject* parent = nullptr);
  ~GraphTrackballSync() override;

  // Receives the time under the leading chart's trackball.
  void setHoverCallback(std::function<void(const DateTime&)> callback) { onHover_ = std::move(callback); }
  // The time base of the charts' x values (milliseconds since the epoch).
  void setUtc(bool utc) { utc_ = utc; }

  void addChart(const QString& chartId, ui::ChartView* chart);
  void clearControllers();
  bool isActive(const QString& chartId) const;

  void handleChartTouchDown(const QString& chartId);
  void handleChartTouchUp(const QString& chartId);
  void handleTrackballPositionChanging(const QString& chartId, double x);
  // What runs 100 ms after a touch-up: hides every trackball unless some chart is active.
  void hideIfNoneActive();
  QTimer& hideTimer() { return hideTimer_; }

 private:
  std::unique_ptr<ui::ChartHoverBus> bus_;
  std::map<QString, QPointer<ui::ChartView>> charts_;
  std::map<QString, bool> activeCharts_;
  std::function<void(const DateTime&)> onHover_;
  QTimer hideTimer_;
  bool utc_ = true;
};

}  // namespace vadavuv::training
