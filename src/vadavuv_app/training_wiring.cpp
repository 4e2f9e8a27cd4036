#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/registered_services.h"
#include "navigation/dialog_host.h"
#include "navigation/page_navigator.h"
#include "navigation/vadavuv_navigator.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/training/analytics/stored_analysis_healing.h"
#include "features/training/analytics/stored_lap_speed_healing.h"
#include "features/training/analytics/stored_sport_healing.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/data/queries/session_split_source.h"
#include "features/training/data/save_session.h"
#include "features/training/data/session_save_hooks.h"
#include "features/training/efficiency/efficiency_zone_analyzer.h"
#include "features/training/load/training_load_repository.h"
#include "features/training/load/training_load_service.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/screens/components/graph/graph_time_span_listener.h"
#include "features/training/screens/components/similar_sessions/assign_session_tags.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "utils/uuid.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <stdexcept>

namespace vadavuv::training {

TrainingServices trainingServicesFrom(app::AppServices& root) {
  TrainingServices services;
  services.analytical = root.analyticalStore;
  services.athleteSettings = root.settings.athleteSettingsRepository;
  services.saveHooks = root.analyses.saveHooks;
  services.splitSource = root.analyses.splitSource;
  if (!services.analytical) {
    if (auto unavailable = root.analyticalUnavailable) services.analyticalUnavailableReason = unavailable->reason;
  }
  return services;
}

}  // namespace vadavuv::training

