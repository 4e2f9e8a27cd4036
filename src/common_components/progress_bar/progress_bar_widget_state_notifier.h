#pragma once

#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/widget_state/widget_state_notifier.h"

#include <memory>
#include <optional>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::ui::components {

// The progress bar's view state. Throws when no progress-bar controller is registered under
// the widget's id.
class ProgressBarWidgetStateNotifier : public WidgetStateNotifier {
  Q_OBJECT

 public:
  ProgressBarWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec,
                                 QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  bool hasError() const { return hasError_; }
  const QString& errorMessage() const { return errorMessage_; }
  double value() const { return value_; }
  double progress() const { return progress_; }
  std::optional<double> target() const { return target_; }
  const std::optional<QString>& metric() const { return metric_; }
  ui::CalculationType calculationType() const { return calculationType_; }
  std::optional<ProgressWidgetType> progressType() const { return progressType_; }

  // The bar to draw: value, target, the metric as label and the widget's title; none until a
  // metric (not empty) and a target are set.
  std::optional<ProgressBarData> progressBarData() const;

 private:
  std::shared_ptr<ProgressBarController> controller_;
  bool isLoading_ = false;
  bool hasError_ = false;
  QString errorMessage_;
  double value_ = 0.0;
  double progress_ = 0.0;
  std::optional<double> target_;
  std::optional<QString> metric_;
  ui::CalculationType calculationType_ = ui::CalculationType::sum;
  std::optional<ProgressWidgetType> progressType_;
};

}  // namespace vadavuv::ui::components
