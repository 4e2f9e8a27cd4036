#pragma once

#include "features/metrics/custom_metrics/evaluator/custom_scripts.h"
#include "features/training/data/queries/session_script_source.h"

#include "utils/date_time_range.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace vadavuv::scripting {
class ScriptClock;
}

namespace vadavuv::custom_scripting {

using metrics::CustomScriptEvaluateResult;
using metrics::CustomVadavuvScript;

// Runs user scripts in the Lua sandbox on the calling thread, one fresh state per run, each
// bounded by the script's time-out and the memory cap. Never throws: failures are error texts.
class LuaCustomScriptEvaluator : public metrics::CustomScriptEvaluator {
 public:
  // clock: none for the steady clock (tests drive their own).
  explicit LuaCustomScriptEvaluator(const scripting::ScriptClock* clock = nullptr,
                                    std::size_t memoryBytes = std::size_t{128} << 20);

  CustomScriptEvaluateResult evaluate(const CustomVadavuvScript& script, const std::vector<Json>& rows,
                                      const std::vector<Json>& preCalculatedMetricValues) override;
  CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript& script,
                                                              const std::vector<Json>& rows) override;
  CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript& script, const Json& parameter) override;

  // Stops every run from now on, on any thread (the process ending).
  void cancel() { cancelled_ = true; }

  // Where a script's pre-calculated metrics are read: the metric query engine's rows of the
  // names over a range. Without it the function's second argument is an empty list.
  using MetricRowsQuery = std::function<std::vector<Json>(const QStringList& names, const DateTimeRange& range)>;
  void setPreCalculatedQuery(MetricRowsQuery query);

  static QString timeoutText(int seconds);
  // A run stopped from outside (cancel(), or a stop the caller scoped).
  static QString stoppedText();

 private:
  struct Run;
  Run run(const CustomVadavuvScript& script, const Json& input, const Json& preCalculated);
  // The day rows of each pre-calculated metric over its lookback, ending on the day of `at`.
  Json preCalculatedFor(const CustomVadavuvScript& script, const std::optional<DateTime>& first, const std::optional<DateTime>& last);

  const scripting::ScriptClock* clock_;
  std::size_t memoryBytes_;
  std::atomic<bool> cancelled_{false};
  std::mutex queryMutex_;
  MetricRowsQuery query_;
  // Stored scripts (id and text) that ran out of time: the day-by-day callers would otherwise
  // wait out the time-out once per day. A changed text runs again; test copies always run.
  std::mutex timedOutMutex_;
  std::map<QString, QString> timedOut_;
};

// The session storage's and graphs' road to the session scripts.
class CustomScriptSessionSource : public training::AbstractSessionScriptSource {
 public:
  CustomScriptSessionSource(std::shared_ptr<metrics::AbstractCustomScriptRepository> scripts,
                            std::shared_ptr<metrics::CustomScriptEvaluator> evaluator);
  std::vector<training::SessionScript> sessionScripts() override;
  training::SessionScriptResult evaluateSingle(const training::SessionScript& script, const Json& sessionMap) override;

 private:
  std::shared_ptr<metrics::AbstractCustomScriptRepository> scripts_;
  std::shared_ptr<metrics::CustomScriptEvaluator> evaluator_;
  std::vector<CustomVadavuvScript> cached_;
};

}  // namespace vadavuv::custom_scripting
