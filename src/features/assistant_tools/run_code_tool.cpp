/*
 * Runs a Lua snippet for the assistant and answers with its value, logs, tool calls and errors as
 * one JSON object. runCodeTool checks the code, builds a prelude of wrapper functions and starts a
 * thread for the sandbox. A wrapper reaches call_tool, whose host function posts the real call to
 * the application's thread and blocks the script until the reply or a cancel arrives. Both threads
 * meet in one RunState, whose mutex guards the records. When the script ends, its result is queued
 * back and finish builds the reply.
 */
#include "features/assistant_tools/run_code_tool.h"

#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant_tools/code_run_errors.h"
#include "features/assistant_tools/tool_support.h"
#include "scripting/lua_sandbox.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vadavuv::assistant_tools {

namespace {

struct Schema {
  const char* tool;
  std::vector<const char*> required;
};

// The tools whose required keys the prelude checks before calling.
const std::vector<Schema>& schemaTools() {
  static const std::vector<Schema> all = {
      {"vadavuv_query", {"metrics"}}, {"sqlite_query", {"sql"}}, {"get_users_metrics", {}}, {"get_users_tags", {}},
      {"create_tag", {"name"}}, {"assign_tag", {"tagId"}}, {"untag", {"tagId"}}, {"get_planned_sessions", {}},
      {"delete_planned_session", {"sessionId"}}, {"delete_training_template", {"templateId"}},
      {"get_users_sport_types", {}}, {"get_training_session_by_id", {"sessionId"}}};
  return all;
}

// Once error is set, toJson writes result as null. The ms value counts from before the call is
// queued, so it includes the wait for the application's thread.
struct ToolRecord {
  QString toolName;
  Json arguments;
  Json result;
  std::optional<QString> error;
  qint64 ms = 0;
  Json toJson() const {
    return Json{{"tool_name", s(toolName)}, {"arguments", arguments}, {"result", error ? Json() : result},
                {"error", error ? Json(s(*error)) : Json()}, {"execution_time_ms", ms}};
  }
};

// What one run shares between its worker and the user-interface thread.
struct RunState {
  explicit RunState(std::size_t keptBudget) : keptBudget(keptBudget) {}
  // Atomic because the sandbox is given a pointer to this flag and can't take the mutex to read
  // it.
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<ToolRecord> toolCalls;
  QStringList errors;
  std::vector<StructuredError> structured;
  // The bytes of arguments and results the records keep, and the calls listed without them.
  const std::size_t keptBudget;
  std::size_t keptBytes = 0;
  int leftOut = 0;
};

// About what a value takes as JSON text; the values are the tools' own or a converted script
// value, both bounded in depth.
std::size_t approximateBytes(const Json& value) {
  // Escapes are not counted, and numbers, booleans and null count as 8. For {"id":5} this gives 2
  // for the braces, 2 + 4 for the key with its punctuation and 8 for the number, 16 in all.
  switch (value.type()) {
    case Json::value_t::string: return value.get_ref<const std::string&>().size() + 2;
    case Json::value_t::array: {
      std::size_t n = 2;
      for (const Json& item : value) n += approximateBytes(item) + 1;
      return n;
    }
    case Json::value_t::object: {
      std::size_t n = 2;
      for (auto it = value.begin(); it != value.end(); ++it) n += it.key().size() + 4 + approximateBytes(it.value());
      return n;
    }
    default: return 8;
  }
}

// A value's text for an error message, cut: an error names the call, it does not repeat it.
QString cutDump(const Json& value) {
  constexpr std::size_t kMax = 2000;
  // The estimate comes first so that a huge value is not turned into text just to be cut. An
  // estimate of 9000 gives only the size; one of 5000 is dumped, and its text is cut if it is
  // longer than 2000 characters.
  if (approximateBytes(value) > 4 * kMax) return QStringLiteral("(%1 bytes, not shown)").arg(approximateBytes(value));
  QString text = QString::fromStdString(value.dump());
  if (text.size() > static_cast<qsizetype>(kMax)) text = text.left(static_cast<qsizetype>(kMax)) + QStringLiteral("…");
  return text;
}

// Keeps the record's arguments and result while the run's budget allows; past it they go.
void keepWithinBudget(RunState& state, ToolRecord& record) {
  // The caller must hold the run's mutex, because keptBytes and leftOut change here. With 16 MiB
  // allowed and 15 MiB kept, a call of 2 MiB is stripped and adds nothing to keptBytes, so a later
  // call of half a MiB still keeps its data.
  const std::size_t bytes = approximateBytes(record.arguments) + approximateBytes(record.result);
  if (state.keptBytes + bytes <= state.keptBudget) {
    state.keptBytes += bytes;
    return;
  }
  record.arguments = Json();
  record.result = Json();
  ++state.leftOut;
}

// Turns an asynchronous tool call into a blocking one for the script: start runs the tool and its
// callback fills slot, while this thread sleeps on the condition variable. Success and failure are
// both recorded, and a failure is then thrown. A wait ended by a cancel throws before a record is
// made.
Json executeOnMainThread(const assistant::MCP* mcp, RunState& state, const void* origin, const QString& name,
                         const Json& arguments) {
  QElapsedTimer timer;
  timer.start();
  getLogger().debug(QStringLiteral("Executing tool: ") + name);
  struct Slot {
    bool done = false;
    assistant::ToolExecutionResult result;
  };
  auto slot = std::make_shared<Slot>();
  auto* app = QCoreApplication::instance();
  RunState* st = &state;
  auto start = [mcp, slot, st, origin, name, arguments] {
    // What the code shows goes to the chat that ran it.
    assistant::AgentWidgetRenderStream::OriginScope scope(*mcp->widgetStream(), origin);
    mcp->execute(assistant::ToolCall{name, arguments, std::nullopt}, nullptr, [slot, st](assistant::ToolExecutionResult r) {
      std::lock_guard lock(st->mutex);
      slot->result = std::move(r);
      slot->done = true;
      st->wake.notify_all();
    });
  };
  // Both "run_code" and "mcp.run_code" have to match, so the prefix is dropped for the comparison
  // only; the record keeps the name as called.
  const QString bare = name.startsWith(QLatin1String("mcp.")) ? name.mid(4) : name;
  if (bare == QLatin1String("run_code")) {
    // A run within a run would get limits of its own, and so on without end: refused, as a
    // failed call the code may catch.
    slot->result.toolName = name;
    slot->result.error = QStringLiteral("run_code cannot be called from code that run_code runs; write the steps into this program");
    slot->done = true;
  } else if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
  } else {
    // Already on the application's thread, or there is none: queueing and then waiting would block
    // the very thread that has to run the tool. The mutex must not be held here, since a callback
    // that fires inside execute locks it.
    start();
  }
  {
    std::unique_lock lock(state.mutex);
    // The predicate covers a reply that came before the wait began. If a reply and a cancel are
    // both in, the reply wins, because only an unfilled slot throws.
    state.wake.wait(lock, [&] { return slot->done || state.cancelled.load(); });
    if (!slot->done) throw scripting::ScriptHostError("the run was cancelled");
  }
  const assistant::ToolExecutionResult& r = slot->result;
  ToolRecord record{name, arguments, Json(), std::nullopt, timer.elapsed()};
  if (!r.error) {
    Json payload = assistant::makeJsonEncodable(r.result);
    record.result = payload;
    std::lock_guard lock(state.mutex);
    keepWithinBudget(state, record);
    state.toolCalls.push_back(std::move(record));
    return payload;
  }
  QString text = QStringLiteral("Tool %1 failed.\nError: %2").arg(name, *r.error);
  if (r.metadata && !r.metadata->empty()) text += QStringLiteral("\nMetadata: ") + cutDump(*r.metadata);
  text += QStringLiteral("\nArguments: ") + cutDump(arguments);
  record.error = text;
  {
    // The same failure goes into three lists under one lock and stays there even if the script
    // catches the error thrown below; resultMap relies on that to report caught failures.
    std::lock_guard lock(state.mutex);
    keepWithinBudget(state, record);
    state.toolCalls.push_back(record);
    state.errors << text;
    state.structured.push_back(ErrorParser::parseToolError(name, *r.error, r.metadata));
  }
  throw scripting::ScriptHostError(text.toStdString());
}

