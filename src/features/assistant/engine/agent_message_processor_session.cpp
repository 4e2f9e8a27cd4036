// The chat's backend session: bound to one conversation, started fresh, or rebuilt from it.
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "http/http_timers.h"

#include <QMetaObject>

namespace vadavuv::assistant {

// Holds one backend session id with the conversation and revision it was bound to, and reports
// through callbacks. A bind reuses that session, joins a request already under way for the same
// conversation, or has the backend start or hydrate one. Answers that arrive after the processor
// is gone are dropped through the `alive_` token.
void AgentMessageProcessor::invalidateSession() {
  bindingFor_.reset();
  sessionId_.reset();
  boundConversationId_.reset();
  boundRevision_.reset();
}

void AgentMessageProcessor::startNewSession(std::function<void(const QString&)> done) {
  std::weak_ptr<int> alive = alive_;
  rateLimit_.after(sessionWait_, this, [this, alive, done] {
    // Cleared only once the wait is over, so the current binding stays in place until then.
    invalidateSession();
    mcp_->backend().startSession([this, alive, done](const AssistantBackend::SessionAnswer& a) {
      if (alive.expired()) return;
      if (a.isFailure()) {
        if (done) done(a.error());
        return;
      }
      sessionId_ = a.value();
      boundConversationId_.reset();
      boundRevision_.reset();
      if (done) done({});
    });
  });
}

void AgentMessageProcessor::ensureConversationSession(
    const AgentConversation& conversation, bool forceHydrate,
    std::function<void(std::optional<ConversationSessionBinding>, const QString&)> done) {
  std::weak_ptr<int> alive = alive_;
  // Bound at revision 5, a conversation at 7 reuses the session; one back at 4 no longer matches
  // and is bound anew.
  if (sessionId_ && boundConversationId_ == conversation.id &&
      (!boundRevision_ || *boundRevision_ <= conversation.conversationRevision) && !forceHydrate) {
    ConversationSessionBinding binding{*sessionId_, false, DateTime::now()};
    // Queued, so `done` runs after this call has returned, as a caller may rely on.
    QMetaObject::invokeMethod(this, [done, binding] { done(binding, {}); }, Qt::QueuedConnection);
    return;
  }
  const QString id = conversation.id;
  if (!forceHydrate && bindingFor_ == id) {
    bindingWaiters_.push_back(std::move(done));
    return;
  }
  const qint64 revision = conversation.conversationRevision;
  const bool hydrate = forceHydrate || !conversation.messages.empty();
  bindingFor_ = id;
  auto answer = [this, alive, done, id, revision, hydrate](const AssistantBackend::SessionAnswer& a) {
    if (alive.expired()) return;
    // Taken out first: a callback may ask again and add to the list.
    auto waiters = std::move(bindingWaiters_);
    bindingWaiters_.clear();
    // A later ask for another conversation may own the marker by now.
    if (bindingFor_ == id) bindingFor_.reset();
    if (a.isFailure()) {
      done(std::nullopt, a.error());
      for (auto& w : waiters) w(std::nullopt, a.error());
      return;
    }
    sessionId_ = a.value();
    boundConversationId_ = id;
    boundRevision_ = revision;
    const DateTime now = DateTime::now();
    done(ConversationSessionBinding{a.value(), hydrate, now}, {});
    for (auto& w : waiters) w(ConversationSessionBinding{a.value(), false, now}, {});
  };
  if (hydrate) {
    mcp_->backend().hydrateSession(conversation, answer);
  } else {
    mcp_->backend().startSession(answer);
  }
}

}  // namespace vadavuv::assistant
