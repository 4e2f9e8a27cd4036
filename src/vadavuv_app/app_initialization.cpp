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
#include "data/database/sqlite_damage.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/data/store_reconciliation.h"
#include "features/training/data/training_services.h"
#include "integrations/history_archives/export_archive.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/settings_texts.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "utils/work_pool.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/damaged_database_startup.h"
#include "vadavuv_app/home_page_wiring.h"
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
  explicit DuckDBOpener(DamagedDatabasePrompt* prompt) : prompt_(prompt) {}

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
  std::shared_ptr<duck::DuckDBService> openedStore() override { return service_; }

 private:
  void initializeService() {
    service_ = std::make_shared<duck::DuckDBService>(settings::getVadavuvAppDirectory(),
                                                     namespacedStorageName(duck::kDuckDBBaseFileName));
    service_->initialize();
  }

  DamagedDatabasePrompt* prompt_;
  std::shared_ptr<duck::DuckDBService> service_;
};

void restoreBackupIfNewer(AppServices& root, std::vector<StartupNotice>& notices) {
  auto launch = root.backup.launchRestore;
  if (!launch) return;
  bool restored = false;
  guarded(QStringLiteral("Error finishing a staged restore"), [&] {
    bool switchesStorage = false;
    restored = launch->finishLastRun(switchesStorage);
    if (restored && switchesStorage) settings::applyStagedStorageSwitch(*createSettingsRepository(root));
  });
  if (!restored) {
    guarded(QStringLiteral("Error checking for iCloud restore"), [&] {
      const settings::SettingsModel stored = createSettingsRepository(root)->loadSettings();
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
void openRelationalDatabase(AppServices& root, DamagedDatabasePrompt* prompt) {
  if (!root.database) checkRelationalDatabaseFile(prompt);
  root.database = registerDefaultDatabase(root);
  getLogger().info("SQLite database initialized");
}

// The notice of a relational file that would not open, in the words of the language shown.
std::pair<QString, QString> databaseNotOpenedTexts(const QString& path, const db::DatabaseException& failure) {
  using l10n::NoticeText;
  using Reason = db::DatabaseException::Reason;
  const QString title = l10n::uiText(NoticeText::databaseNotOpenedTitle);
  switch (failure.reason()) {
    case Reason::notWritable:
      return {title, l10n::uiText(NoticeText::databaseNotWritable).arg(path)};
    case Reason::newerSchema:
      return {title, l10n::uiText(NoticeText::databaseNewerVersion).arg(path, QString::number(failure.fileVersion()))};
    case Reason::other:
      break;
  }
  return {title, l10n::uiText(NoticeText::databaseNotOpened).arg(path, failure.message())};
}

// The relational file opens (created, upgraded) here rather than at a page's first query: a file
// that will not open would otherwise leave every page empty with nothing said. A damaged file is
// reported by its own notice.
void checkRelationalDatabaseOpens(AppServices& root, std::vector<StartupNotice>& notices) {
  if (!root.database) return;
  try {
    root.database->open();
  } catch (const db::DatabaseException& e) {
    if (db::isDamageCode(e.sqliteCode())) return;
    QString path = root.database->filePath();
    if (path.isEmpty()) path = db::defaultDatabasePath(settings::getVadavuvAppDirectory());
    getLogger().error(QStringLiteral("The database did not open"), e.message());
    const auto texts = databaseNotOpenedTexts(path, e);
    notices.push_back({texts.first, texts.second, /*isFault=*/true,
                       [path, e] { return databaseNotOpenedTexts(path, e); }});
  }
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
void markAnalyticalUnavailable(AppServices& root, std::vector<StartupNotice>& notices, const QString& reason) {
  setOnce(root.analyticalUnavailable, std::make_shared<training::AnalyticalStoreUnavailable>(
      training::AnalyticalStoreUnavailable{QStringLiteral("the analytical database could not be opened: ") + reason}));
  notices.push_back({kAnalyticalUnavailableTitle, analyticalUnavailableMessage(reason), true});
}

void openAnalyticalDatabaseAndWorkers(AppServices& root, DamagedDatabasePrompt* prompt,
                                      std::vector<StartupNotice>& notices) {
  guarded(QStringLiteral("❌ Error initializing DuckDB - service will not be registered"), [&] {
    std::shared_ptr<AnalyticalDatabaseOpener> opener = root.seams.analyticalOpener;
    if (!opener) opener = std::make_shared<DuckDBOpener>(prompt);
    bool opened = false;
    try {
      opened = opener->open();
    } catch (const StartupQuitRequested&) {
      throw;
    } catch (const std::exception& e) {
      markAnalyticalUnavailable(root, notices, analyticalOpenFailureReason(QString::fromUtf8(e.what())));
      throw;
    }
    if (opened) {
      setOnce(root.analyticalStore, opener->openedStore());
      getLogger().info(QStringLiteral("🦆 DuckDB initialized successfully - isInitialized: true"));
    } else {
      getLogger().warning(
          QStringLiteral("🦆 DuckDB not initialized (platform not supported) - skipping service registration"));
      markAnalyticalUnavailable(root, notices, QStringLiteral("it did not open"));
    }
    auto pool = std::make_shared<WorkerPool>();
    pool->start();
    setOnce(root.workerPool, pool);
    getLogger().info("Computer isolate pool initialized");
  });
}

// What an import killed mid-way left unpacked (gigabytes for a real export) goes, off the
// window's thread; a running import's folder is locked and stays.
void sweepLeftImportScratch() {
  workPool()->start([] {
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
void reconcileStores(AppServices& root, std::vector<StartupNotice>& notices) {
  guarded(QStringLiteral("Error reconciling the relational and analytical stores"), [&] {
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
void markStoresOpened(AppServices& root) {
  // The backup's, where it was made before the stores.
  if (!root.openedStores) root.openedStores = std::make_shared<db::OpenedStores>();
  root.openedStores->setOpened(root.database, root.analyticalStore);
}

// Damage a store comes upon later is shown as a notice in the same words as at start-up.
void showDamageFoundAfterStart(AppServices& root) {
  std::weak_ptr<ui::components::NotificationController> notifications = registerNotificationController(root);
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

std::shared_ptr<QObject> createCustomMetricsNotifier(AppServices& root) {
  auto startup = root.seams.customMetrics;
  if (!startup) {
    getLogger().debug("Custom metrics not available, skipping");
    return nullptr;
  }
  return startup->createNotifier();
}

std::shared_ptr<QObject> createAndStartTagController(AppServices& root) {
  const QString failure = QStringLiteral("Error initializing tag controller");
  auto startup = root.seams.tags;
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

std::shared_ptr<QObject> lookUpAppleWorkoutKit(AppServices& root) {
  try {
    if (!root.seams.appleWorkoutKit) return nullptr;
    auto notifier = root.seams.appleWorkoutKit->notifier();
    getLogger().info("Apple WorkoutKit notifier created (lazy initialization)");
    return notifier;
  } catch (...) {
    return nullptr;
  }
}

void initializeAuthentication(AppServices& root, AppInitializationData& data) {
  auto startup = root.seams.authentication;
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

void startHttpApi(AppServices& root) {
  guarded(QStringLiteral("Error starting HTTP API server"), [&] {
    const settings::SettingsModel current = requireStore(root.settings.settingsRepository)->loadSettings();
    if (!current.httpServer.enabled) {
      getLogger().info("HTTP API server is disabled in settings");
      return;
    }
    requireStore(root.localApi.httpApi)->startFromSettings(current.httpServer);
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

AppInitializationData defaultInitializationData(AppServices& root) {
  AppInitializationData data;
  data.usedFallback = true;
  markStoresOpened(root);
  std::shared_ptr<settings::AbstractSettingsRepository> repository =
      root.settings.settingsRepository;
  if (!repository) {
    repository = setOnce(root.settings.settingsRepository, createSettingsRepository(root));
  }
  root.settings.settingsRepository = repository;
  // A notifier made before the failure stays: what was made after it holds it.
  data.settingsNotifier = root.settings.settingsNotifier;
  if (!data.settingsNotifier)
    data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(settings::SettingsModel(), repository,
                                                                         settingsNotifierServicesFrom(root));
  data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
  if (auto metrics = root.seams.customMetrics) data.customMetricsNotifier = metrics->createNotifier();
  else data.customMetricsNotifier = fallbackCustomMetricsNotifier(root);
  data.athleteSettingsNotifier = root.settings.athleteSettingsNotifier;
  if (!data.athleteSettingsNotifier)
    data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(
        root.settings.athleteSettingsRepository);
  if (auto tags = root.seams.tags) data.tagController = tags->createController();
  data.localeProvider = createLocaleProvider();
  // The sign-in state was never checked; say so only where sign-in exists.
  data.authenticationFailed = root.seams.authentication != nullptr;
  return data;
}

AppInitializationData runAppInitialization(const std::optional<QString>& windowId, AppServices& root,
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
      requireChosenStorageFolder(*createSettingsRepository(root), dynamic_cast<MissingStorageFolderPrompt*>(prompt));
      registerBackupServices(root);
      registerOnboardingPage(root);
      restoreBackupIfNewer(root, notices);
      sweepLeftImportScratch();
    }
    showDamageFoundAfterStart(root);
    openRelationalDatabase(root, prompt);
    if (!windowId) checkRelationalDatabaseOpens(root, notices);
    openAnalyticalDatabaseAndWorkers(root, prompt, notices);
    reconcileStores(root, notices);
    markStoresOpened(root);

    // The screens made in the next step take the user's colours (the session map's route) from it.
    auto themes = setOnce(root.themeNotifier, ui::loadVadavuvThemeNotifier());
    // For the whole run: what reaches the dashboards' controller, made later at its first need.
    registerHomeControllerSlot(root);
    initializeDependencies(root);
    // The main window's Home before its shell: the controller itself is made at its first need.
    if (!windowId) registerHomePageServices(root);
    if (!windowId) healStoredSessionSports(root);
    if (!windowId) registerBackupCommands(root);
    log.info("Dependencies initialized");

    AppInitializationData data;
    // Made by the dependencies as soon as their stores were, so the services made after hold them.
    data.settingsNotifier = requireStore(root.settings.settingsNotifier);
    data.themeNotifier = themes;

    data.customMetricsNotifier = createCustomMetricsNotifier(root);
    data.athleteSettingsNotifier = requireStore(root.settings.athleteSettingsNotifier);
    data.tagController = createAndStartTagController(root);

    data.appleWorkoutKitNotifier = lookUpAppleWorkoutKit(root);
    initializeAuthentication(root, data);
    startHttpApi(root);
    data.localeProvider = createLocaleProvider();
    data.notices = std::move(notices);

    log.info("App initialization completed successfully");
    return data;
  } catch (const StartupQuitRequested&) {
    AppInitializationData data = defaultInitializationData(root);
    data.quitRequested = true;
    return data;
  } catch (...) {
    log.error("Critical error during app initialization", describe(std::current_exception()));
    log.warning("Using default initialization data due to error");
    return defaultInitializationData(root);
  }
}

AppInitializationData runAppInitialization(const std::optional<QString>& windowId) {
  return runAppInitialization(windowId, appServices());
}

}  // namespace vadavuv::app
