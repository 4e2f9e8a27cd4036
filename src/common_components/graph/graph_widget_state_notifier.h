/*
 * Holds a chart controller together with a local copy of its state: loading and error flags,
 * configuration, series, range, correlations and failed domains. A view reads the getters after a
 * change notification and does not touch the controller's observables itself.
 */
#pragma once

#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/widget_state/widget_state_notifier.h"

#include <memory>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::ui::components {

// The chart's view state. `tag` is the controller's tag: the widget id, or the content's own
// (a preview's). Throws when no chart controller is registered under it.
class GraphWidgetStateNotifier : public WidgetStateNotifier {
  Q_OBJECT

 public:
  GraphWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec, const QString& tag,
                           QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  bool hasData() const { return hasData_; }
  bool hasError() const { return hasError_; }
  const QString& errorMessage() const { return errorMessage_; }
  const ui::GraphConfiguration& configuration() const { return configuration_; }
  // Returned by reference, so a caller that needs the series beyond the next update must copy
  // them.
  const std::vector<ui::VadavuvVariableWithData>& seriesWithData() const { return seriesWithData_; }
  const DateTimeRange& dateRange() const { return dateRange_; }
  const Json& correlationData() const { return correlationData_; }
  const QStringList& failedDomains() const { return failedDomains_; }

  // Gives access to what is not mirrored, such as the controller's clock.
  const std::shared_ptr<GraphWithDataQueryController>& controller() const { return controller_; }

 private:
  // Shared ownership keeps the controller alive for as long as this notifier exists.
  std::shared_ptr<GraphWithDataQueryController> controller_;
  bool isLoading_ = false;
  bool hasData_ = false;
  bool hasError_ = false;
  QString errorMessage_;
  ui::GraphConfiguration configuration_;
  std::vector<ui::VadavuvVariableWithData> seriesWithData_;
  DateTimeRange dateRange_;
  Json correlationData_;
  QStringList failedDomains_;
};

}  // namespace vadavuv::ui::components
