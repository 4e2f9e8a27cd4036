#pragma once

#include "features/assistant/engine/mcp.h"

#include <chrono>
#include <cstddef>

namespace vadavuv::scripting {
class ScriptClock;
}

namespace vadavuv::assistant_tools {

// What one run of assistant code may use before it is stopped.
struct RunCodeLimits {
  std::chrono::milliseconds scriptTime{30'000};   // the script itself; tool time not counted
  std::chrono::milliseconds totalTime{300'000};   // the whole run
  std::size_t memoryBytes = std::size_t{64} << 20;
  // What the run's record of its tool calls keeps of their arguments and results, in all (the
  // script itself gets every result, inside its memory cap); later calls are listed without them.
  std::size_t keptToolBytes = std::size_t{16} << 20;
  const scripting::ScriptClock* clock = nullptr;  // none: the steady clock
};

// run_code: a Lua 5.4 snippet defining main(), run on a worker thread of its own with a fresh
// sandboxed state; its tool calls run through the registry on the user-interface thread.
// The registry must outlive every run.
assistant::AsyncAgentTool runCodeTool(const assistant::MCP* mcp, RunCodeLimits limits = {});

// The functions the snippet sees for the registry's tools (a prelude of the run).
QString runCodePrelude(const QStringList& toolNames);

}  // namespace vadavuv::assistant_tools
