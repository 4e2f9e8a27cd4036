/*
 * Resolves the chart controller for a tag and copies its observable values into plain members, so
 * a view can read one consistent set of getters.
 */
#include "common_components/graph/graph_widget_state_notifier.h"

#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {

GraphWidgetStateNotifier::GraphWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec,
                                                   const QString& tag, QObject* parent)
    : WidgetStateNotifier(spec, parent), controller_(getWidgetController<GraphWithDataQueryController>(controllers, tag)) {
  // The fields' default initialisers have run before this body, so they cannot overwrite a
  // mirrored value. If the lookup in the initialiser list throws, no mirror is set up.
  auto& c = *controller_;
  mirror(c.isLoading, isLoading_);
  mirror(c.hasData, hasData_);
  mirror(c.hasError, hasError_);
  mirror(c.errorMessage, errorMessage_);
  mirror(c.configuration, configuration_);
  mirror(c.seriesWithData, seriesWithData_);
  mirror(c.dateRange, dateRange_);
  mirror(c.correlationData, correlationData_);
  mirror(c.failedDomains, failedDomains_);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_widget_state_notifier.cpp"
