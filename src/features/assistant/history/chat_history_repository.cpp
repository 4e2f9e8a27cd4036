#include "features/assistant/history/chat_history_repository.h"

#include "features/assistant/model/stored_values.h"

#include "utils/json_reader.h"
#include "utils/stored_json_file.h"
#include "utils/storage_folder.h"
#include "utils/stored_file_writer.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <mutex>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vadavuv::assistant {
namespace {

constexpr const char* kIndexName = "_index.json";

void sortNewestFirst(std::vector<ConversationMetadata>& list) {
  std::stable_sort(list.begin(), list.end(), [](const ConversationMetadata& a, const ConversationMetadata& b) {
    return a.updatedAt.isAfter(b.updatedAt);
  });
}

// Writes the conversation's file whole (by a rename once it is on the disk), its text handed to
// the file in pieces as it is made.
QString writeConversation(const QString& path, AgentConversation conversation) {
  // A link or a pipe put in the file's place is replaced, never written through.
  if (const QFileInfo info(path); info.isSymLink() || (info.exists() && !info.isFile())) QFile::remove(path);
  std::optional<StoredFileWriter> file;
  QString error;
  // Again when a text too large for one file is cut: what was written goes with the old file.
  const auto open = [&] {
    file.emplace(path);
    if (file->open()) return true;
    error = file->error();
    return false;
  };
  if (!open()) return error;
  const auto write = [&](std::string_view piece) {
    if (file->write(piece.data(), static_cast<qint64>(piece.size()))) return true;
    error = file->error();
    return false;
  };
  auto written = writeConversationFile(std::move(conversation), write, open);
  if (written.isFailure()) {
    if (file) file->discard();
    return written.error().isEmpty() ? error : written.error();
  }
  if (!file->commit()) return file->error();
  return {};
}

// A file of the history folder: never a link, a pipe or a device (which could hold the worker
// for ever or read outside the folder), refused by its size before any byte is read.
Result<std::optional<QByteArray>, QString> readHistoryFile(const QString& path, std::size_t maxBytes) {
  return readRegularFile(path, static_cast<qint64>(maxBytes), FileLinks::refused);
}

// One conversation file, which must hold the conversation its name says; nothing when there is
// no such file. The error names the file.
Result<std::optional<AgentConversation>, QString> readConversationFile(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  auto bytes = readHistoryFile(path, kMaxConversationFileBytes);
  if (bytes.isFailure()) return Failure{name + QStringLiteral(": ") + bytes.error()};
  if (!bytes.value()) return Success{std::optional<AgentConversation>()};
  const QByteArray& raw = *bytes.value();
  auto decoded = decodeConversationFile(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
  if (decoded.isFailure()) return Failure{name + QStringLiteral(": ") + decoded.error()};
  AgentConversation& conversation = decoded.value();
  const QString expected = QFileInfo(path).completeBaseName();
  if (conversation.id != expected) {
    return Failure{name + QStringLiteral(": it holds the conversation \"") + conversation.id.left(40) +
                   QStringLiteral("\", not ") + expected};
  }
  return Success{std::optional<AgentConversation>(std::move(conversation))};
}

QByteArray indexBytes(const std::vector<ConversationMetadata>& list) {
  Json array = Json::array();
  for (const auto& m : list) array.push_back(m.toJson());
  return QByteArray::fromStdString(array.dump(2));
}

// The index is made from the conversation files and made again whenever it cannot be read; it
// is replaced whole, as every stored file is.
QString writeIndex(const QString& folder, const std::vector<ConversationMetadata>& list) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(kIndexName));
  const QByteArray bytes = indexBytes(list);
  // An index its reader would refuse is not written (the reader would rebuild it at every read).
  if (static_cast<std::size_t>(bytes.size()) > kMaxConversationFileBytes) return QStringLiteral("the history index would be larger than 64 MiB");
  if (const QFileInfo info(path); info.isSymLink() || (info.exists() && !info.isFile())) QFile::remove(path);
  if (const auto written = writeStoredFile(path, bytes); written.isFailure()) return written.error();
  return {};
}


