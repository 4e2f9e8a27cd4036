/*
 * Keeps the scripts as a JSON list in one file and keeps the custom metrics made from their
 * results in step with it. A change reads the file afresh, edits the entries and writes the list
 * back under one mutex, which the methods ending in Locked expect to be held already. Entries that
 * cannot be read as scripts are carried along raw, so a save does not drop them. Metric updates
 * and listener calls run after that mutex is released, because notifying reads the file again and
 * takes the same mutex.
 */
#include "features/custom_scripting/repository/custom_script_repository.h"

#include "features/metrics/custom_metrics/custom_metric.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "utils/stored_file_writer.h"
#include "utils/uuid.h"
#include "utils/name_validation.h"
#include "utils/storage_folder.h"
#include "utils/stored_json_file.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace vadavuv::custom_scripting {

namespace {

// Repositories opened on the same path share one mutex, so their read and write cycles cannot
// interleave within the process. The map holds weak pointers: the mutex goes with its last
// repository, and the next request for that path fills the slot again.
std::shared_ptr<std::mutex> mutexFor(const QString& path) {
  static std::mutex guard;
  static std::map<QString, std::weak_ptr<std::mutex>> byPath;
  std::lock_guard lock(guard);
  auto& slot = byPath[QFileInfo(path).absoluteFilePath()];
  auto m = slot.lock();
  if (!m) {
    m = std::make_shared<std::mutex>();
    slot = m;
  }
  return m;
}

}  // namespace

// The file as read: every entry as stored, and the script each readable entry holds.
struct FileCustomScriptRepository::Stored {
  bool exists = false;
  // Set when the file as a whole could not be read as a list, not for a single bad entry. The
  // entries are then empty, so a write would replace content nobody has read.
  bool unreadable = false;
  // Index i means the same entry in both vectors, so they must grow together; an entry that is no
  // valid script has nullopt beside it.
  std::vector<Json> entries;
  std::vector<std::optional<CustomVadavuvScript>> scripts;
};

// The mutex is looked up through filePath(), which reads directory_, so directory_ must be
// declared before fileMutex_ in the class. The metric repository may be null; scripts are then
// stored without metrics.
FileCustomScriptRepository::FileCustomScriptRepository(QString directory,
                                                       std::shared_ptr<metrics::AbstractCustomMetricRepository> customMetrics)
    : directory_(std::move(directory)), customMetrics_(std::move(customMetrics)), fileMutex_(mutexFor(filePath())) {}

QString FileCustomScriptRepository::filePath() const { return directory_ + QLatin1Char('/') + QLatin1String(kFileName); }

// Needs the file mutex held. Besides returning the content it resets problem_ to describe this
// read, although the method is const.
FileCustomScriptRepository::Stored FileCustomScriptRepository::readLocked() const {
  Stored out;
  out.exists = QFileInfo::exists(filePath());
  // The name of the kept copy outlives the reset: a save is followed at once by the read in
  // notify(), which would otherwise wipe it before anyone could ask for it.
  const QString keptCopy = problem_.keptCopy;
  problem_ = ScriptsFileProblem{};
  problem_.keptCopy = keptCopy;
  const auto refuse = [&](const QString& reason) {
    getLogger().error(QStringLiteral("Error loading custom scripts: ") + reason);
    out.unreadable = true;
    problem_.refusal = reason;
    return out;
  };
  std::optional<Json> list;
  try {
    list = readStoredJsonFile(filePath());
  } catch (const std::exception& e) {
    return refuse(QString::fromUtf8(e.what()));
  }
  if (!list) return out;
  if (!list->is_array()) return refuse(QStringLiteral("it does not hold a list"));
  for (Json& entry : *list) {
    try {
      out.scripts.push_back(scriptFromMap(entry));
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Skipping invalid script entry: ") + QString::fromUtf8(e.what()));
      // The placeholder keeps the indices aligned with the entries.
      out.scripts.push_back(std::nullopt);
      // The library's own words name its internals; the page says what they mean.
      const bool wrongType = dynamic_cast<const nlohmann::json::exception*>(&e) != nullptr;
      // Counts each skipped entry but keeps the reason of the first: three bad entries give a
      // count of 3 and one text.
      if (problem_.skippedEntries++ == 0)
        problem_.skippedReason = wrongType ? QStringLiteral("an entry holds a value of the wrong type") : QString::fromUtf8(e.what());
    }
    // Moved only after parsing, which still needs the entry's content.
    out.entries.push_back(std::move(entry));
  }
  return out;
}

