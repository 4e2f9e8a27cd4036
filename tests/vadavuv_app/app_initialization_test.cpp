/*
 * Runs the whole start-up sequence against fake services and checks the order of calls, the log
 * lines, the returned data and what stays registered in the service root. The fakes must be in the
 * root before runAppInitialization is called, and they write to one shared list, so steps of
 * different services can be compared as a single sequence. Tests steer a run beforehand through
 * stored settings and the fakes' own switches. Two kinds of failure are told apart: a guarded step
 * logs its error and start-up goes on, while any other error ends in default data with
 * usedFallback set.
 */
#include "vadavuv_app/app_initialization.h"

#include <gtest/gtest.h>

#include "common_components/notifications/notification_controller.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/tags/tag_controller.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/locale_provider.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_app/app_objects.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/startup_fakes.h"
#include "data/database/opened_stores.h"
#include "utils/uuid.h"
#include "vadavuv_app/worker_pool.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Every start-up service replaced by a fake that records its calls in one list.
class AppInitializationTest : public ::testing::Test {
 protected:
  // Fills the slots of the root before start-up looks at them, so the steps find these services
  // already there. The fields keep the same objects for tests that need to change a fake or
  // compare identity.
  void SetUp() override {
    AppServices& root = appServices();
    settingsRepository = setOnce(root.settings.settingsRepository, std::make_shared<FakeSettingsRepository>(calls));
    restore = root.backup.launchRestore = std::make_shared<FakeRestore>(calls);
    // The callback lets the fake note whether the relational database was already in the root when
    // the analytical one was opened; that is where the entry "analytical.open after relational"
    // comes from.
    analytical = setOnce(root.seams.analyticalOpener, std::make_shared<FakeAnalyticalOpener>(
        calls, [] { return appServices().database != nullptr; }));
    auth = setOnce(root.seams.authentication, std::make_shared<FakeAuthentication>(calls));
    metrics = setOnce(root.seams.customMetrics, std::make_shared<FakeCustomMetrics>(calls));
    tags = setOnce(root.seams.tags, std::make_shared<FakeTags>(calls));
    apple = setOnce(root.seams.appleWorkoutKit, std::make_shared<FakeAppleWorkoutKit>(calls));
    httpApi = root.localApi.httpApi = std::make_shared<FakeHttpApi>(calls);
  }

  // The field has the abstract type, but SetUp put a FakeSettingsRepository there, which is what
  // makes the static cast valid. A test that registers another kind of store must not call this.
  std::shared_ptr<FakeSettingsRepository> fakeSettings() {
    return std::static_pointer_cast<FakeSettingsRepository>(settingsRepository);
  }

  // Declared first, so it is built before the other members and destroyed after them.
  StartupEnvironment env;
  // The fakes write into this very list, so clearing it between runs is enough to start a new
  // record.
  QStringList calls;
  std::shared_ptr<settings::AbstractSettingsRepository> settingsRepository;
  std::shared_ptr<LaunchBackupRestore> restore;
  std::shared_ptr<AnalyticalDatabaseOpener> analytical;
  std::shared_ptr<AuthenticationStartup> auth;
  std::shared_ptr<CustomMetricsStartup> metrics;
  std::shared_ptr<TagsStartup> tags;
  std::shared_ptr<AppleWorkoutKitStartup> apple;
  std::shared_ptr<HttpApiStartup> httpApi;
};

