#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/clock_graph/clock_graph_sleep_adapter.h"
#include "common_components/query/metric_query_runner.h"
#include "utils/date_time_range.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"

#include <memory>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

inline constexpr const char* kClockGraphFailedMessage = "Failed to load clock graph data. Please try again.";

// The configuration a widget document asks for; defaults (no view mode) for another view.
ui::ClockGraphConfiguration clockGraphConfigFromSpec(const ui::VadavuvWidgetSpecV2& spec);
// The legend of a data list: one entry per label with its first item's colour and average time.
std::vector<ui::ClockGraphLegendItem> clockGraphLegendFor(const std::vector<ui::ClockGraphData>& data);

// The clock graph's controller: queries the sleep metrics its view mode needs, turns every sleep
// into points or ranges, adds a density curve per label and, when there are two or more,
// 30-minute clusters. Without a sleep reader in the engine the result is empty.
class ClockGraphWithQueryController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  explicit ClockGraphWithQueryController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  ClockGraphWithQueryController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                WidgetQueryOptions options = {}, SleepRowReader readSleep = clockGraphSleepFromRow,
                                QObject* parent = nullptr);

  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;

  // The filters the query gets: the widget's and, with an integration chosen, one on it.
  std::vector<ui::VadavuvFilter> queryFilters() const;

  Observable<ui::ClockGraphConfiguration> config;
  Observable<std::vector<ui::VadavuvFilter>> filters;
  Observable<DateTimeRange> dateRange;
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;
  Observable<std::vector<ui::ClockGraphLegendItem>> legendItems;
  Observable<std::vector<ui::ClockGraphData>> data;

 Q_SIGNALS:
  void fetchFinished();

 private:
  void applyScope(const ui::VadavuvWidgetSpecV2& spec);
  void finishStructured(const MetricQueryOutcome& outcome, ui::ClockGraphConfiguration queried);
  void calculateClusteringStatistics();

  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  WidgetQueryOptions options_;
  SleepRowReader readSleep_;
};

}  // namespace vadavuv::ui::components
