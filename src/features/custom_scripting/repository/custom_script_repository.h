#pragma once

#include "features/custom_scripting/model/custom_script_record.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vadavuv::metrics {
class AbstractCustomMetricRepository;
}

namespace vadavuv::custom_scripting {

// "custom_scripts.json" in the settings directory: one compact JSON array, read through the
// bounded reader (64 levels, 64 MiB). A read never writes. Every change is a read, a change and
// an atomic replace, one at a time (one lock per file for the whole process). A file that cannot
// be read lists as empty and is kept beside it under a dated name before the next write; an entry
// that cannot be read is written back as it was, never dropped. problem() tells both. Names that are not URL-safe are
// made so at the next change, the rest of each entry kept as stored and the file as it was kept
// under a dated name first.
// What the last read of the file left out, for the page to say before a save replaces anything.
struct ScriptsFileProblem {
  QString refusal;        // the whole file: "it is nested deeper than 64 levels"; empty when read
  int skippedEntries = 0;  // entries not listed (kept in the file as they are)
  QString skippedReason;   // the first one's
  QString keptCopy;        // the path a save kept a refused file under (".unreadable-<date and time>")
  bool operator==(const ScriptsFileProblem&) const = default;
};

class FileCustomScriptRepository : public metrics::AbstractCustomScriptRepository {
 public:
  using Listener = std::function<void(const std::vector<CustomVadavuvScript>&)>;

  FileCustomScriptRepository(QString directory, std::shared_ptr<metrics::AbstractCustomMetricRepository> customMetrics);

  static constexpr const char* kFileName = "custom_scripts.json";
  QString filePath() const;

  // In file order, names as stored.
  std::vector<CustomVadavuvScript> getScripts() override;
  // Stores the script under its name (a new one with a new id, an existing one in its place with
  // its id and time-out) and makes the custom metrics of its result variables anew. Throws
  // std::invalid_argument for a bad name and std::runtime_error when the file cannot be written.
  CustomVadavuvScript saveScript(const QString& name, const QString& script, ScriptType type, const QStringList& usedMetrics,
                                 const std::vector<ui::VadavuvQueryableMetric>& resultVariables,
                                 const std::optional<QStringList>& preCalculatedMetrics = std::nullopt);
  // Removes every script with the id and its custom metrics; nothing when the file is absent.
  void deleteScript(const QString& id);

  // What the last read or save left out or kept aside; none when the file was read whole.
  std::optional<ScriptsFileProblem> problem() const;

  // Listeners get the whole list after every save and delete through this instance.
  int subscribe(Listener listener);
  void unsubscribe(int id);

 private:
  struct Stored;
  Stored readLocked() const;
  // Makes every stored name URL-safe in `stored`, after keeping the file under a dated name.
  void repairNamesLocked(Stored& stored) const;
  void writeLocked(const std::vector<Json>& entries, bool keepUnreadable);
  void createMetrics(const CustomVadavuvScript& script) const;
  void deleteMetrics(const QString& scriptId) const;
  void notify();

  QString directory_;
  std::shared_ptr<metrics::AbstractCustomMetricRepository> customMetrics_;
  std::shared_ptr<std::mutex> fileMutex_;
  mutable ScriptsFileProblem problem_;  // under the file's lock
  std::mutex listenersMutex_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 0;
};

}  // namespace vadavuv::custom_scripting
