/*
 * Gives callers the services held in one shared root, so that they need not know how the root is
 * laid out. Nearly all getters take the root from madeAppServices() and answer null, or an empty
 * bundle, when there is none; null can also mean that the root exists but the member has not been
 * filled. The setters and registerMainWindowServices() write to appServices() without such a
 * check. resetProcessForNextRun() ends the cycle by letting the root go, after which services have
 * to be registered again.
 */
#include "vadavuv_app/app_objects.h"

#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_update/app_update_service.h"
#include "app_update/update_http_client.h"
#include "authentication/auth_notifier.h"
#include "backup/icloud_backup_service.h"
#include "common_components/query/metric_query_runner.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/mcp.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "http/backend_client.h"
#include "http/http_timers.h"
#include "integrations/base_sync.h"
#include "integrations/oauth/deep_link_handler.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/locale_provider.h"
#include "local_http_api/local_http_api_server.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/sign_in_state.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "platform/secure_credential_store.h"
#include "vadavuv_app/app_bootstrap.h"
#include "vadavuv_app/app_services.h"
#include "authentication/auth_sign_in_state.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/worker_pool.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {


// Null until a database is in the root, which start-up sees to in openRelationalDatabase(). A
// non-null result does not prove that the file opened: start-up turns a DatabaseException from
// open() into a notice and leaves the object in place.
std::shared_ptr<db::VadavuvDatabase> AppObjects::database() const {
  const auto root = madeAppServices();
  return root ? root->database : nullptr;
}
// Callers must expect null even after a completed start: when the analytical file does not open,
// start-up records the reason in analyticalUnavailable, leaves this member unset and goes on with
// the relational rows.
std::shared_ptr<duck::DuckDBService> AppObjects::analyticalStore() const {
  const auto root = madeAppServices();
  return root ? root->analyticalStore : nullptr;
}
std::shared_ptr<dashboard::AbstractDashboardRepository> AppObjects::dashboardRepository() const {
  const auto root = madeAppServices();
  return root ? root->dashboardRepository : nullptr;
}
std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> AppObjects::plannedSessionRepository() const {
  const auto root = madeAppServices();
  return root ? root->planning.plannedSessionRepository : nullptr;
}
std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> AppObjects::templateRepository() const {
  const auto root = madeAppServices();
  return root ? root->planning.templateRepository : nullptr;
}
std::shared_ptr<planning::AbstractSessionLinkRepository> AppObjects::sessionLinkRepository() const {
  const auto root = madeAppServices();
  return root ? root->planning.sessionLinks : nullptr;
}
std::shared_ptr<planning::PlanningSettingsRepository> AppObjects::planningSettingsRepository() const {
  const auto root = madeAppServices();
  return root ? root->planning.planningSettingsRepository : nullptr;
}
std::shared_ptr<metrics::AbstractCustomMetricRepository> AppObjects::customMetricRepository() const {
  const auto root = madeAppServices();
  return root ? root->customMetrics.store : nullptr;
}
std::shared_ptr<custom_scripting::FileCustomScriptRepository> AppObjects::scriptRepository() const {
  const auto root = madeAppServices();
  return root ? root->customMetrics.scripts : nullptr;
}
std::shared_ptr<filter::AbstractVadavuvFilterRepository> AppObjects::filterRepository() const {
  const auto root = madeAppServices();
  return root ? root->filters.filterRepository : nullptr;
}
std::shared_ptr<core::VadavuvMetricQuery> AppObjects::metricQuery() const {
  const auto root = madeAppServices();
  return root ? root->engine.metricQuery : nullptr;
}
// The bundle is put together from the root at each call and returned by value. Without a root it
// is default-constructed, so it is the bundle's members that have to be checked, not the result
// itself.
training::TrainingServices AppObjects::trainingServices() const {
  const auto root = madeAppServices();
  return root ? training::trainingServicesFrom(*root) : training::TrainingServices{};
}
training::ManualImportServices AppObjects::manualImportServices() const {
  const auto root = madeAppServices();
  return root ? manualImportServicesFrom(*root) : training::ManualImportServices{};
}
training::TrainingSessionScreens AppObjects::trainingSessionScreens() const {
  // The app:: qualifier is needed: inside this method the plain name finds the member function,
  // which takes no argument and hides the free function. Unlike the other getters, this one goes
  // to appServices() and has no empty answer for a missing root.
  return app::trainingSessionScreens(appServices());
}

