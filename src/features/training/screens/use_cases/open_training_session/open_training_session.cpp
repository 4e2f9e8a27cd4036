#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/training/screens/components/graph/graph_time_span_listener.h"

#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/load/training_load_repository.h"
#include "features/training/screens/components/training_session_card.h"
#include "features/training/screens/components/similar_sessions/assign_session_tags.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/efficiency/efficiency_zone_analyzer.h"
#include "features/training/screens/use_cases/compare_training_sessions/compare_training_sessions.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "features/training/use_cases/training_services_lookup.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"

#include <QApplication>
#include <QVBoxLayout>

#include <stdexcept>

namespace vadavuv::training {

namespace {

constexpr const char* kOwnWindowProperty = "vadavuvDetailScreenWindow";

// Until the shell provides detail windows, a screen gets a window of its own, closed and freed
// with its page.
void openInOwnWindow(QWidget* screen, const QString& title) {
  auto* window = new QWidget(QApplication::activeWindow(), Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setProperty(kOwnWindowProperty, true);
  window->setWindowTitle(title);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(screen);
  window->resize(1000, 800);
  window->show();
}

}  // namespace

SessionMapServices sessionMapServicesFrom(ServiceRegistry& registry) {
  SessionMapServices map;
  map.tiles = registry.tryFind<ui::MapTileLoader>();
  if (auto settings = registry.tryFind<ui::MapTileSettings>()) map.tileSettings = *settings;
  if (auto themes = registry.tryFind<ui::VadavuvThemeNotifier>()) {
    map.metricColor = [themes](const QString& metric) { return themes->getColorForMetric(metric); };
  }
  return map;
}

namespace {

TrainingSessionDetailsServices detailsServices() {
  auto& registry = ServiceRegistry::instance();
  TrainingSessionDetailsServices services;
  services.athleteSettings = registry.tryFind<athlete::AbstractAthleteSettingsRepository>();
  services.uuid = registry.tryFind<Uuid>();
  services.compareSessions = [](const QString& id) { openSessionComparison(id); };
  // The links live in the database; without it there are none to show.
  if (registry.isRegistered<db::VadavuvDatabase>()) {
    services.planning.links = registry.tryFind<planning::AbstractSessionLinkRepository>();
  }
  services.planning.plannedSessions = registry.tryFind<planning::AbstractPlannedTrainingSessionRepository>();
  services.planning.templates = registry.tryFind<planning::AbstractTrainingSessionTemplateRepository>();
  if (auto graph = registry.tryFind<TemplateGraphFactory>()) services.templateGraph = *graph;
  // The load history lives in the analytical store; without an open one the effort shows alone.
  if (auto analytical = registry.tryFind<duck::DuckDBService>(); analytical && analytical->isInitialized()) {
    services.trainingLoad = [analytical](const DateTime& start, const DateTime& end) {
      return TrainingLoadRepository(*analytical).getTrainingLoadData(start, end);
    };
  }
  if (auto database = registry.tryFind<db::VadavuvDatabase>()) {
    // The saver and the store keep the database alive for the page.
    SessionNotesSaver save = updateSessionNotes(*database);
    services.saveNotes = [database, save](const QString& id, const QString& notes) { save(id, notes); };
    auto* store = new DatabaseSessionTagStore(*database);
    services.tags = std::shared_ptr<SessionTagStore>(store, [database](SessionTagStore* s) { delete s; });
    services.assignTags = [database, tags = services.tags](QWidget* context, const QString& id, const QDateTime& start) {
      assignSessionTags(context, database, trainingServicesFrom(ServiceRegistry::instance()), tags, id, start);
    };
    // The saver keeps the database alive for the page too.
    TrimmedSessionSaver storage = trimmedSessionStorage(*database, trainingServicesFrom(registry));
    services.saveTrim.saveOver = [database, storage](const TrainingSession& s) { storage.saveOver(s); };
    services.saveTrim.saveAsNew = [database, storage](const TrainingSession& s, const QString& id) {
      storage.saveAsNew(s, id);
    };
    services.openSession = [](const QString& id) { openTrainingSessionDetailsById(id); };
    services.powerCurve = databasePowerCurveSource(database);
    // Efficiency block: the trend and optimal zone read the stored sessions, the split the samples.
    services.efficiency.database = database;
    services.optimalZone = [database](const QString& sportType) {
      return EfficiencyZoneAnalyzer(*database).getOptimalZone(sportType);
    };
  }
  services.efficiency.analytical = registry.tryFind<duck::DuckDBService>();
  // The route badge and "Save as My Route", from the application's routes.
  if (auto routes = registry.tryFind<SessionRouteServices>()) services.routes = *routes;
  services.map = sessionMapServicesFrom(registry);
  // The sessions explorer, when open, keeps the graph's time span for its hover sync.
  services.graphTimeSpan = [](const QString& chartId, const DateTime& first, const DateTime& last) {
    try {
      auto listener = ServiceRegistry::instance().tryFind<GraphTimeSpanListener>();
      if (!listener) throw std::runtime_error("no explorer state is registered");
      listener->setSessionStartTime(chartId, first.toQDateTime());
      listener->setSessionEndTime(chartId, last.toQDateTime());
    } catch (const std::exception&) {
      getLogger().debug(QStringLiteral("SessionExplorerState not available for graph coordination"));
    }
  };
  return services;
}

}  // namespace

void openInDetail(QWidget* screen, const QString& title) {
  if (auto opener = ServiceRegistry::instance().tryFind<DetailScreenOpener>()) {
    opener->open(screen, title);
    return;
  }
  openInOwnWindow(screen, title);
}

void closeInDetail(QWidget* screen) {
  if (!screen) return;
  if (auto windows = ServiceRegistry::instance().tryFind<ui::components::VadavuvWindowManagerController>()) {
    for (const auto& w : windows->windows()) {
      if (w.content == screen) return windows->removeDetailViewWindowById(w.id);
    }
  }
  if (auto opener = ServiceRegistry::instance().tryFind<DetailScreenOpener>(); opener && opener->close(screen)) return;
  for (QWidget* w = screen->parentWidget(); w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<ui::components::VadavuvWindowManagerWidget*>(w)) {
      const auto pages = host->pushedPages();
      if (!pages.empty() && pages.back()->isAncestorOf(screen)) host->popPushedPage();
      return;
    }
  }
  QWidget* window = screen->window();
  if (window != screen && window->property(kOwnWindowProperty).toBool()) window->close();
}

TrainingSessionDetails* buildTrainingSessionDetails(const TrainingSession& session, QWidget* parent) {
  return new TrainingSessionDetails(session, detailsServices(), parent);
}

TrainingSessionDetailsWithQuery* buildTrainingSessionDetailsWithQuery(const QString& sessionId, QWidget* parent) {
  SessionByIdLoader loader = [](const QString& id) -> std::optional<TrainingSession> {
    auto database = ServiceRegistry::instance().tryFind<db::VadavuvDatabase>();
    if (!database) throw std::runtime_error("The training database is not available");
    return getTrainingSessionById(*database, trainingServicesFrom(ServiceRegistry::instance()), id)();
  };
  SessionDetailsBuilder builder = [](const TrainingSession& session, QWidget* p) -> QWidget* {
    return buildTrainingSessionDetails(session, p);
  };
  return new TrainingSessionDetailsWithQuery(sessionId, loader, builder, parent);
}

void openTrainingSessionDetails(const TrainingSession& session) {
  openInDetail(buildTrainingSessionDetails(session), session.type);
}

void openTrainingSessionDetailsById(const QString& sessionId) {
  openInDetail(buildTrainingSessionDetailsWithQuery(sessionId), QStringLiteral("Training Session"));
}

void registerTrainingSessionOpening(ServiceRegistry& registry) {
  registry.put(std::make_shared<ManualImportTrainingSession::SessionOpener>(
      [](const TrainingSession& session) { openTrainingSessionDetails(session); }));
}

}  // namespace vadavuv::training
