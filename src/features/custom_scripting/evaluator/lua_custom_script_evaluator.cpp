/*
 * Runs custom Lua scripts in the sandbox and turns what they return into result rows. The
 * evaluation methods fill in missing metrics, fetch the pre-calculated ones for the days covered
 * and pass both to run, which calls the script through an entry function of the prelude. Session
 * results are merged into the row they came from, while a date script gets all rows in one call.
 * Timed-out scripts are remembered by id and text, under a different mutex from the query's.
 * CustomScriptSessionSource lists the stored session scripts and evaluates one from the list it
 * cached.
 */
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"

#include "core/data/row_date.h"
#include "scripting/lua_sandbox.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/vadavuv_variable_string.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace vadavuv::custom_scripting {

namespace {

// The host's own chunk runs before the script and takes what it calls as locals, and its entries
// come back to the host as its result: a script's function may bear any name ("rawget", "type",
// "logger", "_G", "__session_entry") without breaking them.
const char* kPrelude = R"lua(local _G, type, setmetatable, rawget, error, ipairs, pairs, text_of, null =
  _G, type, setmetatable, rawget, error, ipairs, pairs, __text, null
local Logger = {}
Logger.__index = Logger
function Logger.new(logCallback)
  return setmetatable({_logCallback = logCallback}, Logger)
end
local function message_text(message)
  if message == nil or message == null then return "null" end
  return text_of(message)
end
function Logger:log(message) self._logCallback(message_text(message)) end
function Logger:logAll(messages)
  for _, message in ipairs(messages) do self:log(message) end
end
function Logger:logWithLabel(label, message)
  self._logCallback(message_text(label) .. ": " .. message_text(message))
end
_G.Logger = Logger
_G.logger = Logger.new(function(_) end)
function copyMap(map)
  local out = {}
  for key, value in pairs(map) do out[key] = value end
  return out
end
-- The entries take the script's name as a value, so no name ever becomes program text.
local function script_function(name, logCallback)
  local fn = rawget(_G, name)
  if type(fn) ~= "function" then error("the script defines no function named " .. name, 0) end
  if name ~= "logger" then _G.logger = Logger.new(logCallback) end
  return fn
end
local entries = {}
function entries.__session_entry(logCallback, name, params, preCalculatedMetrics)
  local result = script_function(name, logCallback)(params, preCalculatedMetrics)
  if type(result) == "table" and rawget(result, 1) == nil then return result end
  if result == nil then return {result = null} end
  return {result = result}
end
function entries.__date_entry(logCallback, name, historicalData, preCalculatedMetrics)
  return script_function(name, logCallback)(historicalData, preCalculatedMetrics)
end
return entries
)lua";

