#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <memory>
#include <optional>

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

// What a stat card queries.
struct QueryValueMetric {
  QString metric{};
  ui::CalculationType calculationType = ui::CalculationType::sum;
  ui::CalculationTimeType calculationTimeType = ui::CalculationTimeType::daily;
  bool operator==(const QueryValueMetric&) const = default;
  Json toMap() const;
  QString toString() const;
};

// A stat card's answer: the value and how many items it was computed from.
struct TextQueryVariableResult {
  Json resultValue{};
  qint64 itemCountForResult = 0;
  bool operator==(const TextQueryVariableResult&) const = default;
  Json toMap() const;
  QString toString() const;
};

inline constexpr const char* kTextQueryFailedMessage = "Failed to load data. Please try again.";

// The period totals of the metric (per local day, Monday-based week or month, in order of first
// appearance) combined by the calculation type; the count is the rows holding a value. Raises
// when a row with a value has no readable date.
TextQueryVariableResult computeTextQueryResult(const std::vector<Json>& rows, const QueryValueMetric& metric);

// The stat card's controller: one metric over the widget's range, merged per day by the engine,
// then combined over periods.
class TextQueryWidgetController : public AbstractVadavuvWidgetController, public FilterableMixin {
  Q_OBJECT

 public:
  // Without an engine nothing is ever queried (the notifier tests drive the fields themselves).
  explicit TextQueryWidgetController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  TextQueryWidgetController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                            WidgetQueryOptions options = {}, QObject* parent = nullptr);

  // Updates itself with its document once the event loop turns.
  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;

  Observable<QueryValueMetric> metric;
  Observable<std::optional<TextQueryVariableResult>> result;
  Observable<DateTimeRange> dateRange;  // the last 30 days up to now at first
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;

 Q_SIGNALS:
  void fetchFinished();

 private:
  void handleOutcome(const MetricQueryOutcome& outcome, const QueryValueMetric& queried);

  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  WidgetQueryOptions options_;
};

}  // namespace vadavuv::ui::components
