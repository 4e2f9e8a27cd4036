#include <gtest/gtest.h>

#include <algorithm>

#include "common_components/graph/day_context_menu.h"
#include "navigation/commands/global_command_service.h"
#include "common_components/notifications/notification_controller.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/training/data/queries/session_split_source.h"
#include "features/training/data/session_save_hooks.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/signal_count.h"
#include "navigation/commands/command_services.h"
#include "platform/secure_credential_store.h"
#include "utils/uuid.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/training_wiring.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace vadavuv {
namespace {

// The day a night is filed under: the morning after the bedtime.
QDate morningAfter(const QDateTime& bedtime) { return bedtime.date().addDays(1); }

class RootRulesTest : public ::testing::Test {
 protected:
  app::AppServices root;
};

TEST_F(RootRulesTest, StartUpRegistrationsHoldTheGeneratorAndTheCommands) {
  app::initializeDependencies(root);
  auto uuid = root.identifiers;
  ASSERT_NE(uuid, nullptr);
  EXPECT_EQ(uuid->v4().size(), 36);
  // The palette's commands and the detail-window manager are there before the first screen.
  auto commands = root.screens.globalCommands;
  ASSERT_NE(commands, nullptr);
  // The integrations' refreshes come before it in the list's fixed order.
  const auto global = commands->getGlobalCommands(nullptr);
  EXPECT_TRUE(std::any_of(global.begin(), global.end(), [](const auto& c) { return c.name == "Import training file (.tcx, .fit)"; }));
  EXPECT_NE(root.screens.windowManager, nullptr);
  // The home page finds its dashboard files and the use cases over them.
  EXPECT_NE(root.dashboardRepository, nullptr);
  EXPECT_NE(root.dashboards.sync, nullptr);
  EXPECT_NE(root.dashboards.save, nullptr);
  EXPECT_NE(root.dashboards.update, nullptr);
  EXPECT_NE(root.dashboards.remove, nullptr);
  // Running them again keeps the first objects.
  app::initializeDependencies(root);
  EXPECT_EQ(root.identifiers, uuid);
}

// The settings and athlete settings notifiers are made with their stores, before what needs
// them: the palette's commands and search made in the same start-up hold these very objects, and
// a second run of the registrations keeps them.
TEST_F(RootRulesTest, TheSettingsNotifiersAreMadeBeforeTheCommandsThatHoldThem) {
  app::initializeDependencies(root);
  auto settings = root.settings.settingsNotifier;
  auto athlete = root.settings.athleteSettingsNotifier;
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(athlete, nullptr);
  EXPECT_TRUE(athlete->isLoaded());

  testing::SignalCount refreshed(settings.get(), &settings::SettingsNotifier::changed);
  const auto global = root.screens.globalCommands->getGlobalCommands(nullptr);
  const auto refresh = std::find_if(global.begin(), global.end(), [](const auto& c) { return c.name == "Refresh settings"; });
  ASSERT_NE(refresh, global.end());
  refresh->action();
  EXPECT_EQ(refreshed.count(), 1);

  app::initializeDependencies(root);
  EXPECT_EQ(root.settings.settingsNotifier, settings);
  EXPECT_EQ(root.settings.athleteSettingsNotifier, athlete);
}

// The process's end waits for the worker pool: a user script still running there (here with an
// hour to go) stops when the application quits.
TEST_F(RootRulesTest, QuittingStopsAUserScriptStillRunning) {
  app::initializeDependencies(root);
  auto evaluator = root.customMetrics.evaluator;
  ASSERT_TRUE(evaluator);
  metrics::CustomVadavuvScript script;
  script.id = QStringLiteral("spin");
  script.name = QStringLiteral("spin");
  script.script = QStringLiteral("function spin(s) while true do end end");
  script.executionTimeoutSeconds = 3600;
  QFuture<metrics::CustomScriptEvaluateResult> run =
      QtConcurrent::run([evaluator, script] { return evaluator->evaluateSingle(script, Json::object()); });
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
  QCoreApplication::exec();  // its end says the application quits, as the window's quit does
  EXPECT_EQ(run.result().errors, QStringList{custom_scripting::LuaCustomScriptEvaluator::stoppedText()});
}

TEST_F(RootRulesTest, TheSaveAnalysesAndTheSplitsOfTheRangeQueryAreMade) {
  app::initializeDependencies(root);
  EXPECT_NE(root.analyses.saveHooks, nullptr);
  // Without an analytical store the source answers, empty.
  auto splits = root.analyses.splitSource;
  ASSERT_NE(splits, nullptr);
  EXPECT_TRUE(splits->getSplitsForSessions({QStringLiteral("s")}).isEmpty());
}

TEST_F(RootRulesTest, TheMetricQueryReadsTrainingAndTheCatalogueProbesTheDatabase) {
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  root.database = database;
  app::initializeDependencies(root);

  auto engine = root.engine.metricQuery;
  EXPECT_TRUE(engine->hasReader(QStringLiteral("training")));
  EXPECT_TRUE(engine->hasReader(QStringLiteral("sleep")));
  const QDateTime now = QDateTime::currentDateTime();
  const auto result = engine->query({QStringLiteral("training.distance"), QStringLiteral("sleep.duration")},
                                    DateTimeRange{now.addDays(-7), now});
  EXPECT_TRUE(result.errors.empty());
  EXPECT_TRUE(result.rows.empty());

  // A stored night reaches "sleep." charts through the root's engine.
  const QDateTime bedtime = QDateTime(now.date().addDays(-3), QTime(23, 0));
  database->execute(QStringLiteral("INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, "
                                   "continuity_class, light_sleep, deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, "
                                   "total_interruption_duration, short_interruption_duration, long_interruption_duration, "
                                   "sleep_charde, sleep_goal) VALUES (?, ?, ?, 'd', 3, 3, 1, 1, 1, 0, 81, 0, 0, 0, 3, 28800)"),
                    {bedtime.date().addDays(1).toString(Qt::ISODate), qint64(bedtime.toSecsSinceEpoch()),
                     qint64(bedtime.addSecs(8 * 3600).toSecsSinceEpoch())});
  const auto withNight = engine->query({QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleep_score")},
                                       DateTimeRange{now.addDays(-7), now});
  EXPECT_TRUE(withNight.errors.empty());
  ASSERT_EQ(withNight.rows.size(), 1u);
  EXPECT_EQ(withNight.rows[0]["sleep.duration"], 8 * 3600);
  EXPECT_EQ(withNight.rows[0]["sleep.sleep_score"], 81);

  // A dashboard chart's day menu offers that night, the day's tag and manual input for the day.
  QStringList dayMenu;
  const auto sources = app::dashboardWidgetServicesFrom(root).dayMenu;
  for (const auto& item : ui::components::getVadavuvContextMenuItemsDefault(morningAfter(bedtime), sources, nullptr)) dayMenu << item.label;
  EXPECT_EQ(dayMenu, (QStringList{morningAfter(bedtime).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("Open Polar sleep"),
                                  QStringLiteral("Assign Tag"), QStringLiteral("Custom Metric Manual Input")}));

  // The same night scores that day's readiness, and the daily domains have their readers.
  for (const char* domain : {"activity", "stress", "sensing", "wellness"}) EXPECT_TRUE(engine->hasReader(domain)) << domain;
  const QDateTime nightDay = bedtime.date().addDays(1).startOfDay();
  const auto readiness = engine->query({QStringLiteral("wellness.readiness_sleep")}, DateTimeRange{nightDay, nightDay});
  EXPECT_TRUE(readiness.errors.empty());
  ASSERT_EQ(readiness.rows.size(), 1u);
  EXPECT_EQ(readiness.rows[0]["wellness.readiness_sleep"], 81.0);

  auto catalogue = root.engine.queryableMetrics;
  catalogue->initialize();
  EXPECT_TRUE(catalogue->isLoaded());
  EXPECT_EQ(catalogue->allMetrics().size(), 310u);
  EXPECT_FALSE(catalogue->metricAvailability().value(QStringLiteral("training.distance"), true));
  database->close();
}

// The engine's set is made with the stores, in the first phase, once: a second run of the
// registrations keeps every object. Without the relational store it stays empty and the services
// that need no store are made all the same.
TEST_F(RootRulesTest, TheEngineSetIsMadeOnceWithTheStoresAndStaysEmptyWithoutThem) {
  app::AppServices closed;
  app::initializeDependencies(closed);
  const app::AppServices& without = closed;
  EXPECT_FALSE(without.engine.readiness);
  EXPECT_FALSE(without.engine.tagSource);
  EXPECT_FALSE(without.engine.metricQuery);
  EXPECT_FALSE(without.engine.queryableMetrics);
  EXPECT_FALSE(without.engine.valueSuggestions);
  EXPECT_FALSE(without.screens.myRoutes);
  for (bool made : {bool(without.screens.sleepCharts), bool(without.analyses.routeMatchEvents), bool(without.analyses.saveHooks),
                    bool(without.analyses.splitSource), bool(without.screens.windowManager), bool(without.screens.mapTileSettings),
                    bool(without.screens.mapTiles)})
    EXPECT_TRUE(made);

  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  root.database = database;
  app::initializeDependencies(root);
  const app::AppServices first = root;
  for (bool made : {bool(first.engine.readiness), bool(first.engine.tagSource), bool(first.engine.metricQuery), bool(first.engine.queryableMetrics),
                    bool(first.engine.valueSuggestions), bool(first.screens.myRoutes)})
    EXPECT_TRUE(made);
  app::initializeDependencies(root);
  EXPECT_EQ(root.engine.metricQuery, first.engine.metricQuery);
  EXPECT_EQ(root.engine.readiness, first.engine.readiness);
  EXPECT_EQ(root.engine.queryableMetrics, first.engine.queryableMetrics);
  EXPECT_EQ(root.screens.myRoutes, first.screens.myRoutes);
  EXPECT_EQ(root.analyses.saveHooks, first.analyses.saveHooks);
  EXPECT_EQ(root.screens.windowManager, first.screens.windowManager);
  // The training reads the engine makes hold the save analyses and the splits of this run.
  EXPECT_EQ(training::trainingServicesFrom(root).saveHooks, first.analyses.saveHooks);
  EXPECT_EQ(training::trainingServicesFrom(root).splitSource, first.analyses.splitSource);
  database->close();
}

TEST_F(RootRulesTest, NotificationsAndCredentialsKeepTheRootsOneElseMakeOne) {
  auto registered = std::make_shared<ui::components::NotificationController>();
  root.platform.notifications = registered;
  EXPECT_EQ(app::registerNotificationController(root), registered);

  app::AppServices empty;
  auto created = app::registerNotificationController(empty);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(empty.platform.notifications, created);

  auto secrets = std::make_shared<platform::InMemoryCredentialStore>(false);
  root.platform.keyring = secrets;
  EXPECT_EQ(app::registerCredentialStore(root), secrets);
}

// The palette's distances are in the athlete's unit: the search the start-up registers reads it
// at each search.
TEST_F(RootRulesTest, ThePalettesSearchReadsTheAthletesDistanceUnit) {
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.speedUnit = athlete::SpeedUnit::miles;
  root.settings.athleteSettingsNotifier = std::make_shared<athlete::AthleteSettingsNotifier>(settings, nullptr);
  app::initializeDependencies(root);
  auto search = root.screens.commandSearch;
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->usesMiles());
  app::AppServices metres;
  app::initializeDependencies(metres);
  EXPECT_FALSE(metres.screens.commandSearch->usesMiles()) << "no athlete: metres";
}

}  // namespace
}  // namespace vadavuv