// The result's entries written over the row's, in linear time (a map looks its keys up one by one).
void mergeInto(Json& row, const Json& result) {
  // The row must be an object, or get_ref throws; enrich makes sure of that for the callers here.
  auto& target = row.get_ref<Json::object_t&>();
  target.reserve(target.size() + result.size());  // no reallocation: the views below stay valid
  std::unordered_map<std::string_view, std::size_t> at;
  at.reserve(target.size() + result.size());
  // The index maps each key to its position, so an overwritten entry keeps its place and a new one
  // goes to the end: {a: 1, b: 2} merged with {b: 5, c: 6} gives {a: 1, b: 5, c: 6}.
  for (std::size_t i = 0; i < target.size(); ++i) at.emplace((target.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
  for (auto it = result.begin(); it != result.end(); ++it) {
    const auto found = at.find(it.key());
    if (found != at.end()) {
      (target.begin() + static_cast<std::ptrdiff_t>(found->second))->second = it.value();
      continue;
    }
    target.emplace_back(it.key(), it.value());
    at.emplace(target.back().first, target.size() - 1);
  }
}

// Gives the script an entry for each metric it uses, with 0 for one that is missing. A key that is
// present with null stays null, and input that is not an object counts as an empty one.
Json enrich(const Json& input, const QStringList& usedMetrics) {
  Json out = input.is_object() ? input : Json::object();
  for (const QString& m : usedMetrics) {
    const std::string key = m.toStdString();
    if (!out.contains(key)) out[key] = 0.0;
  }
  return out;
}

// A row whose date cannot be read counts as undated; it is still evaluated, but without
// pre-calculated metrics.
std::optional<DateTime> rowDate(const Json& row) {
  try {
    return core::getSuitableDateTimeFromDataPoint(row);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A pre-calculated metric may be a script metric whose script reads pre-calculated metrics:
// the chain stops here rather than recursing through the engine.
thread_local int preCalculatedDepth = 0;

}  // namespace

// The outcome stays an empty object when run reports an error. timedOut is also set for a
// cancelled run, since evaluate uses it to end the batch.
struct LuaCustomScriptEvaluator::Run {
  Json outcome = Json::object();
  QStringList errors;
  QStringList logs;
  bool timedOut = false;
};

LuaCustomScriptEvaluator::LuaCustomScriptEvaluator(const scripting::ScriptClock* clock, std::size_t memoryBytes)
    : clock_(clock), memoryBytes_(memoryBytes) {}

QString LuaCustomScriptEvaluator::timeoutText(int seconds) {
  return QStringLiteral("Script execution timed out after %1 seconds. Please optimize your script.").arg(seconds);
}

QString LuaCustomScriptEvaluator::stoppedText() { return QStringLiteral("Script execution was stopped"); }

// An evaluation that has already copied the query goes on with the old one. An empty function
// turns the pre-calculated metrics off.
void LuaCustomScriptEvaluator::setPreCalculatedQuery(MetricRowsQuery query) {
  std::lock_guard lock(queryMutex_);
  query_ = std::move(query);
}

// Returns the rows of the metrics the script lists, one metric after the other in a flat array.
// The array is empty when the script lists none, when the days are unknown, when no query is set
// and on a nested call on the same thread.
Json LuaCustomScriptEvaluator::preCalculatedFor(const CustomVadavuvScript& script, const std::optional<DateTime>& first,
                                                const std::optional<DateTime>& last) {
  Json out = Json::array();
  if (!script.preCalculatedMetrics || script.preCalculatedMetrics->isEmpty() || !first || !last || preCalculatedDepth > 0)
    return out;
  MetricRowsQuery query;
  {
    // The query is copied so that it runs outside the lock; otherwise setPreCalculatedQuery and
    // evaluations on other threads would wait until it is done.
    std::lock_guard lock(queryMutex_);
    query = query_;
  }
  if (!query) return out;
  ++preCalculatedDepth;
  for (const QString& entry : *script.preCalculatedMetrics) {
    try {
      const auto reference = ui::VadavuvVariableString::fromString(entry);
      // A reference without a lookback covers one day, and a given one is held between 1 and 3660
      // days.
      const qint64 days = std::clamp<qint64>(reference.lookbackDays.value_or(1), 1, 3660);
      const QDateTime end = last->toQDateTime().date().addDays(1).startOfDay();
      // The lookback includes the first day itself: with 7 days and 10 March as both first and
      // last, the range runs from the start of 4 March to the start of 11 March.
      const QDateTime start = first->toQDateTime().date().addDays(-(days - 1)).startOfDay();
      for (Json& row : query({reference.domain + QLatin1Char('.') + reference.metric}, {start, end})) out.push_back(std::move(row));
    } catch (const std::exception& e) {
      // Caught inside the loop, so a metric that fails costs only its own rows. An exception
      // leaving the loop would also skip the decrement below, and this thread would get no
      // pre-calculated metrics afterwards.
      getLogger().warning(QStringLiteral("Pre-calculated metric %1 of script %2 not read: %3").arg(entry, script.name, QString::fromUtf8(e.what())));
    }
  }
  --preCalculatedDepth;
  return out;
}

LuaCustomScriptEvaluator::Run LuaCustomScriptEvaluator::run(const CustomVadavuvScript& script, const Json& input,
                                                           const Json& preCalculated) {
  // Trial runs and scripts without an id neither use nor fill the memory of timed-out scripts.
  const bool remembered = !script.id.isEmpty() && !script.id.startsWith(QLatin1String("test_"));
  if (remembered) {
    std::lock_guard lock(timedOutMutex_);
    const auto it = timedOut_.find(script.id);
    // The text must match as well: an edited script is run again, while an unchanged one fails at
    // once without spending its time limit another time.
    if (it != timedOut_.end() && it->second == script.script) {
      Run out;
      out.timedOut = true;
      out.errors << timeoutText(std::max(1, script.executionTimeoutSeconds));
      return out;
    }
  }
  scripting::ScriptCall call;
  static const QString prelude = QString::fromUtf8(kPrelude);
  // The prelude goes first because it defines Logger, logger and copyMap, which the script's own
  // top-level code may already use.
  call.chunks = {{QStringLiteral("prelude"), prelude, true}, {QStringLiteral("script"), script.script, false}};
  const bool date = script.scriptType == metrics::ScriptType::date;
  // The session entry wraps a list, a single value or nil as {result = ...} and passes other
  // tables through; the date entry returns the function's value as it is.
  call.function = date ? QStringLiteral("__date_entry") : QStringLiteral("__session_entry");
  // These follow the order of the entry's parameters after logCallback, which is not part of this
  // list.
  call.arguments = {Json(script.name.toStdString()), input, preCalculated};
  scripting::ScriptLimits limits;
  // A limit of zero or less becomes one second.
  limits.timeout = std::chrono::seconds(std::max(1, script.executionTimeoutSeconds));
  limits.memoryBytes = memoryBytes_;
  limits.clock = clock_;
  limits.cancelled = &cancelled_;
  const auto r = scripting::runScript(call, limits);
  Run out;
  switch (r.failure) {
    case scripting::ScriptFailure::timedOut:
      // A cancelled run arrives as timedOut too, so this check has to come before the script is
      // remembered; otherwise a script that was merely stopped would be refused the next time.
      if (r.stoppedBy == scripting::ScriptStop::cancelled) {
        // Stopped by the user or the quit: the batch stops too, and nothing is remembered.
        out.timedOut = true;
        out.errors << stoppedText();
        return out;
      }
      out.timedOut = true;
      if (remembered) {
        std::lock_guard lock(timedOutMutex_);
        // A newer text replaces the older one under the same id, so there is at most one entry for
        // a script.
        timedOut_[script.id] = script.script;
      }
      out.errors << timeoutText(std::max(1, script.executionTimeoutSeconds));
      return out;  // lines logged before the time-out are not kept
    case scripting::ScriptFailure::outOfMemory:
    case scripting::ScriptFailure::error:
      out.errors << QStringLiteral("Script compilation or execution error: ") + r.error;
      // The lines logged before the error are kept, unlike after a time-out.
      out.logs = r.logs;
      return out;
    case scripting::ScriptFailure::none:
      break;
  }
  out.logs = r.logs;
  // A bare value such as 42 becomes {"result": 42}. This matters for date scripts, whose entry
  // does no wrapping.
  if (r.value.is_object() || r.value.is_array()) out.outcome = r.value;
  else out.outcome = Json{{"result", r.value}};
  return out;
}

CustomScriptEvaluateResult LuaCustomScriptEvaluator::evaluateSingle(const CustomVadavuvScript& script, const Json& parameter) {
  getLogger().debug(QStringLiteral("Evaluating script (simplified signature): ") + script.name);
  Json outcome = enrich(parameter, script.usedMetrics);
  const auto day = rowDate(parameter);
  const Run r = run(script, outcome, preCalculatedFor(script, day, day));
  // After an error the caller still gets the row with its missing metrics filled in, next to the
  // error texts.
  if (r.errors.isEmpty() && r.outcome.is_object()) mergeInto(outcome, r.outcome);
  return {outcome, r.errors, r.logs};
}

CustomScriptEvaluateResult LuaCustomScriptEvaluator::evaluate(const CustomVadavuvScript& script, const std::vector<Json>& rows,
                                                             const std::vector<Json>& preCalculatedMetricValues) {
  getLogger().debug(QStringLiteral("Evaluating script %1 over %2 maps with %3 pre-calculated values")
                        .arg(script.name)
                        .arg(rows.size())
                        .arg(preCalculatedMetricValues.size()));
  CustomScriptEvaluateResult out{Json::array(), {}, {}};
  std::optional<QString> timedOut;
  // Each row gives one output in the same place, whether the script succeeded or not, so results
  // can be matched to rows by index.
  for (const Json& row : rows) {
    Json output = enrich(row, script.usedMetrics);
    if (timedOut) {
      // A script that ran out of time once is not started again in this batch.
      out.errors << *timedOut;
      out.originalResult.push_back(std::move(output));
      continue;
    }
    const auto day = rowDate(row);
    const Run r = run(script, output, preCalculatedFor(script, day, day));
    out.logs << r.logs;
    if (!r.errors.isEmpty()) {
      out.errors << r.errors;
      // Only a time-out or a stop ends the batch; after another error the next row is still run.
      // With five rows and a time-out on the second, rows three to five are not run and repeat its
      // message.
      if (r.timedOut) timedOut = r.errors.first();
    } else if (r.outcome.is_object()) {
      mergeInto(output, r.outcome);
    }
    out.originalResult.push_back(std::move(output));
  }
  if (!out.errors.isEmpty())
    getLogger().error(QStringLiteral("Finished evaluating script \"%1\" for %2 items with %3 errors.")
                          .arg(script.name)
                          .arg(rows.size())
                          .arg(out.errors.size()));
  return out;
}

CustomScriptEvaluateResult LuaCustomScriptEvaluator::evaluateScriptWithHistoricalData(const CustomVadavuvScript& script,
                                                                                     const std::vector<Json>& rows) {
  if (script.scriptType != metrics::ScriptType::date)
    return {Json::object(), {QStringLiteral("Script type must be date for historical data evaluation")}, {}};
  getLogger().debug(QStringLiteral("Evaluating date script with historical data: %1, data points: %2").arg(script.name).arg(rows.size()));
  // Earliest first; rows without a date keep no defined place.
  std::vector<std::pair<std::optional<qint64>, Json>> dated;
  for (const Json& row : rows) {
    std::optional<qint64> at;
    try {
      if (const auto d = core::getSuitableDateTimeFromDataPoint(row)) at = d->microseconds();
    } catch (const std::exception&) {
    }
    dated.emplace_back(at, enrich(row, script.usedMetrics));
  }
  std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
    return a.first && b.first && *a.first < *b.first;
  });
  std::optional<DateTime> first;
  std::optional<DateTime> last;
  for (const auto& entry : dated) {
    // Undated rows do not count towards the range. When no row has a date, both ends stay empty
    // and preCalculatedFor returns an empty array.
    if (!entry.first) continue;
    const DateTime at = DateTime::fromMicroseconds(*entry.first, false);
    if (!first || *entry.first < first->microseconds()) first = at;
    if (!last || *entry.first > last->microseconds()) last = at;
  }
  Json input = Json::array();
  for (auto& [at, row] : dated) input.push_back(std::move(row));
  // The script is called once with the whole list, so an error leaves no partial result, only the
  // empty object.
  const Run r = run(script, input, preCalculatedFor(script, first, last));
  CustomScriptEvaluateResult out{Json::object(), r.errors, r.logs};
  if (!r.errors.isEmpty()) return out;
  if (r.outcome.is_array()) {
    Json list = Json::array();
    for (const Json& item : r.outcome) {
      // Items that are not maps are dropped with an error each and the others are kept: one map
      // and the number 5 give a list of one map and one error. Callers can therefore find a filled
      // result and errors together.
      if (item.is_object()) list.push_back(item);
      else out.errors << QStringLiteral("List item in script result is not a map: ") + QString::fromUtf8(item.type_name());
    }
    out.originalResult = std::move(list);
  } else {
    out.originalResult = r.outcome;
  }
  return out;
}

CustomScriptSessionSource::CustomScriptSessionSource(std::shared_ptr<metrics::AbstractCustomScriptRepository> scripts,
                                                     std::shared_ptr<metrics::CustomScriptEvaluator> evaluator)
    : scripts_(std::move(scripts)), evaluator_(std::move(evaluator)) {}

// Refills the cache that evaluateSingle searches, so it has to be called first, and again before
// newly stored scripts can be evaluated. The cache holds date scripts too; only the returned list
// is limited to session scripts.
std::vector<training::SessionScript> CustomScriptSessionSource::sessionScripts() {
  cached_ = scripts_ ? scripts_->getScripts() : std::vector<CustomVadavuvScript>{};
  std::vector<training::SessionScript> out;
  for (const auto& s : cached_)
    if (s.scriptType == metrics::ScriptType::session) out.push_back({s.id, s.name});
  return out;
}

training::SessionScriptResult CustomScriptSessionSource::evaluateSingle(const training::SessionScript& script,
                                                                        const Json& sessionMap) {
  const auto it = std::find_if(cached_.begin(), cached_.end(), [&](const auto& s) { return s.id == script.id; });
  // An id that is not in the cache, or a missing evaluator, gives the session map back unchanged
  // with an error.
  if (it == cached_.end() || !evaluator_) return {sessionMap, {QStringLiteral("Script not found: ") + script.name}};
  const auto r = evaluator_->evaluateSingle(*it, sessionMap);
  // The lines the script logged are not passed on.
  return {r.originalResult, r.errors};
}

}  // namespace vadavuv::custom_scripting