std::vector<ConversationMetadata> rebuildIndex(const QString& folder) {
  std::vector<ConversationMetadata> list;
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
    if (info.fileName() == QLatin1String(kIndexName)) continue;
    auto read = readConversationFile(info.filePath());
    if (read.isFailure() || !read.value()) {
      // Kept as it is for the user (or a later version) to recover; only left out of the index.
      if (read.isFailure()) getLogger().warning(QStringLiteral("Unreadable conversation file left out of the history index: ") + read.error());
      continue;
    }
    list.push_back(ConversationMetadata::fromConversation(*read.value()));
  }
  sortNewestFirst(list);
  if (const QString error = writeIndex(folder, list); !error.isEmpty()) {
    getLogger().warning(QStringLiteral("Could not write the history index: ") + error);
  }
  return list;
}

std::vector<ConversationMetadata> loadIndex(const QString& folder) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(kIndexName));
  auto read = readHistoryFile(path, kMaxConversationFileBytes);
  if (read.isSuccess() && !read.value()) {
    // A missing index leaves the conversation files where they are: they are listed again.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
    if (files.isEmpty() || (files.size() == 1 && files.front() == QLatin1String(kIndexName))) return {};
    getLogger().warning(QStringLiteral("The history index is missing; it is rebuilt from the conversation files"));
    return rebuildIndex(folder);
  }
  if (read.isFailure()) {
    getLogger().warning(QStringLiteral("The history index cannot be read (") + read.error() + QStringLiteral("); it is rebuilt from the conversation files"));
    return rebuildIndex(folder);
  }
  const QByteArray& bytes = *read.value();
  auto json = scanJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (json.isFailure() || !json.value().is_array()) {
    getLogger().warning(QStringLiteral("The history index cannot be read; it is rebuilt from the conversation files"));
    return rebuildIndex(folder);
  }
  std::vector<ConversationMetadata> list;
  try {
    for (const auto& element : json.value()) list.push_back(ConversationMetadata::fromJson(element));
  } catch (const std::exception&) {
    getLogger().warning(QStringLiteral("The history index holds an unreadable entry; it is rebuilt from the conversation files"));
    return rebuildIndex(folder);
  }
  sortNewestFirst(list);
  return list;
}

// What the worker last read or wrote of the index, and the file it was then: a save that finds
// the same file changes the list in memory instead of reading it again, and writes it only when
// its own entry changed. Any other file there (another program's, one gone) is read again.
// Outside the unnamed namespace: the repository's own cache holds one.
}  // namespace

struct IndexFileStamp {
  qint64 size = -1;
  qint64 modifiedNs = 0;
  qint64 inode = 0;
  bool operator==(const IndexFileStamp&) const = default;
};

static std::optional<IndexFileStamp> indexStamp(const QString& folder) {
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kIndexName)));
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return IndexFileStamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, qint64(st.st_ino)};
}

namespace {

bool sameEntry(const ConversationMetadata& a, const ConversationMetadata& b) { return a.toJson() == b.toJson(); }

}  // namespace

// Only the worker touches it.
struct ChatHistoryRepository::IndexCache {
  std::optional<std::vector<ConversationMetadata>> list;
  std::optional<IndexFileStamp> stamp;

  std::vector<ConversationMetadata>& read(const QString& folder) {
    const auto now = indexStamp(folder);
    if (!list || !stamp || !now || *now != *stamp) {
      list = loadIndex(folder);
      stamp = indexStamp(folder);
    }
    return *list;
  }
  QString write(const QString& folder) {
    const QString error = writeIndex(folder, *list);
    // A failed write leaves the file as it was, unknown to the list: it is read again next time.
    if (error.isEmpty()) {
      stamp = indexStamp(folder);
    } else {
      list.reset();
      stamp.reset();
    }
    return error;
  }
  // The conversation's entry, the file written only when the entry is new or changed.
  QString put(const QString& folder, const ConversationMetadata& meta) {
    auto& entries = read(folder);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ConversationMetadata& m) { return m.id == meta.id; });
    if (it != entries.end() && sameEntry(*it, meta)) return {};
    if (it != entries.end()) entries.erase(it);
    entries.push_back(meta);
    sortNewestFirst(entries);
    return write(folder);
  }
  QString remove(const QString& folder, const QString& id) {
    auto& entries = read(folder);
    std::erase_if(entries, [&](const ConversationMetadata& m) { return m.id == id; });
    return write(folder);
  }
};

