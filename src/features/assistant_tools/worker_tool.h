#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tool_services.h"

#include <functional>
#include <memory>

namespace vadavuv::assistant_tools {

// What a tool's worker step gives: its answer, or a step for the user-interface thread (pages it
// opens, planning writes, whose listeners update the screens) that gives the answer.
struct WorkerStep {
  WorkerStep(Json value = Json()) : answer(std::move(value)) {}  // NOLINT: an answer is a step
  Json answer;
  std::function<Json()> onUiThread;
};
inline WorkerStep answered(Json value) { return WorkerStep(std::move(value)); }
inline WorkerStep thenOnUiThread(std::function<Json()> step) {
  WorkerStep out;
  out.onUiThread = std::move(step);
  return out;
}
// A step whose failure is answered by `onError` instead of raised.
std::function<Json()> guarded(std::function<Json()> step, std::function<Json(const std::exception&)> onError);

// The worker's services stay alive until the step for the user-interface thread has run.
using WorkerBody = std::function<WorkerStep(const AssistantToolServices& worker, const Json& arguments)>;

// A tool whose store reads run on a worker with the services resolved for it, and whose answer
// comes on the user-interface thread. What either step throws is the tool's raised error, as a
// plain tool's would be.
assistant::AsyncAgentTool workerTool(std::shared_ptr<AssistantToolServices> services, WorkerBody body);

}  // namespace vadavuv::assistant_tools
