// Starts the application's root offscreen against a generated store of 5,000 training sessions
// and times each start-up phase until the navigation shell's first page is painted and the event
// loop is free to take input. The store is generated first (not part of the start figures).
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/training_services.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "settings/repository/storage_directories.h"
#include "vadavuv_app/app_initialization.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace vadavuv;

namespace {

constexpr int kSessions = 5000;
constexpr std::int64_t kFirstStart = 1514790000;  // 2018-01-01, one session a day and more

training::TrainingSession generatedSession(int n) {
  training::TrainingSession s;
  const std::int64_t start = kFirstStart + static_cast<std::int64_t>(n) * 43200;
  s.id = QString::number(start * 1000);
  s.type = QStringLiteral("cycling");
  s.integration = QStringLiteral("vadavuv");
  training::TrainingSubSession sub;
  sub.id = s.id + QStringLiteral("_0");
  training::Lap lap;
  lap.id = s.id + QStringLiteral("_lap");
  for (int i = 0; i < 60; ++i) {
    const DateTime t = DateTime::utcFromSeconds(start + i);
    lap.hrSamples.insert(t, 120 + (n + i) % 40);
    lap.speedSamples.insert(t, 25.0 + (i % 7));
    lap.distanceSamples.insert(t, i * 7.0);
  }
  sub.laps.push_back(std::move(lap));
  s.sessions.push_back(std::move(sub));
  return s;
}

class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

// An opener for the store the bench opened itself (so its time is its own phase).
class AlreadyOpened : public app::AnalyticalDatabaseOpener {
 public:
  bool open() override { return true; }
  void registerOpened() override {}
};

// Notes when the watched widget has painted.
class PaintWatcher : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir dir;
  platform::setDocumentsDirectoryOverride(dir.path());
  platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
  LogManager::setConsoleSink([](const QString&) {});
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  auto& registry = ServiceRegistry::instance();
  const QString appDirectory = settings::getVadavuvAppDirectory();
  const QString duckName = namespacedStorageName(duck::kDuckDBBaseFileName);

  {
    QElapsedTimer generate;
    generate.start();
    auto duck = std::make_shared<duck::DuckDBService>(appDirectory, duckName);
    duck->initialize();
    registry.put<duck::DuckDBService>(duck);
    auto database = db::VadavuvDatabase::createDefault([appDirectory] { return appDirectory; });
    training::TrainingServices services;
    services.analytical = duck;
    services.athleteSettings = std::make_shared<DefaultSettingsRepository>();
    auto save = training::saveTrainingSession(*database, services);
    for (int n = 0; n < kSessions; ++n) save(generatedSession(n), {});
    std::printf("generated store: %d sessions in %.0f ms\n", kSessions, ms(generate));
    registry.reset();
  }

  double databaseMs = 0, duckMs = 0, settingsMs = 0;
  QElapsedTimer total;
  total.start();
  app::VadavuvApp* root = new app::VadavuvApp(std::nullopt, std::nullopt, [&](const std::optional<QString>& id) {
    QElapsedTimer phase;
    phase.start();
    auto database = registry.put(db::VadavuvDatabase::createDefault([appDirectory] { return appDirectory; }));
    // The first query opens the file, checks the schema and sets the pragmas.
    training::TrainingServices services;
    services.athleteSettings = std::make_shared<DefaultSettingsRepository>();
    (void)training::getTrainingSessionById(*database, services, QStringLiteral("none"))();
    databaseMs = ms(phase);

    phase.restart();
    auto duck = std::make_shared<duck::DuckDBService>(appDirectory, duckName);
    duck->initialize();
    registry.put<duck::DuckDBService>(duck);
    registry.put<app::AnalyticalDatabaseOpener>(std::make_shared<AlreadyOpened>());
    duckMs = ms(phase);

    phase.restart();
    app::AppInitializationData data = app::runAppInitialization(id, registry);
    settingsMs = ms(phase);
    return data;
  });
  QMainWindow window;
  window.setCentralWidget(root);
  window.resize(1400, 900);
  window.show();
  const double windowMs = ms(total);
  root->start();

  QElapsedTimer paint;
  bool initialized = false;
  PaintWatcher watcher;
  QObject::connect(root, &app::VadavuvApp::initialized, [&] {
    initialized = true;
    paint.start();
    if (auto* shell = root->findChild<navigation::BaseNavigation*>()) {
      if (QWidget* page = shell->pageStack()->currentPage()) page->installEventFilter(&watcher);
    }
  });
  while (!watcher.painted && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Input is taken once a zero timer posted after the paint runs.
  bool idle = false;
  QTimer::singleShot(0, [&] { idle = true; });
  while (!idle && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double firstPaintMs = initialized ? ms(paint) : -1;
  const double totalMs = ms(total);

  std::printf("window shown (placeholder):        %7.1f ms\n", windowMs);
  std::printf("database open:                     %7.1f ms\n", databaseMs);
  std::printf("DuckDB open and migrations:        %7.1f ms\n", duckMs);
  std::printf("settings and registrations:        %7.1f ms\n", settingsMs);
  std::printf("first paint of the shell's page:   %7.1f ms\n", firstPaintMs);
  std::printf("total until the shell takes input: %7.1f ms (target < 1000 ms in Release)\n", totalMs);
  const bool ok = watcher.painted && idle;
  if (!ok) std::printf("the shell did not paint within 30 s\n");
  window.close();
  return ok ? 0 : 1;
}
