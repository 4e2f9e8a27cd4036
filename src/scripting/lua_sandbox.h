#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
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
  std::chrono::milliseconds timeout{5000};
  std::size_t memoryBytes = std::size_t{128} << 20;
  const ScriptClock* clock = nullptr;            // none: the steady clock
  const std::atomic<bool>* cancelled = nullptr;  // set from outside to stop the run
};

// One piece of program text; its name is what error messages call it ("script:3: ...").
struct ScriptChunk {
  QString name;
  QString text;
  // The host's own text (a prelude): compiled once per process and loaded as bytecode after.
  bool trusted = false;
};

// Loads the chunks in order into one fresh state, then calls the global function with the
// arguments. The first argument of `function` is a host function that appends its text to the
// run's logs when `withLogCallback` is set.
struct ScriptCall {
  std::vector<ScriptChunk> chunks;
  QString function;
  std::vector<Json> arguments;
  bool withLogCallback = true;
};

enum class ScriptFailure { none, error, timedOut, outOfMemory };

struct ScriptRunResult {
  ScriptFailure failure = ScriptFailure::none;
  QString error;  // the interpreter's message when failure is not none
  Json value;     // the function's first result, converted
  QStringList logs;
  bool ok() const { return failure == ScriptFailure::none; }
};

// A sandboxed Lua 5.4 run: base (without load, dofile, loadfile, require, collectgarbage, print),
// string (plain find, split and replace; no dump, match, gmatch, gsub), table, math and utf8;
// nothing reaches files, network or processes. Memory is capped, and past the deadline every
// instruction raises, so pcall cannot keep a run alive. Never throws.
//
// Values: maps are string-keyed tables, lists sequences from 1, null an absent key in a map and
// the global `null` in a list; date-times are userdata with iso() and ms(). A returned table
// keyed 1..n comes back as a list, any other as a map with its keys in text order.
ScriptRunResult runScript(const ScriptCall& call, const ScriptLimits& limits = {});

// The interpreter's text form of a value as logs show it: text as it is, other values as JSON.
QString scriptValueText(const Json& value);

}  // namespace vadavuv::scripting
