/*
 * Links several charts so that a hover on one is published to the others through a bus.
 * addTrackball() files a chart under an id and wires its signals: entering and leaving set and
 * clear the active chart, and a trackball move becomes a hover event. Two maps with the same keys
 * record the joined charts and must be filled and erased together. A chart leaves through its
 * destroyed signal or through onClose(), which the destructor also runs.
 */
#include "features/sleep/screens/charts/sleep_charts_controller.h"

#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QDateTime>

#include <cmath>

namespace vadavuv::sleep {

// Without a bus from the caller the controller makes its own, so the other methods use bus_
// without a null test.
SleepChartsController::SleepChartsController(std::shared_ptr<ui::ChartHoverBus> bus, QObject* parent)
    : QObject(parent), bus_(bus ? std::move(bus) : std::make_shared<ui::ChartHoverBus>()) {}

SleepChartsController::~SleepChartsController() { onClose(); }

void SleepChartsController::addTrackball(const QString& chartId, ui::ChartView* chart) {
  if (!chart) return;
  auto it = charts_.find(chartId);
  if (it != charts_.end() && it->second == chart) return;  // joined already
  // The earlier chart of this id must stop reporting here, or both would publish under one id.
  if (it != charts_.end() && it->second) disconnect(it->second, nullptr, this, nullptr);
  charts_[chartId] = chart;
  chartObjects_[chartId] = chart;
  bus_->subscribe(ui::ChartSubscription{chartId, ui::ChartAxisType::dateTime, chart, std::nullopt, std::nullopt});
  connect(chart, &QObject::destroyed, this, &SleepChartsController::chartDestroyed);
  connect(chart, &ui::ChartView::pointerEntered, this, [this, chartId] { handleChartTouchDown(chartId); });
  connect(chart, &ui::ChartView::pointerLeft, this, [this, chartId] { handleChartTouchUp(chartId); });
  // The handler reads the chart through a guarded pointer. With the chart gone, or no finite first
  // value, y stays 0 and the moment is still published.
  QPointer<ui::ChartView> guard(chart);
  connect(chart, &ui::ChartView::trackballMoved, this, [this, chartId, guard](double x) {
    double y = 0.0;
    if (guard) {
      if (const auto info = guard->trackballInfo(); info && !info->values.empty() && std::isfinite(info->values.front().y))
        y = info->values.front().y;
    }
    handleTrackballPositionChanging(chartId, x, y);
  });
}

void SleepChartsController::handleChartTouchDown(const QString& chartId) { bus_->setActiveChart(chartId); }

void SleepChartsController::handleChartTouchUp(const QString& chartId) { bus_->clearActiveChart(chartId); }

void SleepChartsController::handleTrackballPositionChanging(const QString& chartId, double xMilliseconds, double y) {
  // A NaN or infinite x has no integer value to cast to, so the event is dropped; a bad y is
  // merely replaced by 0.
  if (!std::isfinite(xMilliseconds)) return;
  ui::ChartHoverEvent event;
  event.sourceChartId = chartId;
  event.axisType = ui::ChartAxisType::dateTime;
  event.xValue = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xMilliseconds));
  event.yValue = std::isfinite(y) ? y : 0.0;
  bus_->publishHover(std::move(event));
}

void SleepChartsController::chartDestroyed(QObject* chart) {
  for (auto it = charts_.begin(); it != charts_.end();) {
    // A null pointer is this chart too: QPointer clears before `destroyed` reaches us. Neither
    // pointer is read as a chart: isNull() and the object it was.
    if (it->second.isNull() || chartObjects_[it->first] == chart) {
      // Only the destroyed chart's own subscription goes (the bus has dropped it itself when
      // it was told first); a newer chart of the id keeps its.
      const auto sub = bus_->subscriber(it->first);
      if (sub && sub->chart.isNull()) bus_->unsubscribe(it->first);
      chartObjects_.erase(it->first);
      it = charts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SleepChartsController::onClose() {
  for (const auto& [id, chart] : charts_) {
    if (chart) disconnect(chart, nullptr, this, nullptr);
    const auto sub = bus_->subscriber(id);
    // The bus can be shared, so a subscription goes only if its chart is gone or is the one joined
    // here; another live chart under the same id stays subscribed.
    if (sub && (!sub->chart || sub->chart.data() == chart.data())) bus_->unsubscribe(id);
  }
  charts_.clear();
  chartObjects_.clear();
}

}  // namespace vadavuv::sleep

#include "moc_sleep_charts_controller.cpp"