// Can be null while the user interface does have a settings notifier: when start-up falls back to
// defaults before one was registered, defaultInitializationData() puts its substitute in the
// returned data and not in the root.
std::shared_ptr<settings::SettingsNotifier> AppObjects::settingsNotifier() const {
  const auto root = madeAppServices();
  return root ? root->settings.settingsNotifier : nullptr;
}
// Filled in the fallback start too, since defaultInitializationData() creates a repository and
// stores it in the root when there is none.
std::shared_ptr<settings::AbstractSettingsRepository> AppObjects::settingsRepository() const {
  const auto root = madeAppServices();
  return root ? root->settings.settingsRepository : nullptr;
}
std::shared_ptr<athlete::AthleteSettingsNotifier> AppObjects::athleteSettingsNotifier() const {
  const auto root = madeAppServices();
  return root ? root->settings.athleteSettingsNotifier : nullptr;
}
std::shared_ptr<athlete::AbstractAthleteSettingsRepository> AppObjects::athleteSettingsRepository() const {
  const auto root = madeAppServices();
  return root ? root->settings.athleteSettingsRepository : nullptr;
}
std::shared_ptr<athlete::UpdateAthleteSettingsUseCase> AppObjects::updateAthleteSettings() const {
  const auto root = madeAppServices();
  return root ? root->settings.athleteForms.updateAthleteSettings : nullptr;
}
std::shared_ptr<ui::VadavuvThemeNotifier> AppObjects::themeNotifier() const {
  const auto root = madeAppServices();
  return root ? root->themeNotifier : nullptr;
}
// Reads only the root's member. The provider that runAppInitialization() makes travels in
// AppInitializationData, and that function does not store it here itself.
std::shared_ptr<l10n::LocaleProvider> AppObjects::localeProvider() const {
  const auto root = madeAppServices();
  return root ? root->settings.localeProvider : nullptr;
}
std::shared_ptr<planning::TemplateEditorUpdates> AppObjects::templateEditorUpdates() const {
  const auto root = madeAppServices();
  return root ? root->planning.templateEditorUpdates : nullptr;
}

// The pool is made in the same guarded step as the analytical store and after it. If opening that
// store throws, the step ends early and this stays null as well; if opening merely returns false,
// the pool is still made.
std::shared_ptr<WorkerPool> AppObjects::workerPool() const {
  const auto root = madeAppServices();
  return root ? root->workerPool : nullptr;
}
std::shared_ptr<backup::ICloudBackupService> AppObjects::backupService() const {
  const auto root = madeAppServices();
  return root ? root->backup.service : nullptr;
}
std::shared_ptr<integrations::SyncDispatcher> AppObjects::syncDispatcher() const {
  const auto root = madeAppServices();
  return root ? root->integrations.dispatcher : nullptr;
}
std::shared_ptr<integrations::SyncLoadingController> AppObjects::syncStatus() const {
  const auto root = madeAppServices();
  return root ? root->integrations.status : nullptr;
}
std::shared_ptr<HttpApiStartup> AppObjects::httpApiStartup() const {
  const auto root = madeAppServices();
  return root ? root->localApi.httpApi : nullptr;
}
// The server belongs to the start-up object, so null has two sources: no HttpApiStartup is
// registered, or the registered one gives no server.
std::shared_ptr<local_http_api::LocalHttpApiServer> AppObjects::httpApiServer() const {
  const auto startup = httpApiStartup();
  return startup ? startup->server() : nullptr;
}
std::shared_ptr<assistant::MCP> AppObjects::assistantTools() const {
  const auto root = madeAppServices();
  return root ? root->assistant.tools : nullptr;
}
std::shared_ptr<assistant::AgentChatSessionStore> AppObjects::chatSessions() const {
  const auto root = madeAppServices();
  return root ? root->assistant.chats : nullptr;
}
std::shared_ptr<navigation::MainNavigationController> AppObjects::navigation() const {
  const auto root = madeAppServices();
  return root ? root->shell.navigation : nullptr;
}
std::shared_ptr<ui::components::VadavuvWindowManagerController> AppObjects::windowManager() const {
  const auto root = madeAppServices();
  return root ? root->screens.windowManager : nullptr;
}

