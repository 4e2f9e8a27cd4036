/*
 * Keeps a list of conversation summaries in step with the repository and sorts summaries into date
 * groups. Loads, saves and deletes are passed to the repository, which answers later through the
 * event loop; a success changes the list and emits changed(). Callbacks that touch the provider
 * hold it by QPointer, since it may be gone by the time the answer arrives. The grouping uses only
 * the list and the time it is given.
 */
#include "features/assistant/history/chat_history_provider.h"

#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace vadavuv::assistant {

ChatHistoryProvider::ChatHistoryProvider(std::shared_ptr<ChatHistoryRepository> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

// After dispose() late answers still update the list but no longer emit.
void ChatHistoryProvider::notify() {
  if (!disposed_) Q_EMIT changed();
}

void ChatHistoryProvider::initialize(std::function<void()> done) {
  // Queued before the loading check, so a call made during a load is answered when that load ends.
  if (done) loadWaiters_.push_back(std::move(done));
  if (loading_) return;
  loading_ = true;
  notify();
  QPointer<ChatHistoryProvider> self(this);
  repository_->getAllMetadata([self](std::vector<ConversationMetadata> list) {
    if (!self) return;
    self->list_ = std::move(list);
    self->loading_ = false;
    self->notify();
    // Moved out before the loop because a waiter may call initialize() again, which adds to
    // loadWaiters_. As loading_ is already false, that call starts a fresh load.
    auto waiters = std::move(self->loadWaiters_);
    self->loadWaiters_.clear();
    for (auto& w : waiters) w();
  });
}

void ChatHistoryProvider::upsert(const ConversationMetadata& summary) {
  const auto it = std::find_if(list_.begin(), list_.end(), [&](const ConversationMetadata& m) { return m.id == summary.id; });
  if (it != list_.end()) {
    *it = summary;
  } else {
    list_.insert(list_.begin(), summary);
  }
  // An update can move an entry, so the whole list is sorted again. The sort is stable: a new
  // summary, inserted at the front, stays ahead of others with the same time.
  std::stable_sort(list_.begin(), list_.end(),
                   [](const ConversationMetadata& a, const ConversationMetadata& b) { return a.updatedAt.isAfter(b.updatedAt); });
}

void ChatHistoryProvider::saveConversation(const AgentConversation& conversation, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryProvider> self(this);
  // Taken now, because the caller's conversation may have changed or gone when the answer comes.
  const ConversationMetadata summary = ConversationMetadata::fromConversation(conversation);
  repository_->saveConversation(conversation, [self, summary, done](const QString& error) {
    if (self && error.isEmpty()) {
      self->upsert(summary);
      self->notify();
    }
    if (done) done(error);
  });
}

void ChatHistoryProvider::loadConversation(const QString& id, std::function<void(std::optional<AgentConversation>)> done) {
  repository_->loadConversation(id, [done, id](std::optional<AgentConversation> c, const QString& error) {
    // A missing file comes back as no conversation with an empty error, so only an unreadable one
    // or a bad id is logged here.
    if (!error.isEmpty()) getLogger().warning(QStringLiteral("ChatHistoryProvider.loadConversation error: ") + error);
    if (done) done(std::move(c));
  });
}

void ChatHistoryProvider::deleteConversation(const QString& id, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryProvider> self(this);
  repository_->deleteConversation(id, [self, id, done](const QString& error) {
    if (!error.isEmpty()) {
      getLogger().warning(QStringLiteral("ChatHistoryProvider.deleteConversation error: ") + error);
    } else if (self) {
      std::erase_if(self->list_, [&](const ConversationMetadata& m) { return m.id == id; });
      self->notify();
    }
    if (done) done(error);
  });
}

std::vector<ConversationMetadata> ChatHistoryProvider::searchConversations(const QString& query) const {
  if (query.isEmpty()) return list_;
  const QString q = query.toLower();
  std::vector<ConversationMetadata> out;
  for (const auto& m : list_) {
    // The preview holds at most the first 100 characters of the last message and "...", so text in
    // earlier messages is not found.
    if (m.title.toLower().contains(q) || (m.preview && m.preview->toLower().contains(q))) out.push_back(m);
  }
  return out;
}

QString dateGroupName(ConversationDateGroup group) {
  switch (group) {
    case ConversationDateGroup::today: return QStringLiteral("Today");
    case ConversationDateGroup::yesterday: return QStringLiteral("Yesterday");
    case ConversationDateGroup::thisWeek: return QStringLiteral("This Week");
    case ConversationDateGroup::older: return QStringLiteral("Older");
  }
  return {};
}

std::vector<ConversationGroup> groupConversationsByDate(const std::vector<ConversationMetadata>& list, const DateTime& now) {
  auto localDay = [](const DateTime& t) { return t.toLocal().toQDateTime().date(); };
  const QDate today = localDay(now);
  const QDate yesterday = today.addDays(-1);
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days, a Monday
  // none.
  const QDate weekStart = today.addDays(-(today.dayOfWeek() - 1));
  std::vector<ConversationGroup> groups;
  for (auto g : {ConversationDateGroup::today, ConversationDateGroup::yesterday, ConversationDateGroup::thisWeek,
                 ConversationDateGroup::older}) {
    groups.push_back({g, dateGroupName(g), {}});
  }
  for (const auto& m : list) {
    const QDate day = localDay(m.updatedAt);
    // The order matters: on a Monday, yesterday is a Sunday before weekStart and would otherwise
    // count as older. A day after today lands in this week.
    const auto g = day == today       ? ConversationDateGroup::today
                   : day == yesterday ? ConversationDateGroup::yesterday
                   : day >= weekStart ? ConversationDateGroup::thisWeek
                                      : ConversationDateGroup::older;
    // The enum value is the index, so the groups must be built in enum order, and empty ones can
    // be removed only after this loop.
    groups[static_cast<std::size_t>(g)].conversations.push_back(m);
  }
  std::erase_if(groups, [](const ConversationGroup& g) { return g.conversations.empty(); });
  return groups;
}

}  // namespace vadavuv::assistant

#include "moc_chat_history_provider.cpp"