// Changes the entries in memory only; the caller must write them afterwards. The copy is taken
// here because the file on disk still holds the old names, and not at all when no name needed
// repair. Plain reads through getScripts() return names as stored.
void FileCustomScriptRepository::repairNamesLocked(Stored& stored) const {
  int repaired = 0;
  for (std::size_t i = 0; i < stored.scripts.size(); ++i) {
    auto& script = stored.scripts[i];
    if (!script || isUrlSafeScriptName(script->name)) continue;
    script->name = sanitizedScriptName(script->name);
    // Only the name changes: the keys this version does not know stay as stored.
    stored.entries[i]["name"] = script->name.toStdString();
    ++repaired;
  }
  if (repaired == 0) return;
  const QString kept = keepDatedCopy(filePath(), QStringLiteral("before-repair"),
                                     "custom_scripts.json needs a repair and could not be kept aside first; nothing was written");
  getLogger().warning(QStringLiteral("custom_scripts.json was repaired (%1 names made URL-safe); the previous file is kept as %2.")
                          .arg(repaired)
                          .arg(QFileInfo(kept).fileName()));
}

// Needs the file mutex held. The text is built before the disk is touched, and an unreadable file
// is copied aside before the write replaces it.
void FileCustomScriptRepository::writeLocked(const std::vector<Json>& entries, bool keepUnreadable) {
  Json list = Json::array();
  for (const Json& e : entries) list.push_back(e);
  // What the reader would refuse is not written (the file, readable or not, stays as it is).
  QByteArray bytes;
  try {
    bytes = storableJsonText(list);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(kFileName) + " was not changed: " + e.what());
  }
  QString kept;
  if (keepUnreadable)
    kept = keepDatedCopy(filePath(), QStringLiteral("unreadable"),
                         "custom_scripts.json could not be read and could not be kept aside; nothing was written");
  if (QString why; !makeFolderInStorage(directory_, &why)) throw std::runtime_error(why.toStdString());
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw std::runtime_error("cannot write " + filePath().toStdString() + ": " + written.error().toStdString());
  // Recorded only once the write has succeeded, so a failed write does not announce a copy.
  if (!kept.isEmpty()) problem_.keptCopy = kept;
}

// Reports what this object's latest read found; it does not read the file itself.
std::optional<ScriptsFileProblem> FileCustomScriptRepository::problem() const {
  std::lock_guard lock(*fileMutex_);
  if (problem_ == ScriptsFileProblem{}) return std::nullopt;
  return problem_;
}

std::vector<CustomVadavuvScript> FileCustomScriptRepository::getScripts() {
  std::lock_guard lock(*fileMutex_);
  const Stored stored = readLocked();
  std::vector<CustomVadavuvScript> out;
  for (const auto& script : stored.scripts)
    if (script) out.push_back(*script);
  return out;
}

// The name is the key: saving under a stored name replaces that script in place under its old id,
// and a new name is appended with a new id. If the write throws, metrics and listeners have not
// been touched yet.
CustomVadavuvScript FileCustomScriptRepository::saveScript(const QString& name, const QString& script, ScriptType type,
                                                           const QStringList& usedMetrics,
                                                           const std::vector<ui::VadavuvQueryableMetric>& resultVariables,
                                                           const std::optional<QStringList>& preCalculatedMetrics) {
  if (name.trimmed().isEmpty()) throw std::invalid_argument("Script name cannot be empty");
  NameValidation::validateUrlSafeName(name, QStringLiteral("Script name"));
  CustomVadavuvScript record;
  record.name = name;
  record.script = script;
  record.scriptType = type;
  record.usedMetrics = usedMetrics;
  record.resultMetrics = resultVariables;
  record.resultQueryableVariables = resultKeysOf(resultVariables);
  record.preCalculatedMetrics = preCalculatedMetrics;
  std::optional<QString> replacedId;
  {
    std::lock_guard lock(*fileMutex_);
    // Read again inside the lock, so changes made through another repository on this file are not
    // overwritten.
    Stored stored = readLocked();
    repairNamesLocked(stored);
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < stored.scripts.size(); ++i) {
      // Compared after the repair, so saving "my_run" replaces a script stored as "my run". The
      // first match wins.
      if (stored.scripts[i] && stored.scripts[i]->name == name) {
        at = i;
        break;
      }
    }
    if (at) {
      // The id must stay, since the metrics of the earlier save are found by it.
      record.id = stored.scripts[*at]->id;
      // A time-out set in the file survives a save from the editor.
      record.executionTimeoutSeconds = stored.scripts[*at]->executionTimeoutSeconds;
      stored.entries[*at] = scriptToMap(record);
      replacedId = record.id;
    } else {
      record.id = Uuid().v1();
      stored.entries.push_back(scriptToMap(record));
    }
    writeLocked(stored.entries, stored.unreadable);
  }
  // Must come before createMetrics(): the id is unchanged, so deleting afterwards would remove the
  // new metrics as well. It also clears metrics for results the script no longer declares.
  if (replacedId) deleteMetrics(*replacedId);
  createMetrics(record);
  notify();
  return record;
}

