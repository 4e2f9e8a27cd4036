/*
 * Gives the stat card's view a read-only picture of its controller: the constructor finds the
 * controller, and the getters return the fields mirrored from it without asking the controller
 * again.
 */
#pragma once

#include "common_components/stat_card/text_query_widget_controller.h"
#include "common_components/widget_state/widget_state_notifier.h"

#include <memory>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::ui::components {

// The stat card's view state. Throws when no stat-card controller is registered under the
// widget's id.
class QueryValueWidgetStateNotifier : public WidgetStateNotifier {
  Q_OBJECT

 public:
  // The registry is needed only during construction; no reference to it is kept.
  QueryValueWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec,
                                QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  bool hasError() const { return hasError_; }
  const QString& errorMessage() const { return errorMessage_; }
  const QueryValueMetric& metric() const { return metric_; }
  const std::optional<TextQueryVariableResult>& result() const { return result_; }
  const DateTimeRange& dateRange() const { return dateRange_; }

 private:
  // Shared ownership keeps the controller alive for as long as this notifier exists, even if the
  // registry lets go of it.
  std::shared_ptr<TextQueryWidgetController> controller_;
  bool isLoading_ = false;
  bool hasError_ = false;
  QString errorMessage_;
  QueryValueMetric metric_;
  std::optional<TextQueryVariableResult> result_;
  DateTimeRange dateRange_;
};

}  // namespace vadavuv::ui::components
