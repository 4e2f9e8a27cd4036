// Starts the application offscreen against a store of 5,000 training sessions imported just
// before (in groups, through the import's save) and a stored dashboard of 8 chart widgets, and
// times each phase from the start until the home page has painted every widget with its data.
// The store is generated first (not in the figures).
#include "startup_bench.h"

#include "common_components/graph/graph_with_data_query.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/home/home_page.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>

#include <algorithm>

using namespace vadavuv;
using bench::ms;

namespace {

// Eight charts over the last year of the store (weekly and monthly, bars and lines), two of each
// of four metrics.
std::vector<ui::VadavuvWidgetSpecV2> benchWidgets() {
  const char* metrics[] = {"training.distance", "training.duration", "training.hr_average", "training.calories"};
  const ui::GraphType types[] = {ui::GraphType::bar, ui::GraphType::line};
  const QDateTime end = QDateTime::fromSecsSinceEpoch(bench::kStartupFirstStart + std::int64_t(bench::kStartupSessions) * 43200 + 86400);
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

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  bench::StartupBench startup;
  startup.generateStore();
  {
    dashboard::Dashboard board;
    board.name = QStringLiteral("default");
    board.id = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-901234567890");
    board.widgets = benchWidgets();
    dashboard::NativeDashboardRepository(settings::getVadavuvSettingsDirectory()).saveSingleDashboard(board);
  }
  QMainWindow window;
  app::VadavuvApp* root = startup.startRoot(window);
  const QElapsedTimer& total = startup.total;

  QElapsedTimer paint;
  bool initialized = false;
  double initializedMs = -1, pageMs = -1, tilesMs = -1, dataMs = -1;
  bench::PaintWatcher watcher;
  QObject::connect(root, &app::VadavuvApp::initialized, [&] {
    initialized = true;
    initializedMs = ms(total);
    paint.start();
  });
  // Phases: the home page exists; its 8 tiles exist (the first dashboard is open); every chart
  // shows its data (or says it has none); then one paint of the page after that.
  home::HomePage* page = nullptr;
  auto charts = [&] { return page ? page->findChildren<ui::components::GraphWithDataQuery*>() : QList<ui::components::GraphWithDataQuery*>{}; };
  // Every chart draws its data (the store has each metric in the last year). The controllers
  // belong to the page, so the tiles are what is watched.
  auto allLoaded = [&] {
    const auto shown = charts();
    if (shown.size() < 8) return false;
    return std::all_of(shown.begin(), shown.end(), [](const ui::components::GraphWithDataQuery* c) {
      return c->state() == ui::components::GraphWithDataQuery::State::chart;
    });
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

  startup.printOpeningPhases();
  std::printf("start-up done (shell built):       %7.1f ms\n", initializedMs);
  std::printf("home page built:                   %7.1f ms\n", pageMs);
  std::printf("first dashboard open, 8 tiles:     %7.1f ms\n", tilesMs);
  std::printf("all 8 widgets with their data:     %7.1f ms (%d charts drawn)\n", dataMs, withData);
  std::printf("total until painted with data:     %7.1f ms (target < 1000 ms in Release)%s\n", totalMs,
              totalMs < 1000 ? "" : "  OVER");
  const bool ok = initialized && dataMs >= 0 && watcher.painted;
  if (!ok) std::printf("the home page did not show its 8 widgets with data within 30 s\n");
  window.close();
  return ok ? 0 : 1;
}
