/*
 * Carries searches and data-info reads to a worker and brings their outcome back to a callback.
 * Exceptions are caught inside the worker's function and travel as plain values: an error text for
 * a search, an empty optional for data info.
 */
#include "features/assistant/screens/agent_chat_search.h"

#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

namespace vadavuv::assistant {

ChatDomainSearchTask chatDomainSearchTask(const ChatDomainSearch& search, const search::SearchOptions& options,
                                          const std::optional<QString>& text) {
  // The empty task returned without a search later yields an empty result set, not an error.
  return search ? search(options, text) : ChatDomainSearchTask{};
}

void askChatDomainSearch(LatestAnswer<ChatDomainSearchAnswer>& latest, ChatDomainSearchTask task,
                         std::function<void(std::optional<search::SearchResultSet>, const QString&)> done) {
  latest.ask([task = std::move(task)] {
    ChatDomainSearchAnswer answer;
    try {
      // After a throw the results stay unset, so the callback can tell a failure from a search
      // that found nothing.
      answer.results = task ? task() : search::SearchResultSet{};
    } catch (const std::exception& e) {
      answer.error = QString::fromUtf8(e.what());
    } catch (...) {
      answer.error = QStringLiteral("unknown error");
    }
    return answer;
  }, [done = std::move(done)](ChatDomainSearchAnswer answer) {
    if (done) done(std::move(answer.results), answer.error);
  });
}

}  // namespace vadavuv::assistant

namespace vadavuv::assistant {

void loadChatDataInfo(QObject* receiver, ChatDataInfoTask task, std::function<void(const ChatDataInfo&)> done) {
  if (!task) return;
  auto future = QtConcurrent::run(workPool(), [task = std::move(task)]() -> std::optional<ChatDataInfo> {
    try {
      return task();
    } catch (...) {
      return std::nullopt;
    }
  });
  // The receiver is both parent and context, so destroying it drops the callback too.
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
  // Set after connecting, so a future that has already finished is still reported.
  watcher->setFuture(future);
}

}  // namespace vadavuv::assistant
