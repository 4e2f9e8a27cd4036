#include "features/assistant/engine/agent_message_processor.h"

#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/model/answer_bounds.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/state/agent_chat_state.h"
#include "http/http_timers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <set>

namespace vadavuv::assistant {
namespace {

std::string ps(const QString& t) { return t.toStdString(); }

const QString kCancelled = QStringLiteral("Streaming request cancelled by user");

// A turn that ends without its answer (failed or stopped) leaves nothing running in its
// message: no caret, no running plan step, no tool shown at work, no call waiting for a choice.
void endRunningParts(AgentMessage& m) {
  m.isStreaming = false;
  m.streamingContent.reset();
  m.currentToolName.reset();
  m.currentToolIndex.reset();
  m.totalTools.reset();
  m.progressPercentage.reset();
  m.currentToolMessage.reset();
  for (auto& step : m.planSteps) {
    if (step.status == PlanStepStatus::inProgress) step.status = PlanStepStatus::pending;
  }
  for (auto& call : m.pendingToolCalls) {
    if (call.status == ToolCallApprovalStatus::pending) call.status = ToolCallApprovalStatus::rejected;
  }
}

bool isRunning(AgentMessageStatus status) {
  return status == AgentMessageStatus::sending || status == AgentMessageStatus::processing ||
         status == AgentMessageStatus::streaming || status == AgentMessageStatus::toolProgress ||
         status == AgentMessageStatus::pendingApproval;
}

}  // namespace

struct AgentMessageProcessor::Turn {
  Request request;
  bool recoveryAllowed = true;
  bool appendUser = true;
  QString messageId;
  std::vector<AgentToolResult> results;
  bool sawError = false;
  std::deque<SSEEvent> queue;
  bool streamEnded = false;
  // A tool's post or the user's approval is outstanding: the next event waits.
  bool busy = false;
  // Calls of one answer that wait for the user, in stream order; later calls needing approval
  // join while the first waits, so the user sees them together. Each runs (or is refused) in
  // order once decided; `parkedRunning` while the front one is carried out.
  struct ParkedCall {
    QString name;
    Json arguments;
    QString callId;
    std::optional<QString> message;
    std::optional<std::pair<bool, std::optional<QString>>> decision;
    // Arguments the tool refuses: not put to the user, this error goes back instead.
    std::optional<QString> refusal;
  };
  std::deque<ParkedCall> parked;
  bool parkedRunning = false;
  // Reading has stopped (done, or a retry began).
  bool stopped = false;
  bool pumping = false;
  bool resumeQueued = false;
  int attempt = 0;
  // Call ids this answer has asked for: each runs once, and only so many run at all.
  std::set<QString> callIds;
  bool saidTooMany = false;
  // The wait for the backend's Retry-After before the request goes out.
  std::unique_ptr<http::HttpTimer> wait;
  // The stream's silence so far.
  std::unique_ptr<http::HttpTimer> idle;
};

namespace {
constexpr qint64 kSliceMs = 8;
}

AgentMessageProcessor::AgentMessageProcessor(AgentChatStateNotifier* notifier, std::shared_ptr<MCPService> mcp,
                                             std::shared_ptr<ToolApprovalManager> approvals,
                                             std::shared_ptr<http::HttpTimers> timers, QObject* parent)
    : QObject(parent),
      notifier_(notifier),
      mcp_(std::move(mcp)),
      approvals_(std::move(approvals)),
      timers_(timers ? timers : http::realHttpTimers()),
      rateLimit_(std::move(timers)) {}

AgentMessageProcessor::~AgentMessageProcessor() {
  stream_.reset();
  alive_.reset();
  // The waits go before their timers.
  turn_.reset();
  sessionWait_.reset();
}

std::chrono::milliseconds AgentMessageProcessor::rateLimitWait() const { return rateLimit_.wait(); }

QString AgentMessageProcessor::composeMessageWithAttachments(const QString& text, const std::vector<AgentAttachment>& attachments) {
  if (attachments.empty()) return text;
  Json list = Json::array();
  for (const auto& a : attachments) list.push_back(a.contextJson());
  return text + QStringLiteral("\n\n<user_attached_context>\n") + QString::fromStdString(Json{{"attachments", list}}.dump()) +
         QStringLiteral("\n</user_attached_context>");
}

void AgentMessageProcessor::sendMessageWithStreaming(std::optional<Json> confirmationResponse, const QString& backendText,
                                                     const QString& displayText, std::vector<AgentAttachment> attachments,
                                                     std::function<void(bool)> done) {
  Request request{std::move(confirmationResponse), backendText, displayText, std::move(attachments), std::move(done)};
  if (turn_) {
    // One turn at a time: this one waits for the running one to end.
    waiting_.push_back(std::move(request));
    return;
  }
  startTurn(std::move(request));
}

void AgentMessageProcessor::handleConfirmationOptionSelected(const ConfirmationRequestData& request, const QString& messageId,
                                                             const ConfirmationOption& option, std::function<void(bool)> done) {
  const auto* conversation = notifier_->current();
  if (!conversation) return;
  const QString conversationId = conversation->id;
  if (const AgentMessage* m = conversation->message(messageId)) {
    AgentMessage copy = *m;
    copy.confirmationRequest = request.withSubmitting(option.id).toJson();
    notifier_->updateMessage(messageId, copy);
  }
  const Json payload{{"confirmationId", ps(request.confirmationId)}, {"optionId", ps(option.id)}};
  std::weak_ptr<int> alive = alive_;
  sendMessageWithStreaming(payload, option.label, option.label, {},
                           [this, alive, conversationId, messageId, optionId = option.id, done](bool ok) {
                             if (!alive.expired()) {
                               const auto* current = notifier_->current();
                               if (!current || current->id != conversationId) {
                                 getLogger().warning(
                                     QStringLiteral("Conversation changed during confirmation response, skipping final state update"));
                               } else if (const AgentMessage* m = current->message(messageId); m && m->confirmation()) {
                                 AgentMessage copy = *m;
                                 const auto c = *m->confirmation();
                                 copy.confirmationRequest = (ok ? c.withAnswered(optionId) : c.withFailure(optionId)).toJson();
                                 notifier_->updateMessage(messageId, copy);
                               }
                             }
                             if (done) done(ok);
                           });
}

void AgentMessageProcessor::startTurn(Request request) {
  turn_ = std::make_unique<Turn>();
  turn_->request = std::move(request);
  runAttempt();
}

void AgentMessageProcessor::runAttempt() {
  Turn& t = *turn_;
  t.attempt = ++attemptCounter_;
  t.queue.clear();
  t.streamEnded = false;
  t.busy = false;
  t.parked.clear();
  t.parkedRunning = false;
  t.stopped = false;
  t.resumeQueued = false;
  t.sawError = false;
  t.results.clear();
  if (!notifier_->current()) notifier_->createConversation();
  if (t.appendUser) {
    AgentMessage user = AgentMessage::user(t.request.displayText);
    user.attachments = t.request.attachments;
    notifier_->addMessage(user);
    notifier_->persistCurrentConversationNow();
  }
  const QString composed = composeMessageWithAttachments(t.request.backendText, t.request.attachments);
  getLogger().debug(QStringLiteral("Backend message: \n") + composed);
  const auto& processing = notifier_->state().currentProcessingMessageId;
  if (processing && notifier_->current()->message(*processing)) {
    t.messageId = *processing;
  } else {
    const AgentMessage assistant = AgentMessage::assistant();
    notifier_->addMessage(assistant);
    notifier_->setCurrentProcessingMessageId(assistant.id);
    t.messageId = assistant.id;
  }
  notifier_->persistCurrentConversationNow();
  notifier_->setLoading(true);
  const int attempt = t.attempt;
  std::weak_ptr<int> alive = alive_;
  // Nothing goes out before the backend's Retry-After has passed.
  rateLimit_.after(t.wait, this, [this, alive, attempt, composed] {
    if (!alive.expired() && turn_ && turn_->attempt == attempt) openTurnStream(attempt, composed);
  });
}

void AgentMessageProcessor::openTurnStream(int attempt, const QString& composed) {
  if (!notifier_->current()) {
    finishTurn(false);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  ensureConversationSession(*notifier_->current(), false,
                            [this, alive, attempt, composed](std::optional<ConversationSessionBinding> binding, const QString& error) {
                              if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
                              if (!binding) {
                                onEvent(attempt, MCPService::failureEvent(error));
                                onStreamEnd(attempt);
                                return;
                              }
                              const QString input = mcp_->prepareUserInput(composed);
                              const auto* conversation = notifier_->current();
                              AssistantBackend::StreamCallbacks callbacks;
                              callbacks.onEvent = [this, alive, attempt](const SSEEvent& event) {
                                if (!alive.expired()) onEvent(attempt, event);
                              };
                              callbacks.onEnd = [this, alive, attempt] {
                                if (!alive.expired()) onStreamEnd(attempt);
                              };
                              callbacks.onBytes = [this, alive, attempt] {
                                if (!alive.expired() && turn_ && turn_->attempt == attempt && !turn_->stopped) armIdleTimer();
                              };
                              stream_ = mcp_->backend().openStream(binding->sessionId, input,
                                                                   conversation ? conversation->context : std::nullopt,
                                                                   turn_->request.confirmation, std::move(callbacks));
                              if (turn_ && turn_->attempt == attempt) armIdleTimer();
                            });
}

void AgentMessageProcessor::armIdleTimer() {
  if (!turn_) return;
  if (turn_->idle) turn_->idle->cancel();
  const int attempt = turn_->attempt;
  std::weak_ptr<int> alive = alive_;
  turn_->idle = timers_->start(kStreamIdleTimeout, this, [this, alive, attempt] {
    // Out of the timer's own call: what follows may end the turn and its timer with it.
    QMetaObject::invokeMethod(
        this,
        [this, alive, attempt] {
          if (alive.expired() || !turn_ || turn_->attempt != attempt || turn_->stopped || turn_->streamEnded) return;
          // A tool at work or a call waiting for the user holds the stream by design.
          if (turn_->busy || !turn_->queue.empty()) {
            armIdleTimer();
            return;
          }
          getLogger().error(QStringLiteral("Error in SSE stream"),
                            QStringLiteral("nothing came for %1 s").arg(qint64(kStreamIdleTimeout.count())));
          stopStream();
          onEvent(attempt, SSEEvent::failure(QStringLiteral("The assistant stopped answering: nothing came for %1 seconds")
                                                 .arg(qint64(kStreamIdleTimeout.count())),
                                             Json{{"type", "transport_error"}, {"stage", "idle_timeout"}}));
          onStreamEnd(attempt);
        },
        Qt::QueuedConnection);
  });
}

void AgentMessageProcessor::onEvent(int attempt, const SSEEvent& event) {
  if (!turn_ || turn_->attempt != attempt || turn_->stopped) return;
  armIdleTimer();
  turn_->queue.push_back(event);
  pump();
}

void AgentMessageProcessor::onStreamEnd(int attempt) {
  if (!turn_ || turn_->attempt != attempt) return;
  turn_->streamEnded = true;
  pump();
}

void AgentMessageProcessor::pump() {
  if (!turn_ || turn_->pumping || turn_->resumeQueued) return;
  turn_->pumping = true;
  QElapsedTimer slice;
  slice.start();
  while (turn_ && !turn_->queue.empty() && (!turn_->busy || joinsParkedCalls(turn_->queue.front()))) {
    if (slice.elapsed() >= kSliceMs) {
      // A burst of events is applied in slices, so the window keeps drawing between them.
      turn_->pumping = false;
      turn_->resumeQueued = true;
      const int attempt = turn_->attempt;
      std::weak_ptr<int> alive = alive_;
      QTimer::singleShot(0, this, [this, alive, attempt] {
        if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
        turn_->resumeQueued = false;
        pump();
      });
      return;
    }
    SSEEvent event = std::move(turn_->queue.front());
    turn_->queue.pop_front();
    if (turn_->recoveryAllowed && MCPService::shouldRecoverSessionFromEvent(event) && canRetry()) {
      turn_->pumping = false;
      retryAfterHydration();
      return;
    }
    if (event.type == SSEEventType::error) turn_->sawError = true;
    const int attempt = turn_->attempt;
    handleEvent(event);
    if (!turn_ || turn_->attempt != attempt) return;
    if (event.type == SSEEventType::done) {
      turn_->stopped = true;
      turn_->queue.clear();
      turn_->streamEnded = true;
      stopStream();
    }
  }
  if (!turn_) return;
  turn_->pumping = false;
  if (!turn_->busy && turn_->queue.empty() && turn_->streamEnded) finishTurn(!turn_->sawError);
}

const AgentMessage* AgentMessageProcessor::turnMessage() const {
  const auto* conversation = notifier_->current();
  return conversation && turn_ ? conversation->message(turn_->messageId) : nullptr;
}

void AgentMessageProcessor::updateTurnMessage(const std::function<void(AgentMessage&)>& change) {
  if (!turnMessage()) return;
  notifier_->mutateMessage(turn_->messageId, change);
}

void AgentMessageProcessor::handleEvent(const SSEEvent& event) {
  if (const AgentMessage* m = turnMessage(); m && m->status == AgentMessageStatus::cancelled) return;
  switch (event.type) {
    case SSEEventType::assistantMessageStart:
      updateTurnMessage([](AgentMessage& m) {
        m.status = AgentMessageStatus::streaming;
        m.isStreaming = true;
        m.markV2();
      });
      break;
    case SSEEventType::assistantTextDelta: {
      const QString delta = event.delta.value_or(QString());
      if (delta.isEmpty()) break;
      updateTurnMessage([&](AgentMessage& m) {
        auto& blocks = m.assistantContentBlocks;
        if (!blocks.empty() && blocks.back().kind == AssistantContentBlock::Kind::text) {
          blocks.back().text += delta;
        } else {
          AssistantContentBlock b;
          b.text = delta;
          blocks.push_back(b);
        }
        m.content += delta;
        m.streamingContent = m.content;
        m.status = AgentMessageStatus::streaming;
        m.isStreaming = true;
        m.markV2();
      });
      break;
    }
    case SSEEventType::assistantWidget:
    case SSEEventType::assistantQuestionPrompt:
      if (!event.contentBlock) break;
      updateTurnMessage([&](AgentMessage& m) {
        m.assistantContentBlocks.push_back(*event.contentBlock);
        m.status = AgentMessageStatus::streaming;
        m.isStreaming = true;
        m.markV2();
      });
      break;
    case SSEEventType::assistantMessageDone:
      updateTurnMessage([](AgentMessage& m) {
        m.isStreaming = false;
        m.streamingContent.reset();
        m.currentToolName.reset();
        m.currentToolMessage.reset();
      });
      break;
    case SSEEventType::thinking:
      updateTurnMessage([&](AgentMessage& m) {
        if (!event.thinkingType || !event.thinkingContent) {
          const QString fallback = event.message && !event.message->trimmed().isEmpty() ? *event.message
                                                                                        : QStringLiteral("🤔 AI is thinking...");
          m.status = AgentMessageStatus::streaming;
          m.content = fallback;
          m.streamingContent = fallback;
          m.currentToolName.reset();
          m.currentToolMessage.reset();
          return;
        }
        ThinkingStep step;
        step.type = *event.thinkingType;
        step.title = event.thinkingContent->title.value_or(QStringLiteral("Thinking..."));
        step.content = event.thinkingContent->content;
        step.timestamp = DateTime::now();
        step.statusKey = event.thinkingContent->statusKey;
        if (step.isHeartbeat()) return;
        const auto group = step.statusKeyGroup();
        if (!m.thinkingSteps.empty() && group && m.thinkingSteps.back().statusKeyGroup() == group) {
          ThinkingStep& last = m.thinkingSteps.back();
          last.title = step.title;
          if (step.content) last.content = step.content;
          if (step.statusKey) last.statusKey = step.statusKey;
        } else if (m.thinkingSteps.size() >= kMaxThinkingSteps) {
          m.thinkingSteps.back() = step;
        } else {
          m.thinkingSteps.push_back(step);
        }
        m.status = AgentMessageStatus::streaming;
      });
      break;
    case SSEEventType::workflowStart:
    case SSEEventType::workflowUpdate:
      if (event.plan) updateTurnMessage([&](AgentMessage& m) { m.planSteps = *event.plan; });
      break;
    case SSEEventType::toolInstruction:
      handleToolInstruction(event);
      break;
    case SSEEventType::response: {
      const QString text = event.message.value_or(QString());
      updateTurnMessage([&](AgentMessage& m) {
        if (m.isAssistantV2() && !m.assistantContentBlocks.empty()) {
          if (text.isEmpty() || text == m.content) return;
          m.content = text;
          m.streamingContent = m.isStreaming ? std::optional<QString>(text) : std::nullopt;
          m.status = AgentMessageStatus::completed;
          return;
        }
        m.content = text;
        m.streamingContent = text;
        m.status = AgentMessageStatus::completed;
        m.isStreaming = false;
        m.currentToolName.reset();
        m.currentToolMessage.reset();
      });
      if (event.tokenUsage) {
        updateTurnMessage([&](AgentMessage& m) { m.tokenUsage = event.tokenUsage; });
        notifier_->updateCurrentTokenUsage(*event.tokenUsage);
      }
      break;
    }
    case SSEEventType::done:
      if (!turnMessage()) break;
      notifier_->setCurrentProcessingMessageId(std::nullopt);
      updateTurnMessage([&](AgentMessage& m) {
        m.status = AgentMessageStatus::completed;
        m.isStreaming = false;
        m.streamingContent.reset();
        m.toolResults = turn_->results;
        for (auto& step : m.planSteps) step.status = PlanStepStatus::completed;
      });
      break;
    case SSEEventType::error: {
      if (const auto it = event.rawSseEventData.find("stage"); it != event.rawSseEventData.end() && *it == "cancelled_by_user") break;
      QString text;
      if (const auto it = event.rawSseEventData.find("message"); it != event.rawSseEventData.end() && it->is_object()) {
        if (const auto e = it->find("error"); e != it->end()) {
          text = e->is_string() ? QString::fromStdString(e->get<std::string>()) : QString::fromStdString(e->dump());
        }
      }
      if (text.isEmpty()) text = event.message.value_or(QString());
      if (text.isEmpty()) text = QStringLiteral("Unknown streaming error");
      getLogger().error(QStringLiteral("Streaming error from backend"), text);
      rateLimit_.note(event);
      // The error stands apart from the text: what is stored (and sent back on hydration) is
      // what was shown, and text that follows the error joins the text, not the error.
      updateTurnMessage([&](AgentMessage& m) {
        // A message of the older protocol shows a progress line as its content until its answer.
        if (!m.isAssistantV2() && isRunning(m.status)) m.content.clear();
        endRunningParts(m);
        m.streamError = text;
        m.status = AgentMessageStatus::failed;
      });
      break;
    }
    case SSEEventType::confirmationRequest:
      if (event.confirmationRequest) updateTurnMessage([&](AgentMessage& m) { m.confirmationRequest = event.confirmationRequest; });
      break;
  }
}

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
    mcp_->backend().sendToolResult(Json{{"error", ps(text)}}, *sessionId_, false, callId, [this, alive, attempt](bool) {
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
  mcp_->backend().sendToolResult(Json{{"error", ps(text)}, {"rejected", true}}, *sessionId_, false, call.callId,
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

bool AgentMessageProcessor::canRetry() const {
  const AgentMessage* m = turnMessage();
  return m && m->content.trimmed().isEmpty() && !m->streamError && m->toolResults.empty() && m->pendingToolCalls.empty() &&
         m->thinkingSteps.empty() && m->planSteps.empty() && !m->confirmationRequest;
}

void AgentMessageProcessor::retryAfterHydration() {
  Turn& t = *turn_;
  t.stopped = true;
  stopStream();
  notifier_->setLoading(false);
  notifier_->setCurrentProcessingMessageId(std::nullopt);
  if (!notifier_->current()) {
    finishTurn(false);
    return;
  }
  invalidateSession();
  notifier_->removeMessage(t.messageId);
  const int attempt = ++attemptCounter_;
  t.attempt = attempt;
  std::weak_ptr<int> alive = alive_;
  ensureConversationSession(*notifier_->current(), true,
                            [this, alive, attempt](std::optional<ConversationSessionBinding> binding, const QString& error) {
                              if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
                              if (!binding) {
                                failTurn(error);
                                return;
                              }
                              if (const auto* c = notifier_->current()) {
                                notifier_->updateConversation(c->withHydratedSession(binding->boundAt, binding->sessionId));
                                notifier_->persistCurrentConversationNow();
                              }
                              turn_->recoveryAllowed = false;
                              turn_->appendUser = false;
                              runAttempt();
                            });
}

void AgentMessageProcessor::failTurn(const QString& error) {
  getLogger().error(QStringLiteral("Error in streaming message processing"), error);
  // The answer keeps what it showed, ended: the error message below says why.
  updateTurnMessage([](AgentMessage& m) {
    if (!isRunning(m.status)) return;
    endRunningParts(m);
    m.status = AgentMessageStatus::failed;
  });
  notifier_->addMessage(AgentMessage::error(QStringLiteral("Failed to process streaming message: ") + error,
                                            Json{{"originalMessage", ps(turn_ ? turn_->request.displayText : QString())}}));
  notifier_->setError(QStringLiteral("Failed to send streaming message: ") + error);
  notifier_->setCurrentProcessingMessageId(std::nullopt);
  finishTurn(false);
}

void AgentMessageProcessor::finishTurn(bool ok) {
  stopStream();
  ++attemptCounter_;
  notifier_->setLoading(false);
  notifier_->setCurrentProcessingMessageId(std::nullopt);
  std::function<void(bool)> done;
  if (turn_) done = std::move(turn_->request.done);
  turn_.reset();
  if (done) done(ok);
  if (!waiting_.empty()) {
    std::weak_ptr<int> alive = alive_;
    QTimer::singleShot(0, this, [this, alive] {
      if (alive.expired() || turn_ || waiting_.empty()) return;
      Request next = std::move(waiting_.front());
      waiting_.pop_front();
      startTurn(std::move(next));
    });
  }
}

void AgentMessageProcessor::stopStream() {
  if (stream_) stream_->cancel();
  stream_.reset();
}

void AgentMessageProcessor::cancelCurrentStreamingRequest() {
  stopStream();
  mcp_->mcp().cancelRunningCode();
  waiting_.clear();
  if (!turn_) {
    notifier_->setLoading(false);
    return;
  }
  // Stale callbacks of this turn (a post, an approval) are ignored from here on.
  turn_->attempt = ++attemptCounter_;
  const auto& processing = notifier_->state().currentProcessingMessageId;
  const AgentMessage* m = processing && notifier_->current() ? notifier_->current()->message(*processing) : nullptr;
  if (m) {
    AgentMessage copy = *m;
    copy.content = copy.content.isEmpty() ? kCancelled : copy.content + QStringLiteral("\n\n⚠️ ") + kCancelled;
    copy.status = AgentMessageStatus::cancelled;
    endRunningParts(copy);
    notifier_->updateMessage(copy.id, copy);
  }
  if (approvals_) approvals_->clearAllPending();
  finishTurn(false);
}

}  // namespace vadavuv::assistant
