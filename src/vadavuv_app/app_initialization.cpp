#include "vadavuv_app/app_initialization.h"

#include <QLocale>
#include <QThreadPool>

#include <exception>

#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "common_components/notifications/notification_controller.h"
#include "data/database/damage_reports.h"
#include "data/database/database_file_check.h"
#include "data/database/database_opener.h"
#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/data/store_reconciliation.h"
#include "features/training/data/training_services.h"
#include "integrations/history_archives/export_archive.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/settings_texts.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/damaged_database_startup.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/onboarding_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/storage_folder_startup.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/worker_pool.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

QString describe(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// Runs `step`; an exception is logged at error level as `message` and swallowed.
// The user's choice to quit is not a failure of the step and goes through.
template <class F>
bool guarded(const QString& message, F&& step) {
  try {
    step();
    return true;
  } catch (const StartupQuitRequested&) {
    throw;
  } catch (...) {
    getLogger().error(message, describe(std::current_exception()));
    return false;
  }
}

// The analytical store of this build, in the application folder. A damaged file is put to the
// user; after a fresh start the store opens a new file.
class DuckDBOpener : public AnalyticalDatabaseOpener {
 public:
  DuckDBOpener(ServiceRegistry& registry, DamagedDatabasePrompt* prompt) : registry_(registry), prompt_(prompt) {}

  bool open() override {
    try {
      initializeService();
    } catch (const duck::DuckDBDamagedFileError& e) {
      service_->close();
      if (!prompt_) throw;
      resolveDamagedFile(e.damage(), prompt_);
      initializeService();
    }
    return service_->getConnection() != nullptr && service_->isInitialized();
  }
  void registerOpened() override { registry_.put<duck::DuckDBService>(service_); }

 private:
  void initializeService() {
    service_ = std::make_shared<duck::DuckDBService>(settings::getVadavuvAppDirectory(),
                                                     namespacedStorageName(duck::kDuckDBBaseFileName));
    service_->initialize();
  }

  ServiceRegistry& registry_;
  DamagedDatabasePrompt* prompt_;
  std::shared_ptr<duck::DuckDBService> service_;
};

void restoreBackupIfNewer(ServiceRegistry& registry, std::vector<StartupNotice>& notices) {
  auto launch = appServices(registry).backup.launchRestore;
  if (!launch) return;
  bool restored = false;
  guarded(QStringLiteral("Error finishing a staged restore"), [&] {
    bool switchesStorage = false;
    restored = launch->finishLastRun(switchesStorage);
    if (restored && switchesStorage) settings::applyStagedStorageSwitch(*createSettingsRepository(registry));
  });
  if (!restored) {
    guarded(QStringLiteral("Error checking for iCloud restore"), [&] {
      const settings::SettingsModel stored = createSettingsRepository(registry)->loadSettings();
      if (stored.storageLocation != settings::StorageLocation::iCloudDrive) return;
      if (launch->restoreFromICloudIfNewer()) {
        getLogger().info("Database restored from iCloud backup on launch");
      }
    });
  }
  if (const QString notice = launch->restoredNotice(); !notice.isEmpty()) {
    notices.push_back({l10n::uiText(l10n::SettingsText::backupRestoredNoticeTitle), notice, /*isFault=*/false, [launch] {
                         return std::make_pair(l10n::uiText(l10n::SettingsText::backupRestoredNoticeTitle), launch->restoredNotice());
                       }});
  }
  if (const QString failed = launch->failedRestoreNotice(); !failed.isEmpty()) {
    notices.push_back({l10n::uiText(l10n::SettingsText::backupLaunchRestoreFailedTitle), failed, /*isFault=*/true, [launch] {
                         return std::make_pair(l10n::uiText(l10n::SettingsText::backupLaunchRestoreFailedTitle),
                                               launch->failedRestoreNotice());
                       }});
  }
}

// Before the relational store opens its file on first use: a damaged file is put to the user.
void checkRelationalDatabaseFile(DamagedDatabasePrompt* prompt) {
  const QString path = db::defaultDatabasePath(settings::getVadavuvAppDirectory());
  if (auto damage = db::findRelationalDatabaseDamage(path)) resolveDamagedFile(*damage, prompt);
}

// A store registered before the start (a test's) is the one opened.
void openRelationalDatabase(ServiceRegistry& registry, DamagedDatabasePrompt* prompt) {
  if (!registry.isRegistered<db::VadavuvDatabase>()) checkRelationalDatabaseFile(prompt);
  appServices(registry).database = registerDefaultDatabase(registry);
  getLogger().info("SQLite database initialized");
}

// DuckDB's words for a file it could not open, as the user reads them.
QString analyticalOpenFailureReason(const QString& error) {
  if (error.contains(QLatin1String("Conflicting lock")) || error.contains(QLatin1String("Could not set lock"))) {
    return QStringLiteral("another program, most likely another Vadavuv, is using it");
  }
  if (error.contains(QLatin1String("Read-only file system")) || error.contains(QLatin1String("Permission denied"))) {
    return QStringLiteral("its folder cannot be written to");
  }
  return error;
}

// Without the analytical store the app runs on its relational rows; the user is told, and saves
// that have samples fail with the same reason.
void markAnalyticalUnavailable(ServiceRegistry& registry, std::vector<StartupNotice>& notices, const QString& reason) {
  registry.put<training::AnalyticalStoreUnavailable>(std::make_shared<training::AnalyticalStoreUnavailable>(
      training::AnalyticalStoreUnavailable{QStringLiteral("the analytical database could not be opened: ") + reason}));
  notices.push_back({kAnalyticalUnavailableTitle, analyticalUnavailableMessage(reason), true});
}

void openAnalyticalDatabaseAndWorkers(ServiceRegistry& registry, DamagedDatabasePrompt* prompt,
                                      std::vector<StartupNotice>& notices) {
  guarded(QStringLiteral("❌ Error initializing DuckDB - service will not be registered"), [&] {
    std::shared_ptr<AnalyticalDatabaseOpener> opener = registry.tryFind<AnalyticalDatabaseOpener>();
    if (!opener) opener = std::make_shared<DuckDBOpener>(registry, prompt);
    bool opened = false;
    try {
      opened = opener->open();
    } catch (const StartupQuitRequested&) {
      throw;
    } catch (const std::exception& e) {
      markAnalyticalUnavailable(registry, notices, analyticalOpenFailureReason(QString::fromUtf8(e.what())));
      throw;
    }
    if (opened) {
      opener->registerOpened();
      appServices(registry).analyticalStore = registry.tryFind<duck::DuckDBService>();
      getLogger().info(QStringLiteral("🦆 DuckDB initialized successfully - isInitialized: true"));
    } else {
      getLogger().warning(
          QStringLiteral("🦆 DuckDB not initialized (platform not supported) - skipping service registration"));
      markAnalyticalUnavailable(registry, notices, QStringLiteral("it did not open"));
    }
    auto pool = std::make_shared<WorkerPool>();
    pool->start();
    appServices(registry).workerPool = registry.put<WorkerPool>(pool);
    getLogger().info("Computer isolate pool initialized");
  });
}

// What an import killed mid-way left unpacked (gigabytes for a real export) goes, off the
// window's thread; a running import's folder is locked and stays.
void sweepLeftImportScratch() {
  QThreadPool::globalInstance()->start([] {
    try {
      integrations::history::sweepExportScratch();
      // And the scratch folders of preferences reads a killed run left in the temporary folder.
      platform::sweepLeftPreferencesScratch();
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Could not sweep the import scratch folders: %1").arg(QString::fromUtf8(e.what())));
    }
  });
}

// A save cut off between its two commits is settled before anything reads the stores.
void reconcileStores(ServiceRegistry& registry, std::vector<StartupNotice>& notices) {
  guarded(QStringLiteral("Error reconciling the relational and analytical stores"), [&] {
    const AppServices& root = appServices(registry);
    const auto& database = root.database;
    const auto& analytical = root.analyticalStore;
    if (!database || !duck::isInitialized(analytical.get())) return;
    const training::TrainingStoreReconciliation result = training::reconcileTrainingStores(*database, *analytical);
    if (!result.mismatchedSessions.isEmpty()) {
      notices.push_back({QStringLiteral("A save was cut off"), training::mismatchedSessionsNotice(result.mismatchedSessions), true});
    }
  });
}

// The services made before the stores opened (the backup) read them from here on.
void markStoresOpened(ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  // The backup's, where it was made before the stores.
  if (!root.openedStores) root.openedStores = std::make_shared<db::OpenedStores>();
  root.openedStores->setOpened(root.database, root.analyticalStore);
}

// Damage a store comes upon later is shown as a notice in the same words as at start-up.
void showDamageFoundAfterStart(ServiceRegistry& registry) {
  std::weak_ptr<ui::components::NotificationController> notifications = registerNotificationController(registry);
  db::setDamageSink([notifications](const db::DamagedFile& damage) {
    auto controller = notifications.lock();
    if (!controller) return;
    // Stores report from any thread; the notice is made on the controller's.
    QMetaObject::invokeMethod(
        controller.get(),
        [notifications, damage] {
          if (auto c = notifications.lock()) {
            c->showNotice(ui::components::NotificationType::error, damagedDatabaseTitle(), damagedAfterStartMessage(damage));
          }
        },
        Qt::QueuedConnection);
  });
}

std::shared_ptr<QObject> createCustomMetricsNotifier(ServiceRegistry& registry) {
  auto startup = registry.tryFind<CustomMetricsStartup>();
  if (!startup) {
    getLogger().debug("Custom metrics not available, skipping");
    return nullptr;
  }
  return startup->createNotifier();
}

std::shared_ptr<QObject> createAndStartTagController(ServiceRegistry& registry) {
  const QString failure = QStringLiteral("Error initializing tag controller");
  auto startup = registry.tryFind<TagsStartup>();
  if (!startup) {
    getLogger().debug("Tags not available, skipping");
    return nullptr;
  }
  auto controller = startup->createController();
  guarded(failure, [&] {
    startup->initialize(controller, [failure](const QString& error) { getLogger().error(failure, error); });
  });
  return controller;
}

std::shared_ptr<QObject> lookUpAppleWorkoutKit(ServiceRegistry& registry) {
  try {
    auto notifier = registry.find<AppleWorkoutKitStartup>()->notifier();
    getLogger().info("Apple WorkoutKit notifier created (lazy initialization)");
    return notifier;
  } catch (...) {
    return nullptr;
  }
}

void initializeAuthentication(ServiceRegistry& registry, AppInitializationData& data) {
  auto startup = registry.tryFind<AuthenticationStartup>();
  if (!startup) {
    // Without a sign-in service there is nothing to check and nothing has failed.
    getLogger().debug("Sign-in not available, running in local-only mode");
    return;
  }
  const bool initialized = guarded(QStringLiteral("Error initializing authentication"), [&] {
    data.authNotifier = startup->initializeAuthNotifier();
    getLogger().info("Authentication initialized successfully");
  });
  data.authenticationFailed = !initialized;
  // The settings notifier is handed the account when the settings page is built.
}

void startHttpApi(ServiceRegistry& registry) {
  guarded(QStringLiteral("Error starting HTTP API server"), [&] {
    const settings::SettingsModel current = requireStore(appServices(registry).settingsRepository)->loadSettings();
    if (!current.httpServer.enabled) {
      getLogger().info("HTTP API server is disabled in settings");
      return;
    }
    requireStore(appServices(registry).localApi.httpApi)->startFromSettings(current.httpServer);
  });
}

std::shared_ptr<l10n::LocaleProvider> createLocaleProvider() {
  std::shared_ptr<platform::PreferencesStore> store;
  try {
    store = platform::preferencesStore();
  } catch (...) {
    store = platform::preferencesStore();
  }
  return std::make_shared<l10n::LocaleProvider>(store);
}

}  // namespace

