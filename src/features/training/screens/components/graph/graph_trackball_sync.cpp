/*
 * Links the charts of one graph so that the hovered one drives the rest. Entering a chart marks it
 * as the leader; its trackball moves then go to the hover callback and to the bus the charts are
 * subscribed to. Leaving clears the mark and starts a timer, which hides the trackballs unless
 * another chart has taken the lead by then.
 */
#include "features/training/screens/components/graph/graph_trackball_sync.h"

#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"

namespace vadavuv::training {

GraphTrackballSync::GraphTrackballSync(QObject* parent)
    : QObject(parent), bus_(std::make_unique<ui::ChartHoverBus>()) {
  hideTimer_.setSingleShot(true);
  hideTimer_.setInterval(100);
  connect(&hideTimer_, &QTimer::timeout, this, &GraphTrackballSync::hideIfNoneActive);
}

// Defined here because the header only forward-declares ChartHoverBus, and the unique_ptr needs
// the complete type to delete it.
GraphTrackballSync::~GraphTrackballSync() = default;

void GraphTrackballSync::addChart(const QString& chartId, ui::ChartView* chart) {
  if (!chart) return;
  charts_[chartId] = chart;
  // Leaves an existing flag alone, so registering a new chart under an active id keeps that id
  // active.
  activeCharts_.try_emplace(chartId, false);
  // The graph hides the trackballs itself, so the charts keep theirs when the pointer leaves.
  chart->setTrackballHideDelay(-1);
  bus_->subscribe({chartId, ui::ChartAxisType::numeric, chart, std::nullopt, std::nullopt});
  connect(chart, &ui::ChartView::pointerEntered, this, [this, chartId] { handleChartTouchDown(chartId); });
  connect(chart, &ui::ChartView::pointerLeft, this, [this, chartId] { handleChartTouchUp(chartId); });
  connect(chart, &ui::ChartView::trackballMoved, this,
          [this, chartId](double x) { handleTrackballPositionChanging(chartId, x); });
  connect(chart, &QObject::destroyed, this, [this, chartId, chart] {
    auto it = charts_.find(chartId);
    // The id may belong to a newer chart by now, and that entry must stay. The old pointer is
    // compared, never dereferenced.
    if (it != charts_.end() && (!it->second || it->second.data() == chart)) {
      charts_.erase(it);
      activeCharts_.erase(chartId);
    }
  });
}

void GraphTrackballSync::clearControllers() {
  // Disconnected first, so charts that live on no longer reach this object.
  for (auto& [id, chart] : charts_)
    if (chart) disconnect(chart, nullptr, this, nullptr);
  charts_.clear();
  activeCharts_.clear();
  bus_->onClose();
}

bool GraphTrackballSync::isActive(const QString& chartId) const {
  auto it = activeCharts_.find(chartId);
  return it != activeCharts_.end() && it->second;
}

void GraphTrackballSync::handleChartTouchDown(const QString& chartId) {
  for (auto& [id, flag] : activeCharts_) flag = id == chartId;
  bus_->setActiveChart(chartId);
}

void GraphTrackballSync::handleChartTouchUp(const QString& chartId) {
  if (auto it = activeCharts_.find(chartId); it != activeCharts_.end()) it->second = false;
  // Restarts a running countdown, so the delay counts from the latest leave.
  hideTimer_.start();
}

void GraphTrackballSync::hideIfNoneActive() {
  for (const auto& [id, flag] : activeCharts_)
    if (flag) return;
  for (auto& [id, chart] : charts_)
    if (chart) chart->hideTrackball();
}

void GraphTrackballSync::handleTrackballPositionChanging(const QString& chartId, double x) {
  // Moves of charts that do not lead stop here, so a follower's move is not published back to the
  // others.
  if (!isActive(chartId)) return;
  const auto ms = static_cast<qint64>(x);
  // The callback gets whole milliseconds as microseconds (1500.7 becomes 1,500,000), while the bus
  // gets x unrounded.
  if (onHover_) onHover_(DateTime::fromMicroseconds(ms * 1000, utc_));
  bus_->publishHover({chartId, ui::ChartAxisType::numeric, x, 0.0});
}

}  // namespace vadavuv::training

#include "moc_graph_trackball_sync.cpp"
