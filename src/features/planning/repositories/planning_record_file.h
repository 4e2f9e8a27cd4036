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
#include <string>
#include <string_view>
#include <utility>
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
  // The text of a list made one item at a time, so that no tree of the whole list exists; what
  // finish() gives is the compact text of the list, refused (PlanningFileError naming the file)
  // for the reason, and in the order of reasons, the reader would refuse it with.
  class ListText {
   public:
    // `expectedSize`: room made at once for the text (at most the largest file the reader takes).
    ListText(const PlanningJsonFile& file, std::size_t expectedSize);
    void append(const Json& item);
    QByteArray finish();

   private:
    const PlanningJsonFile& file_;
    QByteArray text_{"["};
    bool empty_ = true;
    bool tooDeep_ = false;
    bool tooLarge_ = false;
  };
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
// The digest by which a read knows the file's bytes unchanged.
QByteArray fileDigest(const QByteArray& bytes);

std::optional<QString> readPlanningArray(std::string_view text, const std::function<void(const RecordValue&)>& onItem);

// The list logic both planning files share: read whole, change in memory, write whole, push the
// stored list. A change after a read that failed is refused, so the unreadable file stays. The
// records are kept in memory with a digest of the bytes they came from (never the bytes: a file
// may hold 64 MiB): a read whose bytes are the same (whoever wrote them) copies the kept list
// instead of parsing.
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

  // What the store keeps of the file's bytes to know it unchanged: a digest's length, or none.
  std::size_t keptFileBytes() const {
    std::lock_guard lock(file_.mutex());
    return cache_ ? static_cast<std::size_t>(cache_->digest.size()) : 0;
  }

  void save(const Record& record) { saveAll({record}); }

  // One read and one write of the file for all of them.
  void saveAll(const std::vector<Record>& records) {
    change([](const Record&) { return false; }, [&] {
      std::vector<Record> added;
      for (const Record& record : records) {
        Record stored = record;
        if (stored.id.isEmpty()) {
          stored.id = newId_();
          stored.createdDate = now_();
        }
        added.push_back(std::move(stored));
      }
      return added;
    });
  }

  void update(const Record& record) {
    change([&](const Record& r) { return r.id == record.id; }, [&] {
      Record stored = record;
      stored.modifiedDate = now_();
      return std::vector<Record>{std::move(stored)};
    }, /*onMissing*/ [&] { save(record); });
  }

  void remove(const QString& id) {
    change([&](const Record& r) { return r.id == id; }, [] { return std::vector<Record>(); }, /*onMissing*/ [] {});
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
    std::size_t fileSize = 0;  // of the bytes read
  };

  // Under the file's lock: the kept read when the file's bytes are those it came from, else the
  // file parsed and kept; `scratch` holds a read of no bytes (a file missing or refused unread).
  Read& keptRead(Read& scratch) const {
    auto content = file_.readBytes();
    if (content.refusal) {
      scratch.refusal = content.refusal;
      return scratch;
    }
    if (!content.bytes) {
      scratch.missing = true;
      return scratch;
    }
    QByteArray digest = fileDigest(*content.bytes);
    if (cache_ && cache_->digest == digest) return cache_->read;
    cache_.reset();
    Read parsed = parse(*content.bytes);
    parsed.fileSize = static_cast<std::size_t>(content.bytes->size());
    content.bytes.reset();
    cache_ = Cache{std::move(digest), std::move(parsed)};
    return cache_->read;
  }

  Read readRecords() const {
    Read scratch;
    return keptRead(scratch);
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

  // Runs one change under the file's lock: the stored records `dropped` leaves out, then those
  // `added` gives, become the new list. `onMissing` replaces the change when the file does not
  // exist (none: the change runs on an empty list and creates the file).
  template <class Dropped, class Added>
  void change(Dropped&& dropped, Added&& added, std::function<void()> onMissing = {}) {
    if (!file_.hasDirectory()) file_.refuse(QStringLiteral("there is no settings folder to keep it in"));
    std::vector<Record> pushed;
    std::map<int, ListListener<Record>> listeners;
    {
      std::lock_guard lock(file_.mutex());
      Read scratch;
      Read& current = keptRead(scratch);
      if (current.refusal) file_.refuse(*current.refusal);
      if (current.missing && onMissing) {
        onMissing();
        return;
      }
      const std::vector<Record> addedRecords = added();
      // First the text, one record at a time with no tree of the whole list, and the added
      // records as a read would give them: a list a read would refuse (too large, a template
      // past the steps it may hold) is refused here, the kept list still whole.
      std::vector<Json> addedMaps;
      std::size_t addedSize = 0;
      for (const Record& record : addedRecords) {
        addedMaps.push_back(record.toMap());
        addedSize += addedMaps.back().dump().size() + 1;
      }
      // Made in place: growing a text of tens of megabytes would hold it twice as it moves.
      PlanningJsonFile::ListText text(file_, current.fileSize + addedSize + 2);
      for (const Record& record : current.records)
        if (!dropped(record)) text.append(record.toMap());
      std::vector<Record> addedRead;
      std::optional<std::string> wrongForm;
      for (const Json& map : addedMaps) {
        text.append(map);
        if (wrongForm) continue;
        try {
          addedRead.push_back(Record::fromMap(map));
        } catch (const std::exception& e) {
          wrongForm = e.what();
        }
      }
      addedMaps.clear();
      QByteArray bytes = text.finish();
      const auto unchanged = [&](const std::string& why) {
        return PlanningFileError(file_.fileName().toStdString() + " was not changed: " + why);
      };
      if (wrongForm) throw unchanged(*wrongForm);
      // Then the kept records as a read of the file would give them (without reading it back),
      // each old one let go once its new one is made, so the list is never held twice; past
      // here a failure leaves nothing kept and the next read parses the file.
      std::vector<Record> old = std::move(current.records);
      cache_.reset();
      Read written;
      written.fileSize = static_cast<std::size_t>(bytes.size());
      written.records.reserve(old.size() + addedRead.size());
      for (Record& record : old) {
        if (dropped(record)) continue;
        try {
          written.records.push_back(Record::fromMap(std::exchange(record, Record{}).toMap()));
        } catch (const std::exception& e) {
          throw unchanged(e.what());
        }
      }
      old.clear();
      for (Record& record : addedRead) written.records.push_back(std::move(record));
      file_.writeAtomically(bytes);
      QByteArray digest = fileDigest(bytes);
      bytes = QByteArray();
      listeners = listenersNow();
      if (!listeners.empty()) pushed = written.records;
      cache_ = Cache{std::move(digest), std::move(written)};
    }
    for (const auto& [id, listener] : listeners) listener(pushed);
  }

  std::map<int, ListListener<Record>> listenersNow() {
    std::lock_guard lock(listenersMutex_);
    return listeners_;
  }

  struct Cache {
    QByteArray digest;  // of the file's bytes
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
