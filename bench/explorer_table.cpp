// The sessions explorer's table with 5,000 rows as the engine gives them: (a) shaping the rows
// (keys shortened, newest first), done on the query's worker thread, (b) handing them to the table,
// (c) one sort by a metric column, (d) formatting the cells of one screenful. Prints the median
// and the worst of five runs of each; (b) to (d) run on the UI thread. The query itself is
// measured by the metric query bench.
#include "core/query_row.h"
#include "features/explorer/training/explorer_rows.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadavuv;

namespace {

constexpr int kRows = 5000;
constexpr int kScreenRows = 30;
// A step on the UI thread within the longest stall the app allows itself (50 ms); the shaping on
// the worker within the engine's budget for a chart's query (100 ms).
constexpr double kUiTargetMs = 50;
constexpr double kWorkerTargetMs = 100;

std::vector<Json> engineRows() {
  std::vector<Json> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    Json r = Json::object();
    r["training.id"] = "s" + std::to_string(i);
    r["garmin.training.start_time"] = core::dateTimeValue(DateTime::fromMicroseconds((1700000000LL + i * 3600LL) * 1'000'000, false));
    r["garmin.training.type"] = i % 2 ? "running" : "biking";
    r["garmin.training.distance"] = 1000.0 + (i * 7919) % 40000;
    r["garmin.training.duration"] = 600 + (i * 31) % 7200;
    r["garmin.training.hr_average"] = 120 + i % 50;
    r["tags"] = Json::array({"easy"});
    r["domainType"] = "training";
    rows.push_back(std::move(r));
  }
  return rows;
}

// The median is held to the target.
void report(const char* name, double targetMs, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-40s median %8.2f ms (target < %.0f ms)%s   worst %8.2f ms\n", name, ms[2], targetMs,
              ms[2] < targetMs ? "" : "  OVER", ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::vector<Json> raw = engineRows();
  std::vector<Json> rows;
  report("(a) shorten keys and sort newest first", kWorkerTargetMs, [&] {
    rows.clear();
    rows.reserve(raw.size());
    for (const auto& r : raw) rows.push_back(explorer::shortenRowKeys(r));
    explorer::sortNewestFirst(rows);
  });
  ui::VadavuvDataTableConfig config;
  config.columns = {"type", "distance", "duration", "hr_average", "tags"};
  config.selectable = true;
  config.values = explorer::queryRowValueReader();
  ui::VadavuvDataTable table(config);
  table.resize(1400, 900);
  report("(b) rows into the table", kUiTargetMs, [&] { table.setRows(rows); });
  bool ascending = true;
  report("(c) sort by distance", kUiTargetMs, [&] {
    table.sortByColumn(3, ascending);
    ascending = !ascending;
  });
  report("(d) cells of one screenful", kUiTargetMs, [&] {
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < static_cast<int>(table.columns().size()); ++c) (void)table.cellText(r, c);
  });
  return 0;
}
