/*
 * Runs one assistant turn at a time, from the user's message to the finished answer, and keeps the
 * conversation in step through notifier_. startTurn() leads to runAttempt(), which adds the
 * messages, waits out the rate limit and obtains a session before it opens the stream. Events are
 * queued by onEvent() and applied in order by pump(), which also ends the turn once the stream has
 * ended and nothing is left to do. Each attempt has its own number, and late callbacks compare it
 * with turn_->attempt before they touch anything. They also hold a weak pointer to alive_, which
 * expires with the processor.
 */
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

// The states a message has before its answer is settled. failTurn() uses this to leave a completed
// or cancelled message untouched.
bool isRunning(AgentMessageStatus status) {
  return status == AgentMessageStatus::sending || status == AgentMessageStatus::processing ||
         status == AgentMessageStatus::streaming || status == AgentMessageStatus::toolProgress ||
         status == AgentMessageStatus::pendingApproval;
}

}  // namespace


namespace {
// The limit is checked between events, so one slow event can still take longer.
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
  // From here on the weak pointers held by pending callbacks are expired, and those callbacks do
  // nothing to this object.
  alive_.reset();
  // The waits go before their timers.
  turn_.reset();
  sessionWait_.reset();
}

std::chrono::milliseconds AgentMessageProcessor::rateLimitWait() const { return rateLimit_.wait(); }

// The attachments follow the text as one JSON object inside a marked block. The result goes to the
// backend only; the conversation shows displayText.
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
  // The request owns its values, because it may wait long after the caller's arguments are gone.
  Request request{std::move(confirmationResponse), backendText, displayText, std::move(attachments), std::move(done)};
  if (turn_) {
    // One turn at a time: this one waits for the running one to end.
    waiting_.push_back(std::move(request));
    return;
  }
  startTurn(std::move(request));
}

// The choice is sent as a turn of its own. The message is first marked as submitting, and when
// that turn ends it is marked answered or failed, depending on the result.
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
                               // The user may have opened another conversation while the turn ran,
                               // so the conversation is compared by id before its message is
                               // looked up.
                               const auto* current = notifier_->current();
                               if (!current || current->id != conversationId) {
                                 getLogger().warning(
                                     QStringLiteral("Conversation changed during confirmation response, skipping final state update"));
                               } else if (const AgentMessage* m = current->message(messageId); m && m->confirmation()) {
                                 AgentMessage copy = *m;
                                 // Taken from the message as it is now, not from the request
                                 // captured when the option was chosen.
                                 const auto c = *m->confirmation();
                                 copy.confirmationRequest = (ok ? c.withAnswered(optionId) : c.withFailure(optionId)).toJson();
                                 notifier_->updateMessage(messageId, copy);
                               }
                             }
                             // Outside the alive check: the caller is told the result even if the
                             // processor is gone.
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
  // A new number for each attempt, so callbacks of an earlier one no longer match. The lines below
  // reset what belongs to one attempt; request, appendUser and recoveryAllowed are kept, because a
  // retry depends on them.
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
  // False on a retry, when the user's message is already in the conversation.
  if (t.appendUser) {
    AgentMessage user = AgentMessage::user(t.request.displayText);
    user.attachments = t.request.attachments;
    // Stored with the answer's placeholder below, in one write.
    notifier_->addMessage(user);
  }
  const QString composed = composeMessageWithAttachments(t.request.backendText, t.request.attachments);
  getLogger().debug(QStringLiteral("Backend message: \n") + composed);
  // A message already marked as being processed is used again; otherwise a new placeholder is
  // added and marked.
  const auto& processing = notifier_->state().currentProcessingMessageId;
  if (processing && notifier_->current()->message(*processing)) {
    t.messageId = *processing;
  } else {
    const AgentMessage assistant = AgentMessage::assistant();
    notifier_->addMessage(assistant);
    notifier_->setCurrentProcessingMessageId(assistant.id);
    t.messageId = assistant.id;
  }
  // Written before the network is used, so the question is stored even if no answer comes.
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
  // The conversation may have gone during the rate limit wait.
  if (!notifier_->current()) {
    finishTurn(false);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  ensureConversationSession(*notifier_->current(), false,
                            [this, alive, attempt, composed](std::optional<ConversationSessionBinding> binding, const QString& error) {
                              if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
                              if (!binding) {
                                // A failed session is fed in as an error event followed by the end
                                // of the stream. The turn then ends through pump() like any other,
                                // and the recovery check there sees this error too.
                                onEvent(attempt, MCPService::failureEvent(error));
                                onStreamEnd(attempt);
                                return;
                              }
                              const QString input = mcp_->prepareUserInput(composed);
                              // Looked up again, because the session may have arrived much later
                              // than the request for it.
                              const auto* conversation = notifier_->current();
                              AssistantBackend::StreamCallbacks callbacks;
                              callbacks.onEvent = [this, alive, attempt](const SSEEvent& event) {
                                if (!alive.expired()) onEvent(attempt, event);
                              };
                              callbacks.onEnd = [this, alive, attempt] {
                                if (!alive.expired()) onStreamEnd(attempt);
                              };
                              callbacks.onBytes = [this, alive, attempt] {
                                // Bytes count as a sign of life even before they complete an
                                // event, so a long line that comes slowly does not trip the idle
                                // timer.
                                if (!alive.expired() && turn_ && turn_->attempt == attempt && !turn_->stopped) armIdleTimer();
                              };
                              stream_ = mcp_->backend().openStream(binding->sessionId, input,
                                                                   conversation ? conversation->context : std::nullopt,
                                                                   turn_->request.confirmation, std::move(callbacks));
                              // Checked again after openStream(), since the callbacks handed to it
                              // can end the turn.
                              if (turn_ && turn_->attempt == attempt) armIdleTimer();
                            });
}

