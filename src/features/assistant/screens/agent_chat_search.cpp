#include "features/assistant/screens/agent_chat_search.h"

#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

namespace vadavuv::assistant {
namespace {

ChatDomainSearch& searchHook() {
  static ChatDomainSearch hook;
  return hook;
}

struct Answer {
  std::optional<search::SearchResultSet> results;
  QString error;
};

}  // namespace

void setChatDomainSearch(ChatDomainSearch search) { searchHook() = std::move(search); }

ChatDomainSearchTask chatDomainSearchTask(const search::SearchOptions& options, const std::optional<QString>& text) {
  if (!searchHook()) return {};
  return searchHook()(options, text);
}

void runChatDomainSearch(QObject* receiver, ChatDomainSearchTask task,
                         std::function<void(std::optional<search::SearchResultSet>, const QString&)> done) {
  auto future = QtConcurrent::run([task = std::move(task)] {
    Answer answer;
    try {
      answer.results = task ? task() : search::SearchResultSet{};
    } catch (const std::exception& e) {
      answer.error = QString::fromUtf8(e.what());
    } catch (...) {
      answer.error = QStringLiteral("unknown error");
    }
    return answer;
  });
  // Owned by the receiver: a receiver gone before the answer hears nothing.
  auto* watcher = new QFutureWatcher<Answer>(receiver);
  QObject::connect(watcher, &QFutureWatcher<Answer>::finished, receiver, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    Answer answer = watcher->result();
    if (done) done(std::move(answer.results), answer.error);
  });
  watcher->setFuture(future);
}

}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {
std::function<ChatDataInfoTask()>& dataInfoHook() {
  static std::function<ChatDataInfoTask()> hook;
  return hook;
}
}  // namespace

void setChatDataInfoSource(std::function<ChatDataInfoTask()> source) { dataInfoHook() = std::move(source); }

ChatDataInfoTask chatDataInfoTask() { return dataInfoHook() ? dataInfoHook()() : ChatDataInfoTask{}; }

void loadChatDataInfo(QObject* receiver, std::function<void(const ChatDataInfo&)> done) {
  ChatDataInfoTask task = chatDataInfoTask();
  if (!task) return;
  auto future = QtConcurrent::run([task = std::move(task)]() -> std::optional<ChatDataInfo> {
    try {
      return task();
    } catch (...) {
      return std::nullopt;
    }
  });
  auto* watcher = new QFutureWatcher<std::optional<ChatDataInfo>>(receiver);
  QObject::connect(watcher, &QFutureWatcher<std::optional<ChatDataInfo>>::finished, receiver, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    const auto info = watcher->result();
    if (!info) {
      getLogger().warning(QStringLiteral("The chat's data info could not be read"));
      return;
    }
    if (done) done(*info);
  });
  watcher->setFuture(future);
}

}  // namespace vadavuv::assistant
