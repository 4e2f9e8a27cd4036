/*
 * Builds the integration framework into the root: the sync status, the dispatcher with its five
 * providers, the OAuth coordinator and the controllers of the integration pages.
 * registerIntegrationServices does the work once, and buildIntegrationsPage calls it again without
 * harm before it makes a page over the controllers kept in the root. The stores are copied out of
 * the root first, because the closures handed to the providers run later on the syncs' threads.
 * Results come back to the user through queued calls that look up the window when they are
 * delivered. connectSignInSync then ties the dispatcher to the sign-in notifier, so it has to run
 * after the registration, and handleDeepLink passes links to the handler made there.
 */
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/app_services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStringList>

#include <utility>

#include "authentication/auth_notifier.h"
#include "navigation/commands/command_services.h"
#include "navigation/commands/global_command_service.h"
#include "vadavuv_app/integration_refresh_commands.h"
#include "common_components/snackbar/app_snackbar.h"
#include "common_components/snackbar/oura_error_snackbar.h"
#include "data/duckdb/duckdb_service.h"
#include "navigation/contracts/sync_progress_source.h"
#include "data/vadavuv_database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/devices/device_service.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "vadavuv_app/training_wiring.h"
#include "http/api_error.h"
#include "http/api_error_texts.h"
#include "l10n/texts/integration_texts.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "http/request_log.h"
#include "http/session_token_source.h"
#include "integrations/apple_health/apple_health_sync.h"
#include "integrations/apple_health/health_exchange_folder.h"
#include "integrations/screens/apple_health/apple_health_integration_info.h"
#include "integrations/apple_health/usecases/sync_apple_health_workout_usecase.h"
#include "integrations/apple_workout_kit/apple_workout_kit_notifier.h"
#include "integrations/apple_workout_kit/apple_workout_scheduler_client.h"
#include "integrations/apple_workout_kit/domain/services/apple_workout_service.h"
#include "integrations/apple_workout_kit/usecases/schedule_workout_for_apple_watch_usecase.h"
#include "integrations/apple_workout_kit/usecases/sync_workout_to_apple_watch_usecase.h"
#include "integrations/base_sync.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "backup/icloud_backup_service.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/startup_services.h"
#include "integrations/garmin/garmin_sync.h"
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_sync.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "core/queryable_metrics_provider.h"
#include "data/duckdb/duckdb_service.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "integrations/screens/athlete_settings_question.h"
#include "platform/secure_credential_store.h"
#include "vadavuv_app/registered_services.h"
#include "integrations/oauth/deep_link_handler.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "integrations/oauth/url_protocol_registry.h"
#include "integrations/oura/oura_sync.h"
#include "integrations/polar/polar_sync.h"
#include "integrations/screens/historical_import_runs.h"
#include "integrations/screens/integrations_page.h"
#include "integrations/stored_sessions.h"
#include "integrations/sync_loading_controller.h"
#include "navigation/dialog_host.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "app_settings/repository/storage_directories.h"
#include "utils/util.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"
#include "data/table/sql_value.h"

