#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "vadavuv_ui_library/common/models/widget_enums.h"

#include <QString>

#include <optional>

namespace vadavuv::ui::components {

enum class ProgressWidgetType { linear, circular };

// What a drawn progress bar shows.
struct ProgressBarData {
  double value = 0.0;
  double target = 0.0;
  QString label{};
  QString title{};
  std::optional<QString> unit{};
};

inline constexpr const char* kProgressFailedMessage = "Failed to load progress data. Please try again.";

// The progress bar's controller: the state its notifier mirrors. The bar's own fetch comes with
// the bar.
class ProgressBarController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  explicit ProgressBarController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);

  // The value over the target; 0 when the target is 0 or absent.
  static double progressOf(double value, std::optional<double> target);

  Observable<ui::CalculationType> calculationType{ui::CalculationType::sum};
  Observable<std::optional<QString>> metric;
  Observable<std::optional<double>> target;
  Observable<double> currentValue{0.0};
  Observable<double> progress{0.0};
  Observable<std::optional<ProgressWidgetType>> progressType;
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;
};

}  // namespace vadavuv::ui::components