namespace vadavuv::app {

namespace {

// The details page's services over the open stores; the screens add the opener, the comparison
// and the session opening.
training::TrainingSessionDetailsServices detailsServicesFrom(AppServices& root) {
  using namespace training;
  TrainingSessionDetailsServices services;
  services.athleteSettings = root.settings.athleteSettingsRepository;
  services.uuid = root.identifiers;
  // The links live in the database; without it there are none to show.
  if (root.database) {
    services.planning.links = root.planning.sessionLinks;
  }
  services.planning.plannedSessions = root.planning.plannedSessionRepository;
  services.planning.templates = root.planning.templateRepository;
  if (auto graph = root.planning.templateGraph) services.templateGraph = *graph;
  // The load history lives in the analytical store; without an open one the effort shows alone.
  if (auto analytical = root.analyticalStore; analytical && analytical->isInitialized()) {
    services.trainingLoad = [analytical](const DateTime& start, const DateTime& end) {
      return TrainingLoadRepository(*analytical).getTrainingLoadData(start, end);
    };
  }
  if (auto database = root.database) {
    // The saver and the store keep the database alive for the page.
    SessionNotesSaver save = updateSessionNotes(*database);
    services.saveNotes = [database, save](const QString& id, const QString& notes) { save(id, notes); };
    auto* store = new DatabaseSessionTagStore(*database);
    services.tags = std::shared_ptr<SessionTagStore>(store, [database](SessionTagStore* s) { delete s; });
    const TrainingServices training = trainingServicesFrom(root);
    services.assignTags = [database, training, tags = services.tags](QWidget* context, const QString& id,
                                                                      const QDateTime& start, std::function<void()> onSaved) {
      assignSessionTags(context, database, training, tags, id, start, std::move(onSaved));
    };
    // The saver keeps the database alive for the page too.
    TrimmedSessionSaver storage = trimmedSessionStorage(*database, training);
    services.saveTrim.saveOver = [database, storage](const TrainingSession& s) { storage.saveOver(s); };
    services.saveTrim.saveAsNew = [database, storage](const TrainingSession& s, const QString& id) {
      storage.saveAsNew(s, id);
    };
    services.powerCurve = databasePowerCurveSource(database);
    // Efficiency block: the trend and optimal zone read the stored sessions, the split the samples.
    services.efficiency.database = database;
    services.optimalZone = [database](const QString& sportType) {
      return EfficiencyZoneAnalyzer(*database).getOptimalZone(sportType);
    };
  }
  services.efficiency.analytical = root.analyticalStore;
  // The route badge and "Save as My Route", from the application's routes.
  if (auto routes = root.screens.sessionRoutes) services.routes = *routes;
  services.map = sessionMapServicesFrom(root);
  // The sessions explorer, when open, keeps the graph's time span for its hover sync.
  services.graphTimeSpan = [spans = graphTimeSpanSlot(root)](const QString& chartId, const DateTime& first,
                                                                  const DateTime& last) {
    try {
      // The explorer's listener raises once its page is closed.
      if (!spans->hasListener()) throw std::runtime_error("no explorer page was built");
      spans->setSessionStartTime(chartId, first.toQDateTime());
      spans->setSessionEndTime(chartId, last.toQDateTime());
    } catch (const std::exception&) {
      getLogger().debug(QStringLiteral("SessionExplorerState not available for graph coordination"));
    }
  };
  return services;
}

std::optional<training::SessionComparisonServices> comparisonServicesFrom(AppServices& root) {
  auto database = root.database;
  if (!database) return std::nullopt;
  const training::TrainingServices services = training::trainingServicesFrom(root);
  training::SessionComparisonServices comparison;
  // The lambdas keep the database alive for the view.
  comparison.listSessions = [database, services] { return training::readSessions(*database, services)(); };
  comparison.loadSessions = [database, services](const QStringList& ids) {
    return training::getTrainingSessionsByIds(*database, services, ids)();
  };
  comparison.scripts = root.customMetrics.sessionScripts;
  return comparison;
}

// Feature screens opened in detail (a session's details page) go through the main window's
// navigator once the shell has attached it (a detail window or a pushed page); before that, and
// in a window without the shell, each opens in a window of its own.
class ShellScreenOpener : public training::DetailScreenOpener {
 public:
  ShellScreenOpener(std::shared_ptr<navigation::DialogHost> dialogs,
                    std::shared_ptr<ui::components::VadavuvWindowManagerController> windows)
      : dialogs_(std::move(dialogs)), windows_(std::move(windows)) {}
  void open(QWidget* screen, const QString& title) override {
    if (navigation::PageNavigator* navigator = dialogs_->pageNavigator())
      return navigation::VadavuvNavigator::to(navigator, screen, title);
    training::openInDetail(training::DetailScreens{}, screen, title);
  }
  // A screen pushed on a phone-sized window leaves the stack wherever it is in it: a trim saved
  // as new has opened the new session's page above it.
  bool close(QWidget* screen) override {
    for (const auto& w : windows_->windows()) {
      if (w.content == screen) {
        windows_->removeDetailViewWindowById(w.id);
        return true;
      }
    }
    navigation::PageNavigator* navigator = navigation::PageNavigator::of(screen);
    return navigator && navigator->removePage(navigator->pageHolding(screen));
  }