namespace vadavuv::app {

namespace {

// Until sign-in provides a session the client sends no token.
class SignedOutTokens : public http::SessionTokenSource {
 public:
  // An empty optional, not an empty string, is what stands for having no token.
  std::optional<QString> currentAccessToken() override { return std::nullopt; }
  // There is no session to renew, so a refresh is answered as refused at once, without any
  // request.
  http::TokenRefreshOutcome refreshAccessToken() override { return http::TokenRefreshOutcome::refused; }
};

// A client already in the root is returned as it is, with the token source it was made with.
// Otherwise one is made over SignedOutTokens and stored, so later callers share the same client
// and request log.
std::shared_ptr<http::BackendClient> ensureBackendClient(AppServices& root) {
  BackendServices& backend = root.backend;
  if (backend.client) return backend.client;
  if (!backend.requestLog) backend.requestLog = std::make_shared<http::RequestLogProvider>();
  // Stores the new client in the root and returns it in one step. The request log was put into the
  // root just before, so whoever reads it there sees this client's requests.
  return backend.client = http::createVadavuvDioClient(backend.requestLog, std::make_shared<SignedOutTokens>(), VadavuvConfig::beta(),
                                                      backend.httpTimers);
}

// The stores the syncs save to and read, found once: they are open before the integrations are
// made, and the runs use them on their own threads, where the root is not to be read.
struct SyncStores {
  // May be null when no database is open. The saves built on it then throw, and the lookups of
  // stored sessions answer that nothing is stored.
  std::shared_ptr<db::VadavuvDatabase> database;
  // Handed on as a raw pointer by the closures below, which hold this shared pointer so that the
  // store lives as long as they do.
  std::shared_ptr<duck::DuckDBService> analytical;
  training::TrainingServices training;
};

// Call it on the thread that owns the root. The pointers are copied, so a store put into the root
// afterwards is not seen by runs made from this copy.
SyncStores syncStoresFrom(AppServices& root) {
  return {root.database, root.analyticalStore, training::trainingServicesFrom(root)};
}

// Captures the database and the training services by value, so the function can outlive the
// SyncStores it was made from. A missing database is thrown as an error, so the caller cannot take
// an unsaved session for a saved one.
std::function<void(const training::TrainingSession&)> trainingSave(const SyncStores& stores) {
  return [database = stores.database, training = stores.training](const training::TrainingSession& session) {
    if (!database) throw std::runtime_error("The database is not open");
    training::saveTrainingSession(*database, training)(session, {});
  };
}

// The same for a batch of sessions saved together, with each session's outcome.
integrations::SaveSessionsTogether trainingSaves(const SyncStores& stores) {
  // The check comes before the batch is touched: without a database the whole call throws, and no
  // outcomes for single sessions are returned.
  return [database = stores.database, training = stores.training](const std::vector<training::TrainingSession>& sessions) {
    if (!database) throw std::runtime_error("The database is not open");
    return training::saveTrainingSessions(*database, training)(sessions, {});
  };
}

// The user's connected integrations, from the sign-in notifier of the run (none while signed
// out, and none in a window without sign-in).
class NotifierSignIn : public integrations::ConnectedIntegrationsSource {
 public:
  // Held weakly, so this source does not keep the notifier alive. The pointer is taken once: a
  // notifier put into the root later is not picked up.
  explicit NotifierSignIn(std::weak_ptr<authentication::AuthNotifier> notifier) : notifier_(std::move(notifier)) {}
  // An empty optional means that there is no notifier or nobody is signed in. A signed-in user
  // without integrations gives an empty list instead, so callers must keep the two apart.
  std::optional<std::vector<integrations::IntegrationWithMethod>> activeIntegrations() override {
    auto notifier = notifier_.lock();
    if (!notifier) return std::nullopt;
    const auto user = notifier->getActiveUser();
    if (!user) return std::nullopt;
    std::vector<integrations::IntegrationWithMethod> active;
    // The profile carries names alone, so each one is marked as connected by OAuth.
    for (const QString& name : user->integrations) active.push_back({name, integrations::IntegrationMethod::oauth});
    return active;
  }

