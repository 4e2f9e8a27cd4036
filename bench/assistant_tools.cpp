// The assistant's tools on a generated store of 1,200 sessions over two years (no samples), and
// prints the times (median of 7 runs after one warm-up unless said otherwise):
//   - execute of an echo tool through the registry                     (target < 50 us)
//   - vadavuv_query: two metrics over a year, rolled up automatically  (target < 80 ms)
//   - sqlite_query of 1,000 rows                                        (target < 30 ms)
//   - assign_tag on 365 dates                                           (target < 200 ms)
//   - run_code: a fresh state and a 10-line snippet                     (target < 5 ms)
//   - run_code: 10 tool calls beyond the tools' own time                (target < 20 ms)
//   - run_code: a busy loop past a 1 s script limit, stopped after it   (target < 100 ms late)
//   - run_code: an allocation loop stopped at its 64 MiB cap
#include "spread_sessions.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tools.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vadavuv {
namespace {

// An odd count gives the sorted times a true middle: 7 / 2 is index 3, with three runs below it
// and three above.
constexpr int kRuns = 7;
constexpr int kSessions = 1200;
constexpr qint64 kEndSeconds = 1765800000;  // mid-December 2025
constexpr qint64 kSpanSeconds = 2LL * 365 * 86400;

// Returns the median time of `run` in whole microseconds. `before` goes ahead of each call, the
// warm-up included, but outside the timer, so a case can reset its state without paying for it in
// the figure.
qint64 medianUs(const std::function<void()>& before, const std::function<void()>& run) {
  before();
  run();
  std::vector<qint64> times;
  for (int i = 0; i < kRuns; ++i) {
    before();
    QElapsedTimer t;
    t.start();
    run();
    times.push_back(t.nsecsElapsed() / 1000);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Takes microseconds but a target in milliseconds, hence the factor of 1000. The comparison is
// strict: against a target of 80, 79,999 us passes and 80,000 us is marked OVER.
void printMs(const char* what, qint64 us, double targetMs, const QString& note = {}) {
  std::printf("%-60s %9.3f ms (target < %g ms)%s %s\n", what, us / 1000.0, targetMs, us < targetMs * 1000 ? "" : "  OVER",
              note.toStdString().c_str());
}

// Turns the registry's callback into a plain return value, so the cases can be timed as ordinary
// calls. A nested event loop keeps events flowing while a tool works, and the callback ends it.
assistant::ToolExecutionResult run(const assistant::MCP& mcp, const QString& tool, const Json& arguments) {
  std::optional<assistant::ToolExecutionResult> out;
  QEventLoop loop;
  mcp.execute(assistant::ToolCall{tool, arguments, std::nullopt}, nullptr, [&](assistant::ToolExecutionResult r) {
    out = std::move(r);
    loop.quit();
  });
  // A tool may answer before `execute` returns. The `quit` then came before the loop ran and has
  // no effect on a later `exec`, which would wait for an answer already delivered.
  if (!out) loop.exec();
  return *out;
}

training::TrainingSession generated(int i) { return spreadSession(i, kSessions, kEndSeconds, kSpanSeconds); }

int runBench() {
  // Declared first so that it is destroyed last, after the locals below that are given paths
  // inside it.
  QTemporaryDir dir;
  // Empty sinks, set before the database and the services exist, keep log lines out of the printed
  // figures.
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  LogManager::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench-duckdb.duckdb"));
  duck->initialize();
  training::TrainingServices services;
  services.analytical = duck;
  const auto save = training::saveTrainingSession(*database, services);
  for (int i = 0; i < kSessions; ++i) save(generated(i), {});
  // The tag that the `assign_tag` case names by its id, `bench-tag`.
  database->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                   "VALUES ('bench-tag', 'bench', 'Bench', 'manual', '#808080')"));
  std::printf("store: %d sessions over two years\n", kSessions);

  auto engine = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*database, services)}, nullptr);
  auto tools = std::make_shared<assistant_tools::AssistantToolServices>();
  tools->database = database;
  tools->metricQuery = engine;
  auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir.path());
  auto planned = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir.path());
  tools->templates = templates;
  tools->plannedSessions = planned;
  assistant::MCP mcp;
  assistant_tools::registerAssistantTools(mcp, tools);
  // Returns its arguments untouched, so the time measured is the registry's and the event loop's.
  // The script with ten calls also relies on this when it reads `.i` back from each answer.
  mcp.registerTool(QStringLiteral("echo"), [](const Json& a) { return a; });

  // One echo: many calls, the median batch divided.
  constexpr int kEchoes = 2000;
  // The timer's result is cut to whole microseconds, too coarse for one echo, so a batch of 2,000
  // is timed and divided.
  const qint64 echoUs = medianUs([] {}, [&] {
    for (int i = 0; i < kEchoes; ++i) run(mcp, QStringLiteral("echo"), Json{{"x", i}});
  });
  // The printed figure is divided as a double, the check as integers. Both agree at the limit:
  // 99,999 us gives 49 and passes, 100,000 us gives 50 and is OVER.
  std::printf("%-60s %9.3f us (target < 50 us)%s\n", "execute of an echo tool", echoUs / static_cast<double>(kEchoes),
              echoUs / kEchoes < 50 ? "" : "  OVER");

  std::size_t points = 0;
  qint64 us = medianUs([] {}, [&] {
    const auto r = run(mcp, QStringLiteral("vadavuv_query"),
                       Json{{"metrics", {"training.distance", "training.duration"}},
                            {"dateRange", {{"start", "2024-12-15T00:00:00Z"}, {"end", "2025-12-15T00:00:00Z"}}}});
    points = r.result.size();
  });
  printMs("vadavuv_query: two metrics over a year, weekly roll-up", us, 80, QStringLiteral("%1 rows").arg(points));

  us = medianUs([] {}, [&] {
    const auto r = run(mcp, QStringLiteral("sqlite_query"),
                       Json{{"sql", "SELECT id, type, integration, start_time, total_distance FROM training_sessions LIMIT 1000"}});
    points = r.result.size();
  });
  printMs("sqlite_query of 1,000 rows", us, 30, QStringLiteral("%1 rows").arg(points));

  Json dates = Json::array();
  // 2024 is a leap year, so the 365 dates run from 2024-01-01 to 2024-12-30.
  for (int d = 0; d < 365; ++d) dates.push_back(QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate).toStdString());
  // Emptying `tags` before each run, untimed, makes every run assign the same 365 dates afresh
  // instead of meeting those left by the run before.
  us = medianUs([&] { database->execute(QStringLiteral("DELETE FROM tags"), {}, {QStringLiteral("tags")}); },
                [&] { run(mcp, QStringLiteral("assign_tag"), Json{{"tagId", "bench-tag"}, {"dates", dates}}); });
  printMs("assign_tag on 365 dates", us, 200);

  // The loop sums 2 + 4 + ... + 200, so `total` comes back as 10100.
  const char* tenLines = R"(function main()
  local total = 0
  for i = 1, 100 do
    total = total + i * 2
  end
  local t = {a = total, b = "x"}
  log(t.a)
  local s = string.rep("y", 10)
  return {total = t.a, s = s}
