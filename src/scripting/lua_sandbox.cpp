#include "scripting/lua_sandbox.h"
#include "scripting/lua_json_bridge.h"

#include "core/query_row.h"
#include "utils/date_time.h"

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Lua raises with longjmp: no function that calls a raising Lua API keeps a C++ object with a
// destructor alive across that call, and no C++ exception leaves a function Lua called.
namespace vadavuv::scripting {

namespace lua_run {

class SteadyClock : public ScriptClock {
 public:
  std::chrono::nanoseconds now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
};

thread_local const std::atomic<bool>* scopeCancelled = nullptr;

// Lua's allocator for a run: the cap on what it may hold, small blocks from the run's heap.
std::atomic<std::size_t> processScriptBytes{0};
std::atomic<std::size_t> processScriptBudget{kProcessScriptBytes};

// Takes what the run needs beyond its reservation from the process's budget, in grains.
bool reserve(RunContext* ctx, std::size_t used) {
  if (used <= ctx->reserved) return true;
  const std::size_t want = (used - ctx->reserved + kBudgetGrain - 1) / kBudgetGrain * kBudgetGrain;
  const std::size_t before = processScriptBytes.fetch_add(want, std::memory_order_relaxed);
  if (before + want > processScriptBudget.load(std::memory_order_relaxed)) {
    processScriptBytes.fetch_sub(want, std::memory_order_relaxed);
    ctx->budgetRefused = true;
    return false;
  }
  ctx->reserved += want;
  return true;
}

void releaseReservation(RunContext* ctx) {
  processScriptBytes.fetch_sub(ctx->reserved, std::memory_order_relaxed);
  ctx->reserved = 0;
}

void* cappedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* ctx = static_cast<RunContext*>(ud);
  RunHeap& heap = ctx->heap;
  const std::size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    if (ptr && heap.holds(ptr)) heap.give(ptr, old);
    else std::free(ptr);
    ctx->used -= old;
    return nullptr;
  }
  if (nsize > old && ctx->used - old + nsize > ctx->cap) {
    ctx->memoryRefused = true;
    return nullptr;
  }
  if (nsize > old && !reserve(ctx, ctx->used - old + nsize)) return nullptr;
  // A large block is what one instruction works through (a concatenation, a buffer of upper()):
  // past the deadline it is refused, and the next instruction raises the time-out.
  if (ctx->watching && nsize >= old + kLookAtBytes) {
    if (!ctx->timedOut) {
      const ScriptStop stop = pastDeadline(ctx);
      if (stop != ScriptStop::none) endRun(ctx->state, ctx, stop);
    }
    if (ctx->timedOut) return nullptr;
  }
  void* out = nullptr;
  const bool inHeap = ptr && heap.holds(ptr);
  if (inHeap && RunHeap::fits(nsize) && RunHeap::sameClass(old, nsize)) {
    out = ptr;
  } else if (!ptr || inHeap) {
    if (RunHeap::fits(nsize)) out = heap.take(nsize);
    if (!out) out = std::malloc(nsize);
    if (!out) return nullptr;
    if (ptr) {
      std::memcpy(out, ptr, std::min(old, nsize));
      heap.give(ptr, old);
    }
  } else if (RunHeap::fits(nsize) && (out = heap.take(nsize))) {
    // A malloc block shrunk into the heap's size classes.
    std::memcpy(out, ptr, std::min(old, nsize));
    std::free(ptr);
  } else {
    out = std::realloc(ptr, nsize);
    if (!out) return nullptr;
  }
  ctx->used = ctx->used - old + nsize;
  return out;
}

ScriptStop pastDeadline(const RunContext* ctx) {
  if (ctx->cancelled && ctx->cancelled->load(std::memory_order_relaxed)) return ScriptStop::cancelled;
  if (ctx->scopeCancelled && ctx->scopeCancelled->load(std::memory_order_relaxed)) return ScriptStop::cancelled;
  const auto now = ctx->clock->now();
  const bool script = now >= ctx->deadline;
  const bool total = ctx->hasTotalDeadline && now >= ctx->totalDeadline;
  // Both passed between two checks: the one passed first.
  if (script && total) return ctx->totalDeadline < ctx->deadline ? ScriptStop::totalTime : ScriptStop::scriptTime;
  if (script) return ScriptStop::scriptTime;
  if (total) return ScriptStop::totalTime;
  return ScriptStop::none;
}

