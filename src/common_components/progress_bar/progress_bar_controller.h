#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "utils/json.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

enum class ProgressWidgetType { linear, circular };

// What a drawn progress bar shows.
struct ProgressBarData {
  double value = 0.0;
  double target = 0.0;
  QString label{};
  QString title{};
  std::optional<QString> unit{};
  // The unit takes no part.
  bool operator==(const ProgressBarData& o) const {
    return value == o.value && target == o.target && label == o.label && title == o.title;
  }
  Json toMap() const;
  QString toString() const;
};

inline constexpr const char* kProgressFailedMessage = "Failed to load progress data. Please try again.";

// The metric's rows combined by the calculation type (cumulative: one row's own value, several
// rows' sum).
double computeProgressValue(const std::vector<Json>& rows, const QString& metric, ui::CalculationType type);

// The progress widget's controller: one metric over the widget's range against a target.
class ProgressBarController : public AbstractVadavuvWidgetController, public FilterableMixin {
  Q_OBJECT

 public:
  // Without an engine nothing is ever queried.
  explicit ProgressBarController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  ProgressBarController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                        WidgetQueryOptions options = {}, QObject* parent = nullptr);

  // The value over the target; 0 when the target is 0 or absent.
  static double progressOf(double value, std::optional<double> target);

  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;
  void handleDataResult(const std::vector<Json>& rows);

  Observable<ui::CalculationType> calculationType{ui::CalculationType::sum};
  Observable<std::optional<QString>> metric;
  Observable<std::optional<double>> target;
  Observable<double> currentValue{0.0};
  Observable<double> progress{0.0};
  Observable<std::optional<ProgressWidgetType>> progressType;
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;
  // Why the query failed (a cycle among custom metrics, a formula that is not valid), shown
  // under the error message; empty when there is no error.
  Observable<QString> errorReason;

 Q_SIGNALS:
  void fetchFinished();

 private:
  void finish();

  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  WidgetQueryOptions options_;
};

}  // namespace vadavuv::ui::components
