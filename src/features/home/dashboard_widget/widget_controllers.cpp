/*
 * Answers what callers ask about a view's controller from that view's row in the widget kind
 * table, so views are not told apart by name here.
 */
#include "features/home/dashboard_widget/widget_controllers.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::home {

using ui::WidgetView;

bool viewHasTileController(WidgetView view) { return widgetKind(view).tileController; }

bool viewNeedsPreviewController(WidgetView view) {
  const WidgetKindRow& kind = widgetKind(view);
  return kind.tileController || kind.controller != nullptr;
}

bool canMakeWidgetController(const DashboardWidgetServices& services, WidgetView view) {
  const WidgetKindRow& kind = widgetKind(view);
  return kind.canMakeController && kind.canMakeController(services);
}

WidgetControllerPtr createWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                  const ui::VadavuvWidgetSpecV2& spec) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  if (!kind.controller) return nullptr;
  // With neither registry nor tag the factory builds a fresh controller; it still gives null when
  // a service it needs is absent.
  return kind.controller(services, nullptr, spec, nullptr);
}

}  // namespace vadavuv::home
