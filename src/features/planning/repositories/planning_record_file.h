#pragma once

#include "features/planning/model/planning_record_reader.h"
#include "features/planning/repositories/planning_repositories.h"
#include "utils/json.h"
#include "utils/refused_documents.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vadavuv::planning {

// One JSON array file of the settings folder. Every process-wide user of the same path shares
// one lock, so changes from the UI, the local API and the syncs run one after another.
class PlanningJsonFile {
 public:
  PlanningJsonFile(QString directory, QString fileName);

  QString path() const;
  const QString& fileName() const { return fileName_; }
  bool hasDirectory() const { return !directory_.isEmpty(); }
  std::recursive_mutex& mutex() const;

  // The file's bytes; nothing when the file is missing or empty. A file that cannot be read or
  // is too large gives the reason in `refusal`.
  struct Bytes {
    std::optional<QByteArray> bytes;
    std::optional<QString> refusal;
  };
  Bytes readBytes() const;
  // The text of `array`, refused (PlanningFileError naming the file) when the reader would
  // refuse it.
  QByteArray storableText(const Json& array) const;
  // Written beside the file and renamed over it; throws PlanningFileError naming the file.
  void writeAtomically(const QByteArray& bytes) const;
  // "training_session_templates.json could not be read: <reason>. It is kept as it is."
  [[noreturn]] void refuse(const QString& reason) const;

  struct Shared;

 private:
  QString directory_;
  QString fileName_;
  std::shared_ptr<Shared> shared_;
};

// The most values (each key's value, each list item) one record of a planning file may hold: a
// template of the most steps it may hold, with every target and condition, takes under 1.5
// million. A record past it is refused before it takes more memory.
inline constexpr std::size_t kPlanningRecordMaxValues = 2'000'000;

// The reason a planning file's text gives no list ("it is not UTF-8 text", "it is nested deeper
// than 64 levels"), or nothing; `onItem` has had every item of a list.
std::optional<QString> readPlanningArray(std::string_view text, const std::function<void(const RecordValue&)>& onItem);

// The list logic both planning files share: read whole, change in memory, write whole, push the
// stored list. A change after a read that failed is refused, so the unreadable file stays. The
// records are kept in memory with the bytes they came from: a read whose bytes are the same
// (whoever wrote them) copies the kept list instead of parsing.
template <class Record>
class PlanningRecordFile {
 public:
  using Stamp = std::function<QDateTime()>;
  using NewId = std::function<QString()>;
  // `onUnreadable` logs a read that failed (with the reason).
  PlanningRecordFile(QString directory, QString fileName, NewId newId, Stamp now,
                     std::function<void(const QString&)> onUnreadable)
      : file_(std::move(directory), std::move(fileName)), newId_(std::move(newId)), now_(std::move(now)),
        onUnreadable_(std::move(onUnreadable)) {}

  const PlanningJsonFile& file() const { return file_; }

  // The stored records; none when the file cannot be read, which is logged, told to the user
  // once per reason (the start-up notices) and kept in problem().
  std::vector<Record> records() const {
    std::lock_guard lock(file_.mutex());
    auto r = readRecords();
    if (r.refusal) {
      onUnreadable_(*r.refusal);
      const RefusedDocument document{file_.fileName(), *r.refusal};
      if (problem_ != document.text()) {
        problem_ = document.text();
        reportRefusedDocument(document);
      }
      return {};
    }
    problem_.clear();
    return std::move(r.records);
  }

  // "training_session_templates.json could not be read: <reason>. It is kept as it is." after a
  // read that failed; empty after one that did not.
  QString problem() const {
    std::lock_guard lock(file_.mutex());
    return problem_;
  }

  void save(const Record& record) { saveAll({record}); }

  // One read and one write of the file for all of them.
  void saveAll(const std::vector<Record>& records) {
    change([&](std::vector<Record>& list) {
      for (const Record& record : records) {
        Record stored = record;
        if (stored.id.isEmpty()) {
          stored.id = newId_();
          stored.createdDate = now_();
        }
        list.push_back(std::move(stored));
      }
    });
  }

