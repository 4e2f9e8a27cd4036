#pragma once

// What the files of one Lua run share: its context (caps, deadline, heap, logs), the registry
// markers and the functions one file defines for another.

#include "scripting/script_call.h"

#include <lua5.4/lua.h>

#include <QStringList>

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vadavuv::scripting::lua_run {

inline constexpr int kHookInstructions = 10000;
inline constexpr int kMaxDepth = 200;
inline constexpr int kMaxLogLines = 10000;
inline constexpr qsizetype kMaxLogBytes = 4 << 20;
inline constexpr unsigned kTimeMagic = 0x7473u;
// A call or allocation of at least this many bytes looks at the clock first: one instruction may
// work through a whole string, and the count hook only looks between instructions.
inline constexpr std::size_t kLookAtBytes = 64 * 1024;
// A C loop of the library over a table's elements or a call's arguments looks at the clock once
// every this many steps; a table sort without a comparator of at least kSortLookFrom elements
// looks as it compares.
inline constexpr int kLookEvery = 4096;
inline constexpr lua_Integer kSortLookFrom = 1 << 16;
// What the runs of the process may hold together unless told otherwise, taken from it in grains
// as a run grows.
inline constexpr std::size_t kProcessScriptBytes = std::size_t{512} << 20;
inline constexpr std::size_t kBudgetGrain = std::size_t{1} << 20;

// The one value a list holds for null.
inline char nullSentinel = 0;
// Markers of the empty tables json.object() and json.array() make (registry keys).
inline char objectMarker = 0;
// The metatable of host maps that keep their key order, and the weak table of their orders.
inline char orderedMarker = 0;
inline char keyOrders = 0;
inline char arrayMarker = 0;
// The table of entry functions a trusted chunk returned (registry key).
inline char entriesMarker = 0;

// The small blocks of one run, from one region of its own by size class, given back all at once
// when the run ends: a fresh state's thousands of small blocks cost malloc more than a short
// script costs to run. Past the region, blocks come from malloc; a freed block waits for another
// of its class, so the region is all the memory this adds to what the cap counts.
class RunHeap {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 256;
  static constexpr std::size_t kRegion = 256 * 1024;

  RunHeap() = default;
  RunHeap(const RunHeap&) = delete;
  RunHeap& operator=(const RunHeap&) = delete;
  ~RunHeap() { std::free(base_); }

  bool holds(const void* p) const {
    const char* c = static_cast<const char*>(p);
    return base_ && c >= base_ && c < base_ + kRegion;
  }
  // A block of n bytes (1..kLargest), or null when the region has none left for its class.
  void* take(std::size_t n) {
    const std::size_t c = classOf(n);
    if (void* p = free_[c]) {
      free_[c] = *static_cast<void**>(p);
      return p;
    }
    if (!base_) {
      base_ = static_cast<char*>(std::malloc(kRegion));
      if (!base_) return nullptr;
      next_ = base_;
    }
    const std::size_t size = (c + 1) * kGrain;
    if (static_cast<std::size_t>(base_ + kRegion - next_) < size) return nullptr;
    void* p = next_;
    next_ += size;
    return p;
  }
  // A block this heap gave, of the size it was asked for.
  void give(void* p, std::size_t n) {
    const std::size_t c = classOf(n);
    *static_cast<void**>(p) = free_[c];
    free_[c] = p;
  }
  static bool fits(std::size_t n) { return n <= kLargest; }
  static bool sameClass(std::size_t a, std::size_t b) { return classOf(a) == classOf(b); }

 private:
  static std::size_t classOf(std::size_t n) { return (n + kGrain - 1) / kGrain - 1; }

  char* base_ = nullptr;
  char* next_ = nullptr;
  void* free_[kLargest / kGrain] = {};
};

struct RunContext {
  lua_State* state = nullptr;
  const ScriptClock* clock = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  const std::atomic<bool>* scopeCancelled = nullptr;
  std::chrono::nanoseconds deadline{};
  std::chrono::nanoseconds totalDeadline{};
  bool hasTotalDeadline = false;
  ScriptStop stop = ScriptStop::none;
  std::string traceback;
  Json hostValue;
  std::size_t cap = 0;
  std::size_t used = 0;
  std::size_t maxValues = 0;
  RunHeap heap;
  bool memoryRefused = false;
  bool timedOut = false;
  // Instructions between two looks at the clock.
  int checkEvery = kHookInstructions;
  // Steps of a library loop since its last look (see kLookEvery).
  int steps = 0;
  // Large allocations look at the clock while the script's code runs.
  bool watching = false;
  // What this run holds of the process's budget, and whether the budget refused it.
  std::size_t reserved = 0;
  bool budgetRefused = false;
  // What the watchdog reads from its own thread: the deadlines on the steady clock (zero: none)
  // and whether the run has ended.
  std::atomic<std::int64_t> steadyDeadline{0};
  std::atomic<std::int64_t> steadyTotalDeadline{0};
  std::atomic<bool> ended{false};
  // The watchdog's side: the run's thread, which it signals for a look, the look it asked for
  // and the handler has not yet taken, and whether a host function runs now.
  pthread_t thread{};
  std::atomic<bool> lookWanted{false};
  std::atomic<bool> inHost{false};
  // The run this one runs inside on the same thread (a host function that runs a script).
  RunContext* outerRun = nullptr;
  QStringList logs;
  qsizetype logBytes = 0;
  std::string scratch;
  QByteArray functionName;
  const ScriptCall* call = nullptr;
};

struct TimeBox {
  unsigned magic;
  bool utc;
  qint64 microseconds;
};

inline RunContext* contextOf(lua_State* L) { return *static_cast<RunContext**>(lua_getextraspace(L)); }

ScriptStop pastDeadline(const RunContext* ctx);
// Every instruction raises from now on (lua_sandbox.cpp).
void endRun(lua_State* L, RunContext* ctx, ScriptStop stop);
void countHook(lua_State* L, lua_Debug*);
// Raises the time-out when the run is past its deadline or stopped (before a long C loop).
void lookAtClock(lua_State* L);
// The watchdog (lua_watchdog.cpp): a run is watched from its first instruction to its close.
void watchRun(RunContext* ctx);
void unwatchRun(RunContext* ctx);
std::int64_t steadyNanoseconds();
int callWrapped(lua_State* L, int results);
// The safe library (lua_safe_library.cpp): the time values, plain string functions and the sandbox's globals.
TimeBox* testTime(lua_State* L, int idx);
void pushTime(lua_State* L, qint64 microseconds, bool utc);
int openSandbox(lua_State* L);
// The JSON bridge (lua_json_bridge.cpp).
bool hasMarker(lua_State* L, int idx, const void* marker);
std::string numberText(lua_State* L, int idx);
std::string keyText(lua_State* L, int idx);
Json toJson(lua_State* L, int idx);
void pushJson(lua_State* L, const Json& value, int depth, bool inList);
int orderedPairs(lua_State* L);
// The host side (lua_sandbox.cpp).
int valueTextFunction(lua_State* L);
int jsonObject(lua_State* L);
int jsonArray(lua_State* L);

}  // namespace vadavuv::scripting::lua_run