// Calls the library function a wrapper holds (its upvalue 1) with the wrapper's arguments.
int callWrapped(lua_State* L, int results) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, results);
  return results == LUA_MULTRET ? lua_gettop(L) : results;
}

// From now on every instruction raises, so a pcall in the script cannot carry on; the message
// handlers of xpcall no longer run (see guardedHandler).
void endRun(lua_State* L, RunContext* ctx, ScriptStop stop) {
  if (!ctx->timedOut) ctx->stop = stop;
  ctx->timedOut = true;
  ctx->ended.store(true, std::memory_order_relaxed);
  lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
}

void countHook(lua_State* L, lua_Debug*) {
  RunContext* ctx = contextOf(L);
  if (!ctx->timedOut) {
    const ScriptStop stop = pastDeadline(ctx);
    if (stop == ScriptStop::none) {
      // The watchdog asked for this look: back to the usual spacing.
      if (lua_gethookcount(L) != ctx->checkEvery) lua_sethook(L, countHook, LUA_MASKCOUNT, ctx->checkEvery);
      return;
    }
    endRun(L, ctx, stop);
  }
  luaL_error(L, "Script execution timed out");
}

void lookAtClock(lua_State* L) {
  RunContext* ctx = contextOf(L);
  if (!ctx->timedOut) {
    const ScriptStop stop = pastDeadline(ctx);
    if (stop == ScriptStop::none) return;
    endRun(L, ctx, stop);
  }
  luaL_error(L, "Script execution timed out");
}

// The reason a conversion failed, for the script's error (kept in the context: no C++ object may
// live across the raise).
void noteFailure(RunContext* ctx, const char* doing, const std::exception* e) {
  try {
    ctx->scratch = doing;
    if (e) ctx->scratch += std::string(": ") + e->what();
  } catch (...) {
  }
}

// A value's text for the logger: text as it is, everything else as JSON.
int valueTextFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  lua_settop(L, 1);
  bool failed = false;
  try {
    ctx->scratch = scriptValueText(toJson(L, 1)).toStdString();
  } catch (const std::exception& e) {
    noteFailure(ctx, "value cannot be written as text", &e);
    failed = true;
  } catch (...) {
    noteFailure(ctx, "value cannot be written as text", nullptr);
    failed = true;
  }
  lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
  if (failed) return lua_error(L);
  return 1;
}

int logFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  if (lua_gettop(L) < 1 || lua_isnil(L, 1)) return 0;
  if (ctx->logs.size() >= kMaxLogLines || ctx->logBytes >= kMaxLogBytes) return 0;
  bool failed = false;
  try {
    QString line;
    if (lua_type(L, 1) == LUA_TSTRING) {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, 1, &n);
      line = QString::fromUtf8(s, static_cast<qsizetype>(n));
    } else {
      line = scriptValueText(toJson(L, 1));
    }
    // One line never takes more than what the logs have left.
    if (line.size() > kMaxLogBytes - ctx->logBytes) line.truncate(kMaxLogBytes - ctx->logBytes);
    ctx->logBytes += line.size();
    ctx->logs.append(line);
  } catch (const std::exception& e) {
    noteFailure(ctx, "value cannot be logged", &e);
    failed = true;
  } catch (...) {
    noteFailure(ctx, "value cannot be logged", nullptr);
    failed = true;
  }
  if (!failed) return 0;
  lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
  return lua_error(L);
}

int jsonObject(lua_State* L) {
  lua_newtable(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &objectMarker);
  lua_setmetatable(L, -2);
  return 1;
}

int jsonArray(lua_State* L) {
  lua_newtable(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &arrayMarker);
  lua_setmetatable(L, -2);
  return 1;
}

// Calls host function number upvalue(1) of the run. The C++ work happens in a block that ends
// before any Lua error is raised.
int hostFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const auto index = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(1)));
  const ScriptHostFunction& host = ctx->call->hostFunctions[index];
  bool failed = false;
  bool converted = true;
  {
    std::vector<Json> arguments;
    try {
      const int n = lua_gettop(L);
      for (int i = 1; i <= n; ++i) arguments.push_back(toJson(L, i));
    } catch (const std::exception& e) {
      noteFailure(ctx, "argument cannot be passed to the host", &e);
      converted = false;
    } catch (...) {
      noteFailure(ctx, "argument cannot be passed to the host", nullptr);
      converted = false;
    }
    if (converted) {
      const auto started = ctx->clock->now();
      const std::int64_t steadyStarted = steadyNanoseconds();
      ctx->inHost.store(true, std::memory_order_relaxed);
      try {
        ctx->hostValue = host.call(arguments);
      } catch (const std::exception& e) {
        failed = true;
        ctx->scratch = e.what();
      } catch (...) {
        failed = true;
        ctx->scratch = "host function failed";
      }
      ctx->inHost.store(false, std::memory_order_relaxed);
      // Host time is not script time.
      ctx->deadline += ctx->clock->now() - started;
      ctx->steadyDeadline.fetch_add(steadyNanoseconds() - steadyStarted, std::memory_order_relaxed);
    }
  }
  if (!converted || failed) {
    lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
    return lua_error(L);
  }
  pushJson(L, ctx->hostValue, 0, false);
  return 1;
}