 private:
  std::shared_ptr<navigation::DialogHost> dialogs_;
  std::shared_ptr<ui::components::VadavuvWindowManagerController> windows_;
};

training::DetailScreens detailScreensFrom(AppServices& root) {
  training::DetailScreens screens;
  auto opener = registerDetailScreenOpener(root);
  screens.open = [opener](QWidget* screen, const QString& title) { opener->open(screen, title); };
  screens.close = [opener](QWidget* screen) { return opener->close(screen); };
  return screens;
}

training::TrainingSessionScreens sessionScreensFrom(AppServices& root) {
  training::TrainingSessionScreenServices services;
  services.details = detailsServicesFrom(root);
  // The read runs on a worker and keeps the database it reads.
  services.loadSession = [database = root.database,
                          training = training::trainingServicesFrom(root)](const QString& id) -> training::SessionByIdRead {
    if (!database) throw std::runtime_error("The training database is not available");
    return [database, read = training::getTrainingSessionById(*database, training, id)] {
      return read();
    };
  };
  services.comparison = comparisonServicesFrom(root);
  services.screens = detailScreensFrom(root);
  return training::TrainingSessionScreens(std::move(services));
}

}  // namespace

std::shared_ptr<training::GraphTimeSpanSlot> graphTimeSpanSlot(AppServices& root) {
  if (auto found = root.screens.graphTimeSpans) return found;
  return setOnce(root.screens.graphTimeSpans, std::make_shared<training::GraphTimeSpanSlot>());
}

std::shared_ptr<training::DetailScreenOpener> registerDetailScreenOpener(AppServices& root) {
  if (auto found = root.screens.detailOpener) return found;
  return setOnce(root.screens.detailOpener, std::make_shared<ShellScreenOpener>(registerDialogHost(root), registerWindowManagerController(root)));
}

void registerTrainingScreens(AppServices& root) {
  setOnce(root.screens.trainingScreens, std::make_shared<training::TrainingSessionScreens>(sessionScreensFrom(root)));
}

training::TrainingSessionScreens trainingSessionScreens(AppServices& root) {
  auto screens = root.screens.trainingScreens;
  return screens ? *screens : sessionScreensFrom(root);
}

training::SessionMapServices sessionMapServicesFrom(AppServices& root) {
  return training::sessionMapServices(root.screens.mapTiles, root.screens.mapTileSettings,
                                      root.themeNotifier);
}

training::TableRowMenuDeps tableRowMenuDepsFrom(AppServices& root) {
  return training::tableRowMenuDeps(root.database, training::trainingServicesFrom(root),
                                    trainingSessionScreens(root).sessionOpener());
}

training::RecentTrainingCardServices recentTrainingCardServicesFrom(AppServices& root) {
  return {root.database, training::trainingServicesFrom(root),
          trainingSessionScreens(root).sessionOpener()};
}

activity::ActivityDetailsServices activityDetailsServicesFrom(AppServices& root) {
  return {root.database, root.analyticalStore,
          root.screens.activityDetails, registerDialogHost(root)};
}

training::ManualImportServices manualImportServicesFrom(AppServices& root) {
  training::ManualImportServices services;
  if (auto database = root.database) {
    // The bound save keeps the database alive for the run.
    training::SaveTrainingSessionFunction bound =
        training::saveTrainingSession(*database, training::trainingServicesFrom(root));
    services.save = [database, bound](const training::TrainingSession& s, training::SaveTrainingSessionOptions o) {
      bound(s, o);
    };
    services.isStored = [database](const QString& id) {
      return training::isTrainingSessionStored(*database, id);
    };
  }
  // A run belongs to the window it was started in: on quit it starts no file after the window.
  services.owner = [dialogs = registerDialogHost(root)]() -> QObject* {
    QWidget* context = dialogs->dialogParent();
    return context ? context->window() : nullptr;
  };
  if (auto screens = root.screens.trainingScreens)
    services.openSession = [screens](const training::TrainingSession& session) { screens->openDetails(session); };
  return services;
}

void healStoredSessionSports(AppServices& root) {
  auto database = root.database;
  const training::TrainingServices services = training::trainingServicesFrom(root);
  if (!database || !services.analytical || !services.analytical->isInitialized()) return;
  training::LoadSettings settings;
  try {
    settings = training::TrainingLoadService(services.athleteSettings).getAthleteSettings();
    training::healStoredSessionSports(*database, services);
    training::healStoredSessionAnalyses(services);
    training::healStoredLapSpeeds(*database, services);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not put the stored sessions' sports right; trying again at the next start"),
                      QString::fromUtf8(e.what()));
    return;
  }
  // The load of a long history takes seconds to score again: after the start, in the background,
  // ending after its batch on quit (the process's end waits for the pool); the rest next time.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, [stop] { stop->store(true); });
  workPool()->start([database, services, settings, stop] {
    try {
      training::rescoreRecordedSessions(*database, services, settings, stop.get());
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Could not score the stored sessions' load again; trying again at the next start"),
                        QString::fromUtf8(e.what()));
    }
  });
}

}  // namespace vadavuv::app