  void update(const Record& record) {
    change([&](std::vector<Record>& list) {
      std::erase_if(list, [&](const Record& r) { return r.id == record.id; });
      Record stored = record;
      stored.modifiedDate = now_();
      list.push_back(std::move(stored));
    }, /*onMissing*/ [&] { save(record); });
  }

  void remove(const QString& id) {
    change([&](std::vector<Record>& list) { std::erase_if(list, [&](const Record& r) { return r.id == id; }); },
           /*onMissing*/ [] {});
  }

  int subscribe(ListListener<Record> listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.emplace(++nextListener_, std::move(listener));
    return nextListener_;
  }
  void unsubscribe(int id) {
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(id);
  }

 private:
  struct Read {
    std::vector<Record> records;
    std::optional<QString> refusal;
    bool missing = false;
  };

  // Under the file's lock.
  Read readRecords() const {
    Read out;
    auto content = file_.readBytes();
    if (content.refusal) {
      out.refusal = content.refusal;
      return out;
    }
    if (!content.bytes) {
      out.missing = true;
      return out;
    }
    if (cache_ && cache_->bytes == *content.bytes) return cache_->read;
    out = parse(*content.bytes);
    cache_ = Cache{std::move(*content.bytes), out};
    return out;
  }

  Read parse(const QByteArray& bytes) const {
    Read out;
    // Straight from the parser's events into records, one item at a time; the first record
    // that is not in the expected form refuses the file once the whole text has been checked.
    std::optional<QString> wrongForm;
    const auto refusal = readPlanningArray(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           [&](const RecordValue& item) {
                                             if (wrongForm) return;
                                             try {
                                               out.records.push_back(Record::fromMap(item));
                                             } catch (const std::exception& e) {
                                               wrongForm = QString::fromUtf8(e.what());
                                             }
                                           });
    if (refusal || wrongForm) {
      out.records.clear();
      out.refusal = refusal ? *refusal
                            : QStringLiteral("a record in it is not in the expected form (") + *wrongForm + QLatin1Char(')');
    }
    return out;
  }

  // Runs one change under the file's lock; `onMissing` replaces it when the file does not exist
  // (none: the change runs on an empty list and creates the file).
  template <class Change>
  void change(Change&& apply, std::function<void()> onMissing = {}) {
    if (!file_.hasDirectory()) file_.refuse(QStringLiteral("there is no settings folder to keep it in"));
    std::vector<Record> pushed;
    {
      std::lock_guard lock(file_.mutex());
      auto current = readRecords();
      if (current.refusal) file_.refuse(*current.refusal);
      if (current.missing && onMissing) {
        onMissing();
        return;
      }
      apply(current.records);
      Json array = Json::array();
      for (const auto& r : current.records) array.push_back(r.toMap());
      QByteArray bytes = file_.storableText(array);
      // The list as a read of the file would give it, without reading it back; a list a read
      // would refuse (a template past the steps it may hold) is not written.
      Read written;
      try {
        written.records.reserve(array.size());
        for (const auto& item : array) written.records.push_back(Record::fromMap(item));
      } catch (const std::exception& e) {
        throw PlanningFileError(file_.fileName().toStdString() + " was not changed: " + e.what());
      }
      file_.writeAtomically(bytes);
      cache_ = Cache{std::move(bytes), written};
      pushed = std::move(written.records);
    }
    std::map<int, ListListener<Record>> listeners;
    {
      std::lock_guard lock(listenersMutex_);
      listeners = listeners_;
    }
    for (const auto& [id, listener] : listeners) listener(pushed);
  }

  struct Cache {
    QByteArray bytes;
    Read read;
  };

  PlanningJsonFile file_;
  mutable std::optional<Cache> cache_;
  NewId newId_;
  Stamp now_;
  std::function<void(const QString&)> onUnreadable_;
  mutable QString problem_;
  std::mutex listenersMutex_;
  std::map<int, ListListener<Record>> listeners_;
  int nextListener_ = 0;
};

}  // namespace vadavuv::planning
