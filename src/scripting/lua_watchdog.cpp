#include "scripting/lua_run_context.h"

#include <lua5.4/lua.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// One thread watches every run of the process. The interpreter looks at the clock only every
// few thousand instructions, and one instruction may work through a whole string: when a run's
// deadline has passed on the steady clock, or its stop flag is set, the watchdog asks for a
// look at the next instruction (a count hook of one). The run then decides by its own clock.
// lua_sethook is safe in a signal handler of the running thread, not from another thread (it
// walks the run's call list while the run changes it): the watchdog signals the run's thread,
// whose handler sets the hook. A run inside a host function is not signalled, so that the
// host's own waits are never cut short.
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

// The innermost run on this thread, for the signal's handler.
thread_local RunContext* runningHere = nullptr;

void onLookSignal(int) {
  const int saved = errno;
  RunContext* ctx = runningHere;
  if (ctx && ctx->lookWanted.exchange(false)) lua_sethook(ctx->state, countHook, LUA_MASKCOUNT, 1);
  errno = saved;
}

// A real-time signal nobody else in the process handles; 0 when none is free (the runs then
// keep only their own looks).
int lookSignal() {
  static const int chosen = [] {
    for (int sig = SIGRTMIN + 6; sig <= SIGRTMAX - 2; ++sig) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = onLookSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      if (sigaction(sig, &action, nullptr) == 0) return sig;
    }
    return 0;
  }();
  return chosen;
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
    // The run unregisters under this lock before its state closes, and its thread lives on
    // while it is registered. One signal a look: the handler takes the request.
    const int sig = lookSignal();
    for (RunContext* ctx : w.runs) {
      if (!sig || !wantsLook(*ctx, now) || ctx->inHost.load(std::memory_order_relaxed)) continue;
      if (!ctx->lookWanted.exchange(true)) pthread_kill(ctx->thread, sig);
    }
  }
}

}  // namespace

void watchRun(RunContext* ctx) {
  lookSignal();  // the handler is in place before any run is signalled
  ctx->thread = pthread_self();
  ctx->outerRun = runningHere;
  runningHere = ctx;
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
  {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    w.runs.erase(std::remove(w.runs.begin(), w.runs.end(), ctx), w.runs.end());
  }
  // A signal sent before the run left the list may come now: it finds the run's state still
  // open, or the run around it.
  runningHere = ctx->outerRun;
}

std::int64_t steadyNanoseconds() { return steadyNow(); }

}  // namespace vadavuv::scripting::lua_run
