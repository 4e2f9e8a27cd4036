#pragma once

#include "features/assistant/model/agent_records.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::http {
class HttpTimer;
class HttpTimers;
}  // namespace vadavuv::http

namespace vadavuv::assistant {

class ChatHistoryProvider;
class ChatHistoryRepository;

struct AgentChatState {
  std::vector<AgentConversation> conversations;
  std::optional<AgentConversation> currentConversation;
  bool isLoading = false;
  // The last turn failure; the chat input stays disabled while it is set.
  std::optional<QString> error;
  std::optional<Json> currentTokenUsage;
  std::optional<QString> currentProcessingMessageId;
};

// "New Chat" becomes the first words of the user's first message.
QString generateTitleFromMessage(const QString& text);

// The owner of one chat's conversations. Every change to a conversation is saved 500 ms later
// (one pending save per chat); changes that keep coming (a streamed answer) are saved at least
// every 1.5 s, so a kill loses at most the last moments of what was shown; closing the chat
// saves a pending one at once.
class AgentChatStateNotifier : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kAutoSaveDelay{500};
  static constexpr std::chrono::milliseconds kAutoSaveMaxWait{1500};

  AgentChatStateNotifier(std::shared_ptr<ChatHistoryRepository> history, std::shared_ptr<http::HttpTimers> timers,
                         QObject* parent = nullptr);
  ~AgentChatStateNotifier() override;

  // The conversation list is brought up to date with the current conversation when read.
  const AgentChatState& state() const;
  const AgentConversation* current() const {
    return state_.currentConversation ? &*state_.currentConversation : nullptr;
  }
  const std::shared_ptr<ChatHistoryRepository>& history() const { return history_; }

  void createConversation(std::optional<Json> context = std::nullopt);
  void addMessage(const AgentMessage& message);
  void updateMessage(const QString& id, const AgentMessage& message);
  // Changes the current conversation's message in place (a streamed delta costs its own bytes,
  // not a copy of the conversation); nothing when there is no such message.
  void mutateMessage(const QString& id, const std::function<void(AgentMessage&)>& change);
  void removeMessage(const QString& id);
  // The message and every later one.
  void removeMessagesFromPoint(const QString& id);
  void updateConversation(const AgentConversation& conversation);
  void persistCurrentConversationNow();
  // Writes a pending autosave now (closing, quitting).
  void flushPendingSave();
  // Nothing more is saved (the chat ends: what its teardown changes is not the user's).
  void stopSaving();
  void loadConversationFromHistory(const QString& id, std::function<void(bool)> done);
  void clearAllConversations();
  // Out of memory only; when it was current, the last remaining one becomes current.
  void deleteConversation(const QString& id);
  // Out of memory, then its file and index entry; `done(error)`.
  void deleteConversationFromHistory(const QString& id, std::function<void(const QString& error)> done = {});
  // The chat window's history list: saves, loads and deletes then go through it so the list
  // follows them. Without one they go to the repository directly.
  void setHistoryProvider(ChatHistoryProvider* provider);

  void setLoading(bool loading);
  void setError(std::optional<QString> error);
  void setCurrentProcessingMessageId(std::optional<QString> id);
  void updateCurrentTokenUsage(const Json& usage);

 Q_SIGNALS:
  void changed();

 private:
  void scheduleAutoSave(const QString& conversationId);
  void firePendingSave();
  void save(const AgentConversation& conversation);
  void syncList() const;
  void cancelPendingSave();
  const AgentConversation* find(const QString& id) const;

  std::shared_ptr<ChatHistoryRepository> history_;
  std::shared_ptr<http::HttpTimers> timers_;
  mutable AgentChatState state_;
  // The list's entry of the current conversation lags behind it until read.
  mutable bool listStale_ = false;
  std::unique_ptr<http::HttpTimer> autoSave_;
  // Started by the first change a pending save holds; not moved by later ones.
  std::unique_ptr<http::HttpTimer> autoSaveDeadline_;
  // The conversation a pending autosave writes, as it is when the timer fires.
  std::optional<QString> pendingSave_;
  bool autoSaveOn_ = true;
  QPointer<ChatHistoryProvider> provider_;
};

}  // namespace vadavuv::assistant
