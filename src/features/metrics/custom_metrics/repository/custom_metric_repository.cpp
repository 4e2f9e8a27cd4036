/*
 * Keeps the list of custom metrics in one of two stores: a JSON file or a single preference text.
 * Both work on the whole list: read it, change it in memory, write it back, then publish it to the
 * listeners. Names carry the custom prefix in memory and are bare in storage. In the file store,
 * readLocked() leaves its findings in members (raw entries, missing ids, unreadable content) and
 * writeLocked() acts on them, so every write must follow a read under the same lock. Publishing
 * happens after that lock is released.
 */
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"

#include "utils/stored_file_writer.h"
#include "utils/stored_json_file.h"
#include "utils/name_validation.h"
#include "utils/storage_folder.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUuid>

namespace vadavuv::metrics {

// The increment comes first, so ids start at 1 and 0 stays free to mean "not subscribed", as
// CustomMetricsNotifier uses it.
int AbstractCustomMetricRepository::subscribe(Listener listener) {
  const int id = ++nextListener_;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void AbstractCustomMetricRepository::unsubscribe(int id) { listeners_.erase(id); }

void AbstractCustomMetricRepository::publish(const std::vector<CustomMetric>& metrics) {
  const auto copy = listeners_;  // a listener may unsubscribe
  for (const auto& [id, listener] : copy) listener(metrics);
}

void validateCustomMetricName(const QString& name) {
  NameValidation::validateUrlSafeName(withoutCustomPrefix(name), QStringLiteral("Metric name"));
}

namespace {

// The one lock of a file, whichever store instance asks ("custom_metrics.json" has two).
std::shared_ptr<QMutex> customMetricsFileLock(const QString& path) {
  // Guards only the map below and is held just for the lookup; the returned mutex is locked later
  // by the repository.
  static QMutex registryLock;
  // Weak pointers let a file's mutex go away with the last repository that holds it. An expired
  // entry locks to null and is replaced by a new mutex.
  static std::map<QString, std::weak_ptr<QMutex>> locks;
  QMutexLocker guard(&registryLock);
  // The absolute path is the key, so a relative and an absolute spelling of the same path get the
  // same mutex.
  const QString key = QFileInfo(path).absoluteFilePath();
  std::shared_ptr<QMutex> lock = locks[key].lock();
  if (!lock) {
    lock = std::make_shared<QMutex>();
    locks[key] = lock;
  }
  return lock;
}

// An id for an entry stored without one: the same at every read of the same file.
QString derivedId(std::size_t index, const Json& item) {
  // The position is part of the seed, so two identical entries at 0 and 1 ("0:{...}" and
  // "1:{...}") still get different ids. Changing the seed or the namespace UUID would change the
  // id of every entry that has none stored yet.
  const QByteArray seed = QByteArray::number(qulonglong(index)) + ':' + QByteArray::fromStdString(item.dump());
  return QUuid::createUuidV5(QUuid(QStringLiteral("{6f1c9d1e-5b0a-4f7e-9c36-2d8e7a4b1c55}")), seed)
      .toString(QUuid::WithoutBraces);
}

}  // namespace

LocalCustomMetricRepository::LocalCustomMetricRepository(QString directory)
    : directory_(std::move(directory)),
      mutex_(customMetricsFileLock(directory_ + QLatin1Char('/') + QString::fromLatin1(kFileName))) {}

LocalCustomMetricRepository::~LocalCustomMetricRepository() = default;

QString LocalCustomMetricRepository::filePath() const {
  return directory_ + QLatin1Char('/') + QString::fromLatin1(kFileName);
}

QString LocalCustomMetricRepository::problem() const {
  QMutexLocker lock(mutex_.get());
  return problem_;
}

// The caller must hold mutex_, which is not recursive. The findings of the previous read are reset
// first, but problem_ is not: deleteCustomMetric() and replaceCustomMetrics() read again after
// writing, and a reset would wipe the repair message just set.
std::vector<CustomMetric> LocalCustomMetricRepository::readLocked() {
  unreadable_ = false;
  stored_.clear();
  missingIds_ = 0;
  prefixedNames_ = 0;
  std::vector<CustomMetric> out;
  try {
    const std::optional<Json> doc = readStoredJsonFile(filePath());
    // No document is an empty list, not an error: unreadable_ stays false and the next write has
    // no unreadable content to put aside.
    if (!doc) return {};
    if (!doc->is_array()) throw std::runtime_error("it does not hold a list");
    std::size_t index = 0;
    for (const Json& item : *doc) {
      CustomMetric m = CustomMetric::fromMap(item);
      if (m.id.isEmpty()) {
        // Derived from the raw item, before the name gets its prefix, so the id depends only on
        // what is stored.
        m.id = derivedId(index, item);
        ++missingIds_;
      }
      if (!isStoredCustomMetricName(m.name)) ++prefixedNames_;
      m.name = addCustomPrefix(m.name);
      // The raw entry is remembered so that writeLocked() can carry over keys that CustomMetric
      // does not model.
      if (item.is_object()) stored_[m.id] = item;
      out.push_back(std::move(m));
      ++index;
    }
  } catch (const std::exception& e) {
    // One entry that throws makes the whole list unreadable. The metrics parsed so far are dropped
    // too, so callers never take a partial list for the full one.
    unreadable_ = true;
    stored_.clear();
    problem_ = QStringLiteral("custom_metrics.json could not be read (%1); it is kept as it is until the next change.")
                   .arg(QString::fromUtf8(e.what()));
    getLogger().warning(QStringLiteral("Custom metrics file could not be read"), QString::fromUtf8(e.what()));
    return {};
  }
  return out;
}

void LocalCustomMetricRepository::keepBeforeRepairLocked() {
  const QString kept = keepDatedCopy(filePath(), QStringLiteral("before-repair"),
                                     "custom_metrics.json needs a repair and could not be kept aside first; nothing was written");
  // With two entries lacking ids and one prefixed name, the text reads "2 entries given ids, 1
  // names stored bare". The counts go in here because they are cleared below.
  problem_ = QStringLiteral("custom_metrics.json was repaired (%1 entries given ids, %2 names stored bare); the "
                            "previous file is kept as %3.")
                 .arg(missingIds_)
                 .arg(prefixedNames_)
                 .arg(QFileInfo(kept).fileName());
  getLogger().warning(problem_);
  missingIds_ = 0;
  prefixedNames_ = 0;
}

void LocalCustomMetricRepository::keepUnreadableLocked() {
  const QString kept = keepDatedCopy(filePath(), QStringLiteral("unreadable"),
                                     "custom_metrics.json could not be read and could not be kept aside; nothing was written");
  // Replaces the message set by readLocked(), which said that the file stays as it is until the
  // next change; that change is now happening.
  problem_ = QStringLiteral("custom_metrics.json could not be read; its content was kept as %1.")
                 .arg(QFileInfo(kept).fileName());
  unreadable_ = false;
}

// Needs the state left by readLocked() under the same lock. With cleanNames, each character
// outside letters, digits, "_" and "-" becomes "_", so the bare name "my metric" is stored as
// "my_metric".
void LocalCustomMetricRepository::writeLocked(const std::vector<CustomMetric>& metrics, bool cleanNames) {
  static const QRegularExpression bad(QStringLiteral("[^a-zA-Z0-9_-]"));
  Json list = Json::array();
  for (const auto& m : metrics) {
    QString bare = stripCustomPrefix(m.name);
    if (cleanNames) bare.replace(bad, QStringLiteral("_"));
    const Json known = m.copyWith(std::nullopt, bare).toMap();
    // Keys this version does not know stay in the entry as they were stored.
    const auto stored = stored_.find(m.id);
    if (stored == stored_.end()) {
      list.push_back(known);
      continue;
    }
    Json entry = stored->second;
    // Known keys overwrite the stored ones and the rest survive: a stored {"name":"a","x":1} whose
    // metric is now called "b" is written as {"name":"b","x":1}.
    for (auto it = known.begin(); it != known.end(); ++it) entry[it.key()] = it.value();
    list.push_back(std::move(entry));
  }
  // What the reader would refuse is not written, and nothing is kept aside for it.
  QByteArray bytes;
  try {
    bytes = storableJsonText(list);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(kFileName) + " was not changed: " + e.what());
  }
  // The copies have to be made before writeStoredFile() below, which replaces the content they
  // preserve.
  if (unreadable_) keepUnreadableLocked();
  if ((missingIds_ > 0 || prefixedNames_ > 0) && QFileInfo::exists(filePath())) keepBeforeRepairLocked();
  if (QString why; !makeFolderInStorage(directory_, &why)) throw std::runtime_error(why.toStdString());
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw std::runtime_error("cannot write " + filePath().toStdString() + ": " + written.error().toStdString());
}

std::vector<CustomMetric> LocalCustomMetricRepository::getCustomMetrics() {
  QMutexLocker lock(mutex_.get());
  return readLocked();
}

// The name is checked before the lock is taken, so an invalid one throws with the file untouched.
// The stored metric is appended, so an updated metric moves to the end of the list.
void LocalCustomMetricRepository::storeReplacing(const CustomMetric& given,
                                                 const std::function<bool(const CustomMetric&)>& replaced) {
  CustomMetric metric = given;
  if (metric.id.isEmpty()) metric.id = Uuid().v4();
  validateCustomMetricName(metric.name);
  std::vector<CustomMetric> list;
  {
    QMutexLocker lock(mutex_.get());
    list = readLocked();
    // The predicate sees names with their prefix, because readLocked() has added it.
    std::erase_if(list, replaced);
    metric.name = addCustomPrefix(metric.name);
    list.push_back(metric);
    writeLocked(list);
  }
  // Runs outside the lock: a listener that calls getCustomMetrics() on this thread would otherwise
  // wait forever on the mutex.
  publish(list);
}

void LocalCustomMetricRepository::saveCustomMetric(const CustomMetric& metric) {
  // A metric without an id gets one first, so it replaces nothing.
  const QString id = metric.id;
  storeReplacing(metric, [id](const CustomMetric& m) { return !id.isEmpty() && m.id == id; });
}

void LocalCustomMetricRepository::updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric) {
  // If nothing matches oldMetric, newMetric is simply added. Unmodelled keys carry over only when
  // newMetric keeps the old id, since writeLocked() looks them up by the id being written.
  storeReplacing(newMetric, [&oldMetric](const CustomMetric& m) {
    return oldMetric.id.isEmpty() ? m.name == oldMetric.name : m.id == oldMetric.id;
  });
}

