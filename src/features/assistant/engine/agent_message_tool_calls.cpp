// The message processor's tool calls: a call's check, its wait for approval, its run and its
// result sent back, in the order the answer asked for them.
#include "features/assistant/engine/agent_message_processor.h"


#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/model/answer_bounds.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/state/agent_chat_state.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QMetaObject>

#include <algorithm>

namespace vadavuv::assistant {

void AgentMessageProcessor::handleToolInstruction(const SSEEvent& event) {
  // Text streamed before the first tool result is provisional.
  updateTurnMessage([](AgentMessage& m) {
    if (!m.isAssistantV2() || !m.toolResults.empty()) return;
    const bool allText = !m.assistantContentBlocks.empty() &&
                         std::all_of(m.assistantContentBlocks.begin(), m.assistantContentBlocks.end(),
                                     [](const AssistantContentBlock& b) { return b.kind == AssistantContentBlock::Kind::text; });
    if (!allText && !(m.assistantContentBlocks.empty() && !m.content.trimmed().isEmpty())) return;
    m.content.clear();
    m.streamingContent = QString();
    m.assistantContentBlocks.clear();
  });
  const QString name = event.tool.value_or(QString());
  // The card, the check before approval and the run read one and the same arguments; an
  // ambiguous call keeps its own and is refused by both.
  const EffectiveToolArguments effective = effectiveToolArguments(event.arguments.value_or(Json::object()));
  const Json arguments = effective.refusal ? event.arguments.value_or(Json::object()) : effective.arguments;
  if (event.toolCallId && refusesCall(name, *event.toolCallId)) return;
  if (needsApproval(event)) {
    parkForApproval(name, arguments, *event.toolCallId, event.message);
    return;
  }
  if (!event.toolCallId) {
    failTurn(QStringLiteral("the tool instruction for ") + (name.isEmpty() ? QStringLiteral("a tool") : name) +
             QStringLiteral(" carries no tool_call_id"));
    return;
  }
  runTool(name, arguments, *event.toolCallId, event.message, false);
}

bool AgentMessageProcessor::refusesCall(const QString& name, const QString& callId) {
  Turn& t = *turn_;
  auto say = [&](const QString& text) {
    AgentToolResult note;
    note.toolName = name;
    note.success = false;
    note.error = text;
    note.messageToUser = text;
    note.timestamp = DateTime::now();
    t.results.push_back(std::move(note));
    const auto results = t.results;
    updateTurnMessage([&](AgentMessage& m) { m.toolResults = results; });
  };
  if (!t.callIds.insert(callId).second) {
    // Its result was posted once already; a second run would act twice and post twice.
    getLogger().warning(QStringLiteral("The backend repeated tool call ") + callId + QStringLiteral("; it runs once"));
    say(l10n::uiText(l10n::ChatText::repeatedToolCall).arg(callId));
    return true;
  }
  if (int(t.callIds.size()) <= kMaxToolCallsPerTurn) return false;
  if (!t.saidTooMany) {
    t.saidTooMany = true;
    say(l10n::uiText(l10n::ChatText::tooManyToolCalls).arg(kMaxToolCallsPerTurn));
  }
  // The backend waits for an answer to every call it made: it gets a refusal, not silence, and
  // the stream is read on once it went out, as after a call that ran.
  if (sessionId_) {
    const QString text = QStringLiteral("Refused: more than %1 tool calls in one answer").arg(kMaxToolCallsPerTurn);
    t.busy = true;
    const int attempt = t.attempt;
    std::weak_ptr<int> alive = alive_;
    mcp_->backend().sendToolResult(Json{{"error", text.toStdString()}}, *sessionId_, false, callId, [this, alive, attempt](bool) {
      if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
      toolDone();
    });
  }
  return true;
}

bool AgentMessageProcessor::needsApproval(const SSEEvent& event) const {
  return event.type == SSEEventType::toolInstruction && event.tool && !event.tool->isEmpty() && event.toolCallId &&
         approvals_ && approvals_->requiresApproval(*event.tool);
}

bool AgentMessageProcessor::joinsParkedCalls(const SSEEvent& event) const {
  return turn_ && !turn_->parked.empty() && needsApproval(event);
}

void AgentMessageProcessor::parkForApproval(const QString& name, const Json& arguments, const QString& callId,
                                            const std::optional<QString>& message) {
  // A card must show what would run: arguments the tool cannot read are refused before asking,
  // in the call's place among the others.
  if (auto refusal = mcp_->mcp().argumentError(ToolCall{name, arguments, callId}, &overrides_)) {
    getLogger().warning(QStringLiteral("Tool call refused before approval: ") + name + QStringLiteral(" - ") + *refusal);
    turn_->parked.push_back({name, arguments, callId, message, std::make_pair(false, std::nullopt), std::move(refusal)});
    turn_->busy = true;
    runDecidedCall();
    return;
  }
  const PendingToolCall pending = approvals_->createPendingToolCall(arguments, callId, name);
  const bool running = turn_->parkedRunning;
  updateTurnMessage([&](AgentMessage& m) {
    m.pendingToolCalls.push_back(pending);
    if (!running) m.status = AgentMessageStatus::pendingApproval;
  });
  turn_->parked.push_back({name, arguments, callId, message, std::nullopt, std::nullopt});
  turn_->busy = true;
  const int attempt = turn_->attempt;
  std::weak_ptr<int> alive = alive_;
  approvals_->waitForApproval(callId, [this, alive, attempt, callId](bool approved, std::optional<QString> instructions) {
    if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
    const bool running = turn_->parkedRunning;
    updateTurnMessage([&](AgentMessage& m) {
      std::erase_if(m.pendingToolCalls, [&](const PendingToolCall& p) { return p.id == callId; });
      // A call carried out meanwhile keeps showing as running.
      if (!running) m.status = m.pendingToolCalls.empty() ? AgentMessageStatus::streaming : AgentMessageStatus::pendingApproval;
    });
    for (auto& call : turn_->parked) {
      if (call.callId == callId && !call.decision) call.decision = std::make_pair(approved, std::move(instructions));
    }
    runDecidedCall();
  });
}

void AgentMessageProcessor::runDecidedCall() {
  Turn& t = *turn_;
  if (t.parkedRunning || t.parked.empty() || !t.parked.front().decision) return;
  t.parkedRunning = true;
  const Turn::ParkedCall call = t.parked.front();
  const auto& [approved, instructions] = *call.decision;
  if (call.refusal) {
    const ToolExecutionResult refused = toolResultOf(ToolCall{call.name, call.arguments, call.callId}, ToolReply::error(*call.refusal));
    finishTool(refused, call.name, call.arguments, call.callId, l10n::uiText(l10n::ChatText::chatCallRefused).arg(*call.refusal), false,
               t.attempt);
    return;
  }
  if (approved) {
    runTool(call.name, call.arguments, call.callId, call.message, true);
    return;
  }
  // Nothing runs for a refused call, whatever ran before it.
  updateTurnMessage([](AgentMessage& m) {
    if (m.status == AgentMessageStatus::toolProgress)
      m.status = m.pendingToolCalls.empty() ? AgentMessageStatus::streaming : AgentMessageStatus::pendingApproval;
  });
  const QString text = instructions && !instructions->isEmpty()
                           ? QStringLiteral("Tool call rejected by user. Additional instructions: ") + *instructions
                           : QStringLiteral("Tool call rejected by user");
  const int attempt = t.attempt;
  std::weak_ptr<int> alive = alive_;
  if (!sessionId_) {
    getLogger().error(QStringLiteral("Cannot send tool rejection: no active session"));
    QMetaObject::invokeMethod(this, [this, alive, attempt] {
      if (!alive.expired() && turn_ && turn_->attempt == attempt) toolDone();
    }, Qt::QueuedConnection);
    return;
  }
  mcp_->backend().sendToolResult(Json{{"error", text.toStdString()}, {"rejected", true}}, *sessionId_, false, call.callId,
                                 [this, alive, attempt](bool) {
                                   if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
                                   toolDone();
                                 });
}

void AgentMessageProcessor::toolDone() {
  Turn& t = *turn_;
  if (t.parkedRunning) {
    t.parked.pop_front();
    t.parkedRunning = false;
  }
  if (!t.parked.empty()) {
    // The next call of the answer runs now when it was decided.
    runDecidedCall();
    return;
  }
  t.busy = false;
  pump();
}

void AgentMessageProcessor::runTool(const QString& name, const Json& arguments, const QString& callId,
                                    const std::optional<QString>& message, bool approved) {
  // A widget the tool shows belongs to this chat.
  AgentWidgetRenderStream::OriginScope origin(*mcp_->mcp().widgetStream(), this);
  turn_->busy = true;
  const int attempt = turn_->attempt;
  updateTurnMessage([&](AgentMessage& m) {
    const QString progress = (approved ? QStringLiteral("🛠️ Executing approved tool: ") : QStringLiteral("🛠️ Executing: ")) +
                             name + QStringLiteral("...");
    if (!m.isAssistantV2()) {
      m.content = progress;
      m.streamingContent = progress;
    }
    m.status = AgentMessageStatus::toolProgress;
    m.currentToolName = name;
    m.currentToolMessage = message;
  });
  if (!sessionId_) {
    getLogger().error(QStringLiteral("Cannot execute tool: no active session"));
    ToolExecutionResult result;
    result.toolName = name;
    result.error = QStringLiteral("No active session. Please start a new conversation.");
    result.timestamp = DateTime::now();
    result.arguments = arguments;
    result.toolCallId = callId;
    finishTool(result, name, arguments, callId, message, approved, attempt);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  mcp_->mcp().execute(ToolCall{name, arguments, callId}, &overrides_,
                      [this, alive, name, arguments, callId, message, approved, attempt](ToolExecutionResult result) {
                        if (alive.expired()) return;
                        finishTool(result, name, arguments, callId, message, approved, attempt);
                      });
}

void AgentMessageProcessor::finishTool(const ToolExecutionResult& result, const QString& name, const Json& arguments,
                                       const QString& callId, const std::optional<QString>& message, bool approved,
                                       int attempt) {
  // A tool may have asked the user in a dialog or run long; the turn may have been cancelled
  // meanwhile.
  if (!turn_ || turn_->attempt != attempt) return;
  AgentToolResult recorded;
  recorded.toolName = name;
  recorded.success = result.success();
  recorded.result = boundedToolValue(result.result);
  recorded.error = result.error;
  recorded.metadata = result.metadata;
  recorded.timestamp = DateTime::now();
  recorded.messageToUser = message ? *message
                                   : (approved ? l10n::uiText(l10n::ChatText::chatExecutedApproved) : l10n::uiText(l10n::ChatText::chatExecuted)).arg(name);
  recorded.arguments = arguments;
  recorded.toolCallId = callId;
  // The message keeps what its file can hold; the backend still gets the whole result below.
  turn_->results.push_back(boundedToolResult(std::move(recorded)));
  const auto results = turn_->results;
  // A call of the same answer still waiting for the user shows as waiting again at once.
  const bool nextWaits = turn_->parkedRunning && turn_->parked.size() > 1 && !turn_->parked[1].decision;
  updateTurnMessage([&](AgentMessage& m) {
    m.toolResults = results;
    if (nextWaits) m.status = AgentMessageStatus::pendingApproval;
  });
  if (result.error) getLogger().warning(QStringLiteral("Tool execution failed: ") + name + QStringLiteral(" - ") + *result.error);
  std::weak_ptr<int> alive = alive_;
  if (!sessionId_) {
    QMetaObject::invokeMethod(this, [this, alive, attempt] {
      if (!alive.expired() && turn_ && turn_->attempt == attempt) toolDone();
    }, Qt::QueuedConnection);
    return;
  }
  mcp_->backend().sendToolResult(result.toJson(), *sessionId_, result.success(), callId, [this, alive, attempt](bool ok) {
    if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
    if (!ok) getLogger().warning(QStringLiteral("Failed to send tool result back to streaming backend"));
    toolDone();
  });
}
}  // namespace vadavuv::assistant
