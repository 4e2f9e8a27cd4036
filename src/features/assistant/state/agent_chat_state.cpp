/*
 * Holds the conversations of one chat in memory, edits the current one and writes it to history
 * after a delay. The current conversation is a copy of its list entry: some edits write both
 * copies through updateConversation, others change only the current one and set listStale_, and
 * syncList then brings the entry up to date. Content edits arm scheduleAutoSave, whose timers end
 * in firePendingSave, which finds the conversation by id as it is at that moment. Saves go to the
 * provider when there is one, else to the repository.
 */
#include "features/assistant/state/agent_chat_state.h"

#include "features/assistant/history/chat_history_provider.h"
#include "features/assistant/history/chat_history_repository.h"
#include "http/http_timers.h"
#include "vadavuv_logger/log_manager.h"

#include <QPointer>

namespace vadavuv::assistant {

// Cuts at 50 characters, then back to the last space if that lies past index 30. A space at index
// 42 gives 42 characters plus the dots; if the last space is at index 20, the cut stays at 50 so
// the title does not become too short.
QString generateTitleFromMessage(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() <= 50) return trimmed;
  QString head = trimmed.left(50);
  const qsizetype space = head.lastIndexOf(QLatin1Char(' '));
  if (space > 30) head = head.left(space);
  return head + QStringLiteral("...");
}

AgentChatStateNotifier::AgentChatStateNotifier(std::shared_ptr<ChatHistoryRepository> history,
                                               std::shared_ptr<http::HttpTimers> timers, QObject* parent)
    : QObject(parent), history_(std::move(history)), timers_(timers ? std::move(timers) : http::realHttpTimers()) {}

// The flush runs while the members still exist, so the store and the conversation can still be
// reached. After stopSaving nothing is pending and nothing is written here.
AgentChatStateNotifier::~AgentChatStateNotifier() { flushPendingSave(); }

const AgentChatState& AgentChatStateNotifier::state() const {
  syncList();
  return state_;
}

// Copies the whole current conversation over its list entry. That copy is the cost the stale flag
// puts off, so a run of streamed edits pays for it once, at the next read.
void AgentChatStateNotifier::syncList() const {
  if (!listStale_) return;
  listStale_ = false;
  if (!state_.currentConversation) return;
  for (auto& c : state_.conversations) {
    if (c.id == state_.currentConversation->id) c = *state_.currentConversation;
  }
}

