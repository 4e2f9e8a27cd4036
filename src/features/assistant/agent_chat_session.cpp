/*
 * Joins the parts of one chat (conversation state, tool approvals, message processor, progress
 * tracker, widget manager) and keeps such chats in a store by key. Turns go to the processor and
 * approval decisions to the approval manager, while the notifier holds the conversation that the
 * lookups here read. Without an engine service there is no processor: sending and answering a
 * question then return false, and a new session reports an error. Changes are saved with a delay,
 * so a flush must come before a chat is dropped, replaced or torn down.
 */
#include "features/assistant/agent_chat_session.h"
#include "l10n/texts/chat_texts.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/agent_progress_tracker.h"
#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/state/agent_chat_state.h"
#include "vadavuv_logger/log_manager.h"

#include <QPointer>

namespace vadavuv::assistant {

AgentChatSession::AgentChatSession(const AgentChatServices& services, QObject* parent)
    : QObject(parent),
      notifier_(new AgentChatStateNotifier(services.history, services.timers, this)),
      approvals_(std::make_shared<ToolApprovalManager>(services.autoApprove, services.enableAutoApprove)) {
  // processor_ stays null without an engine service, which is what available() reports; each use
  // of it below is guarded for that case.
  if (services.mcp) processor_ = new AgentMessageProcessor(notifier_, services.mcp, approvals_, services.timers, this);
  progress_ = new AgentProgressTracker(notifier_, services.timers, {}, this);
  // The processor is the origin its tools publish widgets from.
  widgets_ = std::make_unique<AgentWidgetManager>(notifier_, processor_ ? static_cast<const void*>(processor_) : this,
                                                  services.mcp ? services.mcp->mcp().widgetStream() : nullptr);
  info_ = services.info;
  connect(notifier_, &AgentChatStateNotifier::changed, this, &AgentChatSession::changed);
  // A conversation deleted in another view: its answer stops here too, and the view says so.
  if (services.history) {
    connect(services.history.get(), &ChatHistoryRepository::conversationDeleted, this, [this](const QString& id) {
      const AgentConversation* current = notifier_->current();
      // The signal comes for every deleted conversation, so one that is not open in this chat is
      // ignored.
      if (!current || current->id != id) return;
      // The turn is stopped before its conversation goes, so that it is not left running for a
      // conversation that has been removed.
      if (processor_ && processor_->turnRunning()) processor_->cancelCurrentStreamingRequest();
      notifier_->deleteConversation(id);
      if (info_)
        info_(l10n::uiText(l10n::ChatText::chatConversationDeletedTitle), l10n::uiText(l10n::ChatText::chatConversationDeletedElsewhere));
    });
  }
}

AgentChatSession::~AgentChatSession() {
  // A turn the chat's end cuts (a quit during a stream, an approval card open) is stored as cut,
  // its pending call with it, as the next start marks one a kill left.
  if (const AgentConversation* current = notifier_->current()) {
    // An empty result means no turn was cut, and the conversation is left as it is.
    if (auto marked = current->markInterruptedTurns()) notifier_->updateConversation(*marked);
  }
  // The marks set above reach storage here; after stopSaving() it would be too late for them.
  flush();
  // What the teardown below changes (an approval let go, the stream's end) is not stored.
  notifier_->stopSaving();
  widgets_.reset();
  if (progress_) progress_->dispose();
  if (approvals_) approvals_->clearAllPending();
  flush();
}

const AgentConversation* AgentChatSession::conversation() const { return notifier_->current(); }

bool AgentChatSession::isBusy() const { return processor_ && processor_->turnRunning(); }

void AgentChatSession::startNewConversation(std::optional<Json> context) {
  if (processor_ && processor_->turnRunning()) processor_->cancelCurrentStreamingRequest();
  // Writes the old conversation's waiting changes before the new one takes its place as the
  // current one.
  notifier_->flushPendingSave();
  notifier_->setLoading(false);
  notifier_->setError(std::nullopt);
  notifier_->createConversation(std::move(context));
  if (!processor_) return;
  // The session's answer can arrive after this chat is gone, so the callback holds a guarded
  // pointer and checks it first.
  QPointer<AgentChatSession> self(this);
  processor_->ensureConversationSession(*notifier_->current(), false,
                                        [self](std::optional<ConversationSessionBinding> binding, const QString& error) {
                                          if (!self) return;
                                          if (!binding) {
                                            // The next turn binds it.
                                            getLogger().error(QStringLiteral("Error starting new MCP session"), error);
                                            return;
                                          }
                                          // Only a hydrated binding is written into the
                                          // conversation; for any other binding nothing changes
                                          // here.
                                          if (binding->hydrated && self->notifier_->current()) {
                                            self->notifier_->updateConversation(
                                                self->notifier_->current()->withHydratedSession(binding->boundAt, binding->sessionId));
                                          }
                                        });
}

// Without a processor `done` is called at once, inside this call, with an error text.
void AgentChatSession::startNewSession(std::function<void(const QString&)> done) {
  if (processor_) {
    processor_->startNewSession(std::move(done));
  } else if (done) {
    done(QStringLiteral("The assistant is not available"));
  }
}

std::chrono::milliseconds AgentChatSession::rateLimitWait() const {
  return processor_ ? processor_->rateLimitWait() : std::chrono::milliseconds(0);
}

// The overrides are kept here for toolOverrides() and a copy goes to the processor; the
// self-confirming names go to the approval manager, even when there is no processor.
void AgentChatSession::setToolOverrides(AgentToolOverrides overrides, std::set<QString> selfConfirming) {
  overrides_ = std::move(overrides);
  if (processor_) processor_->setToolOverrides(overrides_);
  approvals_->setSelfConfirmingTools(std::move(selfConfirming));
}

bool AgentChatSession::send(const QString& raw, const std::vector<AgentAttachment>& attachments,
                            const std::function<QString(const QString&)>& decorate, std::function<void(bool)> done) {
  // A text of spaces and line breaks trims to nothing and returns false; `done` is then not
  // called.
  const QString text = raw.trimmed();
  if (text.isEmpty() || !processor_) return false;
  // Two texts go along: the decorated one first, then the trimmed text as the user typed it.
  // Without `decorate` both are the same.
  processor_->sendMessageWithStreaming(std::nullopt, decorate ? decorate(text) : text, text, attachments, std::move(done));
  return true;
}

void AgentChatSession::cancel() {
  if (processor_) processor_->cancelCurrentStreamingRequest();
}

void AgentChatSession::approveToolCall(const QString& toolCallId) { approvals_->approveToolCall(toolCallId); }

void AgentChatSession::rejectToolCall(const QString& toolCallId, std::optional<QString> instructions) {
  approvals_->rejectToolCall(toolCallId, std::move(instructions));
}

void AgentChatSession::approveAllToolCalls(const QString& messageId) {
  const auto* c = notifier_->current();
  const AgentMessage* m = c ? c->message(messageId) : nullptr;
  if (!m) return;
  getLogger().debug(QStringLiteral("Approving all tool calls in message: ") + messageId);
  // The loop runs over a copy, so a change that an approval makes to the message cannot upset the
  // iteration. The id passed on is the pending call's own `id`, not its `toolCallId`.
  const auto calls = m->pendingToolCalls;
  for (const auto& call : calls) approvals_->approveToolCall(call.id);
}

void AgentChatSession::rejectAllToolCalls(const QString& messageId) {
  const auto* c = notifier_->current();
  const AgentMessage* m = c ? c->message(messageId) : nullptr;
  if (!m) return;
  getLogger().debug(QStringLiteral("Rejecting all tool calls in message: ") + messageId);
  // Copied for the same reason as in approveAllToolCalls(); the calls are rejected without
  // instructions.
  const auto calls = m->pendingToolCalls;
  for (const auto& call : calls) approvals_->rejectToolCall(call.id);
}

void AgentChatSession::approveAndDontAskAgain(const QString& toolCallId) {
  approvals_->approveAndDontAskAgain(toolCallId);
  if (info_) {
    info_(l10n::uiText(l10n::ChatText::chatAutoApprovalEnabled), l10n::uiText(l10n::ChatText::chatAutoApprovalEnabledMessage));
  }
}

bool AgentChatSession::answerConfirmation(const QString& messageId, const QString& optionId, std::function<void(bool)> done) {
  const auto* c = notifier_->current();
  const AgentMessage* m = c ? c->message(messageId) : nullptr;
  // The question is held in a local because `option` below is a pointer obtained from it and must
  // stay valid until the processor has been called.
  const auto request = m ? m->confirmation() : std::nullopt;
  const ConfirmationOption* option = request ? request->option(optionId) : nullptr;
  if (!option || !processor_) return false;
  processor_->handleConfirmationOptionSelected(*request, messageId, *option, std::move(done));
  return true;
}

void AgentChatSession::flush() {
  if (notifier_) notifier_->flushPendingSave();
}

AgentChatSessionStore::AgentChatSessionStore(AgentChatServices services) : services_(std::move(services)) {}

AgentChatSessionStore::~AgentChatSessionStore() { flushAll(); }

std::shared_ptr<AgentChatSession> AgentChatSessionStore::session(const QString& key) {
  // The lookup adds an empty slot for a new key, which is filled at once, so callers get a chat
  // and never null.
  auto& slot = sessions_[key];
  if (!slot) slot = std::make_shared<AgentChatSession>(services_);
  return slot;
}

bool AgentChatSessionStore::shouldAutoSendInitialMessage(const QString& key, const QString& message) const {
  const auto it = sessions_.find(key);
  // Asking does not create a chat. After "Hi" was recorded, "Hi" gives false and "Hello" gives
  // true; the flag keeps "nothing sent yet" apart from an empty text that was sent.
  return it == sessions_.end() || !it->second->hasAutoSent_ || it->second->lastAutoSentMessage_ != message;
}

void AgentChatSessionStore::recordAutoSentMessage(const QString& key, const QString& message) {
  auto s = session(key);
  s->lastAutoSentMessage_ = message;
  s->hasAutoSent_ = true;
}

void AgentChatSessionStore::clear(const QString& key) {
  const auto it = sessions_.find(key);
  if (it == sessions_.end()) return;
  // Erasing drops only the store's reference. A view that still holds the chat keeps it alive, so
  // its destructor cannot be relied on to save now.
  it->second->flush();
  sessions_.erase(it);
}

void AgentChatSessionStore::flushAll() {
  for (auto& [key, session] : sessions_) session->flush();
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_session.cpp"