 private:
  std::weak_ptr<authentication::AuthNotifier> notifier_;
};

// Carries the database and the sample store. Saving training sessions is handed to the providers
// separately, through trainingSave or trainingSaves.
integrations::ProviderStores providerStores(const SyncStores& stores) {
  integrations::ProviderStores provider;
  provider.database = stores.database;
  provider.samples = stores.analytical;
  return provider;
}

// Runs `show` on the UI thread with the window's context (the runs report from their threads).
void onUiThreadWithWindow(std::shared_ptr<navigation::DialogHost> dialogs, std::function<void(QWidget*)> show) {
  // Without an application object there is no event loop to deliver the call, so the report is
  // dropped.
  auto* app = QCoreApplication::instance();
  if (!app) return;
  // Queued even when the caller is already on the UI thread: `show` runs after this function has
  // returned. Both arguments are moved into the closure, so the run that reported may be over by
  // then.
  QMetaObject::invokeMethod(
      app,
      [dialogs = std::move(dialogs), show = std::move(show)] {
        // The window is looked up at delivery, not when the report was made. If there is none at
        // that moment, nothing is shown.
        if (QWidget* context = dialogs->dialogParent()) show(context);
      },
      Qt::QueuedConnection);
}

// The proxy's refusals in the language in effect; codes it does not name keep the client's text.
QString proxyErrorText(const QString& code, const QString& service) {
  using l10n::IntegrationText;
  // Several codes may share one text: integrationTokenExpired and integrationUnauthorized both say
  // that the connection has expired. The service name is filled into the text at lookup, so a
  // row's text needs a place for it.
  static const std::pair<const char*, IntegrationText> rows[] = {
      {"integrationNotActive", IntegrationText::proxyConnectFirst},
      {"integrationTokenExpired", IntegrationText::proxyConnectionExpired},
      {"integrationUnauthorized", IntegrationText::proxyConnectionExpired},
      {"integrationForbidden", IntegrationText::proxyMorePermissions},
      {"rateLimitExceeded", IntegrationText::proxyTooManyRequests},
      {"providerApiError", IntegrationText::proxyServiceUnavailable},
      {"invalidProxyPath", IntegrationText::proxyInvalidRequest},
      {"badRequest", IntegrationText::proxyInvalidRequest},
      {"resourceNotFound", IntegrationText::proxyNotFound},
      {"versionConflict", IntegrationText::proxyErrorWith},
  };
  // Answered before the table because this text is used without the service name, while the rows
  // below have it filled in.
  if (code == QLatin1String("proxyError")) return l10n::uiText(IntegrationText::proxyUnexpected);
  for (const auto& [name, text] : rows)
    if (code == QLatin1String(name)) return l10n::uiText(text).arg(service);
  // A code without a row ends here and gets the same text as versionConflict, with the service
  // named.
  return l10n::uiText(IntegrationText::proxyErrorWith).arg(service);
}

// Reads the settings notifier and the backup service from the root now, so both must be there
// before the dispatcher is made.
integrations::SyncDispatcherHooks dispatcherHooks(AppServices* root) {
  // Installed before the first provider exists, so the texts are in place when a sync meets a
  // refusal.
  http::setProxyErrorTexts(proxyErrorText);
  integrations::SyncDispatcherHooks hooks;
  hooks.reconnectMessage = integrations::reconnectMessageFor;
  // Shows the bar on the calling thread without queueing, unlike the Intervals toast below, so it
  // has to be called on the UI thread. Without a window to show it in, the message is dropped.
  hooks.toast = [dialogs = registerDialogHost(*root)](const QString& title, const QString& message, bool isError) {
    QWidget* context = dialogs->dialogParent();
    if (!context) return;
    ui::components::showVadavuvSnackbar(context, title, message,
                                        isError ? ui::components::SnackbarType::error
                                                : ui::components::SnackbarType::success);
  };
  // Both services are captured by value at this point; replacing them in the root later does not
  // change which ones the hook uses.
  hooks.afterSuccessfulSync = [settingsNotifier = root->settings.settingsNotifier,
                               backupService = root->backup.service] {
    triggerBackupAfterSync(settingsNotifier, backupService, QCoreApplication::instance());
  };
  return hooks;
}

// Runs on the thread that registers the integrations and reads all it needs from the root there.
// The functions it returns hold their own pointers and do not go back to `reg`.
integrations::IntervalsSyncServices intervalsSyncServices(
    AppServices* reg, const SyncStores& stores, std::shared_ptr<integrations::IntervalsCredentialsStorage> credentials,
    const integrations::IntervalsClientOptions& options) {
  integrations::IntervalsSyncServices intervals;
  intervals.credentials = std::move(credentials);
  intervals.clientOptions = options;
  intervals.database = stores.database;
  intervals.saveSessions = trainingSaves(stores);
  // Asked anew at each call, so sessions saved by an earlier run are counted. Without a database
  // the answer is empty, which reads as nothing stored.
  intervals.storedSessions = [database = stores.database, analytical = stores.analytical]() -> QHash<QString, bool> {
    if (!database) return {};
    return integrations::storedIntervalsSessions(*database, analytical.get());
  };
  intervals.athleteSettings = reg->settings.athleteSettingsRepository;
  intervals.plannedSessions = reg->planning.plannedSessionRepository;
  intervals.templates = reg->planning.templateRepository;
  // The setting is loaded at each call, so switching it takes effect without making the services
  // again. Without a settings repository planned sessions are not synchronised.
  intervals.plannedSessionSyncEnabled = [settings = reg->planning.planningSettingsRepository] {
    return settings && settings->loadPlanningSettings().intervalsPlannedSessionSyncEnabled;
  };
  // The provider lives on the UI thread: made here, refreshed there.
  intervals.refreshMetrics = [metrics = reg->engine.queryableMetrics] {
    // The application object decides the thread on which the provider is touched; without it, or
    // without a provider, there is nothing to refresh.
    auto* app = QCoreApplication::instance();
    if (!app || !metrics) return;
    QMetaObject::invokeMethod(app, [metrics] {
      // Checked inside the queued call, on the provider's own thread. A provider that was never
      // loaded is initialised, as there is nothing yet to refresh.
      if (metrics->isLoaded()) {
        metrics->refresh();
      } else {
        metrics->initialize();
      }
    }, Qt::QueuedConnection);
  };
  // May be called from a run's thread: the strings and the kind are copied into a queued call, and
  // widgets are touched there alone.
  intervals.toast = [dialogs = registerDialogHost(*reg)](const QString& title, const QString& message,
                                                         integrations::IntervalsToastKind kind) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, [dialogs, title, message, kind] {
      QWidget* context = dialogs->dialogParent();
      if (!context) return;
      // Success and info have their own look; any other kind is shown as an error.
      ui::components::showVadavuvSnackbar(context, title, message,
                                          kind == integrations::IntervalsToastKind::success ? ui::components::SnackbarType::success
                                          : kind == integrations::IntervalsToastKind::info  ? ui::components::SnackbarType::info
                                                                                            : ui::components::SnackbarType::error);
    }, Qt::QueuedConnection);
  };
  return intervals;
}

}  // namespace