void LocalCustomMetricRepository::deleteCustomMetric(const CustomMetric& metric) {
  std::vector<CustomMetric> list;
  {
    QMutexLocker lock(mutex_.get());
    // Without a file there is nothing to delete, so none is created and no listener is called.
    if (!QFileInfo::exists(filePath())) return;
    list = readLocked();
    std::erase_if(list, [&](const CustomMetric& m) {
      return metric.id.isEmpty() ? m.name == metric.name : m.id == metric.id;
    });
    writeLocked(list, true);
    // The write may have changed names through cleanNames, so the list is read again and listeners
    // get the names as stored.
    list = readLocked();
  }
  publish(list);
}

void LocalCustomMetricRepository::replaceCustomMetrics(const std::vector<CustomMetric>& metrics) {
  // All names are checked before anything is read or written, so one invalid name leaves the whole
  // stored list as it was.
  for (const auto& m : metrics) validateCustomMetricName(m.name);
  std::vector<CustomMetric> list;
  {
    QMutexLocker lock(mutex_.get());
    // Called for its side effects, not its result: it fills stored_ and the repair state that
    // writeLocked() needs.
    readLocked();
    writeLocked(metrics);
    list = readLocked();
  }
  publish(list);
}

SharedPrefsCustomMetricRepository::SharedPrefsCustomMetricRepository(ReadText read, WriteText write)
    : read_(std::move(read)), write_(std::move(write)) {}

