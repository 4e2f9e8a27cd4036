#include "features/assistant/state/agent_chat_state.h"

#include "features/assistant/history/chat_history_provider.h"
#include "features/assistant/history/chat_history_repository.h"
#include "http/http_timers.h"
#include "vadavuv_logger/log_manager.h"

#include <QPointer>

namespace vadavuv::assistant {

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

AgentChatStateNotifier::~AgentChatStateNotifier() { flushPendingSave(); }

void AgentChatStateNotifier::createConversation(std::optional<Json> context) {
  AgentConversation c = AgentConversation::create(std::move(context));
  state_.conversations.push_back(c);
  state_.currentConversation = std::move(c);
  Q_EMIT changed();
}

void AgentChatStateNotifier::addMessage(const AgentMessage& message) {
  if (!state_.currentConversation) return;
  AgentConversation c = state_.currentConversation->addMessage(message);
  if (message.type == AgentMessageType::user &&
      (c.title == QLatin1String("New Conversation") || c.title == QLatin1String("New Chat"))) {
    c.title = generateTitleFromMessage(message.content);
  }
  updateConversation(c);
}

void AgentChatStateNotifier::updateMessage(const QString& id, const AgentMessage& message) {
  if (state_.currentConversation) updateConversation(state_.currentConversation->updateMessage(id, message));
}

void AgentChatStateNotifier::removeMessage(const QString& id) {
  if (state_.currentConversation) updateConversation(state_.currentConversation->removeMessage(id));
}

void AgentChatStateNotifier::removeMessagesFromPoint(const QString& id) {
  if (!state_.currentConversation) return;
  const auto& messages = state_.currentConversation->messages;
  if (std::none_of(messages.begin(), messages.end(), [&](const AgentMessage& m) { return m.id == id; })) return;
  updateConversation(state_.currentConversation->removeMessagesFromPoint(id));
}

void AgentChatStateNotifier::setHistoryProvider(ChatHistoryProvider* provider) { provider_ = provider; }

ChatHistoryProvider* AgentChatStateNotifier::historyProvider() const { return provider_.data(); }

void AgentChatStateNotifier::deleteConversation(const QString& id) {
  std::erase_if(state_.conversations, [&](const AgentConversation& c) { return c.id == id; });
  if (state_.currentConversation && state_.currentConversation->id == id) {
    if (pendingSave_ && pendingSave_->id == id) {
      // A deleted conversation is not written back by its pending save.
      if (autoSave_) autoSave_->cancel();
      autoSave_.reset();
      pendingSave_.reset();
    }
    if (state_.conversations.empty()) {
      state_.currentConversation.reset();
    } else {
      state_.currentConversation = state_.conversations.back();
    }
  }
  Q_EMIT changed();
}

void AgentChatStateNotifier::deleteConversationFromHistory(const QString& id, std::function<void(const QString&)> done) {
  if (pendingSave_ && pendingSave_->id == id) {
    if (autoSave_) autoSave_->cancel();
    autoSave_.reset();
    pendingSave_.reset();
  }
  deleteConversation(id);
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

void AgentChatStateNotifier::updateConversation(const AgentConversation& conversation) {
  for (auto& c : state_.conversations) {
    if (c.id == conversation.id) c = conversation;
  }
  state_.currentConversation = conversation;
  scheduleAutoSave(conversation);
  Q_EMIT changed();
}

void AgentChatStateNotifier::scheduleAutoSave(const AgentConversation& conversation) {
  if (!autoSaveOn_ || (!history_ && !provider_)) return;
  if (autoSave_) autoSave_->cancel();
  pendingSave_ = conversation;
  QPointer<AgentChatStateNotifier> self(this);
  autoSave_ = timers_->start(kAutoSaveDelay, this, [self] {
    if (!self || !self->pendingSave_) return;
    auto conversation = std::move(*self->pendingSave_);
    self->pendingSave_.reset();
    self->save(conversation);
  });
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
  if (autoSave_) autoSave_->cancel();
  autoSave_.reset();
  pendingSave_.reset();
  save(*state_.currentConversation);
}

void AgentChatStateNotifier::flushPendingSave() {
  if (autoSave_) autoSave_->cancel();
  autoSave_.reset();
  if (!pendingSave_) return;
  auto conversation = std::move(*pendingSave_);
  pendingSave_.reset();
  save(conversation);
}

void AgentChatStateNotifier::loadConversationFromHistory(const QString& id, std::function<void(bool)> done) {
  if (!history_ && !provider_) {
    if (done) done(false);
    return;
  }
  QPointer<AgentChatStateNotifier> self(this);
  auto onLoaded = [self, id, done](std::optional<AgentConversation> loaded, const QString& error) {
    if (!self || !loaded) {
      if (!error.isEmpty()) getLogger().warning(QStringLiteral("Failed to load conversation ") + id + QStringLiteral(": ") + error);
      if (done) done(false);
      return;
    }
    auto marked = loaded->markInterruptedTurns();
    const AgentConversation& c = marked ? *marked : *loaded;
    bool found = false;
    for (auto& existing : self->state_.conversations) {
      if (existing.id == c.id) {
        existing = c;
        found = true;
      }
    }
    if (!found) self->state_.conversations.push_back(c);
    self->state_.currentConversation = c;
    if (marked) self->save(c);
    Q_EMIT self->changed();
    if (done) done(true);
  };
  if (provider_) {
    provider_->loadConversation(id, [onLoaded](std::optional<AgentConversation> c) { onLoaded(std::move(c), {}); });
  } else {
    history_->loadConversation(id, onLoaded);
  }
}

void AgentChatStateNotifier::clearAllConversations() {
  flushPendingSave();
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