// Apple Health is read from the exchange folder in the application folder (HealthKit is not on
// this platform); without the folder there is nothing to read and the integration stays idle.
QString appleHealthExchangeFolder() { return QDir(settings::getVadavuvAppDirectory()).filePath(QStringLiteral("apple_health")); }

// Each function here holds copies of the stores, so the result may outlive the argument.
integrations::AppleHealthSyncServices appleHealthSyncServices(const SyncStores& stores) {
  integrations::AppleHealthSyncServices apple;
  apple.database = stores.database;
  apple.samples = stores.analytical;
  // A new folder object is made and checked at each call, so an exchange folder that appears while
  // the program runs is found by the next sync. A null source means that there is nothing to read.
  apple.source = []() -> std::shared_ptr<integrations::HealthDataSource> {
    auto folder = std::make_shared<integrations::HealthExchangeFolder>(appleHealthExchangeFolder());
    return folder->isAvailable() ? folder : nullptr;
  };
  apple.workouts = [stores](integrations::HealthDataSource& source, devices::DeviceService& deviceService,
                            integrations::AppleHealthFailedSaves& failedSaves) {
    integrations::AppleHealthWorkoutServices services;
    // A pointer to the caller's own collection, so that collection must live as long as the step
    // made here.
    services.failedSaves = &failedSaves;
    // Asked when the step needs it, not when the services are built, so a store that becomes ready
    // in between counts.
    services.samplesStoreReady = [analytical = stores.analytical] { return duck::isInitialized(analytical.get()); };
    services.save = [database = stores.database, training = stores.training](const training::TrainingSession& session) {
      if (!database) throw std::runtime_error("The database is not open");
      training::SaveTrainingSessionOptions options;
      // Makes the save require the samples in the analytical store. The lookup of stored sessions
      // below rests on this: without it, a session could be stored that the lookup does not find.
      options.requireDuckDbSamples = true;
      training::saveTrainingSession(*database, training)(session, options);
    };
    // Sessions are saved only with their samples, so every stored one has them.
    services.storedWithSamples = [database = stores.database, analytical = stores.analytical]() -> QSet<QString> {
      return database ? integrations::sessionIdsStoredWithSamples(*database, analytical.get(), QStringLiteral("apple_health"))
                      : QSet<QString>();
    };
    // The cast gives null for a source that is not a HealthKitBridge, so the same call serves both
    // kinds of source.
    return integrations::makeAppleHealthWorkoutStep(source, dynamic_cast<integrations::HealthKitBridge*>(&source),
                                                    deviceService, std::move(services));
  };
  apple.preferences = platform::preferencesStore().get();
  return apple;
}

