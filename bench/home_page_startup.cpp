// Starts the application offscreen against a generated store of 5,000 training sessions and a
// stored dashboard of 8 chart widgets, and times each phase from the start until the home page
// has painted every widget with its data. The store is generated first (not in the figures).
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/home/home_page.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/training_services.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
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
#include <set>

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

class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};


// Eight charts over the last year of the store (weekly and monthly, bars and lines), two of each
// of four metrics.
std::vector<ui::VadavuvWidgetSpecV2> benchWidgets() {
  const char* metrics[] = {"training.distance", "training.duration", "training.hr_average", "training.calories"};
  const ui::GraphType types[] = {ui::GraphType::bar, ui::GraphType::line};
  const QDateTime end = QDateTime::fromSecsSinceEpoch(kFirstStart + std::int64_t(kSessions) * 43200 + 86400);
  // The last year of the store, as a dashboard usually shows.
  const ui::VadavuvTimeRange range{end.addDays(-366), end, ui::VadavuvTimeRangeQuickSelection::custom};
  std::vector<ui::VadavuvWidgetSpecV2> out;
  for (int i = 0; i < 8; ++i) {
    ui::ChartSeries series;
    series.key = QStringLiteral("series%1").arg(i);
    series.graphType = types[i % 2];
    series.color = 0xFF2196F3;
    series.overrideThemeColor = true;
    ui::ChartPresentation presentation;
    presentation.xAxisType = i < 4 ? ui::XAxisType::month : ui::XAxisType::week;
    presentation.series = {series};
    ui::AnalyticsQueryData query;
    query.timeRange = range;
    query.metrics = {ui::QueryMetric{series.key, QString::fromLatin1(metrics[i % 4]), QStringLiteral("m%1").arg(i),
                                     ui::CalculationType::sum, {}, std::nullopt}};
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("bench-chart-%1").arg(i);
    spec.title = QStringLiteral("Chart %1").arg(i + 1);
    spec.presentation = presentation;
    spec.data = query;
    spec.timeRange = range;
    spec.layout.x = (i % 2) * 6;
    spec.layout.y = (i / 2) * 3;
    spec.layout.width = 6;
    spec.layout.height = 3;
    out.push_back(spec);
  }
  return out;
}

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
    dashboard::Dashboard board;
    board.name = QStringLiteral("default");
    board.id = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-901234567890");
    board.widgets = benchWidgets();
    dashboard::NativeDashboardRepository(settings::getVadavuvSettingsDirectory()).saveSingleDashboard(board);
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
  double initializedMs = -1, pageMs = -1, tilesMs = -1, dataMs = -1;
  PaintWatcher watcher;
  QObject::connect(root, &app::VadavuvApp::initialized, [&] {
    initialized = true;
    initializedMs = ms(total);
    paint.start();
  });
  // Phases: the home page exists; its 8 tiles exist (the first dashboard is open); every chart
  // shows its data (or says it has none); then one paint of the page after that.
  home::HomePage* page = nullptr;
  auto charts = [&] { return page ? page->findChildren<ui::components::GraphWithDataQuery*>() : QList<ui::components::GraphWithDataQuery*>{}; };
  // A chart has its data once its controller's first fetch has ended.
  std::set<QString> fetched;
  std::set<QString> watched;
  auto allLoaded = [&] {
    for (const auto& spec : benchWidgets()) {
      if (watched.count(spec.id)) continue;
      auto controller = std::dynamic_pointer_cast<ui::components::GraphWithDataQueryController>(
          registry.tryFind<ui::components::AbstractVadavuvWidgetController>(spec.id));
      if (!controller) continue;
      watched.insert(spec.id);
      QObject::connect(controller.get(), &ui::components::GraphWithDataQueryController::fetchFinished,
                       [&fetched, id = spec.id] { fetched.insert(id); });
    }
    return fetched.size() >= 8;
  };
  while (total.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    if (!page) {
      page = root->findChild<home::HomePage*>();
      if (page) pageMs = ms(total);
    }
    if (page && tilesMs < 0 && charts().size() >= 8) tilesMs = ms(total);
    if (tilesMs >= 0 && allLoaded()) {
      dataMs = ms(total);
      break;
    }
  }
  if (page) {
    page->installEventFilter(&watcher);
    page->update();
  }
  while (page && !watcher.painted && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  const double totalMs = ms(total);
  int withData = 0;
  for (auto* c : charts()) withData += c->state() == ui::components::GraphWithDataQuery::State::chart ? 1 : 0;

  std::printf("window shown (placeholder):        %7.1f ms\n", windowMs);
  std::printf("database open:                     %7.1f ms\n", databaseMs);
  std::printf("DuckDB open and migrations:        %7.1f ms\n", duckMs);
  std::printf("settings and registrations:        %7.1f ms\n", settingsMs);
  std::printf("start-up done (shell built):       %7.1f ms\n", initializedMs);
  std::printf("home page built:                   %7.1f ms\n", pageMs);
  std::printf("first dashboard open, 8 tiles:     %7.1f ms\n", tilesMs);
  std::printf("all 8 widgets with their data:     %7.1f ms (%d charts drawn)\n", dataMs, withData);
  std::printf("total until painted with data:     %7.1f ms (target < 1000 ms in Release)\n", totalMs);
  const bool ok = initialized && dataMs >= 0 && watcher.painted;
  if (!ok) std::printf("the home page did not show its 8 widgets with data within 30 s\n");
  window.close();
  return ok ? 0 : 1;
}