int logFunction(lua_State* L);

// Publishes the run's host functions (and the logger) as globals or fields of global tables.
int installHostFunctions(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const auto& functions = ctx->call->hostFunctions;
  auto publish = [L](const QByteArray& name) {
    // The function is on top of the stack.
    const int dot = name.indexOf('.');
    if (dot < 0) {
      lua_setglobal(L, name.constData());
      return;
    }
    const QByteArray table = name.left(dot);
    const QByteArray field = name.mid(dot + 1);
    if (lua_getglobal(L, table.constData()) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setglobal(L, table.constData());
    }
    lua_insert(L, -2);
    lua_setfield(L, -2, field.constData());
    lua_pop(L, 1);
  };
  for (std::size_t i = 0; i < functions.size(); ++i) {
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    lua_pushcclosure(L, hostFunction, 1);
    publish(functions[i].name.toUtf8());
  }
  if (ctx->call->globalLog) {
    lua_pushcfunction(L, logFunction);
    publish("log");
    lua_pushcfunction(L, logFunction);
    publish("logger.log");
  }
  return 0;
}

int tracebackHandler(lua_State* L) {
  RunContext* ctx = contextOf(L);
  lua_settop(L, 1);
  // An error table with __tostring is said by it; the script's code runs here, still under the
  // deadline (an error the hook raised is a text).
  if (lua_type(L, 1) == LUA_TTABLE && !ctx->timedOut && luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
    lua_pop(L, 1);
    luaL_tolstring(L, 1, nullptr);
    lua_replace(L, 1);
  }
  const char* message = lua_tostring(L, 1);
  luaL_traceback(L, L, message, 1);
  std::size_t n = 0;
  const char* text = lua_tolstring(L, -1, &n);
  try {
    ctx->traceback.assign(text, n);
  } catch (...) {
  }
  lua_pop(L, 1);
  return 1;
}

// Calls the entry with its arguments; its one result stays on the stack.
int callEntry(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const ScriptCall& call = *ctx->call;
  lua_settop(L, 0);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &entriesMarker) == LUA_TTABLE) {
    lua_pushlstring(L, ctx->functionName.constData(), static_cast<std::size_t>(ctx->functionName.size()));
    lua_rawget(L, 1);
    lua_remove(L, 1);
  }
  if (lua_type(L, 1) != LUA_TFUNCTION) {
    lua_settop(L, 0);
    lua_getglobal(L, ctx->functionName.constData());
  }
  if (lua_type(L, 1) != LUA_TFUNCTION) {
    lua_pushliteral(L, "no function named ");
    lua_pushlstring(L, ctx->functionName.constData(), static_cast<std::size_t>(ctx->functionName.size()));
    lua_concat(L, 2);
    return lua_error(L);
  }
  int count = 0;
  if (call.withLogCallback) {
    lua_pushcfunction(L, logFunction);
    ++count;
  }
  for (const Json& argument : call.arguments) {
    pushJson(L, argument, 0, false);
    ++count;
  }
  lua_call(L, count, 1);
  return 1;
}

// The run's error text for an error value of any kind.
QString errorText(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  const int type = lua_type(L, idx);
  switch (type) {
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return QString::fromUtf8(s, static_cast<qsizetype>(n));
    }
    case LUA_TNUMBER:
      return QString::fromStdString(numberText(L, idx));
    case LUA_TNIL:
      return QStringLiteral("nil");
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? QStringLiteral("true") : QStringLiteral("false");
    case LUA_TTABLE:
      try {
        return scriptValueText(toJson(L, idx));
      } catch (...) {
      }
      [[fallthrough]];
    default:
      return QStringLiteral("(error object is a %1 value)").arg(QString::fromUtf8(lua_typename(L, type)));
  }
}