end)";
  us = medianUs([] {}, [&] { run(mcp, QStringLiteral("run_code"), Json{{"code", tenLines}}); });
  printMs("run_code: a fresh state and a 10-line snippet", us, 5);

  const char* tenCalls = R"(function main()
  local n = 0
  for i = 1, 10 do n = n + call_tool("echo", {i = i}).i end
  return n
end)";
  // The baseline: the same ten echoes called straight from C++. Subtracting it from the script's
  // time leaves the cost of the script's state and of crossing between script and tools.
  const qint64 tenEchoesUs = medianUs([] {}, [&] {
    for (int i = 0; i < 10; ++i) run(mcp, QStringLiteral("echo"), Json{{"i", i}});
  });
  us = medianUs([] {}, [&] { run(mcp, QStringLiteral("run_code"), Json{{"code", tenCalls}}); });
  // Two medians measured separately can differ by noise alone, so a negative difference is shown
  // as zero.
  printMs("run_code: 10 tool calls beyond the tools' own time", std::max<qint64>(0, us - tenEchoesUs), 20);

  // Limits: one run each (a warm-up would only repeat the wait).
  assistant::MCP limited;
  // A registry of its own keeps the one-second limit away from `mcp`, which the allocation case
  // below still uses with the default limits.
  assistant_tools::RunCodeLimits oneSecond;
  oneSecond.scriptTime = std::chrono::milliseconds(1000);
  assistant_tools::registerAssistantTools(limited, tools, oneSecond);
  QElapsedTimer t;
  t.start();
  const auto busy = run(limited, QStringLiteral("run_code"), Json{{"code", "function main() while true do end end"}});
  // Time beyond the limit: 1,035 ms elapsed gives 35 ms. A script that ended early would give a
  // negative figure within the target, so the note, taken from the error text, tells whether the
  // limit stopped it.
  const qint64 lateUs = t.nsecsElapsed() / 1000 - 1'000'000;
  printMs("run_code: a busy loop past its 1 s limit (lateness)", lateUs, 100,
          busy.error && busy.error->contains("time limit") ? QStringLiteral("stopped") : QStringLiteral("NOT STOPPED"));
  t.restart();
  // The table keeps every string reachable, so garbage collection can't free them. At a little
  // over 4 KiB each, fewer than 16,384 fit under 64 MiB.
  const auto big = run(mcp, QStringLiteral("run_code"),
                       Json{{"code", "function main() local t = {} while true do t[#t + 1] = string.rep('x', 4096) .. #t end end"}});
  // The verdict rests on the error's wording, not on the time; an end for another reason counts as
  // NOT STOPPED.
  std::printf("%-60s %9.3f ms (target: stopped at 64 MiB) %s\n", "run_code: an allocation loop until its 64 MiB cap", t.nsecsElapsed() / 1e6,
              big.error && big.error->contains("memory limit of 64 MiB") ? "stopped at the cap" : "NOT STOPPED  OVER");
  return 0;
}

}  // namespace
}  // namespace vadavuv

int main(int argc, char** argv) {
  // Must exist before `run` starts its event loops.
  QCoreApplication app(argc, argv);
  return vadavuv::runBench();
}
