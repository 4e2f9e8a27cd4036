#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/sleep/screens/widgets/sleep_clock_graph_reader.h"

#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/note/note_widget_controller.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "features/training/model/session_with_route.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::home {

using ui::WidgetView;
using ui::components::AbstractVadavuvWidgetController;
using ui::components::GraphWithDataQueryController;

db::DomainType listWidgetDomainTypeFromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  QString compared;
  if (const auto* query = spec.data.analyticsQuery()) {
    compared = query->dataset.value_or(QString());
  } else if (const auto* selection = spec.data.entitySelection()) {
    compared = selection->source;
  }
  return compared.toLower() == QLatin1String("sleep") ? db::DomainType::sleep : db::DomainType::training;
}

bool viewHasTileController(WidgetView view) {
  switch (view) {
    case WidgetView::recentTraining:
    case WidgetView::recentSleep:
    case WidgetView::note:
    case WidgetView::markdown:
    case WidgetView::performanceManagement:
    case WidgetView::readiness:
      return false;
    default:
      return true;
  }
}

bool viewNeedsPreviewController(WidgetView view) {
  return view == WidgetView::note || view == WidgetView::markdown || viewHasTileController(view);
}

namespace {

// Makes (`create` true) or finds-or-makes (under `tag`) the controller of the document's view.
template <class T, class Make>
WidgetControllerPtr provide(ServiceRegistry& registry, const QString* tag, Make make) {
  if (!tag) return make();
  return ui::components::getOrCreateWidgetController<T>(registry, *tag, std::function<std::shared_ptr<T>()>(make));
}

// The controllers that query through the metric engine: (document, engine).
template <class T>
WidgetControllerPtr engineController(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  auto query = registry.tryFind<core::VadavuvMetricQuery>();
  if (!query) return nullptr;
  return provide<T>(registry, tag, [&spec, query] { return std::make_shared<T>(spec, query); });
}

WidgetControllerPtr forView(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  switch (spec.view()) {
    case WidgetView::chart:
    case WidgetView::trainingSessionSamples: {
      auto query = registry.tryFind<core::VadavuvMetricQuery>();
      if (!query) return nullptr;
      return provide<GraphWithDataQueryController>(registry, tag, [&spec, query] {
        return std::make_shared<GraphWithDataQueryController>(spec, query);
      });
    }
    case WidgetView::sessionMap: {
      auto database = registry.tryFind<db::VadavuvDatabase>();
      if (!database) return nullptr;
      return provide<training::MultiSessionMapWithQueryController>(registry, tag, [&registry, &spec, database] {
        auto points = std::make_shared<training::AnalyticalStoreRoutePoints>(registry.tryFind<duck::DuckDBService>());
        // The controller reads through a reference; the registry keeps the database alive.
        return std::make_shared<training::MultiSessionMapWithQueryController>(spec, *database, std::move(points));
      });
    }
    case WidgetView::statCard:
      return engineController<ui::components::TextQueryWidgetController>(registry, spec, tag);
    case WidgetView::progressBar:
      return engineController<ui::components::ProgressBarController>(registry, spec, tag);
    case WidgetView::table:
      return engineController<ui::components::DataTableWithDataQueryController>(registry, spec, tag);
    case WidgetView::clockGraph: {
      // Rows become nights through the sleep model, so the phase modes draw each provider's
      // hypnogram.
      auto query = registry.tryFind<core::VadavuvMetricQuery>();
      if (!query) return nullptr;
      return provide<ui::components::ClockGraphWithQueryController>(registry, tag, [&spec, query] {
        return std::make_shared<ui::components::ClockGraphWithQueryController>(
            spec, query, ui::components::WidgetQueryOptions{}, sleep::sleepClockGraphRowReader());
      });
    }
    case WidgetView::note:
    case WidgetView::markdown:
      return provide<ui::components::NoteWidgetController>(registry, tag, [&spec] {
        return std::make_shared<ui::components::NoteWidgetController>(spec);
      });
    default:
      // Calendars and templates get their controllers as their views arrive.
      return nullptr;
  }
}

}  // namespace

WidgetControllerPtr getOrCreateWidgetControllerForSpec(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec,
                                                      const QString& tag) {
  if (!viewHasTileController(spec.view())) return nullptr;
  return forView(registry, spec, &tag);
}

bool canMakeWidgetController(ServiceRegistry& registry, WidgetView view) {
  switch (view) {
    case WidgetView::chart:
    case WidgetView::trainingSessionSamples:
    case WidgetView::statCard:
    case WidgetView::progressBar:
    case WidgetView::table:
    case WidgetView::clockGraph:
      return registry.isRegistered<core::VadavuvMetricQuery>();
    case WidgetView::sessionMap:
      return registry.isRegistered<db::VadavuvDatabase>();
    case WidgetView::note:
    case WidgetView::markdown:
      return true;
    default:
      return false;
  }
}

WidgetControllerPtr createWidgetControllerForSpec(ServiceRegistry& registry, const ui::VadavuvWidgetSpecV2& spec) {
  if (!viewNeedsPreviewController(spec.view())) return nullptr;
  return forView(registry, spec, nullptr);
}

}  // namespace vadavuv::home
