#pragma once

// What a script run is given and what it gives back (lua_sandbox.h runs it).

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vadavuv::scripting {

// The clock a run's deadline is read from; tests drive their own.
class ScriptClock {
 public:
  virtual ~ScriptClock() = default;
  virtual std::chrono::nanoseconds now() const = 0;
  // The process's steady clock.
  static const ScriptClock& steady();
};

struct ScriptLimits {
  // Time the script itself runs; time spent in host functions is not counted.
  std::chrono::milliseconds timeout{5000};
  // Time of the whole run, host functions included; zero: no such limit.
  std::chrono::milliseconds totalTimeout{0};
  // The state's memory; also what one value converted to JSON may take (the result, a logged
  // value, a host call's arguments).
  std::size_t memoryBytes = std::size_t{128} << 20;
  // How many values one conversion to JSON may produce.
  std::size_t maxValues = 1'000'000;
  const ScriptClock* clock = nullptr;            // none: the steady clock
  const std::atomic<bool>* cancelled = nullptr;  // set from outside to stop the run
  // Instructions between two looks at the clock by the run itself; between them the watchdog
  // asks for a look once the deadline has passed on the steady clock or the run is stopped.
  int checkEvery = 10000;
};

// While one lives, runs started on its thread also stop when its flag is set: a run the user
// stops, through layers that carry no flag of their own.
class ScriptCancelScope {
 public:
  explicit ScriptCancelScope(const std::atomic<bool>* flag);
  ~ScriptCancelScope();
  ScriptCancelScope(const ScriptCancelScope&) = delete;
  ScriptCancelScope& operator=(const ScriptCancelScope&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

// One piece of program text; its name is what error messages call it ("script:3: ...").
struct ScriptChunk {
  QString name;
  QString text;
  // The host's own text (a prelude): compiled once per process and loaded as bytecode after,
  // without its debug information (its lines are not named in errors and tracebacks).
  bool trusted = false;
};

// A host function the script can call, under a global name or "table.name". It runs on the
// script's thread; it answers with one value, or throws ScriptHostError, whose text the script
// sees as the error (pcall catches it).
class ScriptHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
struct ScriptHostFunction {
  QString name;
  std::function<Json(const std::vector<Json>& arguments)> call;
};

// Loads the chunks in order into one fresh state, then calls the global function with the
// arguments. A trusted chunk may return a table of functions: `function` is looked up there
// first, so no global a script sets can take the entry's place. The first argument of `function` is a host function that appends its text to the
// run's logs when `withLogCallback` is set.
struct ScriptCall {
  std::vector<ScriptChunk> chunks;
  QString function;
  std::vector<Json> arguments;
  bool withLogCallback = true;
  std::vector<ScriptHostFunction> hostFunctions;
  // Also publish the logger as the global log(x) and as logger.log(x).
  bool globalLog = false;
  // Maps the script is given iterate (pairs) in the host's key order, and come back in it with
  // the keys the script added after them in text order.
  bool keepHostKeyOrder = false;
};

enum class ScriptFailure { none, error, timedOut, outOfMemory };
// Which limit a timed-out run reached.
enum class ScriptStop { none, scriptTime, totalTime, cancelled };

struct ScriptRunResult {
  ScriptFailure failure = ScriptFailure::none;
  QString error;  // the interpreter's message when failure is not none
  Json value;     // the function's first result, converted
  QStringList logs;
  ScriptStop stoppedBy = ScriptStop::none;
  // The failure came from compiling a chunk (its text is the interpreter's syntax message).
  bool compileError = false;
  // Out of memory because the process's budget for all runs together refused it, not this
  // run's own cap.
  bool budgetRefused = false;
  // The interpreter's traceback of an error raised while the function ran (empty otherwise).
  QString traceback;
  bool ok() const { return failure == ScriptFailure::none; }
};

}  // namespace vadavuv::scripting
