#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_variable_with_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

inline constexpr const char* kGraphLoadFailedMessage = "Failed to load graph data. Please try again.";

// The controller behind a dashboard chart: derives the chart configuration and date range from
// the widget document, fetches the rows of every series through the metric query engine
// (one shared query for the series that share the chart's filters and range, one more for each
// series or child with its own), processes them into series and computes the correlations.
class GraphWithDataQueryController : public AbstractVadavuvWidgetController, public FilterableMixin {
  Q_OBJECT

 public:
  // As the other tiles' queries take them: the ranges resolve against `now`, else the clock
  // (the dashboard's, which a journey pins), else the wall clock.
  using Options = WidgetQueryOptions;

  GraphWithDataQueryController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> query,
                               Options options);
  GraphWithDataQueryController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> query);
  ~GraphWithDataQueryController() override;

  // Updates itself with its widget document once the event loop turns (so the tile that
  // registered it is drawn first).
  void onInit() override;
  // Does nothing unless the widget document shows a chart.
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  // What its ranges resolve against ("this year"): the options' time or clock, else the wall clock.
  QDateTime now() const;
  // A fetch asked for while one runs is skipped.
  void fetchData() override;

  std::vector<ui::VadavuvFilter> getEffectiveFilters() const;
  bool isFetching() const { return isFetching_; }

  Observable<ui::GraphConfiguration> configuration;
  Observable<DateTimeRange> dateRange;
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;
  Observable<bool> hasData{false};
  Observable<std::vector<ui::VadavuvVariableWithData>> seriesWithData;
  // Empty, or "correlationMatrix", "selectedMetrics", "mode", "variableColors",
  // "allVariableNames" and "variableDataPoints" (NaN written as null).
  Observable<Json> correlationData{Json::object()};
  // Domains whose reader failed in the last fetch ("sleep: ..."); their series are empty, the
  // others are drawn.
  Observable<QStringList> queryErrors;

 Q_SIGNALS:
  // A fetch ended (also one that failed or had nothing to fetch).
  void fetchFinished();

 private:
  struct Plan;
  struct Results;
  void finishFetch(const Plan& plan, Results results);
  void calculateCorrelationData();
  void endFetch();

  std::shared_ptr<const core::VadavuvMetricQuery> query_;
  Options options_;
  bool isFetching_ = false;
};

// The range widened over the own time ranges of every variable in the variables' trees.
DateTimeRange expandDateRangeForMetrics(const DateTimeRange& range, const std::vector<ui::VadavuvVariable>& variables,
                                        const QDateTime& now);
// A copy of the row that also holds the value of the variable's metric (and its running total)
// under the variable's own key, so two children of one metric sit apart in a composite.
Json aliasRawDataForVariable(const Json& row, const ui::VadavuvVariable& variable);

}  // namespace vadavuv::ui::components
