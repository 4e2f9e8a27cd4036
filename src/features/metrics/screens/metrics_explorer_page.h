#pragma once

#include "common_components/controller_utils/observable.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::ui {
class ChartHoverBus;
class VadavuvWidgetTimeRangePickerWithSettings;
}  // namespace vadavuv::ui
namespace vadavuv::ui::components {
class DataGraphWithControlButtons;
}

namespace vadavuv::metrics {

class MetricsPageController;

// The metrics page: a page time range, "Add graph", and one graph frame per graph of the page's
// controller, each with its own controls, chart and metric list. The controller (and with it
// the graphs) lives in the registry and outlives the page.
class MetricsExplorerPage : public QWidget {
  Q_OBJECT

 public:
  // The frames' charts do not take part in the hover bus.
  MetricsExplorerPage(ServiceRegistry& registry, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                      ui::ChartHoverBus* hoverBus, QWidget* parent = nullptr);
  ~MetricsExplorerPage() override;

  // The graphs a page starts with.
  static constexpr const char* kDistanceChartTag = "metrics_explorer_daily_distance";
  static constexpr const char* kDurationChartTag = "metrics_explorer_daily_duration";

  std::shared_ptr<MetricsPageController> controller() const { return controller_; }
  std::vector<ui::components::DataGraphWithControlButtons*> frames() const;
  ui::VadavuvWidgetTimeRangePickerWithSettings* timeRangePicker() const { return picker_; }
  // Brings the frames in line with the controller now (it happens on its own one event later).
  void syncFrames();

 private:
  void queueSync();
  void showAddToDashboardDialog(const QString& graphId);

  struct Shown {
    QPointer<ui::components::DataGraphWithControlButtons> frame;
    int dataVersion = -1;
  };

  ServiceRegistry& registry_;
  std::shared_ptr<MetricsPageController> controller_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* framesLayout_ = nullptr;
  ui::VadavuvWidgetTimeRangePickerWithSettings* picker_ = nullptr;
  std::map<QString, Shown> shown_;
  bool syncQueued_ = false;
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace vadavuv::metrics
