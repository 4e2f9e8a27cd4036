#pragma once

#include "features/search/domain/domain_search.h"
#include "utils/latest_answer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace vadavuv::assistant {

// One search over the user's records, ready to run on a worker.
using ChatDomainSearchTask = std::function<search::SearchResultSet()>;
// Makes the task of a search (on the interface thread: it looks up the stores); the application
// hands it in with the chat's services. Without one, or with no store, a search finds nothing.
using ChatDomainSearch = std::function<ChatDomainSearchTask(const search::SearchOptions&, const std::optional<QString>&)>;
// The task of `search`, none without one.
ChatDomainSearchTask chatDomainSearchTask(const ChatDomainSearch& search, const search::SearchOptions& options,
                                          const std::optional<QString>& text);

// A search's results, or the text of what it threw.
struct ChatDomainSearchAnswer {
  std::optional<search::SearchResultSet> results;
  QString error;
};
// Runs the task on a worker as `latest`'s newest ask; `done` runs on the interface thread with
// the results, or with the error text when the search threw.
void askChatDomainSearch(LatestAnswer<ChatDomainSearchAnswer>& latest, ChatDomainSearchTask task,
                         std::function<void(std::optional<search::SearchResultSet> results, const QString& error)> done);

}  // namespace vadavuv::assistant

namespace vadavuv::assistant {

// The composer's data-info chips: the user's integrations with data and sport types, read on a
// worker. The application hands the task's source in with the chat's services; without one (or
// without a store) the chips stay hidden.
struct ChatDataInfo {
  QStringList integrations;
  QStringList sportTypes;
};
using ChatDataInfoTask = std::function<ChatDataInfo()>;
// Reads the lists on a worker; `done` on the interface thread unless `receiver` went first. A
// failing read is logged and shows nothing; a null task reads nothing.
void loadChatDataInfo(QObject* receiver, ChatDataInfoTask task, std::function<void(const ChatDataInfo&)> done);

}  // namespace vadavuv::assistant
