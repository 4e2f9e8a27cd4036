// Reads dashboard documents of the sizes that used to take minutes: a 9 MB import whose widget
// holds one filter list of 300,000 values and an object of 200,000 keys, and a folder of 20
// stored dashboards of 400 widgets each, loaded once as the home page does.
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/home/import/parse_dashboard_json.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The stored dashboards are read while the application starts, within its budget (every start
// under 500 ms); an import of a large file within a second.
constexpr double kLoadTargetMs = 500;
constexpr double kImportTargetMs = 1000;

vadavuv::Json benchNoteWidget(int n) {
  return vadavuv::Json::parse(R"({"version":2,"id":"w)" + std::to_string(n) +
                              R"(","title":"  Note  ","kind":"visualization",)"
                              R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":2,"hideHeader":false},)"
                              R"("data":{"type":"staticContent"},"presentation":{"view":"note"},)"
                              R"("content":{"text":"hello"},"filters":[]})");
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QCoreApplication application(argc, argv);
  using vadavuv::Json;

  Json widget = benchNoteWidget(0);
  Json values = Json::array();
  for (int i = 0; i < 300000; ++i) values.push_back(" value " + std::to_string(i) + " ");
  Json keys = Json::object();
  for (int i = 0; i < 200000; ++i) keys["k" + std::to_string(i)] = i;
  widget["extraValues"] = std::move(values);
  widget["extraKeys"] = std::move(keys);
  const QString importText = QString::fromStdString(Json{{"Imported", Json::array({widget})}}.dump());
  QElapsedTimer timer;
  timer.start();
  const auto imported = vadavuv::home::parseDashboardJson(importText);
  const double importMs = double(timer.nsecsElapsed()) / 1e6;

  QTemporaryDir dir;
  vadavuv::dashboard::NativeDashboardRepository repository(dir.path());
  for (int d = 0; d < 20; ++d) {
    vadavuv::dashboard::Dashboard dashboard;
    dashboard.name = QStringLiteral("Dashboard %1").arg(d);
    dashboard.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(d, 12, 10, QLatin1Char('0'));
    for (int w = 0; w < 400; ++w) dashboard.widgets.push_back(vadavuv::ui::VadavuvWidgetSpecV2::fromMap(benchNoteWidget(w)));
    repository.saveSingleDashboard(dashboard);
  }
  timer.restart();
  const auto loaded = repository.loadDashboardsWithNotices();
  const double loadMs = double(timer.nsecsElapsed()) / 1e6;

  const auto over = [](bool missed) { return missed ? "  OVER" : ""; };
  std::printf("import of %.1f MB (300,000 values, 200,000 keys): %8.1f ms (target < %.0f ms)%s (%zu dashboard)\n",
              double(importText.toUtf8().size()) / (1024 * 1024), importMs, kImportTargetMs,
              over(importMs >= kImportTargetMs), imported.size());
  std::printf("load of 20 stored dashboards x 400 widgets:         %8.1f ms (target < %.0f ms)%s (%zu dashboards)\n",
              loadMs, kLoadTargetMs, over(loadMs >= kLoadTargetMs), loaded.dashboards.size());
  return imported.size() == 1 && loaded.dashboards.size() == 20 ? 0 : 1;
}
