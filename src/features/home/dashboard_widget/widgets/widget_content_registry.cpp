/*
 * Picks the content widget for a dashboard document by looking up the kind row of its view and
 * calling that row's factory. No view is handled by name here: what a view shows is decided by the
 * `content` entry of its row in the widget kinds table.
 */
#include "features/home/dashboard_widget/widgets/widget_content_registry.h"

#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::home {

QWidget* WidgetContentRegistry::buildWidgetContent(const DashboardWidgetServices& services,
                                                  ui::components::WidgetControllerRegistry& controllers,
                                                  const ui::VadavuvWidgetSpecV2& spec,
                                                   const WidgetContentCallbacks& callbacks,
                                                   const std::optional<QString>& controllerTag, bool isFullScreen,
                                                   QWidget* parent) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  // A row without a factory still yields a widget, so the tile shows an "unavailable" content
  // instead of a null pointer.
  if (!kind.content) return new UnavailableWidgetContent(parent);
  return kind.content(WidgetContentRequest{services, controllers, spec, callbacks, controllerTag, isFullScreen, parent});
}

}  // namespace vadavuv::home