// The current conversation is looked at first because its list entry may lag behind. The pointer
// leads into state_ and holds only until the list or the current conversation is changed.
const AgentConversation* AgentChatStateNotifier::find(const QString& id) const {
  if (state_.currentConversation && state_.currentConversation->id == id) return &*state_.currentConversation;
  syncList();
  for (const auto& c : state_.conversations) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void AgentChatStateNotifier::cancelPendingSave() {
  if (autoSave_) autoSave_->cancel();
  if (autoSaveDeadline_) autoSaveDeadline_->cancel();
  autoSave_.reset();
  autoSaveDeadline_.reset();
  pendingSave_.reset();
}

// `change` runs on the stored message while the loop walks the vector, so it must not add or
// remove messages or switch the conversation. With no matching id the revision, the save and the
// signal are all left alone.
void AgentChatStateNotifier::mutateMessage(const QString& id, const std::function<void(AgentMessage&)>& change) {
  if (!state_.currentConversation) return;
  AgentConversation& c = *state_.currentConversation;
  bool found = false;
  for (auto& m : c.messages) {
    if (m.id != id) continue;
    change(m);
    found = true;
  }
  if (!found) return;
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  listStale_ = true;
  scheduleAutoSave(c.id);
  Q_EMIT changed();
}

void AgentChatStateNotifier::createConversation(std::optional<Json> context) {
  // Must come before the current conversation is replaced: syncList copies only the current one,
  // so edits not yet in the list would be lost with it.
  syncList();
  AgentConversation c = AgentConversation::create(std::move(context));
  state_.conversations.push_back(c);
  state_.currentConversation = std::move(c);
  // Creating a conversation arms no save; a later edit does.
  Q_EMIT changed();
}

void AgentChatStateNotifier::addMessage(const AgentMessage& message) {
  if (!state_.currentConversation) return;
  AgentConversation c = state_.currentConversation->addMessage(message);
  // Only a default title is replaced, and it is set before updateConversation so that the message
  // and its title are saved together.
  if (message.type == AgentMessageType::user &&
      (c.title == QLatin1String("New Conversation") || c.title == QLatin1String("New Chat"))) {
    c.title = generateTitleFromMessage(message.content);
  }
  updateConversation(c);
}

void AgentChatStateNotifier::updateMessage(const QString& id, const AgentMessage& message) {
  if (!state_.currentConversation) return;
  AgentConversation& c = *state_.currentConversation;
  for (auto& m : c.messages) {
    if (m.id == id) m = message;
  }
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  listStale_ = true;
  scheduleAutoSave(c.id);
  Q_EMIT changed();
}

void AgentChatStateNotifier::removeMessage(const QString& id) {
  if (state_.currentConversation) updateConversation(state_.currentConversation->removeMessage(id));
}

void AgentChatStateNotifier::removeMessagesFromPoint(const QString& id) {
  if (!state_.currentConversation) return;
  const auto& messages = state_.currentConversation->messages;
  // An unknown id ends here, so it causes neither a save nor a signal.
  if (std::none_of(messages.begin(), messages.end(), [&](const AgentMessage& m) { return m.id == id; })) return;
  updateConversation(state_.currentConversation->removeMessagesFromPoint(id));
}

void AgentChatStateNotifier::setHistoryProvider(ChatHistoryProvider* provider) { provider_ = provider; }

void AgentChatStateNotifier::deleteConversation(const QString& id) {
  syncList();
  std::erase_if(state_.conversations, [&](const AgentConversation& c) { return c.id == id; });
  if (state_.currentConversation && state_.currentConversation->id == id) {
    // A deleted conversation is not written back by its pending save.
    if (pendingSave_ == id) cancelPendingSave();
    if (state_.conversations.empty()) {
      state_.currentConversation.reset();
    } else {
      // back() is the entry added to the list last, whichever was edited most recently.
      state_.currentConversation = state_.conversations.back();
    }
  }
  Q_EMIT changed();
}

void AgentChatStateNotifier::deleteConversationFromHistory(const QString& id, std::function<void(const QString&)> done) {
  // Done here as well because deleteConversation cancels the save only when the conversation is
  // the current one. A save left armed must not run against an entry being deleted.
  if (pendingSave_ == id) cancelPendingSave();
  deleteConversation(id);
  // Holds its own copies and does not touch the notifier, so the store may call it later, even
  // after the notifier is gone. An empty error means success.
  auto report = [id, done](const QString& error) {
    if (!error.isEmpty()) {
      getLogger().warning(QStringLiteral("Failed to delete conversation ") + id + QStringLiteral(" from history: ") + error);
    }
    if (done) done(error);
  };
  if (provider_) {
    provider_->deleteConversation(id, report);
  } else if (history_) {
    history_->deleteConversation(id, report);
  } else if (done) {
    done({});
  }
}

// The given conversation becomes the current one, whichever was current before. If the list has no
// entry with its id, none is added.
void AgentChatStateNotifier::updateConversation(const AgentConversation& conversation) {
  listStale_ = false;
  for (auto& c : state_.conversations) {
    if (c.id == conversation.id) c = conversation;
  }
  state_.currentConversation = conversation;
  scheduleAutoSave(conversation.id);
  Q_EMIT changed();
}

// Each call restarts the 500 ms timer but leaves the deadline where the first change put it. With
// changes every 200 ms from time 0 the short timer never runs out, the deadline saves at 1500 ms,
// and the change at 1600 ms starts a new deadline.
void AgentChatStateNotifier::scheduleAutoSave(const QString& conversationId) {
  if (!autoSaveOn_ || (!history_ && !provider_)) return;
  // A change to another conversation within the delay writes the earlier one's pending save at
  // once rather than dropping it.
  if (pendingSave_ && *pendingSave_ != conversationId) flushPendingSave();
  if (autoSave_) autoSave_->cancel();
  pendingSave_ = conversationId;
  QPointer<AgentChatStateNotifier> self(this);
  autoSave_ = timers_->start(kAutoSaveDelay, this, [self] {
    if (self) self->firePendingSave();
  });
  // A flush for another conversation above has already reset the deadline, so the new conversation
  // gets its full wait.
  if (!autoSaveDeadline_) {
    autoSaveDeadline_ = timers_->start(kAutoSaveMaxWait, this, [self] {
      if (self) self->firePendingSave();
    });
  }
}

// Both timers and the explicit flush end here. Whichever comes first cancels the others, so one
// pending change is written once.
void AgentChatStateNotifier::firePendingSave() {
  if (autoSave_) autoSave_->cancel();
  if (autoSaveDeadline_) autoSaveDeadline_->cancel();
  autoSave_.reset();
  autoSaveDeadline_.reset();
  if (!pendingSave_) return;
  const QString id = *pendingSave_;
  // Cleared before saving, so that a change made during the save can arm a new one. The id is
  // copied first because the reset destroys it.
  pendingSave_.reset();
  // A conversation removed from memory since the timer was armed is not found, and its save
  // lapses.
  if (const auto* c = find(id)) save(*c);
}

void AgentChatStateNotifier::save(const AgentConversation& conversation) {
  // A failed save keeps the conversation in memory; the next change saves it again.
  if (provider_) {
    provider_->saveConversation(conversation);
  } else if (history_) {
    history_->saveConversation(conversation);
  }
}

void AgentChatStateNotifier::persistCurrentConversationNow() {
  if (!state_.currentConversation) return;
  cancelPendingSave();
  save(*state_.currentConversation);
}

void AgentChatStateNotifier::flushPendingSave() { firePendingSave(); }

void AgentChatStateNotifier::stopSaving() {
  // The pending save is dropped, not written; a caller that wants it kept has to flush first.
  cancelPendingSave();
  autoSaveOn_ = false;
}

void AgentChatStateNotifier::loadConversationFromHistory(const QString& id, std::function<void(bool)> done) {
  if (!history_ && !provider_) {
    if (done) done(false);
    return;
  }
  QPointer<AgentChatStateNotifier> self(this);
  auto onLoaded = [self, id, done](std::optional<AgentConversation> loaded, const QString& error) {
    // A notifier destroyed while the load ran counts as a failed load: `done` gets false and no
    // state is touched.
    if (!self || !loaded) {
      if (!error.isEmpty()) getLogger().warning(QStringLiteral("Failed to load conversation ") + id + QStringLiteral(": ") + error);
      if (done) done(false);
      return;
    }
    auto marked = loaded->markInterruptedTurns();
    const AgentConversation& c = marked ? *marked : *loaded;
    // Saves the previous current conversation's latest edits into the list before the loaded one
    // takes its place.
    self->syncList();
    bool found = false;
    for (auto& existing : self->state_.conversations) {
      if (existing.id == c.id) {
        existing = c;
        found = true;
      }
    }
    if (!found) self->state_.conversations.push_back(c);
    self->state_.currentConversation = c;
    // Written only when turns were marked as interrupted, so that the store matches what is now in
    // memory.
    if (marked) self->save(c);
    Q_EMIT self->changed();
    if (done) done(true);
  };
  if (provider_) {
    // The provider's callback carries no error text, so a failed load through it reaches `done` as
    // false without a log line from here.
    provider_->loadConversation(id, [onLoaded](std::optional<AgentConversation> c) { onLoaded(std::move(c), {}); });
  } else {
    history_->loadConversation(id, onLoaded);
  }
}

void AgentChatStateNotifier::clearAllConversations() {
  // Has to come before the clearing: the save looks its conversation up in memory and would find
  // nothing afterwards.
  flushPendingSave();
  listStale_ = false;
  state_.conversations.clear();
  state_.currentConversation.reset();
  Q_EMIT changed();
}

void AgentChatStateNotifier::setLoading(bool loading) {
  if (state_.isLoading == loading) return;
  state_.isLoading = loading;
  Q_EMIT changed();
}

void AgentChatStateNotifier::setError(std::optional<QString> error) {
  state_.error = std::move(error);
  // A failure also ends the loading state, under the same signal. Clearing the error leaves
  // isLoading as it is.
  if (state_.error) state_.isLoading = false;
  Q_EMIT changed();
}

void AgentChatStateNotifier::setCurrentProcessingMessageId(std::optional<QString> id) {
  if (state_.currentProcessingMessageId == id) return;
  state_.currentProcessingMessageId = std::move(id);
  Q_EMIT changed();
}

void AgentChatStateNotifier::updateCurrentTokenUsage(const Json& usage) {
  state_.currentTokenUsage = usage;
  Q_EMIT changed();
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_state.cpp"
