/*
 * Mirrors a progress controller's observables into plain members and builds from them the data a
 * progress bar draws. The controller is looked up in the registry by the spec's id.
 */
#include "common_components/progress_bar/progress_bar_widget_state_notifier.h"

#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {

namespace {
// NaN is never the same as anything, so two NaN reports in a row both notify.
bool sameNumber(double a, double b) { return a == b; }
}  // namespace

ProgressBarWidgetStateNotifier::ProgressBarWidgetStateNotifier(WidgetControllerRegistry& controllers,
                                                               const ui::VadavuvWidgetSpecV2& spec, QObject* parent)
    : WidgetStateNotifier(spec, parent),
      controller_(getWidgetController<ProgressBarController>(controllers, spec.id)) {
  auto& c = *controller_;
  mirror(c.isLoading, isLoading_);
  mirror(c.hasError, hasError_);
  mirror(c.errorMessage, errorMessage_);
  // The two computed numbers are compared through sameNumber, which settles what a repeated NaN
  // does.
  mirror(c.currentValue, value_, sameNumber);
  mirror(c.progress, progress_, sameNumber);
  mirror(c.target, target_);
  mirror(c.metric, metric_);
  mirror(c.calculationType, calculationType_);
  mirror(c.progressType, progressType_);
}

// Gives no data without a metric or a target. A target of 0 is present and does give data. The
// metric's key serves as the label, and the unit stays empty.
std::optional<ProgressBarData> ProgressBarWidgetStateNotifier::progressBarData() const {
  if (!metric_ || metric_->isEmpty() || !target_) return std::nullopt;
  return ProgressBarData{value_, *target_, *metric_, spec().title, std::nullopt};
}

}  // namespace vadavuv::ui::components

#include "moc_progress_bar_widget_state_notifier.cpp"
