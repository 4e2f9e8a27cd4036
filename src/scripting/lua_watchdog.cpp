#include "scripting/lua_run_context.h"

#include <lua5.4/lua.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// One thread watches every run of the process. The interpreter looks at the clock only every
// few thousand instructions, and one instruction may work through a whole string: when a run's
// deadline has passed on the steady clock, or its stop flag is set, the watchdog asks for a
// look at the next instruction (a count hook of one; setting a hook is safe from outside the
// running thread). The run then decides by its own clock.
namespace vadavuv::scripting::lua_run {

namespace {

constexpr auto kTick = std::chrono::milliseconds(20);

struct Watch {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<RunContext*> runs;
  bool started = false;
  // Asleep until a run comes: a batch of short runs wakes no thread of its own at each run.
  bool idle = false;
};

// Never destroyed: the thread outlives every static of the process.
Watch& watch() {
  static Watch* w = new Watch;
  return *w;
}

std::int64_t steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool wantsLook(const RunContext& ctx, std::int64_t now) {
  if (ctx.ended.load(std::memory_order_relaxed)) return false;
  if (ctx.cancelled && ctx.cancelled->load(std::memory_order_relaxed)) return true;
  if (ctx.scopeCancelled && ctx.scopeCancelled->load(std::memory_order_relaxed)) return true;
  if (now >= ctx.steadyDeadline.load(std::memory_order_relaxed)) return true;
  const std::int64_t total = ctx.steadyTotalDeadline.load(std::memory_order_relaxed);
  return total > 0 && now >= total;
}

void watchLoop() {
  Watch& w = watch();
  std::unique_lock lock(w.mutex);
  int emptyTicks = 0;
  while (true) {
    emptyTicks = w.runs.empty() ? emptyTicks + 1 : 0;
    if (emptyTicks > 50) {
      w.idle = true;
      w.wake.wait(lock, [&] { return !w.runs.empty(); });
      w.idle = false;
      emptyTicks = 0;
    }
    w.wake.wait_for(lock, kTick);
    const std::int64_t now = steadyNow();
    // The run unregisters under this lock before its state closes.
    for (RunContext* ctx : w.runs)
      if (wantsLook(*ctx, now)) lua_sethook(ctx->state, countHook, LUA_MASKCOUNT, 1);
  }
}

}  // namespace

void watchRun(RunContext* ctx) {
  Watch& w = watch();
  std::lock_guard lock(w.mutex);
  if (!w.started) {
    std::thread(watchLoop).detach();
    w.started = true;
  }
  w.runs.push_back(ctx);
  if (w.idle) w.wake.notify_one();
}

void unwatchRun(RunContext* ctx) {
  Watch& w = watch();
  std::lock_guard lock(w.mutex);
  w.runs.erase(std::remove(w.runs.begin(), w.runs.end(), ctx), w.runs.end());
}

std::int64_t steadyNanoseconds() { return steadyNow(); }

}  // namespace vadavuv::scripting::lua_run