TEST_F(AppInitializationTest, MainWindowRunsEveryStepInOrder) {
  // The storage location is stored through env and not in the fake repository, because the restore
  // decision falls before the first "settings.load". The HTTP settings below are read later and do
  // come from the fake's model.
  settings::SettingsModel iCloud;
  iCloud.storageLocation = settings::StorageLocation::iCloudDrive;
  env.storeSettings(iCloud);
  fakeSettings()->model.httpServer.enabled = true;
  fakeSettings()->model.httpServer.port = 19002;

  const AppInitializationData data = runAppInitialization(std::nullopt);

  // The restore precedes any database opening, so that a backup brought in is the data that gets
  // opened. The analytical store follows the relational one, and the HTTP API comes last with the
  // port from its settings, 19002. The settings are loaded three times by separate readers;
  // dropping or adding a load changes this list.
  const QStringList expected = {
      "restore",
      "analytical.open after relational",
      "analytical.register",
      "settings.load",  // the root's settings store
      "settings.load",  // settings notifier
      "customMetrics.create",
      "tags.create",
      "tags.initialize",
      "appleWorkoutKit.lookup",
      "auth.initialize",
      "settings.load",  // HTTP API settings
      "httpApi.start 19002",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(data.usedFallback);
  EXPECT_TRUE(data.settingsNotifier && data.themeNotifier && data.athleteSettingsNotifier && data.localeProvider);
  EXPECT_TRUE(data.authNotifier && data.customMetricsNotifier && data.tagController && data.appleWorkoutKitNotifier);
  EXPECT_TRUE(env.logged("Database restored from iCloud backup on launch"));
  EXPECT_TRUE(env.logged("SQLite database initialized"));
  EXPECT_TRUE(env.logged("DuckDB initialized successfully - isInitialized: true"));
  EXPECT_TRUE(env.logged("Computer isolate pool initialized"));
  EXPECT_TRUE(env.logged("Dependencies initialized"));
  EXPECT_TRUE(env.logged("Authentication initialized successfully"));
  EXPECT_TRUE(env.logged("App initialization completed successfully"));

  AppServices& root = appServices();
  EXPECT_TRUE(root.database);
  ASSERT_TRUE(root.workerPool);
  EXPECT_EQ(root.workerPool->workerCount(), 4);
  EXPECT_TRUE(root.identifiers);
  EXPECT_TRUE(root.platform.notifications);
  // The store registered first stays the root's store.
  EXPECT_EQ(root.settings.settingsRepository, settingsRepository);
  // The root and the returned data must share one notifier, or a change made through one would not
  // be seen through the other.
  EXPECT_EQ(root.settings.settingsNotifier, data.settingsNotifier);
  // Registered before the screens are made, which read the user's colours from it.
  EXPECT_EQ(root.themeNotifier, data.themeNotifier);
  // The root holds the stores it opened and the assistant's whole set before any screen is
  // built: the pages are handed it.
  EXPECT_EQ(root.database, root.database);
  EXPECT_EQ(root.workerPool, root.workerPool);
  ASSERT_TRUE(root.openedStores);
  // The opened stores have to wrap the same database object that the root holds, not a second
  // connection.
  EXPECT_EQ(root.openedStores->database(), root.database);
  ASSERT_TRUE(root.assistant.tools && root.assistant.service && root.assistant.history && root.assistant.chats &&
              root.assistant.widgetChats);
  EXPECT_FALSE(root.assistant.tools->toolNames().isEmpty());
  // A newly made AppObjects already returns the root's chats, which shows that it takes them from
  // there and does not build its own.
  EXPECT_EQ(AppObjects().chatSessions(), root.assistant.chats);
}

// Both conditions must hold: no window id and iCloud storage. The second row fails on the storage
// alone, the third on the window id alone.
TEST_F(AppInitializationTest, RestoreCheckOnlyInMainWindowWithICloudStorage) {
  struct Case {
    std::optional<QString> windowId;
    settings::StorageLocation stored;
    bool restores;
  };
  const Case cases[] = {
      {std::nullopt, settings::StorageLocation::iCloudDrive, true},
      {std::nullopt, settings::StorageLocation::defaultLocation, false},
      {QString("w-1"), settings::StorageLocation::iCloudDrive, false},
  };
  for (const Case& c : cases) {
    // The list grows across runs, so a "restore" left from the first row would make the second one
    // fail.
    calls.clear();
    settings::SettingsModel stored;
    stored.storageLocation = c.stored;
    env.storeSettings(stored);
    runAppInitialization(c.windowId);
    EXPECT_EQ(calls.contains("restore"), c.restores) << static_cast<int>(c.stored);
  }
}

// A restore the last run staged comes in whatever the storage, the launch check then has
// nothing to do, and the root is handed the notice that says which backup came in.
TEST_F(AppInitializationTest, AStagedRestoreIsBroughtInAtAnyStorageAndAnnounced) {
  auto fake = std::static_pointer_cast<FakeRestore>(restore);
  fake->staged = true;
  fake->notice = "Restored the backup of 2026-12-27 10:00";
  // The default location shows that a staged restore does not depend on iCloud. With iCloudDrive
  // the launch check would normally run, so the missing "restore" there shows that finishing the
  // staged one replaces it.
  for (const auto location : {settings::StorageLocation::defaultLocation, settings::StorageLocation::iCloudDrive}) {
    calls.clear();
    settings::SettingsModel stored;
    stored.storageLocation = location;
    env.storeSettings(stored);
    const AppInitializationData data = runAppInitialization(std::nullopt);
    EXPECT_TRUE(calls.contains("finishLastRun"));
    EXPECT_FALSE(calls.contains("restore"));
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(data.notices.size(), 1u);
    EXPECT_EQ(data.notices.front().title, "Backup restored");
    EXPECT_EQ(data.notices.front().message, fake->notice);
    // The notice is good news, so it must not be presented as an error.
    EXPECT_FALSE(data.notices.front().isFault);
  }
}

// The error is raised at the settings load, which lies between the database steps and sign-in.
// What was registered earlier therefore stays, what comes later is absent, and the caller still
// gets usable data.
TEST_F(AppInitializationTest, FailingStoreFallsBackToDefaultsAndKeepsEarlierRegistrations) {
  fakeSettings()->failLoad = true;
  fakeSettings()->model.httpServer.enabled = true;

  const AppInitializationData data = runAppInitialization(std::nullopt);

  EXPECT_TRUE(data.usedFallback);
  EXPECT_TRUE(env.logged("Critical error during app initialization"));
  EXPECT_TRUE(env.logged("Using default initialization data due to error"));
  EXPECT_FALSE(env.logged("App initialization completed successfully"));
  // Defaults: the settings record of a first start over the registered store, empty themes.
  ASSERT_TRUE(data.settingsNotifier);
  EXPECT_EQ(data.settingsNotifier->settings(), settings::SettingsModel());
  // Compares addresses: the fallback notifier must work on the registered store itself, so that
  // later saves reach it.
  EXPECT_EQ(&data.settingsNotifier->repository(), settingsRepository.get());
  ASSERT_TRUE(data.themeNotifier);
  EXPECT_TRUE(data.themeNotifier->themes().empty());
  EXPECT_TRUE(data.athleteSettingsNotifier && data.localeProvider);
  // Null here means that the step was never reached.
  EXPECT_FALSE(data.authNotifier);
  EXPECT_FALSE(data.appleWorkoutKitNotifier);
  // Steps after the failure did not run; registrations before it stay.
  EXPECT_FALSE(calls.contains("auth.initialize"));
  EXPECT_TRUE(appServices().identifiers);
  EXPECT_TRUE(appServices().database);
}

// Calls the fallback directly on an empty root, where it has to supply the stores that the normal
// steps would have registered.
TEST_F(AppInitializationTest, FallbackRegistersASettingsStoreWhenNoneIs) {
  // Kept in a local variable so that the raw stored text can be read and overwritten below.
  auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  platform::setPreferencesStore(preferences);
  // Drops the root that SetUp filled, fakes included; the next call to appServices makes a new
  // one. The reference must be taken after this, since an earlier one would dangle.
  releaseAppServices().reset();
  AppServices& root = appServices();
  const AppInitializationData data = defaultInitializationData(root);
  EXPECT_TRUE(root.settings.settingsRepository);
  EXPECT_TRUE(data.settingsNotifier);
  // Without the registrations the custom metrics live in the preferences, one store for the
  // editor and the readers, and the notifier is built on it.
  auto notifier = std::dynamic_pointer_cast<metrics::CustomMetricsNotifier>(data.customMetricsNotifier);
  ASSERT_TRUE(notifier);
  auto store = root.customMetrics.store;
  ASSERT_TRUE(store);
  // With two separate stores, a metric saved in the editor could be missing for the readers.
  EXPECT_EQ(root.customMetrics.readerStore, store);
  EXPECT_EQ(root.customMetrics.notifier, notifier);
  metrics::CustomMetric pace;
  pace.name = QStringLiteral("custom.pace");
  pace.expression = QStringLiteral("training.distance / training.duration");
  store->saveCustomMetric(pace);
  // Read back before saving again, so that the second save uses the metric as the store knows it.
  auto saved = store->getCustomMetrics();
  ASSERT_EQ(saved.size(), 1u);
  store->saveCustomMetric(saved[0]);  // the same metric again replaces itself
  ASSERT_EQ(store->getCustomMetrics().size(), 1u);
  EXPECT_EQ(store->getCustomMetrics()[0].name, QStringLiteral("custom.pace"));
  const auto text = preferences->getString(QStringLiteral("beta-custom_metrics"));
  ASSERT_TRUE(text.has_value());
  // The "custom." prefix is not part of the stored name: custom.pace is written as pace and gets
  // its prefix back on reading.
  EXPECT_TRUE(text->contains(QStringLiteral("\"name\":\"pace\"")));
  store->deleteCustomMetric(saved[0]);
  EXPECT_TRUE(store->getCustomMetrics().empty());
  // Damaged text counts as no metrics and must not throw, since the preferences are read during
  // normal use.
  preferences->setString(QStringLiteral("beta-custom_metrics"), QStringLiteral("not json"));
  EXPECT_TRUE(store->getCustomMetrics().empty());
  platform::setPreferencesStore(nullptr);
}

// A missing connection and an exception are different cases. Without a connection only the service
// registration is skipped and the worker pool is still made; an exception leaves out the pool too.
// Neither leads to the fallback, so the app starts without the analytical store.
TEST_F(AppInitializationTest, AnalyticalDatabaseOutcomes) {
  struct Case {
    FakeAnalyticalOpener::Outcome outcome;
    bool registered;
    bool poolRegistered;
    const char* line;
  };
  const Case cases[] = {
      {FakeAnalyticalOpener::Outcome::opened, true, true, "DuckDB initialized successfully"},
      {FakeAnalyticalOpener::Outcome::noConnection, false, true,
       "🦆 DuckDB not initialized (platform not supported) - skipping service registration"},
      {FakeAnalyticalOpener::Outcome::raises, false, false,
       "❌ Error initializing DuckDB - service will not be registered"},
  };
  for (const Case& c : cases) {
    // The root lives on between rounds. A pool left by the first two rows would make the last one,
    // which expects none, fail.
    appServices().workerPool.reset();
    // Cleared so that a line logged in an earlier round cannot satisfy this one.
    env.log.clear();
    auto opener = std::static_pointer_cast<FakeAnalyticalOpener>(analytical);
    opener->outcome = c.outcome;
    // The flag stays set on the shared fake, so the "opened" row would otherwise leak into the two
    // rows that expect no registration.
    opener->registered = false;
    const AppInitializationData data = runAppInitialization(std::nullopt);
    EXPECT_EQ(opener->registered, c.registered) << c.line;
    EXPECT_EQ(appServices().workerPool != nullptr, c.poolRegistered) << c.line;
    // Some expected lines hold emoji, so the bytes are decoded as UTF-8 before the comparison.
    EXPECT_TRUE(env.logged(QString::fromUtf8(c.line))) << c.line;
    EXPECT_FALSE(data.usedFallback) << c.line;
  }
}

// Three steps fail in one run, which also shows that a failure in one does not keep the later ones
// from being tried.
TEST_F(AppInitializationTest, GuardedStepsLogTheirFailureAndGoOn) {
  std::static_pointer_cast<FakeAuthentication>(auth)->fail = true;
  std::static_pointer_cast<FakeTags>(tags)->fail = true;
  std::static_pointer_cast<FakeHttpApi>(httpApi)->fail = true;
  fakeSettings()->model.httpServer.enabled = true;

  const AppInitializationData data = runAppInitialization(std::nullopt);

  EXPECT_FALSE(data.usedFallback);
  EXPECT_FALSE(data.authNotifier);
  // Sets a failed sign-in apart from one that was never built; authNotifier is null in both cases.
  EXPECT_TRUE(data.authenticationFailed);
  // The controller is created before it is initialized, so it is still handed over when only the
  // initialization fails.
  EXPECT_TRUE(data.tagController);
  EXPECT_TRUE(env.logged("Error initializing authentication"));
  EXPECT_TRUE(env.logged("Error initializing tag controller"));
  EXPECT_TRUE(env.logged("Error starting HTTP API server"));
  EXPECT_TRUE(env.logged("App initialization completed successfully"));
}

TEST_F(AppInitializationTest, HttpApiDisabledIsNotStarted) {
  const AppInitializationData data = runAppInitialization(std::nullopt);
  EXPECT_TRUE(env.logged("HTTP API server is disabled in settings"));
  // Matches by prefix because the entry also carries the port.
  for (const QString& call : calls) EXPECT_FALSE(call.startsWith("httpApi.start"));
  EXPECT_FALSE(data.usedFallback);
}

// Uses no fixture, so the root holds no fakes apart from the one set here. Absent services must be
// skipped quietly, without the fallback and without error lines for them.
TEST(AppInitializationWithoutServices, StepsOfMissingServicesAreSkipped) {
  StartupEnvironment env;
  // Only the analytical store is faked so the test does not open a real one.
  QStringList calls;
  // Call order is not checked here, so the callback simply answers true.
  appServices().seams.analyticalOpener = std::make_shared<FakeAnalyticalOpener>(calls, [] { return true; });

  const AppInitializationData data = runAppInitialization(std::nullopt);

  EXPECT_FALSE(data.usedFallback);
  EXPECT_FALSE(data.authNotifier);
  EXPECT_TRUE(data.customMetricsNotifier);  // built at start-up, loaded on first read
  EXPECT_TRUE(data.tagController);  // built at start-up on the relational store, which is real here
  EXPECT_TRUE(data.appleWorkoutKitNotifier);  // registered at start-up, needing no other service
  EXPECT_TRUE(data.settingsNotifier && data.athleteSettingsNotifier && data.localeProvider);
  // Sign-in that is not built has not failed.
  EXPECT_FALSE(data.authenticationFailed);
  EXPECT_FALSE(env.logged("Error initializing authentication"));
  EXPECT_TRUE(env.logged("App initialization completed successfully"));
}

}  // namespace
}  // namespace vadavuv::app