QString limitText(const scripting::ScriptRunResult& r, const RunCodeLimits& limits) {
  // Tested before the plain memory case, which would also match: here the budget shared by all
  // running scripts refused, not the limit of this run.
  if (r.failure == scripting::ScriptFailure::outOfMemory && r.budgetRefused)
    return QStringLiteral("the script ran out of its memory budget: the scripts running now hold all %1 MiB that scripts may use together")
        .arg(scripting::scriptBytesBudget() >> 20);
  if (r.failure == scripting::ScriptFailure::outOfMemory)
    return QStringLiteral("memory limit of %1 MiB reached").arg(limits.memoryBytes >> 20);
  switch (r.stoppedBy) {
    case scripting::ScriptStop::cancelled: return QStringLiteral("the run was cancelled");
    case scripting::ScriptStop::totalTime: return QStringLiteral("time limit of %1 s for the whole run reached").arg(limits.totalTime.count() / 1000);
    default: return QStringLiteral("time limit of %1 s reached").arg(limits.scriptTime.count() / 1000);
  }
}

// Reads state without locking, so the script must have ended. Both failing callers add to errors
// first, which makes success false whenever returned is false.
Json resultMap(const Json& value, bool returned, const QStringList& logs, const RunState& state) {
  Json logList = Json::array();
  for (const auto& l : logs) logList.push_back(s(l));
  if (state.leftOut > 0)
    logList.push_back(s(QStringLiteral("%1 tool calls are listed without their arguments and results: those of the calls "
                                       "before them take the %2 MiB a run keeps")
                            .arg(state.leftOut)
                            .arg(state.keptBudget >> 20)));
  Json calls = Json::array();
  for (const auto& c : state.toolCalls) calls.push_back(c.toJson());
  Json errors = Json::array();
  for (const auto& e : state.errors) errors.push_back(s(e));
  Json structured = Json::array();
  for (const auto& e : state.structured) structured.push_back(e.toJson());
  // Code that caught a tool's failure and returned has done what it set out to: its value goes
  // back, the failures it caught listed with it.
  Json out{{"success", returned || state.errors.isEmpty()},
           {"result", returned ? value : Json()},
           {"logs", logList},
           {"tool_calls", calls},
           {"errors", errors},
           {"structured_errors", structured}};
  if (!returned && !state.errors.isEmpty()) out["error"] = s(state.errors.join(QLatin1Char('\n')));
  return out;
}

}  // namespace

