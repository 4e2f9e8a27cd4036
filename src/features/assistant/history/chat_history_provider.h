#pragma once

#include "features/assistant/history/chat_history_repository.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::assistant {

// The history list of one chat window over the shared repository: the summaries newest first,
// kept current by this provider's own saves and deletes and by `refresh`.
class ChatHistoryProvider : public QObject {
  Q_OBJECT

 public:
  explicit ChatHistoryProvider(std::shared_ptr<ChatHistoryRepository> repository, QObject* parent = nullptr);

  const std::vector<ConversationMetadata>& conversations() const { return list_; }
  bool isLoading() const { return loading_; }
  const std::shared_ptr<ChatHistoryRepository>& repository() const { return repository_; }

  // Loads the summaries; nothing while a load runs (`done` still runs when it ends).
  void initialize(std::function<void()> done = {});
  void refresh(std::function<void()> done = {}) { initialize(std::move(done)); }
  // The list follows once the file is written; an error leaves it as it was.
  void saveConversation(const AgentConversation& conversation, std::function<void(const QString& error)> done = {});
  // Nothing for a missing or unreadable file (logged by name).
  void loadConversation(const QString& id, std::function<void(std::optional<AgentConversation>)> done);
  void deleteConversation(const QString& id, std::function<void(const QString& error)> done = {});
  // Lower-cased "contains" on the title and the preview; an empty query gives the whole list.
  std::vector<ConversationMetadata> searchConversations(const QString& query) const;
  void dispose() { disposed_ = true; }

 Q_SIGNALS:
  void changed();

 private:
  void notify();
  void upsert(const ConversationMetadata& summary);

  std::shared_ptr<ChatHistoryRepository> repository_;
  std::vector<ConversationMetadata> list_;
  bool loading_ = false;
  bool disposed_ = false;
  std::vector<std::function<void()>> loadWaiters_;
};

enum class ConversationDateGroup { today, yesterday, thisWeek, older };
QString dateGroupName(ConversationDateGroup group);

struct ConversationGroup {
  ConversationDateGroup group;
  QString name;
  std::vector<ConversationMetadata> conversations;
};

// "Today", "Yesterday", "This Week" (from Monday), "Older" by the local day of `updatedAt`,
// empty groups left out, list order kept inside a group. Days are calendar days, so the day
// after a clock change still finds yesterday.
std::vector<ConversationGroup> groupConversationsByDate(const std::vector<ConversationMetadata>& list, const DateTime& now);

}  // namespace vadavuv::assistant
