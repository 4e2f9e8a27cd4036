#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "vadavuv_ui_library/common/models/widget_enums.h"

#include <QString>

#include <optional>

namespace vadavuv::ui::components {

// What a stat card queries.
struct QueryValueMetric {
  QString metric{};
  ui::CalculationType calculationType = ui::CalculationType::sum;
  ui::CalculationTimeType calculationTimeType = ui::CalculationTimeType::daily;
  bool operator==(const QueryValueMetric&) const = default;
};

// A stat card's answer: the value and how many items it was computed from.
struct TextQueryVariableResult {
  Json resultValue{};
  qint64 itemCountForResult = 0;
  bool operator==(const TextQueryVariableResult&) const = default;
};

inline constexpr const char* kTextQueryFailedMessage = "Failed to load data. Please try again.";

// The stat card's controller: the state its notifier mirrors. The card's own fetch comes with
// the card.
class TextQueryWidgetController : public AbstractVadavuvWidgetController, public FilterableMixin {
  Q_OBJECT

 public:
  explicit TextQueryWidgetController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);

  Observable<QueryValueMetric> metric;
  Observable<std::optional<TextQueryVariableResult>> result;
  Observable<DateTimeRange> dateRange;  // the last 30 days up to now at first
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;
};

}  // namespace vadavuv::ui::components