// Starts the silence limit afresh. The old timer is cancelled first, so a turn has one idle timer
// at a time.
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
          // The call was queued, so the turn may have ended, stopped or been replaced since the
          // timer fired.
          if (alive.expired() || !turn_ || turn_->attempt != attempt || turn_->stopped || turn_->streamEnded) return;
          // A tool at work or a call waiting for the user holds the stream by design.
          if (turn_->busy || !turn_->queue.empty()) {
            armIdleTimer();
            return;
          }
          getLogger().error(QStringLiteral("Error in SSE stream"),
                            QStringLiteral("nothing came for %1 s").arg(qint64(kStreamIdleTimeout.count())));
          // The stream is closed first; then the failure and the end are fed in by hand, and the
          // turn finishes along the usual path.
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
  // Events are queued rather than applied directly, since a tool at work or a pending slice may
  // hold back the ones before them.
  turn_->queue.push_back(event);
  pump();
}

void AgentMessageProcessor::onStreamEnd(int attempt) {
  if (!turn_ || turn_->attempt != attempt) return;
  // The end only sets a flag: events still queued are applied first, and a busy turn goes on until
  // its work is done.
  turn_->streamEnded = true;
  pump();
}

void AgentMessageProcessor::pump() {
  // A handler that reaches pump() again must not start a second loop, and a slice already queued
  // will go on by itself. In both cases the events stay in the queue for the loop that owns it.
  if (!turn_ || turn_->pumping || turn_->resumeQueued) return;
  turn_->pumping = true;
  QElapsedTimer slice;
  slice.start();
  // While the turn is busy, an event passes only if joinsParkedCalls() accepts it. Any other event
  // at the front holds back all that follow, which keeps the order.
  while (turn_ && !turn_->queue.empty() && (!turn_->busy || joinsParkedCalls(turn_->queue.front()))) {
    if (slice.elapsed() >= kSliceMs) {
      // A burst of events is applied in slices, so the window keeps drawing between them.
      turn_->pumping = false;
      turn_->resumeQueued = true;
      const int attempt = turn_->attempt;
      std::weak_ptr<int> alive = alive_;
      QTimer::singleShot(0, this, [this, alive, attempt] {
        // runAttempt() clears resumeQueued for a new attempt, so a call left over from an older
        // one must not touch the flag.
        if (alive.expired() || !turn_ || turn_->attempt != attempt) return;
        turn_->resumeQueued = false;
        pump();
      });
      return;
    }
    // Taken off the queue before it is handled, because handling it may end the turn and destroy
    // the queue with it.
    SSEEvent event = std::move(turn_->queue.front());
    turn_->queue.pop_front();
    if (turn_->recoveryAllowed && MCPService::shouldRecoverSessionFromEvent(event) && canRetry()) {
      // The turn object survives a retry and runAttempt() does not reset this flag. Left true, it
      // would make each later pump() return at once.
      turn_->pumping = false;
      retryAfterHydration();
      return;
    }
    if (event.type == SSEEventType::error) turn_->sawError = true;
    const int attempt = turn_->attempt;
    handleEvent(event);
    // Handling can end the turn or begin another attempt. turn_ alone does not show this, as it
    // may already hold a new turn, so the number is compared too.
    if (!turn_ || turn_->attempt != attempt) return;
    if (event.type == SSEEventType::done) {
      // Done is final: what is still queued is dropped and later events are refused by onEvent().
      // If a tool is still at work, the turn stays open until pump() runs again with busy cleared.
      turn_->stopped = true;
      turn_->queue.clear();
      turn_->streamEnded = true;
      stopStream();
    }
  }
  if (!turn_) return;
  turn_->pumping = false;
  // The transport's own wait for bytes stops while the turn holds the stream, as the idle rule does.
  if (stream_) stream_->holdSilence(turn_->busy);
  // All three must hold, whichever comes last. An error seen during the attempt makes the result
  // false even when a done event followed it.
  if (!turn_->busy && turn_->queue.empty() && turn_->streamEnded) finishTurn(!turn_->sawError);
}

