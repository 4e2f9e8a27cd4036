#pragma once

// What the start-up benches share: a generated store of 5,000 sessions, and the application's
// root started against it with each opening phase timed.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_value.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/training/analytics/stored_sport_healing.h"
#include "features/training/data/store_reconciliation.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/storage_directories.h"
#include "vadavuv_app/app_initialization.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace vadavuv::bench {

inline constexpr int kStartupSessions = 5000;
inline constexpr std::int64_t kStartupFirstStart = 1514790000;  // 2018-01-01, one session a day and more

// An hour of cycling starting at `start` (seconds), with its figures and a minute of samples;
// n varies the figures.
inline training::TrainingSession startupSessionAt(int n, std::int64_t start) {
  training::TrainingSession s;
  s.id = QString::number(start * 1000);
  s.type = QStringLiteral("cycling");
  s.integration = QStringLiteral("vadavuv");
  s.startTime = DateTime::utcFromSeconds(start);
  s.endTime = DateTime::utcFromSeconds(start + 3600);
  s.date = s.startTime;
  s.duration = seconds(3600);
  s.totalDistance = 20000.0 + (n % 17) * 1000.0;
  s.hrAverage = 130 + n % 25;
  s.caloriesTotal = 600 + n % 300;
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

// Session n of the start-up store, twice a day from its first start on.
inline training::TrainingSession startupSession(int n) {
  return startupSessionAt(n, kStartupFirstStart + static_cast<std::int64_t>(n) * 43200);
}

class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

// An opener for the store the bench opened itself (so its time is its own phase).
class AlreadyOpened : public app::AnalyticalDatabaseOpener {
 public:
  explicit AlreadyOpened(std::shared_ptr<duck::DuckDBService> store) : store_(std::move(store)) {}
  bool open() override { return true; }
  std::shared_ptr<duck::DuckDBService> openedStore() override { return store_; }

 private:
  std::shared_ptr<duck::DuckDBService> store_;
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

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// A returning user's athlete file: the shell opens, not the onboarding wizard over its pages
// (with the wizard up no page is visible, and nothing a page draws would be measured).
inline void saveReturningAthlete() {
  athlete::FileAthleteSettingsRepository athleteStore(settings::getVadavuvSettingsDirectory());
  athlete::AthleteSettings returning = athlete::AthleteSettings::defaultSettings();
  returning.onboardingCompleted = true;
  athleteStore.saveAthleteSettings(returning);
}

// A private documents folder with the generated store, and the root started against it. Made
// after the QApplication.
class StartupBench {
 public:
  StartupBench() : StartupBench(QString()) {}
  // On `documents`, a folder whose store an earlier run generated; empty: a private one.
  explicit StartupBench(const QString& documents) {
    platform::setDocumentsDirectoryOverride(documents.isEmpty() ? dir_.path() : documents);
    platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
    LogManager::setConsoleSink([](const QString&) {});
    duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
    appDirectory = settings::getVadavuvAppDirectory();
    duckName = namespacedStorageName(duck::kDuckDBBaseFileName);
  }

  // The root of the application the bench runs; a new one after `generateStore`.
  app::AppServices& appRoot() { return app::appServices(); }

  // The store, outside the timed phases; the root is empty again afterwards.
  void generateStore(int count = kStartupSessions,
                     const std::function<training::TrainingSession(int)>& session = startupSession) {
    QElapsedTimer generate;
    generate.start();
    auto duck = std::make_shared<duck::DuckDBService>(appDirectory, duckName);
    duck->initialize();
    appRoot().analyticalStore = duck;
    auto database = db::VadavuvDatabase::createDefault([this] { return appDirectory; });
    training::TrainingServices services;
    services.analytical = duck;
    services.athleteSettings = std::make_shared<DefaultSettingsRepository>();
    // The store as the app makes it: its first start ran on it empty before any import, and
    // marked its one-time checks as done, the stored sports' healing and the sweep for samples
    // without a session (a store an earlier release filled pays each once, over its history, at
    // its first start with this one; bench_session_sport_healing times the healing).
    (void)training::reconcileTrainingStores(*database, *duck);
    (void)training::healStoredSessionSports(*database, services);
    // As an import saves them: in groups through the sessions' save, each leaving its journal row
    // in pending_session_saves until both stores committed it.
    const auto save = training::saveTrainingSessions(*database, services);
    training::TrainingSessionGroup group;
    int failed = 0;
    auto flush = [&] {
      for (const auto& [file, error] : group.save(save, {})) failed += error ? 1 : 0;
    };
    for (int n = 0; n < count; ++n) {
      group.add(session(n), QStringLiteral("session_%1.fit").arg(n));
      if (group.full()) flush();
    }
    flush();
    const QString pending = duck->executeWithConnection([](duck::DuckDBConnection& c) {
      const auto r = c.query(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR) FROM pending_session_saves"));
      return duck::toText(r.rows.at(0).at(0)).value_or(QStringLiteral("?"));
    });
    // The one-time checks a start makes and marks done; one not listed here runs at the store's
    // first start, over its whole history.
    const QString checks = duck->executeWithConnection([](duck::DuckDBConnection& c) {
      const auto r = c.query(QStringLiteral("SELECT COALESCE(string_agg(name, ', ' ORDER BY name), 'none') FROM "
                                            "training_store_checks"));
      return duck::toText(r.rows.at(0).at(0)).value_or(QStringLiteral("?"));
    });
    std::printf("generated store: %d sessions imported in groups in %.0f ms (%d failed), %s journal rows left; "
                "one-time start checks done: %s\n",
                count, ms(generate), failed, pending.toUtf8().constData(), checks.toUtf8().constData());
    duck->close();
    database->close();
    app::releaseAppServices().reset();
    saveReturningAthlete();
  }

  // Starts the total timer and shows the root in a 1400 x 900 window; the opening phases are
  // timed into the fields below.
  app::VadavuvApp* startRoot(QMainWindow& window) {
    total.start();
    auto* root = new app::VadavuvApp(std::nullopt, std::nullopt, [this](const std::optional<QString>& id) {
      app::AppServices& reg = appRoot();
      QElapsedTimer phase;
      phase.start();
      const QString folder = appDirectory;
      auto database = reg.database = db::VadavuvDatabase::createDefault([folder] { return folder; });
      // The first query opens the file, checks the schema and sets the pragmas.
      training::TrainingServices services;
      services.athleteSettings = std::make_shared<DefaultSettingsRepository>();
      (void)training::getTrainingSessionById(*database, services, QStringLiteral("none"))();
      databaseMs = ms(phase);

      phase.restart();
      auto duck = std::make_shared<duck::DuckDBService>(appDirectory, duckName);
      duck->initialize();
      reg.seams.analyticalOpener = std::make_shared<AlreadyOpened>(duck);
      duckMs = ms(phase);

      phase.restart();
      app::AppInitializationData data = app::runAppInitialization(id, reg);
      settingsMs = ms(phase);
      return data;
    });
    window.setCentralWidget(root);
    window.resize(1400, 900);
    window.show();
    windowMs = ms(total);
    root->start();
    return root;
  }

  // Runs the events until the shell's first page has painted and a zero timer posted after the
  // paint ran (input is taken then), for at most 30 s.
  struct UntilInput {
    bool ok = false;
    double firstPaintMs = -1;
    double totalMs = 0;
  };
  UntilInput runUntilInput(app::VadavuvApp* root) {
    QElapsedTimer paint;
    bool initialized = false;
    PaintWatcher watcher;
    QObject::connect(root, &app::VadavuvApp::initialized, [&] {
      initialized = true;
      paint.start();
      if (auto* shell = root->findChild<navigation::BaseNavigation*>()) {
        if (QWidget* page = shell->findChild<navigation::LazyIndexedStack*>(QStringLiteral("lazyIndexedStack"))->currentPage()) page->installEventFilter(&watcher);
      }
    });
    while (!watcher.painted && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    bool idle = false;
    QTimer::singleShot(0, [&] { idle = true; });
    while (!idle && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    UntilInput out;
    out.firstPaintMs = initialized ? ms(paint) : -1;
    out.totalMs = ms(total);
    out.ok = watcher.painted && idle;
    return out;
  }

  void printOpeningPhases() const {
    std::printf("window shown (placeholder):        %7.1f ms\n", windowMs);
    std::printf("database open:                     %7.1f ms\n", databaseMs);
    std::printf("DuckDB open and migrations:        %7.1f ms\n", duckMs);
    std::printf("settings and registrations:        %7.1f ms\n", settingsMs);
  }

  QString appDirectory;
  QString duckName;
  QElapsedTimer total;
  double windowMs = 0, databaseMs = 0, duckMs = 0, settingsMs = 0;

 private:
  QTemporaryDir dir_;
};

}  // namespace vadavuv::bench
