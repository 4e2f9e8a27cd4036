#include "features/home/dashboard_widget/widget_controllers.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::home {

using ui::WidgetView;

db::DomainType listWidgetDomainTypeFromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  QString compared;
  if (const auto* query = spec.data.analyticsQuery()) {
    compared = query->dataset.value_or(QString());
  } else if (const auto* selection = spec.data.entitySelection()) {
    compared = selection->source;
  }
  return compared.toLower() == QLatin1String("sleep") ? db::DomainType::sleep : db::DomainType::training;
}

bool viewHasTileController(WidgetView view) { return widgetKind(view).tileController; }

bool viewNeedsPreviewController(WidgetView view) {
  const WidgetKindRow& kind = widgetKind(view);
  return kind.tileController || kind.controller != nullptr;
}

WidgetControllerPtr getOrCreateWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                      ui::components::WidgetControllerRegistry& controllers,
                                                      const ui::VadavuvWidgetSpecV2& spec, const QString& tag) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  if (!kind.tileController || !kind.controller) return nullptr;
  return kind.controller(services, &controllers, spec, &tag);
}

bool canMakeWidgetController(const DashboardWidgetServices& services, WidgetView view) {
  const WidgetKindRow& kind = widgetKind(view);
  return kind.canMakeController && kind.canMakeController(services);
}

WidgetControllerPtr createWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                  const ui::VadavuvWidgetSpecV2& spec) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  if (!kind.controller) return nullptr;
  return kind.controller(services, nullptr, spec, nullptr);
}

}  // namespace vadavuv::home