// A missing reader, blank text, a value that is not an array and any parse error all give an empty
// list; an error halfway drops the entries already parsed.
std::vector<CustomMetric> SharedPrefsCustomMetricRepository::getCustomMetrics() {
  std::vector<CustomMetric> out;
  try {
    const QString text = read_ ? read_() : QString();
    if (text.trimmed().isEmpty()) return out;
    const Json array = Json::parse(text.toStdString());
    if (!array.is_array()) return out;
    for (const Json& entry : array) {
      CustomMetric m = CustomMetric::fromMap(entry);
      m.name = addCustomPrefix(m.name);
      out.push_back(std::move(m));
    }
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

void SharedPrefsCustomMetricRepository::writeAndPublish(const std::vector<CustomMetric>& metrics) {
  Json array = Json::array();
  for (CustomMetric m : metrics) {
    m.name = stripCustomPrefix(m.name);
    array.push_back(m.toMap());
  }
  try {
    if (write_) write_(QString::fromStdString(array.dump()));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to store the custom metrics in the preferences"), QString::fromUtf8(e.what()));
  }
  // Publishes what the store now holds, not what was meant to be written, so after a failed write
  // the listeners get the old list.
  publish(getCustomMetrics());
}

void SharedPrefsCustomMetricRepository::saveCustomMetric(const CustomMetric& given) {
  CustomMetric metric = given;
  if (metric.id.isEmpty()) metric.id = Uuid().v4();
  validateCustomMetricName(metric.name);
  metric.name = addCustomPrefix(metric.name);
  auto list = getCustomMetrics();
  // A freshly generated id matches nothing, so a metric that came without an id is added and
  // replaces none.
  std::erase_if(list, [&](const CustomMetric& m) { return m.id == metric.id; });
  list.push_back(metric);
  writeAndPublish(list);
}

void SharedPrefsCustomMetricRepository::updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& given) {
  CustomMetric metric = given;
  if (metric.id.isEmpty()) metric.id = Uuid().v4();
  validateCustomMetricName(metric.name);
  metric.name = addCustomPrefix(metric.name);
  auto list = getCustomMetrics();
  std::erase_if(list, [&](const CustomMetric& m) {
    // The listed names are prefixed, so the old name needs the prefix as well: "pace" has to be
    // compared as "custom.pace".
    return oldMetric.id.isEmpty() ? m.name == addCustomPrefix(oldMetric.name) : m.id == oldMetric.id;
  });
  list.push_back(metric);
  writeAndPublish(list);
}

void SharedPrefsCustomMetricRepository::deleteCustomMetric(const CustomMetric& metric) {
  auto list = getCustomMetrics();
  // Without an id the match is by name and removes every entry with that name.
  std::erase_if(list, [&](const CustomMetric& m) {
    return metric.id.isEmpty() ? m.name == addCustomPrefix(metric.name) : m.id == metric.id;
  });
  writeAndPublish(list);
}

void SharedPrefsCustomMetricRepository::replaceCustomMetrics(const std::vector<CustomMetric>& metrics) {
  std::vector<CustomMetric> list;
  for (CustomMetric m : metrics) {
    // This store derives no ids when reading, so an entry written without one could not be found
    // by id later.
    if (m.id.isEmpty()) m.id = Uuid().v4();
    m.name = addCustomPrefix(m.name);
    list.push_back(std::move(m));
  }
  writeAndPublish(list);
}

}  // namespace vadavuv::metrics
