/*
 * Merges the JSON configuration files of a source folder into a target folder, or just counts the
 * differences when no writing is asked for. process walks the configuration kinds in a fixed order
 * and gives each to a helper for dashboards (one file per record), list files, saved views or
 * single-object files. Each helper reads both sides into ConfigRecord values, counts the records
 * that differ, picks the winners and sends them through writeVerified to the target. A failure is
 * thrown at once, so it ends the pass and later kinds are not touched. No state is held between
 * calls.
 */
#include "app_settings/storage_transition/storage_transition_config_merge_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/stored_file_writer.h"
#include "utils/stored_json_file.h"
#include "utils/versioning/version_merge.h"
#include "utils/versioning/versionable.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vadavuv::settings {
namespace {

std::runtime_error failure(const QString& text) { return std::runtime_error(text.toStdString()); }

// One record of a configuration file, kept as its JSON object so no field is lost in the move.
struct ConfigRecord : Versionable {
  Json map;
  // Parsed from the object by recordOf; the three overrides below answer from it.
  VersionFields version;
  // Empty for the other kinds, and also when a session's value is missing or is not a readable
  // date.
  std::optional<DateTime> secondary;  // planned sessions: "modifiedDate"
  // Set by readDashboards alone; dashboardFileName falls back on it when the id cannot name a
  // file.
  QString fileName;                   // dashboards: the file it came from

