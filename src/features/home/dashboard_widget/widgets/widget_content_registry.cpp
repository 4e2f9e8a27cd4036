#include "features/home/dashboard_widget/widgets/widget_content_registry.h"
#include "features/sleep/screens/widgets/recent_sleep_card.h"

#include "common_components/clock_graph/clock_graph_with_query.h"
#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/data_table/data_table_row_menu.h"
#include "common_components/data_table/data_table_with_data_query.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/progress_bar/progress_bar_with_query.h"
#include "common_components/stat_card/query_value_with_query.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QPointer>
#include "dependency_injection/service_registry.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/dashboard_widget/performance/performance_widget_content.h"
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"
#include "features/training/screens/components/map/multi_session_map.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::home {
namespace {

using ui::WidgetView;

QWidget* graphContent(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec,
                      const std::optional<QString>& controllerTag, QWidget* parent) {
  const QString tag = controllerTag.value_or(spec.id);
  if (!getOrCreateWidgetControllerForSpec(registry, spec, tag)) return new UnavailableWidgetContent(parent);
  // The shared hover bus keeps the trackballs of every dashboard chart in step.
  auto* graph = new ui::components::GraphWithDataQuery(registry, spec, tag,
                                                      registry.tryFind<ui::ChartHoverBus>().get(), parent);
  graph->setObjectName(QStringLiteral("graphWidgetContent"));
  return graph;
}

QWidget* sessionMapContent(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec,
                           const WidgetContentCallbacks& callbacks, QWidget* parent) {
  auto controller = std::dynamic_pointer_cast<training::MultiSessionMapWithQueryController>(
      getOrCreateWidgetControllerForSpec(registry, spec, spec.id));
  if (!controller) return new UnavailableWidgetContent(parent);
  training::SessionMapServices services = training::sessionMapServicesFrom(registry);
  auto open = callbacks.onOpenDataPoint;
  auto builder = [services, open, spec](training::MultiSessionMapWithQueryController& c, std::function<void()>) {
    training::MultiSessionMap::Options options;
    options.configuration = c.mapConfiguration();
    options.map = services;
    // A tapped route's card opens its session, as a table row of the widget would.
    options.onShowTrainingSession = [open, spec](const training::TrainingSessionWithTags& session) {
      if (open) open(spec, Json{{"id", session.trainingSession.id.toStdString()}});
    };
    auto sessions = std::make_shared<const std::vector<training::TrainingSessionWithTags>>(c.sessions());
    auto* map = new training::MultiSessionMap(std::move(sessions), std::move(options));
    map->setObjectName(QStringLiteral("sessionMapWidgetContent"));
    return static_cast<QWidget*>(map);
  };
  return new training::MultiSessionMapWithQuery(controller, builder, {}, parent);
}

// The view of a controller that only needs the controller: (controller, parent).
template <class View, class Controller>
QWidget* controllerView(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec, QWidget* parent) {
  auto controller = std::dynamic_pointer_cast<Controller>(getOrCreateWidgetControllerForSpec(registry, spec, spec.id));
  if (!controller) return new UnavailableWidgetContent(parent);
  return new View(controller, parent);
}

QWidget* tableContent(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec, QWidget* parent) {
  auto controller = std::dynamic_pointer_cast<ui::components::DataTableWithDataQueryController>(
      getOrCreateWidgetControllerForSpec(registry, spec, spec.id));
  if (!controller) return new UnavailableWidgetContent(parent);
  // The row menu opens over the tile's content; "Remove session" asks, deletes through the
  // training storage and fetches the table again.
  auto menu = training::dashboardTableMenuBuilder(parent, controller, training::tableRowMenuDepsFrom(registry));
  auto* view = new ui::components::DataTableWithDataQuery(controller, menu, parent);
  return view;
}

}  // namespace

QWidget* WidgetContentRegistry::buildWidgetContent(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec,
                                                   const WidgetContentCallbacks& callbacks,
                                                   const std::optional<QString>& controllerTag, bool isFullScreen,
                                                   QWidget* parent) {
  switch (spec.view()) {
    case WidgetView::chart:
    case WidgetView::trainingSessionSamples:
      return graphContent(registry, spec, controllerTag, parent);
    case WidgetView::sessionMap:
      return sessionMapContent(registry, spec, callbacks, parent);
    case WidgetView::statCard:
      return controllerView<ui::components::QueryValueWithQuery, ui::components::TextQueryWidgetController>(registry, spec,
                                                                                                            parent);
    case WidgetView::progressBar:
      return controllerView<ui::components::ProgressBarWithQuery, ui::components::ProgressBarController>(registry, spec,
                                                                                                         parent);
    case WidgetView::clockGraph:
      return controllerView<ui::components::ClockGraphWithQuery, ui::components::ClockGraphWithQueryController>(
          registry, spec, parent);
    case WidgetView::table:
      return tableContent(registry, spec, parent);
    case WidgetView::note:
      return new NoteWidgetContent(spec, parent);
    case WidgetView::markdown:
      return new MarkdownWidgetContent(spec, parent);
    case WidgetView::recentTraining: {
      auto* card = training::buildRecentTrainingCard(parent);
      card->setObjectName(QStringLiteral("recentTrainingWidgetContent"));
      return card;
    }
    case WidgetView::recentSleep: {
      auto* card = sleep::buildRecentSleepCard(registry, parent);
      card->setObjectName(QStringLiteral("recentSleepWidgetContent"));
      return card;
    }
    case WidgetView::performanceManagement:
      return new PerformanceWidgetContent(registry, spec, isFullScreen, parent);
    case WidgetView::readiness:
      return new ReadinessWidgetContent(registry.tryFind<wellness::ReadinessDataSource>(), parent);
    default:
      return new UnavailableWidgetContent(parent);
  }
}

}  // namespace vadavuv::home
