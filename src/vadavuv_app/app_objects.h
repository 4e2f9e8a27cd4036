#pragma once

// The running application's long-lived objects by name, for what drives the application from
// outside it (the journeys, the screen tour). A process runs one application at a time, so the
// view is over the objects of the one running now: each accessor is null while the application
// has none (before its start, after a start that failed, or a late object not made yet).

#include <QUrl>

#include <memory>

#include "features/training/data/training_services.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "integrations/oauth/oauth_coordinator.h"

namespace vadavuv {
struct VadavuvConfig;
}  // namespace vadavuv
namespace vadavuv::app {
class HttpApiStartup;
class WorkerPool;
}  // namespace vadavuv::app
namespace vadavuv::app_update {
class AppUpdateService;
class UpdateHttpClient;
}
namespace vadavuv::assistant {
class AgentChatSessionStore;
class MCP;
}  // namespace vadavuv::assistant
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
class AthleteSettingsNotifier;
class UpdateAthleteSettingsUseCase;
}  // namespace vadavuv::athlete
namespace vadavuv::authentication {
class AuthNotifier;
}
namespace vadavuv::backup {
class ICloudBackupService;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::custom_scripting {
class FileCustomScriptRepository;
}
namespace vadavuv::dashboard {
class AbstractDashboardRepository;
}
namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::filter {
class AbstractVadavuvFilterRepository;
}
namespace vadavuv::home {
class HomePageController;
}
namespace vadavuv::http {
class HttpTimers;
}
namespace vadavuv::integrations {
class SyncDispatcher;
class SyncLoadingController;
}  // namespace vadavuv::integrations
namespace vadavuv::l10n {
class LocaleProvider;
}
namespace vadavuv::local_http_api {
class LocalHttpApiServer;
}
namespace vadavuv::metrics {
class AbstractCustomMetricRepository;
class MetricsPageController;
}  // namespace vadavuv::metrics
namespace vadavuv::navigation {
class MainNavigationController;
class SignInState;
}  // namespace vadavuv::navigation
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractSessionLinkRepository;
class AbstractTrainingSessionTemplateRepository;
class PlanningPageHoverState;
class PlanningSettingsRepository;
class TemplateEditorUpdates;
}  // namespace vadavuv::planning
namespace vadavuv::platform {
class SecureCredentialStore;
}
namespace vadavuv::settings {
class AbstractSettingsRepository;
class SettingsNotifier;
}  // namespace vadavuv::settings
namespace vadavuv::ui {
class VadavuvThemeNotifier;
}
namespace vadavuv::ui::components {
class VadavuvWindowManagerController;
struct WidgetClock;
}  // namespace vadavuv::ui::components

namespace vadavuv::app {

// The objects of the application this process runs, read from its root at each call.
class AppObjects {
 public:
  // ---- the stores ----
  std::shared_ptr<db::VadavuvDatabase> database() const;
  std::shared_ptr<duck::DuckDBService> analyticalStore() const;
  std::shared_ptr<dashboard::AbstractDashboardRepository> dashboardRepository() const;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessionRepository() const;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templateRepository() const;
  std::shared_ptr<planning::AbstractSessionLinkRepository> sessionLinkRepository() const;
  std::shared_ptr<planning::PlanningSettingsRepository> planningSettingsRepository() const;
  std::shared_ptr<metrics::AbstractCustomMetricRepository> customMetricRepository() const;
  std::shared_ptr<custom_scripting::FileCustomScriptRepository> scriptRepository() const;
  std::shared_ptr<filter::AbstractVadavuvFilterRepository> filterRepository() const;
  std::shared_ptr<core::VadavuvMetricQuery> metricQuery() const;
  // The training stores (reading, saving, analysing sessions); their members are null while the
  // stores are not open.
  training::TrainingServices trainingServices() const;
  training::ManualImportServices manualImportServices() const;
  training::TrainingSessionScreens trainingSessionScreens() const;

  // ---- settings ----
  std::shared_ptr<settings::SettingsNotifier> settingsNotifier() const;
  std::shared_ptr<settings::AbstractSettingsRepository> settingsRepository() const;
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettingsNotifier() const;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettingsRepository() const;
  std::shared_ptr<athlete::UpdateAthleteSettingsUseCase> updateAthleteSettings() const;
  std::shared_ptr<ui::VadavuvThemeNotifier> themeNotifier() const;
  std::shared_ptr<l10n::LocaleProvider> localeProvider() const;
  std::shared_ptr<planning::TemplateEditorUpdates> templateEditorUpdates() const;

  // ---- services ----
  std::shared_ptr<WorkerPool> workerPool() const;
  std::shared_ptr<backup::ICloudBackupService> backupService() const;
  std::shared_ptr<integrations::SyncDispatcher> syncDispatcher() const;
  std::shared_ptr<integrations::SyncLoadingController> syncStatus() const;
  std::shared_ptr<HttpApiStartup> httpApiStartup() const;
  std::shared_ptr<local_http_api::LocalHttpApiServer> httpApiServer() const;
  std::shared_ptr<assistant::MCP> assistantTools() const;
  std::shared_ptr<assistant::AgentChatSessionStore> chatSessions() const;
  std::shared_ptr<navigation::MainNavigationController> navigation() const;
  std::shared_ptr<ui::components::VadavuvWindowManagerController> windowManager() const;
  // The main window's update check (null in a secondary window).
  std::shared_ptr<app_update::AppUpdateService> updateService() const;

  // ---- made when their page or the sign-in first needs them ----
  std::shared_ptr<home::HomePageController> homeController() const;
  std::shared_ptr<metrics::MetricsPageController> metricsExplorer() const;
  std::shared_ptr<planning::PlanningPageHoverState> planningHoverState() const;
  std::shared_ptr<navigation::SignInState> signInState() const;
  std::shared_ptr<authentication::AuthNotifier> authNotifier() const;

  // ---- what a test hands in ----
  // The keyring the application reads and writes, the platform's and the start-up's alike; set
  // before start (or while stopped between two runs).
  void useKeyring(std::shared_ptr<platform::SecureCredentialStore> keyring) const;
  // The clock of the backend's and the assistant's waits; set before start.
  void useHttpTimers(std::shared_ptr<http::HttpTimers> timers) const;
  // The day the dashboard tiles resolve "this week" against; set at any time.
  void useWidgetClock(ui::components::WidgetClock clock) const;

  // A "vadavuv://" link handed to the running application, as the desktop hands it.
  void followLink(const QUrl& link) const;
};

// The main window's services that main registers before the root starts: the update service
// over `updates`, the sign-in and backend services of `config`, and, when `browser` is given,
// the connection flows' deep links and coordinator over that browser (otherwise the start-up
// sequence makes them over the desktop's).
void registerMainWindowServices(const VadavuvConfig& config, std::shared_ptr<app_update::UpdateHttpClient> updates,
                                const integrations::OAuthCoordinator::Options* browser = nullptr);

// The process as a new one would find it for its next application: every long-lived object of
// the last one dropped and the theme at its launch value. What outlives a run (files,
// preferences, the keyring) is not this process's to drop.
void resetProcessForNextRun();

}  // namespace vadavuv::app
