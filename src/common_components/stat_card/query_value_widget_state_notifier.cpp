/*
 * Looks up the stat card's controller by the widget's id and ties six of its observables to the
 * fields behind the getters. The lookup sits in the initializer list because the mirror calls need
 * the controller.
 */
#include "common_components/stat_card/query_value_widget_state_notifier.h"

#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {

QueryValueWidgetStateNotifier::QueryValueWidgetStateNotifier(WidgetControllerRegistry& controllers,
                                                             const ui::VadavuvWidgetSpecV2& spec, QObject* parent)
    : WidgetStateNotifier(spec, parent),
      controller_(getWidgetController<TextQueryWidgetController>(controllers, spec.id)) {
  auto& c = *controller_;
  mirror(c.isLoading, isLoading_);
  mirror(c.hasError, hasError_);
  mirror(c.errorMessage, errorMessage_);
  mirror(c.metric, metric_);
  mirror(c.result, result_);
  mirror(c.dateRange, dateRange_);
}

}  // namespace vadavuv::ui::components

#include "moc_query_value_widget_state_notifier.cpp"
