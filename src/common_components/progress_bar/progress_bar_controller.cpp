#include "common_components/progress_bar/progress_bar_controller.h"

namespace vadavuv::ui::components {

ProgressBarController::ProgressBarController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent) {}

double ProgressBarController::progressOf(double value, std::optional<double> target) {
  if (!target || *target == 0.0) return 0.0;
  return value / *target;
}

}  // namespace vadavuv::ui::components