// The Apple Watch pieces, sending nothing (the watch cannot be reached from here); the notifier
// is made at the start-up's first need.
class RootAppleWorkoutKit : public AppleWorkoutKitStartup {
 public:
  // Holds the root unowned, so the root must outlive this object.
  explicit RootAppleWorkoutKit(AppServices* root) : root_(root) {}
  // Builds whatever is still missing, from the bottom up: the workout service, the two use cases
  // over it, then the notifier over both. Each piece has its own check, so one that the root holds
  // already is used, and a second call returns the same notifier.
  std::shared_ptr<QObject> notifier() override {
    IntegrationServices& made = root_->integrations;
    if (!made.appleWorkouts) made.appleWorkouts = std::make_shared<integrations::AppleWorkoutService>();
    if (!made.syncToWatch)
      made.syncToWatch = std::make_shared<integrations::SyncWorkoutToAppleWatchUseCase>(made.appleWorkouts, made.watchScheduler);
    if (!made.scheduleOnWatch)
      made.scheduleOnWatch =
          std::make_shared<integrations::ScheduleWorkoutForAppleWatchUseCase>(made.appleWorkouts, made.watchScheduler);
    if (!made.watchNotifier)
      made.watchNotifier = std::make_shared<integrations::AppleWorkoutKitNotifier>(made.syncToWatch, made.scheduleOnWatch);
    return made.watchNotifier;
  }

 private:
  AppServices* root_;
};

// The scheduler doubles as the mark that this has run. It goes into the root before the start-up
// object does, because notifier() hands it to both use cases.
void registerAppleWorkoutKit(AppServices& root) {
  if (root.integrations.watchScheduler) return;
  root.integrations.watchScheduler = std::make_shared<integrations::AppleWorkoutSchedulerClient>();
  setOnce(root.seams.appleWorkoutKit, std::make_shared<RootAppleWorkoutKit>(&root));
}