QString analyticalUnavailableMessage(const QString& reason) {
  return QStringLiteral("Vadavuv could not open its analytical database (%1). Your sessions are listed, but their "
                        "graphs, maps and samples are not shown, and files with samples cannot be imported until it "
                        "opens again.")
      .arg(reason);
}

AppInitializationData defaultInitializationData(ServiceRegistry& registry) {
  AppInitializationData data;
  data.usedFallback = true;
  markStoresOpened(registry);
  std::shared_ptr<settings::AbstractSettingsRepository> repository =
      appServices(registry).settingsRepository;
  if (!repository) {
    repository = registry.put<settings::AbstractSettingsRepository>(createSettingsRepository(registry));
  }
  appServices(registry).settingsRepository = repository;
  // A notifier made before the failure stays: what was made after it holds it.
  data.settingsNotifier = appServices(registry).settingsNotifier;
  if (!data.settingsNotifier)
    data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(settings::SettingsModel(), repository,
                                                                         settingsNotifierServicesFrom(registry));
  data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
  if (auto metrics = registry.tryFind<CustomMetricsStartup>()) data.customMetricsNotifier = metrics->createNotifier();
  else data.customMetricsNotifier = fallbackCustomMetricsNotifier(registry);
  data.athleteSettingsNotifier = appServices(registry).athleteSettingsNotifier;
  if (!data.athleteSettingsNotifier)
    data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(
        appServices(registry).athleteSettingsRepository);
  if (auto tags = registry.tryFind<TagsStartup>()) data.tagController = tags->createController();
  data.localeProvider = createLocaleProvider();
  // The sign-in state was never checked; say so only where sign-in exists.
  data.authenticationFailed = registry.isRegistered<AuthenticationStartup>();
  return data;
}