int appendBytes(lua_State*, const void* p, std::size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// The bytecode of a chunk, compiled once in a state of its own: a batch runs the same script
// over thousands of rows, and compiling it was a large share of each short run. Trusted chunks
// are stripped (loading their lines and local names was about 7 % of a short run); a user's
// script keeps them, so its errors name the same lines. Only bytecode made here from a text is
// ever loaded. Null when the text does not compile or is too large to compile outside the run's
// memory cap (its run then compiles the text itself and reports any error).
std::shared_ptr<const std::string> compiledBytecode(const QByteArray& text, const QByteArray& name, bool trusted) {
  static constexpr qsizetype kMaxCachedText = 64 * 1024;
  static constexpr std::size_t kMaxUserEntries = 32;
  if (!trusted && text.size() > kMaxCachedText) return nullptr;
  static std::mutex mutex;
  static std::map<std::pair<QByteArray, QByteArray>, std::shared_ptr<const std::string>> cache[2];
  std::lock_guard lock(mutex);
  auto& entries = cache[trusted ? 1 : 0];
  auto key = std::make_pair(name, text);
  if (const auto it = entries.find(key); it != entries.end()) return it->second;
  // Scripts change as the user edits them: only the last few are kept.
  if (!trusted && entries.size() >= kMaxUserEntries) entries.clear();
  std::shared_ptr<const std::string> out;
  if (lua_State* L = luaL_newstate()) {
    std::string bytes;
    if (luaL_loadbufferx(L, text.constData(), static_cast<std::size_t>(text.size()), name.constData(), "t") == LUA_OK &&
        lua_dump(L, appendBytes, &bytes, trusted ? 1 : 0) == 0)
      out = std::make_shared<const std::string>(std::move(bytes));
    lua_close(L);
  }
  entries.emplace(std::move(key), out);
  return out;
}

}  // namespace lua_run

ScriptCancelScope::ScriptCancelScope(const std::atomic<bool>* flag) : previous_(lua_run::scopeCancelled) { lua_run::scopeCancelled = flag; }

ScriptCancelScope::~ScriptCancelScope() { lua_run::scopeCancelled = previous_; }

const ScriptClock& ScriptClock::steady() {
  static const lua_run::SteadyClock clock;
  return clock;
}

QString budgetText() {
  return QStringLiteral("not enough memory: the scripts running now hold all %1 MiB that scripts may use together")
      .arg(lua_run::processScriptBudget.load(std::memory_order_relaxed) >> 20);
}

std::size_t scriptBytesHeld() { return lua_run::processScriptBytes.load(std::memory_order_relaxed); }

std::size_t scriptBytesBudget() { return lua_run::processScriptBudget.load(std::memory_order_relaxed); }

void setScriptBytesBudget(std::size_t bytes) { lua_run::processScriptBudget.store(bytes, std::memory_order_relaxed); }

QString scriptValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_number_float()) {
    // Reals keep a fraction, as Lua writes them: 1.0, not 1.
    const double d = value.get<double>();
    QString text = QString::number(d, 'g', 14);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf")) &&
        !text.contains(QLatin1String("nan")))
      text += QStringLiteral(".0");
    return text;
  }
  return core::valueText(value);
}