  std::optional<QString> fileVersion() const override { return version.fileVersion; }
  std::optional<DateTime> updatedAt() const override { return version.updatedAt; }
  std::optional<DateTime> createdAt() const override { return version.createdAt; }
};

// Key order plays no part in whether two records differ.
std::string canonical(const Json& value) { return nlohmann::json::parse(value.dump()).dump(); }

// Text is used as it is and a number by its JSON text, so the id "7" and the id 7 give the same
// key. A missing, null or otherwise typed field gives the record's own content behind a \x01
// prefix, which sets it apart from ordinary ids; two keyless records with equal content therefore
// share a key.
QString keyOf(const Json& map, const char* field) {
  const auto it = map.find(field);
  if (it != map.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it != map.end() && it->is_number()) return QString::fromStdString(it->dump());
  // Without a key a record stands for itself, so it is kept beside the others.
  return QStringLiteral("\x01") + QString::fromStdString(canonical(map));
}

// A missing field, a value that is not text and text that is no date all give none, so a bad date
// here weakens a comparison instead of stopping the merge, unlike the version fields read in
// recordOf.
std::optional<DateTime> dateField(const Json& map, const char* field) {
  const auto it = map.find(field);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  return DateTime::tryParse(QString::fromStdString(it->get<std::string>()));
}

QString join(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// The file's text; none when it is missing or holds only white space.
std::optional<QByteArray> readText(const QString& path) {
  // As the stores read them: never a pipe or a device, never past their limit.
  auto read = readRegularFile(path, static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::withinFolder);
  // Treating a failed read as an empty side would let the merge go on and write the target without
  // that side's records, so it has to stop here.
  if (read.isFailure()) throw failure(path + QStringLiteral(" could not be read: ") + read.error());
  if (!read.value() || read.value()->trimmed().isEmpty()) return std::nullopt;
  return std::move(*read.value());
}

Json decode(const QByteArray& text, const QString& path) {
  auto doc = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  if (doc.isFailure()) throw failure(path + QStringLiteral(" is not valid JSON: ") + QString::fromStdString(doc.error().message));
  return std::move(doc.value());
}

ConfigRecord recordOf(const Json& map, const QString& path, bool plannedSession) {
  ConfigRecord r;
  r.map = map;
  // The parser is given the object alone; catching here adds the path, so the message names the
  // file.
  try {
    r.version = Versionable::parseVersion(map);
  } catch (const std::exception& e) {
    throw failure(path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
  if (plannedSession) r.secondary = dateField(map, "modifiedDate");
  return r;
}

// A missing or blank file and JSON whose root is not an array all give an empty list, and elements
// that are not objects are passed over. Text that does not parse throws from decode.
std::vector<ConfigRecord> readList(const QString& path, bool plannedSession) {
  std::vector<ConfigRecord> out;
  const auto text = readText(path);
  if (!text) return out;
  const Json json = decode(*text, path);
  if (!json.is_array()) return out;
  for (const Json& element : json) {
    if (element.is_object()) out.push_back(recordOf(element, path, plannedSession));
  }
  return out;
}

// None stands for "this side has no copy", which mergeSingleton uses to pick the other side
// without comparing dates.
std::optional<ConfigRecord> readItem(const QString& path) {
  const auto text = readText(path);
  if (!text) return std::nullopt;
  const Json json = decode(*text, path);
  if (!json.is_object()) return std::nullopt;
  return recordOf(json, path, false);
}

// Keys on both sides whose (last) records differ.
int conflicts(const std::vector<ConfigRecord>& source, const std::vector<ConfigRecord>& target, const char* key) {
  // With source ids 1 and 2 and target ids 2 and 3, just id 2 can count, and it does so if its two
  // texts differ. A keyless record is keyed by its content, so it can meet nothing but an equal
  // record and adds nothing to the count.
  QHash<QString, std::string> a;
  for (const auto& r : source) a.insert(keyOf(r.map, key), canonical(r.map));
  QHash<QString, std::string> b;
  for (const auto& r : target) b.insert(keyOf(r.map, key), canonical(r.map));
  int count = 0;
  for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
    const auto other = b.constFind(it.key());
    if (other != b.constEnd() && *other != it.value()) ++count;
  }
  return count;
}

void writeVerified(const QString& path, const Json& value) {
  // A merge the store's reader would refuse (two files near the limit) is not written.
  QByteArray text;
  try {
    text = storableJsonText(value);
  } catch (const std::exception& e) {
    throw failure(path + QStringLiteral(" was not merged: ") + QString::fromUtf8(e.what()));
  }
  StorageTransitionConfigMergeService::writeStringAtomically(path, text);
  // Catches a write that reported success but whose bytes are not what the file now holds. The
  // target has already been replaced at this point, so the exception reports the state and does
  // not undo it.
  QFile back(path);
  if (!back.open(QIODevice::ReadOnly) || back.readAll() != text) {
    throw failure(path + QStringLiteral(" did not read back as written"));
  }
}

Json arrayOf(const std::vector<ConfigRecord>& records) {
  Json array = Json::array();
  for (const auto& r : records) array.push_back(r.map);
  return array;
}

int mergeListFile(const QString& target, const QString& source, const QString& name, bool plannedSession, bool write) {
  const QString sourcePath = join(source, name);
  const QString targetPath = join(target, name);
  const auto local = readList(sourcePath, plannedSession);
  const auto cloud = readList(targetPath, plannedSession);
  // Both lists were read before any write, so the count describes the target as it was before the
  // merge, and analysis and merge report the same number for the same files.
  const int count = conflicts(local, cloud, "id");
  if (write) {
    SecondaryTimestamp<ConfigRecord> secondary;
    if (plannedSession) secondary = [](const ConfigRecord& r) { return r.secondary; };
    // The argument order matters: the source goes in as the local side, the one preferLocal refers
    // to.
    const auto merged = mergeVersionedCollectionsByKey(
        local, cloud, [](const ConfigRecord& r) { return keyOf(r.map, "id"); }, MissingVersionResolution::preferLocal,
        secondary);
    // Written even when nothing differs; with no records on either side the target gets an empty
    // array.
    writeVerified(targetPath, arrayOf(merged));
  }
  return count;
}

// A folder that does not exist counts as one without dashboards. Names are read in sorted order,
// so the same folder gives the same record order each time.
std::vector<ConfigRecord> readDashboards(const QString& folder) {
  std::vector<ConfigRecord> out;
  const QDir dir(folder);
  if (!dir.exists()) return out;
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    const QString path = dir.filePath(name);
    const auto text = readText(path);
    if (!text) continue;
    const Json json = decode(*text, path);
    // Stricter than the list files: a blank file is skipped, but JSON of another shape stops the
    // pass before any dashboard is written.
    if (!json.is_object()) throw failure(path + QStringLiteral(" does not hold a dashboard"));
    ConfigRecord r = recordOf(json, path, false);
    r.fileName = name;
    out.push_back(std::move(r));
  }
  return out;
}

// "<id>.json" when the id is a plain file name; otherwise the name the dashboard came with, so an
// id can never lead the write out of the folder.
QString dashboardFileName(const ConfigRecord& r) {
  // The first character may not be a dot and no slash is allowed, so "..", ".x" and "a/b" fail,
  // while "run-1.v2" passes and becomes "run-1.v2.json".
  static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
  const auto it = r.map.find("id");
  if (it != r.map.end() && it->is_string()) {
    const QString id = QString::fromStdString(it->get<std::string>());
    if (safe.match(id).hasMatch()) return id + QStringLiteral(".json");
  }
  // Missing, numeric and unsuitable ids end here, with the bare name from the directory listing.
  return r.fileName;
}

int mergeDashboards(const QString& target, const QString& source, bool write) {
  const QString targetFolder = join(target, QStringLiteral("dashboards"));
  const auto local = readDashboards(join(source, QStringLiteral("dashboards")));
  const auto cloud = readDashboards(targetFolder);
  const int count = conflicts(local, cloud, "id");
  if (write) {
    if (!QDir().mkpath(targetFolder)) throw failure(targetFolder + QStringLiteral(" could not be created"));
    // No missing-version rule and no second date are passed, so the merge function's own defaults
    // apply, unlike in mergeListFile.
    const auto merged =
        mergeVersionedCollectionsByKey(local, cloud, [](const ConfigRecord& r) { return keyOf(r.map, "id"); });
    // Each dashboard is written and checked by itself: if the third fails, the first two stay
    // written and the rest are left as they were.
    for (const auto& r : merged) writeVerified(join(targetFolder, dashboardFileName(r)), r.map);
  }
  return count;
}

// Views are matched by "name" instead of "id", and the winner is chosen here from "updatedAt"
// without the shared version merge. The result lists the source's views in their order, followed
// by those the target alone has.
int mergeSavedViews(const QString& target, const QString& source, bool write) {
  const QString name = QStringLiteral("saved_views.json");
  const QString targetPath = join(target, name);
  const auto local = readList(join(source, name), false);
  const auto cloud = readList(targetPath, false);
  const int count = conflicts(local, cloud, "name");
  if (write) {
    // Holds pointers into cloud, which is const and outlives the map, so they stay valid. The
    // first target view of a name is the one compared.
    QHash<QString, const ConfigRecord*> cloudByName;
    for (const auto& r : cloud) {
      const QString key = keyOf(r.map, "name");
      if (!cloudByName.contains(key)) cloudByName.insert(key, &r);
    }
    std::vector<ConfigRecord> merged;
    QHash<QString, std::size_t> position;
    for (const auto& r : local) {
      const QString key = keyOf(r.map, "name");
      const ConfigRecord* chosen = &r;
      if (const auto it = cloudByName.constFind(key); it != cloudByName.constEnd()) {
        const auto cu = dateField((*it)->map, "updatedAt");
        const auto lu = dateField(r.map, "updatedAt");
        // The target wins only with a date on both sides and a strictly later one: 10:05 against
        // 10:00 replaces the source's view, while equal times or a missing date keep it.
        if (cu && lu && cu->isAfter(*lu)) chosen = *it;
      }
      // A name repeated in the source keeps its first place but takes the later record: A, B, A
      // gives two entries, with the third record's choice at index 0.
      if (const auto at = position.constFind(key); at != position.constEnd()) merged[*at] = *chosen;
      else {
        position.insert(key, merged.size());
        merged.push_back(*chosen);
      }
    }
    for (const auto& r : cloud) {
      const QString key = keyOf(r.map, "name");
      // Names added in this loop are recorded too, so a name repeated in the target alone is added
      // once.
      if (!position.contains(key)) {
        position.insert(key, merged.size());
        merged.push_back(r);
      }
    }
    writeVerified(targetPath, arrayOf(merged));
  }
  return count;
}

int mergeSingleton(const QString& target, const QString& source, const QString& relative, bool write) {
  const QString targetPath = join(target, relative);
  const auto local = readItem(join(source, relative));
  const auto cloud = readItem(targetPath);
  // With no copy on either side no file is created, unlike the lists, which get an empty array.
  if (!local && !cloud) return 0;
  int count = 0;
  // Points into one of the two optionals above, so both must live until the write below.
  const ConfigRecord* chosen = local ? &*local : &*cloud;
  if (local && cloud) {
    count = canonical(local->map) != canonical(cloud->map) ? 1 : 0;
    const auto lu = local->updatedAt();
    const auto cu = cloud->updatedAt();
    bool cloudNewer = false;
    // Creation dates are looked at only when an update date is missing on at least one side. Equal
    // dates, or no pair of dates to compare, leave cloudNewer false and the source's copy is
    // chosen.
    if (lu && cu) cloudNewer = cu->isAfter(*lu);
    else if (local->createdAt() && cloud->createdAt()) cloudNewer = cloud->createdAt()->isAfter(*local->createdAt());
    chosen = cloudNewer ? &*cloud : &*local;
  }
  if (write) writeVerified(targetPath, chosen->map);
  return count;
}

bool renameFile(const QString& from, const QString& to) { return QFile::rename(from, to); }

}  // namespace

void StorageTransitionConfigMergeService::writeStringAtomically(const QString& path, const QByteArray& text) {
  const QFileInfo info(path);
  // Needed for targets in a subfolder, such as "settings/athlete_settings.json", when that folder
  // does not exist yet.
  if (!QDir().mkpath(info.absolutePath())) throw failure(info.absolutePath() + QStringLiteral(" could not be created"));
  const QString temporary = path + QStringLiteral(".tmp");
  const QString backup = path + QStringLiteral(".bak");
  // What an interrupted earlier write left.
  if (!QFileInfo::exists(path) && QFileInfo::exists(backup)) {
    // Done before the new write, so that if the write fails the earlier content is back under its
    // own name.
    if (!renameFile(backup, path)) throw failure(backup + QStringLiteral(" could not be put back"));
  } else if (QFileInfo::exists(path) && QFileInfo::exists(backup)) {
    // With both present, the file under its own name is the one that counts and the backup is a
    // leftover.
    QFile::remove(backup);
  }
  // What an earlier version's interrupted write left; anything else under that name (a folder)
  // is not ours to remove, and the write stops rather than go on beside it.
  if (QFileInfo::exists(temporary) && !QFile::remove(temporary)) throw failure(temporary + QStringLiteral(" is in the way"));
  // The writer returns its failure as a value; it becomes an exception here, the form in which
  // callers of this class expect it.
  if (const auto written = writeStoredFile(path, text); written.isFailure())
    throw failure(path + QStringLiteral(" could not be written: ") + written.error());
}

// Analysis and merge both run through here and differ in the write flag alone, so a new kind added
// here is covered by both.
StorageTransitionConfigMergeResult StorageTransitionConfigMergeService::process(const QString& target,
                                                                              const QString& source, bool write) const {
  StorageTransitionConfigMergeResult result;
  for (const auto type : allStorageTransitionConfigTypes()) {
    int count = 0;
    // There is no default branch: a kind without a case would be reported with a count of 0 and
    // not be merged.
    switch (type) {
      case StorageTransitionConfigType::dashboards: count = mergeDashboards(target, source, write); break;
      case StorageTransitionConfigType::customMetrics:
        count = mergeListFile(target, source, QStringLiteral("custom_metrics.json"), false, write);
        break;
      case StorageTransitionConfigType::filters:
        count = mergeListFile(target, source, QStringLiteral("saved_filters.json"), false, write);
        break;
      case StorageTransitionConfigType::customScripts:
        count = mergeListFile(target, source, QStringLiteral("custom_scripts.json"), false, write);
        break;
      case StorageTransitionConfigType::trainingTemplates:
        count = mergeListFile(target, source, QStringLiteral("training_session_templates.json"), false, write);
        break;
      case StorageTransitionConfigType::plannedSessions:
        // The one list that also compares "modifiedDate", hence the true.
        count = mergeListFile(target, source, QStringLiteral("planned_training_sessions.json"), true, write);
        break;
      case StorageTransitionConfigType::savedViews: count = mergeSavedViews(target, source, write); break;
      case StorageTransitionConfigType::athleteSettings:
        count = mergeSingleton(target, source, QStringLiteral("settings/athlete_settings.json"), write);
        break;
      case StorageTransitionConfigType::planningSettings:
        count = mergeSingleton(target, source, QStringLiteral("settings/planning_settings.json"), write);
        break;
    }
    // Added after the kind was handled, also when its count is 0. If a later kind throws, the
    // caller gets no summaries at all.
    result.summaries.push_back({type, count});
  }
  return result;
}

StorageTransitionConfigMergeResult StorageTransitionConfigMergeService::analyze(const QString& target,
                                                                              const QString& source) const {
  return process(target, source, false);
}

StorageTransitionConfigMergeResult StorageTransitionConfigMergeService::mergeLocalIntoICloud(
    const QString& target, const QString& source) const {
  return process(target, source, true);
}

}  // namespace vadavuv::settings
