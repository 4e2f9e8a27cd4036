#pragma once

#include <QWidget>

#include <memory>

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::ui {
class ChartHoverBus;
}

namespace vadavuv::metrics {

// The metrics page: charts of daily training figures over the last 90 days, drawn from the
// metric query engine, their trackballs kept in step on the hover bus. Each chart's controller
// is registered under its own tag and outlives the page.
class MetricsExplorerPage : public QWidget {
  Q_OBJECT

 public:
  MetricsExplorerPage(ServiceRegistry& registry, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                      ui::ChartHoverBus* hoverBus, QWidget* parent = nullptr);

  static constexpr const char* kDistanceChartTag = "metrics_explorer_daily_distance";
  static constexpr const char* kDurationChartTag = "metrics_explorer_daily_duration";
};

}  // namespace vadavuv::metrics