ScriptRunResult runScript(const ScriptCall& call, const ScriptLimits& limits) {
  lua_run::RunContext ctx;
  ctx.clock = limits.clock ? limits.clock : &ScriptClock::steady();
  ctx.cancelled = limits.cancelled;
  ctx.scopeCancelled = lua_run::scopeCancelled;
  ctx.maxValues = limits.maxValues;
  ctx.deadline = ctx.clock->now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.timeout);
  if (limits.totalTimeout.count() > 0) {
    ctx.hasTotalDeadline = true;
    ctx.totalDeadline = ctx.clock->now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.totalTimeout);
  }
  const std::int64_t steadyStart = lua_run::steadyNanoseconds();
  ctx.steadyDeadline = steadyStart + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.timeout).count();
  if (limits.totalTimeout.count() > 0)
    ctx.steadyTotalDeadline = steadyStart + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.totalTimeout).count();
  ctx.checkEvery = std::max(1, limits.checkEvery);
  ctx.cap = limits.memoryBytes;
  ctx.call = &call;
  ctx.functionName = call.function.toUtf8();

  ScriptRunResult result;
  lua_State* L = lua_newstate(lua_run::cappedAlloc, &ctx);
  if (!L) {
    result.failure = ScriptFailure::outOfMemory;
    result.budgetRefused = ctx.budgetRefused;
    result.error = ctx.budgetRefused ? budgetText() : QStringLiteral("not enough memory");
    lua_run::releaseReservation(&ctx);
    return result;
  }
  ctx.state = L;
  *static_cast<lua_run::RunContext**>(lua_getextraspace(L)) = &ctx;

  auto fail = [&](int status) {
    if (ctx.timedOut) {
      result.failure = ScriptFailure::timedOut;
      result.error = QStringLiteral("Script execution timed out");
    } else if (status == LUA_ERRMEM || ctx.memoryRefused || ctx.budgetRefused) {
      result.failure = ScriptFailure::outOfMemory;
      result.budgetRefused = ctx.budgetRefused && !ctx.memoryRefused;
      result.error = result.budgetRefused ? budgetText() : QStringLiteral("not enough memory");
    } else {
      result.failure = ScriptFailure::error;
      result.error = lua_run::errorText(L, -1);
    }
  };

  // The host's own tables live as long as the state: collecting while they are made is wasted.
  lua_gc(L, LUA_GCSTOP);
  lua_pushcfunction(L, lua_run::openSandbox);
  int status = lua_pcall(L, 0, 0, 0);
  if (status == LUA_OK && (!call.hostFunctions.empty() || call.globalLog)) {
    lua_pushcfunction(L, lua_run::installHostFunctions);
    status = lua_pcall(L, 0, 0, 0);
  }
  lua_gc(L, LUA_GCRESTART);
  if (status == LUA_OK) {
    lua_sethook(L, lua_run::countHook, LUA_MASKCOUNT, ctx.checkEvery);
    ctx.watching = true;
    lua_run::watchRun(&ctx);
    for (const ScriptChunk& chunk : call.chunks) {
      const QByteArray text = chunk.text.toUtf8();
      const QByteArray name = "=" + chunk.name.toUtf8();
      const auto bytecode = lua_run::compiledBytecode(text, name, chunk.trusted);
      if (bytecode)
        status = luaL_loadbufferx(L, bytecode->data(), bytecode->size(), name.constData(), "b");
      else
        status = luaL_loadbufferx(L, text.constData(), static_cast<std::size_t>(text.size()), name.constData(), "t");
      if (status != LUA_OK) {
        result.compileError = status == LUA_ERRSYNTAX;
        break;
      }
      status = lua_pcall(L, 0, chunk.trusted ? 1 : 0, 0);
      if (status != LUA_OK) break;
      if (chunk.trusted) {
        if (lua_type(L, -1) == LUA_TTABLE) lua_rawsetp(L, LUA_REGISTRYINDEX, &lua_run::entriesMarker);
        else lua_pop(L, 1);
      }
    }
  }
  if (status == LUA_OK) {
    lua_pushcfunction(L, lua_run::tracebackHandler);
    lua_pushcfunction(L, lua_run::callEntry);
    status = lua_pcall(L, 0, 1, 1);
  }
  ctx.watching = false;
  lua_run::unwatchRun(&ctx);
  // A pcall or xpcall caught the deadline's error and, tail-called, returned straight to the
  // host: no instruction of the script was left to raise it again.
  if (status == LUA_OK && ctx.timedOut) status = LUA_ERRRUN;
  if (status == LUA_OK) {
    try {
      lua_run::JsonConversion conversion(L, ctx, "the result");
      result.value = conversion.convert(-1);
      for (const QString& note : conversion.droppedNotes()) ctx.logs.append(note);
    } catch (const lua_run::ConversionError& e) {
      result.failure = e.stop != ScriptStop::none ? ScriptFailure::timedOut : ScriptFailure::error;
      result.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
      result.failure = ScriptFailure::outOfMemory;
      result.error = QStringLiteral("not enough memory");
    } catch (const std::exception& e) {
      result.failure = ScriptFailure::error;
      result.error = QString::fromUtf8(e.what());
    }
  } else {
    fail(status);
  }
  lua_settop(L, 0);
  lua_close(L);
  lua_run::releaseReservation(&ctx);
  result.logs = std::move(ctx.logs);
  result.stoppedBy = result.failure == ScriptFailure::timedOut ? ctx.stop : ScriptStop::none;
  if (!result.ok()) result.traceback = QString::fromStdString(ctx.traceback);
  return result;
}

}  // namespace vadavuv::scripting