// Null when there is no turn, or when the current conversation does not hold its message, for
// example after a switch to another one.
const AgentMessage* AgentMessageProcessor::turnMessage() const {
  const auto* conversation = notifier_->current();
  return conversation && turn_ ? conversation->message(turn_->messageId) : nullptr;
}

void AgentMessageProcessor::updateTurnMessage(const std::function<void(AgentMessage&)>& change) {
  // Without its message the change is skipped, so events of a turn whose conversation was left
  // have no effect here.
  if (!turnMessage()) return;
  notifier_->mutateMessage(turn_->messageId, change);
}

void AgentMessageProcessor::handleEvent(const SSEEvent& event) {
  // A cancelled message keeps the text and state it was given at the cancel, whatever still
  // arrives.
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
      // An empty delta would otherwise add an empty block and set the status to streaming.
      if (delta.isEmpty()) break;
      updateTurnMessage([&](AgentMessage& m) {
        auto& blocks = m.assistantContentBlocks;
        // Text joins the last block only if that block is text. "A", a widget and "B" give three
        // blocks, while content holds "AB".
        if (!blocks.empty() && blocks.back().kind == AssistantContentBlock::Kind::text) {
          blocks.back().text += delta;
        } else {
          // The block keeps its default kind, which has to be text for the next delta to join it.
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
        // The text is complete but the turn is not: the status stays as it is until a response or
        // done event.
        m.isStreaming = false;
        m.streamingContent.reset();
        m.currentToolName.reset();
        m.currentToolMessage.reset();
      });
      break;
    case SSEEventType::thinking:
      updateTurnMessage([&](AgentMessage& m) {
        // Without a known type and content there is no step to add, so a progress line takes the
        // place of the content. The response event later overwrites it.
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
        // A heartbeat changes nothing in the message, though onEvent() has already restarted the
        // idle timer for it.
        if (step.isHeartbeat()) return;
        const auto group = step.statusKeyGroup();
        // Steps of the same group update the last one instead of piling up. Content and status key
        // are replaced only when the new step has them, so a bare update keeps the details shown.
        if (!m.thinkingSteps.empty() && group && m.thinkingSteps.back().statusKeyGroup() == group) {
          ThinkingStep& last = m.thinkingSteps.back();
          last.title = step.title;
          if (step.content) last.content = step.content;
          if (step.statusKey) last.statusKey = step.statusKey;
        } else if (m.thinkingSteps.size() >= kMaxThinkingSteps) {
          // At the limit the newest step overwrites the last one, so the list stops growing but
          // still shows current work.
          m.thinkingSteps.back() = step;
        } else {
          m.thinkingSteps.push_back(step);
        }
        m.status = AgentMessageStatus::streaming;
      });
      break;
    case SSEEventType::workflowStart:
    case SSEEventType::workflowUpdate:
      // The new plan replaces the old one whole, and an empty plan clears it.
      if (event.plan) updateTurnMessage([&](AgentMessage& m) { m.planSteps = *event.plan; });
      break;
    case SSEEventType::toolInstruction:
      handleToolInstruction(event);
      break;
    case SSEEventType::response: {
      const QString text = event.message.value_or(QString());
      updateTurnMessage([&](AgentMessage& m) {
        // A message built from blocks keeps them, and the response only corrects its plain
        // content. When the text is empty or the same, nothing changes here and done sets the
        // final status.
        if (m.isAssistantV2() && !m.assistantContentBlocks.empty()) {
          if (text.isEmpty() || text == m.content) return;
          m.content = text;
          m.streamingContent = m.isStreaming ? std::optional<QString>(text) : std::nullopt;
          m.status = AgentMessageStatus::completed;
          return;
        }
        // Without blocks the response is the whole answer: it overwrites any progress line and
        // ends the streaming.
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
        // Results are gathered on the turn while it runs and reach the message only here, so an
        // attempt that never gets to done does not store them this way.
        m.toolResults = turn_->results;
        for (auto& step : m.planSteps) step.status = PlanStepStatus::completed;
      });
      break;
    case SSEEventType::error: {
      // A cancel by the user is no failure; cancelCurrentStreamingRequest() writes its own note
      // into the message.
      if (const auto it = event.rawSseEventData.find("stage"); it != event.rawSseEventData.end() && *it == "cancelled_by_user") break;
      QString text;
      // The most specific text wins: message.error in the raw data, then the event's message, then
      // a fixed line. An error of "quota" is shown as it is, while an object such as {"code":5} is
      // shown as its JSON text.
      if (const auto it = event.rawSseEventData.find("message"); it != event.rawSseEventData.end() && it->is_object()) {
        if (const auto e = it->find("error"); e != it->end()) {
          text = e->is_string() ? QString::fromStdString(e->get<std::string>()) : QString::fromStdString(e->dump());
        }
      }
      if (text.isEmpty()) text = event.message.value_or(QString());
      if (text.isEmpty()) text = QStringLiteral("Unknown streaming error");
      getLogger().error(QStringLiteral("Streaming error from backend"), text);
      // The limiter sees each error shown here, and runAttempt() asks it before the next stream is
      // opened.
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
      // Stored as received; handleConfirmationOptionSelected() rewrites it when the user chooses.
      if (event.confirmationRequest) updateTurnMessage([&](AgentMessage& m) { m.confirmationRequest = event.confirmationRequest; });
      break;
  }
}

// A retry removes the message, so it is refused once any of these fields holds something the user
// may have seen.
bool AgentMessageProcessor::canRetry() const {
  const AgentMessage* m = turnMessage();
  return m && m->content.trimmed().isEmpty() && !m->streamError && m->toolResults.empty() && m->pendingToolCalls.empty() &&
         m->thinkingSteps.empty() && m->planSteps.empty() && !m->confirmationRequest;
}

// Tries the turn again on a fresh session: the old stream is closed, the session and the
// placeholder are dropped, and runAttempt() starts over once a new binding has come.
void AgentMessageProcessor::retryAfterHydration() {
  Turn& t = *turn_;
  t.stopped = true;
  stopStream();
  notifier_->setLoading(false);
  // Cleared so that runAttempt() adds a new placeholder rather than looking for the one removed
  // below.
  notifier_->setCurrentProcessingMessageId(std::nullopt);
  if (!notifier_->current()) {
    finishTurn(false);
    return;
  }
  invalidateSession();
  notifier_->removeMessage(t.messageId);
  const int attempt = ++attemptCounter_;
  // Renumbered before the session is requested, so callbacks of the closed stream are stale during
  // the wait as well.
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
                                // The new session is stored with the conversation before the
                                // retry, so the attempt that follows finds it there.
                                notifier_->updateConversation(c->withHydratedSession(binding->boundAt, binding->sessionId));
                                notifier_->persistCurrentConversationNow();
                              }
                              // One recovery per turn: if the new session fails the same way, the
                              // error is shown instead of starting a loop.
                              turn_->recoveryAllowed = false;
                              // Only the placeholder was removed, so adding the user's message
                              // again would show it twice.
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
  // A separate message with the user's text in its data. It is built before finishTurn(), which
  // destroys the turn that the text is read from.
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
  // The handler is moved out and the turn destroyed before it is called, so it finds no turn
  // running and may send the next message itself.
  if (turn_) done = std::move(turn_->request.done);
  turn_.reset();
  if (done) done(ok);
  if (!waiting_.empty()) {
    std::weak_ptr<int> alive = alive_;
    // The next request starts from the event loop, not inside the call that ended this turn.
    QTimer::singleShot(0, this, [this, alive] {
      // The handler above may have started a turn or a cancel may have emptied the queue in the
      // meantime. If a turn is running, its own end schedules the waiting request.
      if (alive.expired() || turn_ || waiting_.empty()) return;
      Request next = std::move(waiting_.front());
      waiting_.pop_front();
      startTurn(std::move(next));
    });
  }
}

void AgentMessageProcessor::stopStream() {
  // Does nothing when no stream is open, so each way of ending a turn can call it without
  // checking.
  if (stream_) stream_->cancel();
  stream_.reset();
}

void AgentMessageProcessor::cancelCurrentStreamingRequest() {
  stopStream();
  mcp_->mcp().cancelRunningCode();
  // Emptied before finishTurn(), which would otherwise start the next waiting request right after
  // the cancel.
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
    // Text already received is kept: "Hello" gets a blank line and the note below it, while an
    // empty message becomes the note alone.
    copy.content = copy.content.isEmpty() ? kCancelled : copy.content + QStringLiteral("\n\n⚠️ ") + kCancelled;
    copy.status = AgentMessageStatus::cancelled;
    endRunningParts(copy);
    notifier_->updateMessage(copy.id, copy);
  }
  // Comes after the new attempt number is set, so whatever an approval's callback does for the old
  // attempt is recognised as stale.
  if (approvals_) approvals_->clearAllPending();
  finishTurn(false);
}

}  // namespace vadavuv::assistant

#include "moc_agent_message_processor.cpp"