std::shared_ptr<app_update::AppUpdateService> AppObjects::updateService() const {
  const auto root = madeAppServices();
  return root ? root->platform.updates : nullptr;
}
std::shared_ptr<home::HomePageController> AppObjects::homeController() const {
  const auto root = madeAppServices();
  const auto slot = root ? root->screens.homeControllerSlot : nullptr;
  // Not a plain read: the slot makes the controller at its first need, so a call here can be what
  // creates it. The slot is registered before the dependencies are initialised; before that the
  // answer is null.
  return slot ? slot->make() : nullptr;
}
std::shared_ptr<metrics::MetricsPageController> AppObjects::metricsExplorer() const {
  const auto root = madeAppServices();
  return root ? root->shell.metricsExplorer : nullptr;
}
std::shared_ptr<planning::PlanningPageHoverState> AppObjects::planningHoverState() const {
  const auto root = madeAppServices();
  const auto shown = root ? root->planning.shownHover : nullptr;
  // current() gives a raw pointer to a state owned elsewhere. The empty deleter keeps the
  // shared_ptr from deleting it, but also means that holding the result does not keep the state
  // alive, so use it at once and ask again rather than store it.
  return shown && shown->current()
             ? std::shared_ptr<planning::PlanningPageHoverState>(shown->current(), [](planning::PlanningPageHoverState*) {})
             : nullptr;
}
std::shared_ptr<navigation::SignInState> AppObjects::signInState() const {
  const auto root = madeAppServices();
  return root ? root->backend.signIn : nullptr;
}
std::shared_ptr<authentication::AuthNotifier> AppObjects::authNotifier() const {
  const auto root = madeAppServices();
  return root ? root->backend.authNotifier : nullptr;
}

void AppObjects::useKeyring(std::shared_ptr<platform::SecureCredentialStore> keyring) const {
  // The platform layer gets its copy first, because the move on the next line leaves the parameter
  // empty; in the reverse order a null store would be passed on here.
  platform::setSecureCredentialStore(keyring);
  appServices().platform.keyring = std::move(keyring);
}

// Replaces the timers in the root and tells nobody else, in contrast to useKeyring().
void AppObjects::useHttpTimers(std::shared_ptr<http::HttpTimers> timers) const {
  appServices().backend.httpTimers = std::move(timers);
}

void AppObjects::useWidgetClock(ui::components::WidgetClock clock) const {
  // Swaps the time function inside the registered clock instead of replacing the clock object, so
  // code that shares that object reads the new time source. Only the `now` member of the argument
  // is taken over.
  registerWidgetClock(appServices())->now = std::move(clock.now);
}

void AppObjects::followLink(const QUrl& link) const {
  // Without a root the link is dropped; it is not kept for a later start.
  if (const auto root = madeAppServices()) handleDeepLink(*root, link);
}

// A null `browser` means no browser sign-in: the update and backend services are registered, but
// neither the deep link handler nor the OAuth coordinator is made. The options are dereferenced
// only after that check.
void registerMainWindowServices(const VadavuvConfig& config, std::shared_ptr<app_update::UpdateHttpClient> updates,
                                const integrations::OAuthCoordinator::Options* browser) {
  auto& root = appServices();
  registerUpdateService(root, std::move(updates));
  registerBackendServices(root, config);
  if (!browser) return;
  auto deepLinks = setOnce(root.integrations.deepLinks, std::make_shared<integrations::DeepLinkHandler>());
  // Has to come after registerBackendServices(), as the coordinator requires the backend client
  // from the root. It is given the same deep link handler that the root was given above.
  setOnce(root.integrations.oauth, std::make_shared<integrations::OAuthCoordinator>(requireStore(root.backend.client), deepLinks,
                                                                *browser));
}

// Callers should drop the services they hold first: a shared_ptr obtained from a getter keeps its
// service alive beyond the release of the root.
void resetProcessForNextRun() {
  // The root's members in the reverse of their making.
  releaseAppServices().reset();
  // The theme controller is a singleton outside the root and survives the release, so its mode is
  // set explicitly; otherwise a light mode chosen in one run would carry over into the next.
  ui::ThemeController::instance().setDarkMode(true);
}

}  // namespace vadavuv::app