// For create_tag the text defines a function that replaces missing args with an empty object,
// raises "create_tag: the argument 'name' is required" when args.name is nil, and otherwise
// returns call_tool("create_tag", args). Level 2 in error() puts the blame on the line that called
// the wrapper. Names go in as they are, so each must be valid as a Lua function name.
QString runCodePrelude(const QStringList& toolNames) {
  // The wrappers capture this local copy, so a snippet that assigns a new global call_tool does
  // not change what they call.
  QString out = QStringLiteral("local call_tool = call_tool\n");
  for (const QString& name : toolNames) {
    const auto it = std::find_if(schemaTools().begin(), schemaTools().end(), [&](const Schema& sc) { return name == QLatin1String(sc.tool); });
    out += QStringLiteral("function %1(args)\n  args = args or json.object()\n").arg(name);
    if (it != schemaTools().end()) {
      for (const char* key : it->required)
        out += QStringLiteral("  if args.%1 == nil then error(\"%2: the argument '%1' is required\", 2) end\n").arg(QString::fromLatin1(key), name);
    }
    out += QStringLiteral("  return call_tool(\"%1\", args)\nend\n").arg(name);
  }
  return out;
}

assistant::AsyncAgentTool runCodeTool(const assistant::MCP* mcp, RunCodeLimits limits) {
  // done is called directly for bad arguments and failed validation, before a listener or thread
  // exists; after that, finish is the one place that calls it.
  return [mcp, limits](const Json& arguments, assistant::ToolDone done) {
    QString code;
    try {
      const Json& value = arg(arguments, "code");
      if (!value.is_null() && !value.is_string()) throw ToolTypeError("\"code\" must be a text");
      code = str(value);
      if (code.trimmed().isEmpty()) throw ToolArgumentError(QStringLiteral("code parameter is required"));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error in run_code_tool"), errorText(e));
      done(assistant::ToolReply::of(Json{{"success", false}, {"error", s(errorText(e))}, {"logs", Json::array()},
                                         {"tool_calls", Json::array()}, {"errors", Json::array({s(errorText(e))})}}));
      return;
    }
    getLogger().debug(QStringLiteral("Executing run_code_tool with %1 chars of code").arg(code.size()));
    auto state = std::make_shared<RunState>(limits.keptToolBytes);
    if (const auto finding = CodeValidation::validateCode(code)) {
      state->errors << *finding;
      state->structured.push_back(ErrorParser::parseValidationError(*finding));
      done(assistant::ToolReply::of(resultMap(Json(), false, {}, *state)));
      return;
    }
    const int listener = mcp->addCancelListener([weak = std::weak_ptr<RunState>(state)] {
      if (auto st = weak.lock()) {
        // Setting the flag under the lock closes the gap between the worker's test and its sleep;
        // without it the notify could fall in between and be lost.
        std::lock_guard lock(st->mutex);
        st->cancelled = true;
        st->wake.notify_all();
      }
    });
    scripting::ScriptCall call;
    // The prelude comes first so that its functions exist when main() is called. The chunk name
    // "main" matters too: finish looks for it in the traceback to find the line.
    call.chunks.push_back(scripting::ScriptChunk{QStringLiteral("prelude"), runCodePrelude(mcp->toolNames()), true});
    call.chunks.push_back(scripting::ScriptChunk{QStringLiteral("main"), code, false});
    call.function = QStringLiteral("main");
    call.withLogCallback = false;
    call.globalLog = true;
    call.keepHostKeyOrder = true;
    RunState* st = state.get();
    // Read now, while the chat that asked is current; the tool calls come later, when another may
    // be.
    const void* origin = mcp->widgetStream()->currentOrigin();
    call.hostFunctions.push_back(scripting::ScriptHostFunction{
        QStringLiteral("call_tool"), [mcp, st, origin](const std::vector<Json>& args) -> Json {
          if (args.size() < 2) return Json();
          const QString name = args[0].is_string() ? str(args[0]) : QString();
          const Json toolArguments = args[1].is_object() ? args[1] : Json::object();
          return executeOnMainThread(mcp, *st, origin, name, toolArguments);
        }});
    scripting::ScriptLimits scriptLimits;
    scriptLimits.timeout = limits.scriptTime;
    scriptLimits.totalTimeout = limits.totalTime;
    scriptLimits.memoryBytes = limits.memoryBytes;
    scriptLimits.clock = limits.clock;
    // A plain pointer into state, as st is. finish holds a shared_ptr to state and the thread
    // holds finish, which keeps both pointers valid while the script runs.
    scriptLimits.cancelled = &state->cancelled;
    auto* app = QCoreApplication::instance();
    auto finish = [mcp, listener, state, code, limits, done](const scripting::ScriptRunResult& r) {
      mcp->removeCancelListener(listener);
      if (!r.ok()) {
        const bool limit = r.failure == scripting::ScriptFailure::outOfMemory || r.failure == scripting::ScriptFailure::timedOut;
        const QString message = limit ? limitText(r, limits) : r.error;
        getLogger().error(QStringLiteral("Error executing sandboxed code"), message);
        StructuredError report;
        if (limit) {
          report.type = ExecutionErrorType::runtimeError;
          report.message = message;
        } else {
          report = ErrorParser::parseException(message, r.traceback, code, r.compileError);
        }
        if (limit) {
          // A limit's message carries no line, so the first frame of the snippet in the traceback
          // supplies it: "main:12:" gives 12. Without a match the report gets no line or snippet.
          static const QRegularExpression inMain(QStringLiteral("main:(\\d+):"));
          if (const auto m = inMain.match(r.traceback); m.hasMatch()) {
            report.line = m.captured(1).toInt();
            report.codeSnippet = ErrorParser::snippet(code, *report.line);
          }
        }
        const QString shown = r.compileError ? CodeValidation::enhanceCompileError(message) : message;
        state->errors << QStringLiteral("Execution error:\n") + shown + QStringLiteral("\nStack trace:\n") + r.traceback;
        state->structured.push_back(report);
        done(assistant::ToolReply::of(resultMap(Json(), false, r.logs, *state)));
        return;
      }
      done(assistant::ToolReply::of(resultMap(r.value, true, r.logs, *state)));
    };
    if (!app) {
      finish(scripting::runScript(call, scriptLimits));
      return;
    }
    // Its own thread: a run waits for its tools, which must not wait for a pool slot it holds.
    QPointer<QCoreApplication> target(app);
    std::thread([call = std::move(call), scriptLimits, finish, target]() mutable {
      auto result = std::make_shared<scripting::ScriptRunResult>(scripting::runScript(call, scriptLimits));
      // After the application is gone nobody waits for the answer.
      if (target) QMetaObject::invokeMethod(target.data(), [finish, result] { finish(*result); }, Qt::QueuedConnection);
    }).detach();
  };
}

}  // namespace vadavuv::assistant_tools
