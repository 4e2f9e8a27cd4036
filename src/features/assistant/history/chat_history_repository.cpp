#include "features/assistant/history/chat_history_repository.h"

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>

namespace vadavuv::assistant {
namespace {

constexpr const char* kIndexName = "_index.json";

void sortNewestFirst(std::vector<ConversationMetadata>& list) {
  std::stable_sort(list.begin(), list.end(), [](const ConversationMetadata& a, const ConversationMetadata& b) {
    return a.updatedAt.isAfter(b.updatedAt);
  });
}

QString writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return file.errorString();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

// Reads one conversation file; the error names the file when it cannot be read.
Result<AgentConversation, QString> readConversationFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Failure{QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString()};
  const QByteArray bytes = file.readAll();
  auto json = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (json.isFailure()) {
    return Failure{QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromStdString(json.error().message)};
  }
  try {
    return Success{AgentConversation::fromJson(json.value())};
  } catch (const std::exception& e) {
    return Failure{QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what())};
  }
}

QByteArray indexBytes(const std::vector<ConversationMetadata>& list) {
  Json array = Json::array();
  for (const auto& m : list) array.push_back(m.toJson());
  return QByteArray::fromStdString(array.dump(2));
}

std::vector<ConversationMetadata> rebuildIndex(const QString& folder) {
  std::vector<ConversationMetadata> list;
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
    if (info.fileName() == QLatin1String(kIndexName)) continue;
    auto read = readConversationFile(info.filePath());
    if (read.isFailure()) {
      // Kept as it is for the user (or a later version) to recover; only left out of the index.
      getLogger().warning(QStringLiteral("Unreadable conversation file left out of the history index: ") + read.error());
      continue;
    }
    list.push_back(ConversationMetadata::fromConversation(read.value()));
  }
  sortNewestFirst(list);
  if (const QString error = writeWhole(dir.filePath(QString::fromLatin1(kIndexName)), indexBytes(list)); !error.isEmpty()) {
    getLogger().warning(QStringLiteral("Could not write the history index: ") + error);
  }
  return list;
}

std::vector<ConversationMetadata> loadIndex(const QString& folder) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(kIndexName));
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) return rebuildIndex(folder);
  const QByteArray bytes = file.readAll();
  auto json = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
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

}  // namespace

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
    const QString& last = c.messages.back().content;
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
    : QObject(parent), folder_(std::move(folder)), worker_(std::make_unique<QThreadPool>()) {
  // One thread: saves and deletes run in the order asked, each index rewrite after the last.
  worker_->setMaxThreadCount(1);
  worker_->setExpiryTimeout(-1);
}

ChatHistoryRepository::~ChatHistoryRepository() { worker_->waitForDone(); }

void ChatHistoryRepository::waitForIdle() { worker_->waitForDone(); }

template <class Work>
void ChatHistoryRepository::enqueue(Work work) {
  worker_->start(std::move(work));
}

void ChatHistoryRepository::saveConversation(const AgentConversation& conversation, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryRepository> self(this);
  if (!isValidConversationId(conversation.id)) {
    const QString error = QStringLiteral("Refused to store a conversation whose id is not a number: ") + conversation.id.left(40);
    getLogger().error(error);
    if (done) QMetaObject::invokeMethod(this, [done, error] { done(error); }, Qt::QueuedConnection);
    return;
  }
  // Encoded here: the worker only writes bytes.
  QByteArray bytes = QByteArray::fromStdString(conversation.toJson().dump(2));
  ConversationMetadata meta = ConversationMetadata::fromConversation(conversation);
  const QString folder = folder_;
  enqueue([self, folder, bytes = std::move(bytes), meta = std::move(meta), done] {
    QString error;
    if (!QDir().mkpath(folder)) {
      error = QStringLiteral("Could not create the history folder ") + folder;
    } else {
      error = writeWhole(QDir(folder).filePath(meta.id + QStringLiteral(".json")), bytes);
      if (error.isEmpty()) {
        auto list = loadIndex(folder);
        std::erase_if(list, [&](const ConversationMetadata& m) { return m.id == meta.id; });
        list.push_back(meta);
        sortNewestFirst(list);
        error = writeWhole(QDir(folder).filePath(QString::fromLatin1(kIndexName)), indexBytes(list));
      }
    }
    if (!error.isEmpty()) getLogger().error(QStringLiteral("Could not save the conversation ") + meta.id, error);
    if (done && self) QMetaObject::invokeMethod(self.data(), [done, error] { done(error); }, Qt::QueuedConnection);
  });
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
    if (QFileInfo::exists(path)) {
      auto read = readConversationFile(path);
      if (read.isSuccess()) {
        conversation = std::move(read.value());
      } else {
        error = read.error();
        getLogger().warning(QStringLiteral("Unreadable conversation file kept as it is: ") + error);
      }
    }
    if (self) QMetaObject::invokeMethod(self.data(), [done, conversation, error] { done(conversation, error); }, Qt::QueuedConnection);
  });
}

void ChatHistoryRepository::getAllMetadata(std::function<void(std::vector<ConversationMetadata>)> done) {
  QPointer<ChatHistoryRepository> self(this);
  const QString folder = folder_;
  enqueue([self, folder, done] {
    auto list = QDir(folder).exists() ? loadIndex(folder) : std::vector<ConversationMetadata>{};
    if (self) QMetaObject::invokeMethod(self.data(), [done, list] { done(list); }, Qt::QueuedConnection);
  });
}

void ChatHistoryRepository::deleteConversation(const QString& id, std::function<void(const QString&)> done) {
  QPointer<ChatHistoryRepository> self(this);
  if (!isValidConversationId(id)) {
    if (done) QMetaObject::invokeMethod(this, [done] { done(QStringLiteral("not a conversation id")); }, Qt::QueuedConnection);
    return;
  }
  const QString folder = folder_;
  enqueue([self, folder, id, done] {
    QString error;
    const QString path = QDir(folder).filePath(id + QStringLiteral(".json"));
    if (QFileInfo::exists(path) && !QFile::remove(path)) error = QStringLiteral("Could not delete ") + path;
    if (error.isEmpty() && QDir(folder).exists()) {
      auto list = loadIndex(folder);
      std::erase_if(list, [&](const ConversationMetadata& m) { return m.id == id; });
      error = writeWhole(QDir(folder).filePath(QString::fromLatin1(kIndexName)), indexBytes(list));
    }
    if (done && self) QMetaObject::invokeMethod(self.data(), [done, error] { done(error); }, Qt::QueuedConnection);
  });
}

}  // namespace vadavuv::assistant