// The dispatcher in the root marks that this has been done, and a second call returns at once. The
// database, the sample store, the sign-in notifier, the settings, the planning repositories and
// the metrics provider are read from the root here, so they must be registered before the first
// call.
void registerIntegrationServices(AppServices& root) {
  if (root.integrations.dispatcher) return;
  AppServices* reg = &root;
  const SyncStores stores = syncStoresFrom(root);
  auto status = std::make_shared<integrations::SyncLoadingController>(platform::preferencesStore());
  // Initialised before it is put into the root, where the shell takes it as its progress source.
  status->onInit();
  root.integrations.status = status;

  auto signIn = std::make_shared<NotifierSignIn>(root.backend.authNotifier);
  root.integrations.connected = signIn;
  // Takes the client that is already in the root if there is one, so the syncs and the sign-in
  // then use the same client.
  auto backend = ensureBackendClient(root);

  auto dispatcher = std::make_shared<integrations::SyncDispatcher>(status, dispatcherHooks(reg));
  dispatcher->setSignIn(signIn);
  integrations::PolarSyncServices polar;
  polar.backend = backend;
  polar.save = trainingSave(stores);
  // Ids count as stored when the session is there with its samples, so one saved without them can
  // be fetched again.
  polar.storedIds = [database = stores.database, analytical = stores.analytical]() -> QSet<QString> {
    return database ? integrations::sessionIdsStoredWithSamples(*database, analytical.get(), QStringLiteral("polar"))
                    : QSet<QString>();
  };
  polar.stores = providerStores(stores);
  dispatcher->setProvider(integrations::IntegrationKind::polar, integrations::polarBaseSync(polar));
  integrations::OuraSyncServices oura;
  oura.backend = backend;
  oura.stores = providerStores(stores);
  const std::shared_ptr<navigation::DialogHost> dialogs = registerDialogHost(root);
  // The code and the text are worked out on the reporting thread and copied; the error bar itself
  // is left to the UI thread.
  oura.onOuraError = [dialogs](const http::ApiError& error) {
    const QString code = error.errorCode();
    const QString text = http::getUserFriendlyMessage(code, QStringLiteral("Oura"));
    onUiThreadWithWindow(dialogs, [code, text](QWidget* context) { ui::components::handleOuraError(context, code, text); });
  };
  oura.showError = [dialogs](const QString& title, const QString& message) {
    onUiThreadWithWindow(dialogs, [title, message](QWidget* context) {
      ui::components::showVadavuvSnackbar(context, title, message, ui::components::SnackbarType::error);
    });
  };
  dispatcher->setProvider(integrations::IntegrationKind::oura, integrations::ouraBaseSync(oura));
  integrations::GarminSyncServices garmin;
  garmin.backend = backend;
  garmin.saveSessions = trainingSaves(stores);
  // Without a database the answer is false, so the session is taken as not stored and the save is
  // what reports the missing database.
  garmin.isStored = [database = stores.database, analytical = stores.analytical](const QString& id) {
    return database && integrations::sessionStoredWithSamples(*database, analytical.get(), id);
  };
  // Asked at each use, so the folder is the one in effect at that time and not at start-up.
  garmin.appDirectory = [] { return settings::getVadavuvAppDirectory(); };
  garmin.stores = providerStores(stores);
  garmin.preferences = platform::preferencesStore();
  dispatcher->setProvider(integrations::IntegrationKind::garmin, integrations::garminBaseSync(garmin));
  // One storage for both the sync and the integration screens below, so credentials entered on a
  // screen are the ones the sync reads.
  auto intervalsCredentials =
      std::make_shared<integrations::IntervalsCredentialsStorage>(registerCredentialStore(root));
  auto intervalsOptions = std::make_shared<integrations::IntervalsClientOptions>(
      integrations::IntervalsClientOptions::fromConfig(VadavuvConfig::beta()));
  dispatcher->setProvider(integrations::IntegrationKind::intervals,
                          integrations::intervalsBaseSync(intervalsSyncServices(reg, stores, intervalsCredentials, *intervalsOptions)));
  dispatcher->setProvider(integrations::IntegrationKind::appleHealth,
                          integrations::appleHealthBaseSync(appleHealthSyncServices(stores)));
  // Put into the root after all providers are set, so whoever finds the dispatcher there finds it
  // complete.
  root.integrations.dispatcher = dispatcher;
  // Optional: without the command service the palette gets no refresh commands. The command
  // service must therefore be in the root before this runs.
  if (auto commands = root.screens.globalCommands)
    addIntegrationRefreshCommands(*commands, dispatcher, status, dialogs);
  registerAppleWorkoutKit(root);
  // On quit running syncs end after their current item.
  if (auto* app = QCoreApplication::instance()) {
    // Held weakly, so the connection to the application does not keep the dispatcher alive up to
    // the quit.
    std::weak_ptr<integrations::SyncDispatcher> weak = dispatcher;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [weak] {
      if (auto d = weak.lock()) d->stopAll();
    });
  }

  auto screens = std::make_shared<integrations::IntegrationScreenServices>();
  screens->dispatcher = dispatcher;
  screens->dialogs = dialogs;
  screens->syncStatus = status;
  screens->backend = backend;
  screens->signIn = signIn;
  screens->intervalsCredentials = intervalsCredentials;
  screens->intervalsClientOptions = intervalsOptions;
  screens->intervalsSettingsUrl = QUrl(VadavuvConfig::beta().intervalsBaseUrl + QStringLiteral("/settings"));
  // Checked at each call over a fresh folder object, the same way as the source of the Apple
  // Health sync, so the page and the sync judge by the same folder.
  screens->appleHealthAvailable = [] { return integrations::HealthExchangeFolder(appleHealthExchangeFolder()).isAvailable(); };
  screens->appleHealthExchangeFolder = [] { return appleHealthExchangeFolder(); };
  screens->metrics = root.engine.queryableMetrics;
  const QString webBase = VadavuvConfig::beta().webBaseUrl;
  screens->openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Unlike openUrl, which returns whether the address was opened, this throws with the address
  // inside, so the caller can still show it to the user.
  screens->openWebFlow = [webBase](const QString& service) {
    const QUrl address = integrations::oauthWebFlowUrl(webBase, service);
    if (!QDesktopServices::openUrl(address)) throw integrations::BrowserNotOpened(address);
  };
  // `done` is called even when the notifier is gone, so a page that waits for the reload does not
  // wait for ever.
  screens->reloadConnections = [auth = std::weak_ptr(root.backend.authNotifier)](
                                   std::function<void()> done) {
    auto notifier = auth.lock();
    if (!notifier) {
      if (done) done();
      return;
    }
    notifier->reloadConnections(std::move(done));
  };
  // A coordinator set beforehand is used as it is, and no link handler is made here. In a test
  // environment without one, the screens get no coordinator at all.
  if (auto registered = root.integrations.oauth) {
    screens->coordinator = registered;
  } else if (!isTestEnvironment()) {
    auto deepLinks = std::make_shared<integrations::DeepLinkHandler>();
    // The link this process was started with, if there is one, goes to the handler before the
    // coordinator is built over it.
    deepLinks->initialize(deepLinkArgument(QCoreApplication::arguments()));
    // Kept in the root because handleDeepLink looks for it there when a link arrives later.
    root.integrations.deepLinks = deepLinks;
    // Copies the two openers from `screens`, so these must have been set above; set later, the
    // copies here would be empty.
    integrations::OAuthCoordinator::Options options;
    options.launcher = screens->openUrl;
    options.webFlowStarter = screens->openWebFlow;
    auto coordinator = std::make_shared<integrations::OAuthCoordinator>(backend, deepLinks, options);
    root.integrations.oauth = coordinator;
    screens->coordinator = coordinator;
#if defined(Q_OS_LINUX)
    // Registers this executable's own path for the links, so a program that has been moved is
    // registered anew at its next start.
    integrations::UrlProtocolRegistry(integrations::UrlProtocolRegistry::defaultApplicationsFolder(),
                                      QCoreApplication::applicationFilePath(), platform::processRunner())
        .registerProtocol();
#endif
  }
  // The training services are fetched only when there is a database; without one the stores are
  // passed on empty.
  integrations::HistoryImportStores importStores;
  importStores.database = root.database;
  if (importStores.database) importStores.training = training::trainingServicesFrom(root);
  screens->makeHistoryImportRun = integrations::historyImportRunsOver(std::move(importStores));
  // Without the use case nothing is changed, and a default result tells the caller so.
  screens->settleAthleteSettings = [settings = root.settings.athleteForms.updateAthleteSettings](
                                       QWidget* context, const athlete::AthleteSettingsProposal& proposal) {
    return settings ? integrations::settleImportedAthleteSettings(context, *settings, proposal)
                    : integrations::SettledAthleteSettings{};
  };
  root.integrations.screens = screens;
  root.integrations.page = std::make_shared<integrations::IntegrationsPageController>(signIn);
  // Made once and kept in the root one by one: a page that is closed and opened again finds the
  // same controllers with their state.
  auto controllers = integrations::IntegrationInfoControllers::create(screens);
  root.integrations.oura = controllers.oura;
  root.integrations.polar = controllers.polar;
  root.integrations.garmin = controllers.garmin;
  root.integrations.intervals = controllers.intervals;
  root.integrations.appleHealth = controllers.appleHealth;
}