AppInitializationData runAppInitialization(const std::optional<QString>& windowId, ServiceRegistry& registry,
                                           DamagedDatabasePrompt* prompt) {
  Logger& log = getLogger();
  log.info("Starting app initialization...");
  // Only the main window decides about damaged files; a secondary window reports them.
  if (windowId) prompt = nullptr;
  try {
    std::vector<StartupNotice> notices;
    if (!windowId) {
      // The start's own questions (a missing folder, a damaged file) speak the user's language.
      createLocaleProvider()->applyToApplication(QLocale::system().name());
      requireChosenStorageFolder(*createSettingsRepository(registry), dynamic_cast<MissingStorageFolderPrompt*>(prompt));
      registerBackupServices(registry);
      registerOnboardingPage(registry);
      restoreBackupIfNewer(registry, notices);
      sweepLeftImportScratch();
    }
    showDamageFoundAfterStart(registry);
    openRelationalDatabase(registry, prompt);
    openAnalyticalDatabaseAndWorkers(registry, prompt, notices);
    reconcileStores(registry, notices);
    markStoresOpened(registry);

    // The screens made in the next step take the user's colours (the session map's route) from it.
    auto themes = appServices(registry).themeNotifier = registry.put<ui::VadavuvThemeNotifier>(ui::loadVadavuvThemeNotifier());
    // For the whole run: what reaches the dashboards' controller, made later at its first need.
    registerHomeControllerSlot(registry);
    initializeDependencies(registry);
    if (!windowId) healStoredSessionSports(registry);
    if (!windowId) registerBackupCommands(registry);
    log.info("Dependencies initialized");

    AppInitializationData data;
    // Made by the dependencies as soon as their stores were, so the services made after hold them.
    data.settingsNotifier = requireStore(appServices(registry).settingsNotifier);
    data.themeNotifier = themes;

    data.customMetricsNotifier = createCustomMetricsNotifier(registry);
    data.athleteSettingsNotifier = requireStore(appServices(registry).athleteSettingsNotifier);
    data.tagController = createAndStartTagController(registry);

    data.appleWorkoutKitNotifier = lookUpAppleWorkoutKit(registry);
    initializeAuthentication(registry, data);
    startHttpApi(registry);
    data.localeProvider = createLocaleProvider();
    data.notices = std::move(notices);

    log.info("App initialization completed successfully");
    return data;
  } catch (const StartupQuitRequested&) {
    AppInitializationData data = defaultInitializationData(registry);
    data.quitRequested = true;
    return data;
  } catch (...) {
    log.error("Critical error during app initialization", describe(std::current_exception()));
    log.warning("Using default initialization data due to error");
    return defaultInitializationData(registry);
  }
}

AppInitializationData runAppInitialization(const std::optional<QString>& windowId) {
  return runAppInitialization(windowId, ServiceRegistry::instance());
}

}  // namespace vadavuv::app