bool isValidConversationId(const QString& id) {
  if (id.isEmpty() || id.size() > 30) return false;
  return std::all_of(id.begin(), id.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

ConversationMetadata ConversationMetadata::fromConversation(const AgentConversation& c) {
  ConversationMetadata m;
  m.id = c.id;
  m.title = c.title;
  m.createdAt = c.createdAt;
  m.updatedAt = c.updatedAt;
  m.messageCount = static_cast<qint64>(c.messages.size());
  if (!c.messages.empty()) {
    const QString last = c.messages.back().summaryText();
    m.preview = last.size() > 100 ? last.left(100) + QStringLiteral("...") : last;
  }
  return m;
}

Json ConversationMetadata::toJson() const {
  return Json{{"id", id.toStdString()},
              {"title", title.toStdString()},
              {"createdAt", isoText(createdAt).toStdString()},
              {"updatedAt", isoText(updatedAt).toStdString()},
              {"preview", preview ? Json(preview->toStdString()) : Json(nullptr)},
              {"messageCount", messageCount}};
}

ConversationMetadata ConversationMetadata::fromJson(const Json& json) {
  if (!json.is_object()) throw AgentRecordError("an index entry must be an object");
  const auto text = [&](const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) throw AgentRecordError(std::string("\"") + key + "\" must be text");
    return QString::fromStdString(it->get<std::string>());
  };
  const auto time = [&](const char* key) {
    const auto value = DateTime::tryParse(text(key));
    if (!value) throw AgentRecordError(std::string("\"") + key + "\" is not a date-time");
    return *value;
  };
  ConversationMetadata m;
  m.id = text("id");
  m.title = text("title");
  m.createdAt = time("createdAt");
  m.updatedAt = time("updatedAt");
  if (const auto it = json.find("preview"); it != json.end() && it->is_string()) m.preview = QString::fromStdString(it->get<std::string>());
  const auto count = json.find("messageCount");
  if (count == json.end() || !count->is_number_integer()) throw AgentRecordError("\"messageCount\" must be an integer");
  m.messageCount = count->get<qint64>();
  return m;
}

ChatHistoryRepository::ChatHistoryRepository(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), worker_(std::make_unique<QThreadPool>()), index_(std::make_shared<IndexCache>()) {
  // One thread: saves and deletes run in the order asked, each index rewrite after the last.
  worker_->setMaxThreadCount(1);
  worker_->setExpiryTimeout(-1);
}

ChatHistoryRepository::~ChatHistoryRepository() { worker_->waitForDone(); }

void ChatHistoryRepository::waitForIdle() { worker_->waitForDone(); }

template <class Work>
void ChatHistoryRepository::enqueue(Work work) {
  // Work asked after a save keeps its place behind it: that save takes no later copy.
  lastSave_.reset();
  worker_->start(std::move(work));
}

// A save not yet begun on the worker: a later save of the same conversation, asked before any
// other file work, takes its place (a streamed answer is saved as it grows; only the newest copy
// needs writing).
struct ChatHistoryRepository::PendingSave {
  QString id;
  std::mutex mutex;
  bool taken = false;
  std::optional<AgentConversation> conversation;
  std::vector<std::function<void(const QString&)>> done;
};

void ChatHistoryRepository::saveConversation(const AgentConversation& conversation, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryRepository> self(this);
  if (!isValidConversationId(conversation.id)) {
    const QString error = QStringLiteral("Refused to store a conversation whose id is not a number: ") + conversation.id.left(40);
    getLogger().error(error);
    if (done) QMetaObject::invokeMethod(this, [done, error] { done(error); }, Qt::QueuedConnection);
    return;
  }
  if (wasDeleted(conversation.id)) {
    const QString error = QStringLiteral("Not saved: conversation ") + conversation.id + QStringLiteral(" was deleted");
    getLogger().warning(error);
    if (done) QMetaObject::invokeMethod(this, [done, error] { done(error); }, Qt::QueuedConnection);
    return;
  }
  if (lastSave_ && lastSave_->id == conversation.id) {
    std::lock_guard lock(lastSave_->mutex);
    if (!lastSave_->taken) {
      lastSave_->conversation = conversation;
      if (done) lastSave_->done.push_back(std::move(done));
      return;
    }
  }
  // The window's thread only copies; the worker encodes and writes.
  auto pending = std::make_shared<PendingSave>();
  pending->id = conversation.id;
  pending->conversation = conversation;
  if (done) pending->done.push_back(std::move(done));
  const QString folder = folder_;
  enqueue([self, folder, pending, index = index_] {
    std::optional<AgentConversation> conversation;
    std::vector<std::function<void(const QString&)>> dones;
    {
      std::lock_guard lock(pending->mutex);
      pending->taken = true;
      conversation = std::move(pending->conversation);
      dones = std::move(pending->done);
    }
    const ConversationMetadata meta = ConversationMetadata::fromConversation(*conversation);
    QString error;
    if (QString why; !makeFolderInStorage(folder, &why)) {
      error = QStringLiteral("Could not save the conversation: ") + why;
    } else {
      error = writeConversation(QDir(folder).filePath(meta.id + QStringLiteral(".json")), std::move(*conversation));
      conversation.reset();
      if (error.isEmpty()) error = index->put(folder, meta);
    }
    if (!error.isEmpty()) getLogger().error(QStringLiteral("Could not save the conversation ") + meta.id, error);
    if (!dones.empty() && self) {
      QMetaObject::invokeMethod(self.data(), [dones, error] {
        for (const auto& d : dones) d(error);
      }, Qt::QueuedConnection);
    }
  });
  lastSave_ = std::move(pending);
}

void ChatHistoryRepository::loadConversation(const QString& id,
                                             std::function<void(std::optional<AgentConversation>, const QString&)> done) {
  QPointer<ChatHistoryRepository> self(this);
  if (!isValidConversationId(id)) {
    QMetaObject::invokeMethod(
        this, [done] { done(std::nullopt, QStringLiteral("not a conversation id")); }, Qt::QueuedConnection);
    return;
  }
  const QString path = QDir(folder_).filePath(id + QStringLiteral(".json"));
  enqueue([self, path, done] {
    std::optional<AgentConversation> conversation;
    QString error;
    auto read = readConversationFile(path);
    if (read.isSuccess()) {
      conversation = std::move(read.value());
    } else {
      error = read.error();
      getLogger().warning(QStringLiteral("Unreadable conversation file kept as it is: ") + error);
    }
    // Moved on to the answer: a long conversation is not copied on its way.
    if (self) {
      QMetaObject::invokeMethod(
          self.data(), [done, conversation = std::move(conversation), error]() mutable { done(std::move(conversation), error); },
          Qt::QueuedConnection);
    }
  });
}

void ChatHistoryRepository::getAllMetadata(std::function<void(std::vector<ConversationMetadata>)> done) {
  QPointer<ChatHistoryRepository> self(this);
  const QString folder = folder_;
  enqueue([self, folder, done, index = index_] {
    auto list = QDir(folder).exists() ? index->read(folder) : std::vector<ConversationMetadata>{};
    if (self) QMetaObject::invokeMethod(self.data(), [done, list = std::move(list)]() mutable { done(std::move(list)); }, Qt::QueuedConnection);
  });
}

void ChatHistoryRepository::deleteConversation(const QString& id, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryRepository> self(this);
  if (!isValidConversationId(id)) {
    if (done) QMetaObject::invokeMethod(this, [done] { done(QStringLiteral("not a conversation id")); }, Qt::QueuedConnection);
    return;
  }
  deleted_.insert(id);
  Q_EMIT conversationDeleted(id);
  const QString folder = folder_;
  enqueue([self, folder, id, done, index = index_] {
    QString error;
    const QString path = QDir(folder).filePath(id + QStringLiteral(".json"));
    if (QFileInfo::exists(path) && !QFile::remove(path)) error = QStringLiteral("Could not delete ") + path;
    if (error.isEmpty() && QDir(folder).exists()) error = index->remove(folder, id);
    if (done && self) QMetaObject::invokeMethod(self.data(), [done, error] { done(error); }, Qt::QueuedConnection);
  });
}

}  // namespace vadavuv::assistant

#include "moc_chat_history_repository.cpp"
