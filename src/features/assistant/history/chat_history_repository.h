#pragma once

#include "features/assistant/model/agent_records.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QThreadPool;

namespace vadavuv::assistant {

// One entry of the history index.
struct ConversationMetadata {
  QString id;
  QString title;
  DateTime createdAt;
  DateTime updatedAt;
  std::optional<QString> preview;
  qint64 messageCount = 0;

  static ConversationMetadata fromConversation(const AgentConversation& conversation);
  Json toJson() const;
  static ConversationMetadata fromJson(const Json& json);
};

// Only decimal digits name a conversation file; anything else could reach outside the folder.
bool isValidConversationId(const QString& id);

// The conversations as JSON files in `folder` ("<id>.json") with the index "_index.json", newest
// first. All file work (encoding included) runs on one worker thread, in the order asked; files
// are replaced atomically, so a crash leaves the old file or the new one, never a torn one.
// Only regular files of the folder are read, each refused past the size one file may have, so a
// link, a pipe or a huge file never holds the worker. A file is listed and loaded only under the
// id it holds. Answers come back on the thread that owns the repository.
class ChatHistoryRepository : public QObject {
  Q_OBJECT

 public:
  explicit ChatHistoryRepository(QString folder, QObject* parent = nullptr);
  ~ChatHistoryRepository() override;

  const QString& folder() const { return folder_; }

  // `done(error)`: empty on success.
  void saveConversation(const AgentConversation& conversation, std::function<void(const QString& error)> done = {});
  // Nothing when there is no such file; an unreadable file gives the error and stays as it is.
  void loadConversation(const QString& id,
                        std::function<void(std::optional<AgentConversation>, const QString& error)> done);
  void getAllMetadata(std::function<void(std::vector<ConversationMetadata>)> done);
  // Every later save of that id is refused: a view still holding it never writes it back.
  void deleteConversation(const QString& id, std::function<void(const QString& error)> done = {});
  bool wasDeleted(const QString& id) const { return deleted_.count(id) > 0; }

  // Blocks until every queued file operation has run (quit, tests).
  void waitForIdle();

 Q_SIGNALS:
  // As the delete is asked for, before its file goes: every open view of it hears.
  void conversationDeleted(const QString& id);

 private:
  struct PendingSave;
  struct IndexCache;
  template <class Work>
  void enqueue(Work work);

  QString folder_;
  std::unique_ptr<QThreadPool> worker_;
  // The last work asked, when it is a save that has not begun.
  std::shared_ptr<PendingSave> lastSave_;
  // The index as the worker last knew it; shared with the work queued.
  std::shared_ptr<IndexCache> index_;
  // Ids deleted in this run (ids are never reused).
  std::set<QString> deleted_;
};

}  // namespace vadavuv::assistant