// Makes a new page at each call over the shared controllers. The widget is created without a
// parent, so it belongs to the caller.
QWidget* buildIntegrationsPage(AppServices& root) {
  registerIntegrationServices(root);
  integrations::IntegrationInfoControllers controllers;
  controllers.oura = root.integrations.oura;
  controllers.polar = root.integrations.polar;
  controllers.garmin = root.integrations.garmin;
  controllers.intervals = root.integrations.intervals;
  controllers.appleHealth = root.integrations.appleHealth;
  auto page = root.integrations.page;
  // Started before the page is made, so connections changed since the last visit are read again.
  page->loadConnectedIntegrations();
  return new integrations::IntegrationsPage(page, controllers);
}

std::optional<QUrl> deepLinkArgument(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("vadavuv://"))) {
      QUrl link(argument);
      // A link that does not parse is not the end of the search; the next arguments are still
      // looked at.
      if (link.isValid()) return link;
    }
  }
  return std::nullopt;
}

// Needs registerIntegrationServices to have run: without a dispatcher in the root it returns and
// connects nothing. Call it once for a notifier, since a second call would add the same
// connections again.
void connectSignInSync(AppServices& root, authentication::AuthNotifier& notifier) {
  std::weak_ptr<integrations::SyncDispatcher> weak = root.integrations.dispatcher;
  if (weak.expired()) return;
  notifier.setSyncFunction([weak](const QString& name, const DateTimeRange& range, std::function<void()> finished) {
    auto dispatcher = weak.lock();
    const auto integration = integrations::integrationByName(name);
    // An unknown name or a dispatcher that is gone still reports as finished, so a caller that
    // waits for several integrations is not held up by one of them.
    if (!dispatcher || !integration) {
      if (finished) finished();
      return;
    }
    // The error is dropped here: `finished` says that the sync has ended, not that it succeeded.
    dispatcher->sync(*integration, range, [finished](std::exception_ptr) {
      if (finished) finished();
    });
  });
  // The notifier is both sender and context of the connections below, so they end with it and the
  // raw pointer is not used after its end.
  auto* source = &notifier;
  // Every page reads the connections from the profile just read, not from its own last look.
  // The pages' controllers are registered with the dispatcher and kept by the root.
  const std::vector<std::weak_ptr<integrations::IntegrationInfoController>> controllers = {
      root.integrations.oura, root.integrations.polar,
      root.integrations.garmin};
  // Held weakly like the controllers, so the connection does not prolong the life of the page's
  // state.
  const std::weak_ptr<integrations::IntegrationsPageController> page = root.integrations.page;
  // Shared so that the value lasts from one signal to the next. It starts from the present state:
  // a first signal while signed out is then not taken for a sign-out.
  auto wasSignedIn = std::make_shared<bool>(notifier.user().has_value());
  QObject::connect(source, &authentication::AuthNotifier::changed, source, [controllers, page, source, weak, wasSignedIn] {
    for (const auto& held : controllers) {
      if (auto controller = held.lock()) controller->checkWebIntegrationStatus();
    }
    if (auto shown = page.lock()) shown->loadConnectedIntegrations();
    // Signed out just now: nothing may go on with requests that no session backs.
    const bool signedIn = source->user().has_value();
    // Reacts to the change from signed in to signed out alone. The states true, true, false, false
    // stop the runs once, at the third signal; a profile that was merely read again stops nothing.
    if (*wasSignedIn && !signedIn) {
      if (auto dispatcher = weak.lock()) dispatcher->stopRunning();
    }
    *wasSignedIn = signedIn;
  });
  // Stops the runs on this signal by itself, without waiting for the notifier's user to change.
  QObject::connect(source, &authentication::AuthNotifier::sessionEnded, source, [weak] {
    if (auto dispatcher = weak.lock()) dispatcher->stopRunning();
  });
}

// Without a handler, as before the registration or with a coordinator set from outside, the link
// is dropped.
void handleDeepLink(AppServices& root, const QUrl& link) {
  if (auto deepLinks = root.integrations.deepLinks) deepLinks->linkReceived(link);
}

}  // namespace vadavuv::app
