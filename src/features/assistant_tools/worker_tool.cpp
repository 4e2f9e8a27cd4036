/*
 * A tool body is run through runOffThread and its answer delivered afterwards, with an optional
 * second step on the user-interface thread. Both steps run inside raisedBy, which turns exceptions
 * into text in the shared Outcome, so none crosses between threads. The second callback alone
 * reads the outcome and calls done once.
 */
#include "features/assistant_tools/worker_tool.h"

#include "features/assistant_tools/off_thread.h"

#include <optional>

namespace vadavuv::assistant_tools {

namespace {

struct Outcome {
  WorkerStep step;
  std::optional<QString> raised;
};

template <class F>
std::optional<QString> raisedBy(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
  return std::nullopt;
}

}  // namespace

// Catches only std::exception; anything else, or a throw from onError itself, goes on to the
// caller.
std::function<Json()> guarded(std::function<Json()> step, std::function<Json(const std::exception&)> onError) {
  return [step = std::move(step), onError = std::move(onError)]() -> Json {
    try {
      return step();
    } catch (const std::exception& e) {
      return onError(e);
    }
  };
}

assistant::AsyncAgentTool workerTool(std::shared_ptr<AssistantToolServices> services, WorkerBody body) {
  return [services, body](const Json& arguments, assistant::ToolDone done) {
    std::shared_ptr<const AssistantToolServices> worker = AssistantToolServices::forWorker(services);
    auto outcome = std::make_shared<Outcome>();
    runOffThread([worker, body, arguments, outcome] { outcome->raised = raisedBy([&] { outcome->step = body(*worker, arguments); }); },
                 [worker, outcome, done] {
                   // Runs only if the body didn't fail, and its result replaces the answer the
                   // body left.
                   if (!outcome->raised && outcome->step.onUiThread)
                     outcome->raised = raisedBy([&] { outcome->step.answer = outcome->step.onUiThread(); });
                   if (outcome->raised) {
                     done(assistant::ToolReply::error(*outcome->raised));
                     return;
                   }
                   done(assistant::ToolReply::of(std::move(outcome->step.answer)));
                 });
  };
}

}  // namespace vadavuv::assistant_tools