// Without a file this returns early, with no metrics removed, no file created and no listener
// called. An id that matches no script still leads to a write and a notification.
void FileCustomScriptRepository::deleteScript(const QString& id) {
  {
    std::lock_guard lock(*fileMutex_);
    if (!QFileInfo::exists(filePath())) return;
  }
  deleteMetrics(id);
  {
    std::lock_guard lock(*fileMutex_);
    Stored stored = readLocked();
    repairNamesLocked(stored);
    std::vector<Json> kept;
    for (std::size_t i = 0; i < stored.entries.size(); ++i) {
      // Drops every readable script with this id; entries that could not be read are kept.
      if (stored.scripts[i] && stored.scripts[i]->id == id) continue;
      kept.push_back(std::move(stored.entries[i]));
    }
    writeLocked(kept, stored.unreadable);
  }
  notify();
}

// Makes one metric per result variable. The script is already stored by now, so a failure is
// logged rather than thrown, and the remaining variables still get their metrics.
void FileCustomScriptRepository::createMetrics(const CustomVadavuvScript& script) const {
  if (!customMetrics_) return;
  for (const auto& variable : script.resultMetrics) {
    metrics::CustomMetric m;
    m.id = Uuid().v4();
    m.name = resultMetricName(variable.variable);
    // The expression is the metric's own name: the variable "steps" gives "custom.steps" for both.
    m.expression = m.name;
    m.variables = script.usedMetrics;
    m.type = metrics::CustomMetricType::script;
    m.scriptId = script.id;
    try {
      customMetrics_->saveCustomMetric(m);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error creating custom metric for script result variable %1: %2")
                         .arg(variable.variable, QString::fromUtf8(e.what())));
    }
  }
}

// Type and script id must both match, so metrics of other types stay. The first failure ends the
// loop and is logged, not thrown.
void FileCustomScriptRepository::deleteMetrics(const QString& scriptId) const {
  if (!customMetrics_) return;
  try {
    for (const auto& m : customMetrics_->getCustomMetrics()) {
      if (m.type == metrics::CustomMetricType::script && m.scriptId == scriptId) customMetrics_->deleteCustomMetric(m);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting custom metrics for script %1: %2").arg(scriptId, QString::fromUtf8(e.what())));
  }
}

int FileCustomScriptRepository::subscribe(Listener listener) {
  std::lock_guard lock(listenersMutex_);
  listeners_[nextListener_] = std::move(listener);
  // Returns the key just used and then advances, so an id is not handed out twice and a stale one
  // cannot remove a later listener.
  return nextListener_++;
}

// An unknown id is ignored. A notification already under way works on its own copy and may still
// call the listener after this returns.
void FileCustomScriptRepository::unsubscribe(int id) {
  std::lock_guard lock(listenersMutex_);
  listeners_.erase(id);
}

// Must be called without the file mutex, which getScripts() takes. Listeners run on the calling
// thread in order of subscription, from a copy, so that they may subscribe or unsubscribe without
// a deadlock.
void FileCustomScriptRepository::notify() {
  const auto scripts = getScripts();
  std::map<int, Listener> copy;
  {
    std::lock_guard lock(listenersMutex_);
    copy = listeners_;
  }
  for (const auto& [id, l] : copy) l(scripts);
}

}  // namespace vadavuv::custom_scripting
