/*
 * Stores each dashboard as a JSON file named by its id in the "dashboards" folder under the
 * settings directory. Loading also repairs: it reads the files, settles which id each one keeps,
 * rewrites or renames those whose ids changed, and only then builds the dashboards, so a load can
 * write to disk. Files it cannot read stay untouched and become notices. Public operations check
 * ids before building a path from them and hold one mutex while they touch files, so loads, saves
 * and deletes do not interleave. Writes go through a temporary file that replaces the old one on
 * commit.
 */
#include "features/dashboard/data/native_dashboard_repository.h"

#include "utils/storage_folder.h"
#include "utils/stored_file_writer.h"
#include "utils/json_reader.h"
#include "utils/stored_json_file.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace vadavuv::dashboard {
namespace {

struct ListedFiles {
  bool ok = true;
  QString error;
  QStringList paths;
};

// The ".json" files directly in `folder` (upper-case extensions are not dashboards).
ListedFiles listJsonFiles(const QString& folder) {
  ListedFiles out;
  const QFileInfo info(folder);
  // Checked up front because QDir gives an empty list for a folder it cannot read, which would
  // look like having no dashboards.
  if (!info.isDir() || !info.isReadable()) {
    out.ok = false;
    out.error = QStringLiteral("cannot read the folder ") + folder;
    return out;
  }
  const QDir dir(folder);
  // Hidden and system entries are listed as well, so an odd file is reported by the load instead
  // of being passed over. The name order matters: it decides which of two files competing for an
  // id comes first.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (entry.fileName().endsWith(QLatin1String(".json"), Qt::CaseSensitive)) out.paths << entry.filePath();
  }
  return out;
}

// Never a pipe or a device (the folder's listing holds them too), never past the bound.
QByteArray readWhole(const QString& path) {
  auto read = readRegularFile(path, kMaxStoredDashboardBytes, FileLinks::withinFolder);
  if (read.isFailure()) throw std::runtime_error("cannot read: " + read.error().toStdString());
  // A read that succeeds without a value counts as empty text, which the load skips and a delete
  // refuses as unreadable.
  return read.value().value_or(QByteArray());
}

QString storedDashboardSizeText() {
  return QStringLiteral("%1 MB").arg(kMaxStoredDashboardBytes / (1024 * 1024));
}

// The document of a stored file, read within the limits; throws DashboardFormatError.
Json decodeStoredDashboard(const QByteArray& text) {
  // The size limit is the one a save is held to, so a file written here is not refused for its
  // size later.
  auto read = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                       JsonLimits{kDefaultJsonLimits.maxDepth, static_cast<std::size_t>(kMaxStoredDashboardBytes)});
  if (read.isFailure()) throw DashboardFormatError("the file is " + read.error().message);
  if (!read.value().is_object()) throw DashboardFormatError("the file does not hold a JSON object");
  return std::move(read.value());
}

QString refusedFileNotice(const QString& path, const QString& reason) {
  return QStringLiteral("The dashboard file \"%1\" could not be read (%2) and was kept as it is.")
      .arg(QFileInfo(path).fileName(), reason);
}

// Gives every widget without an id of its own (none, not a text, or one an earlier widget has)
// a new one; true when one changed.
bool giveRepeatedWidgetIdsNewOnes(Json& document) {
  // With the widget ids "a", "a" and "", the first keeps "a" and the other two get new ids.
  // Entries that are no objects are left for the reader to report.
  const auto list = document.find("widgets");
  if (list == document.end() || !list->is_array()) return false;
  bool changed = false;
  std::set<std::string> seen;
  for (Json& widget : *list) {
    if (!widget.is_object()) continue;
    const auto id = widget.find("id");
    // The insert both tests and records the id: it fails when an earlier widget has it. It stands
    // last so that only usable ids are recorded.
    if (id != widget.end() && id->is_string() && !id->get_ref<const std::string&>().empty() &&
        seen.insert(id->get<std::string>()).second) {
      continue;
    }
    std::string fresh = Uuid().v4().toStdString();
    seen.insert(fresh);
    widget["id"] = std::move(fresh);
    changed = true;
  }
  return changed;
}

}  // namespace

// Checks only the grouping of hex digits, in either case, not the UUID version. It decides whether
// a stored id may be kept on load; saving and deleting ask only for a safe file name.
bool isUuidText(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(text).hasMatch();
}

// An empty answer means the id can be used as a file name. Two dots are refused anywhere, so
// "a..b" fails as well.
QString unsafeDashboardIdReason(const QString& id) {
  if (id.isEmpty()) return QStringLiteral("The dashboard has no id.");
  if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
    return QStringLiteral("The dashboard id \"%1\" holds a path separator.").arg(id);
  if (id.contains(QLatin1String(".."))) return QStringLiteral("The dashboard id \"%1\" holds \"..\".").arg(id);
  for (const QChar c : id) {
    if (c.category() == QChar::Other_Control) return QStringLiteral("The dashboard id holds a control character.");
  }
  return {};
}

// Without an id source, random UUIDs are used. The hook before a replace may stay empty and is
// then skipped.
NativeDashboardRepository::NativeDashboardRepository(QString baseDirectory, std::function<QString()> newId,
                                                     BeforeReplace beforeReplace)
    : base_(std::move(baseDirectory)), newId_(std::move(newId)), beforeReplace_(std::move(beforeReplace)) {
  if (!newId_) newId_ = [] { return Uuid().v4(); };
}

QString NativeDashboardRepository::dashboardsFolder() const { return base_ + QStringLiteral("/dashboards"); }

QString NativeDashboardRepository::dashboardFilePath(const QString& id) const {
  return base_ + QStringLiteral("/dashboards/") + id + QStringLiteral(".json");
}

std::vector<Dashboard> NativeDashboardRepository::loadDashboards() { return loadDashboardsWithNotices().dashboards; }

DashboardLoad NativeDashboardRepository::loadDashboardsWithNotices() {
  std::lock_guard lock(mutex_);
  if (base_.isEmpty()) return {};
  // Takes no lock itself, so it must be called with the mutex held.
  return loadLocked();
}

// Goes through a full load, with its repairs and its sorting, so among equal names the first in
// the sorted list wins. The name is compared with its case.
std::optional<Dashboard> NativeDashboardRepository::getDashboardByName(const QString& name) {
  for (Dashboard& dashboard : loadDashboards()) {
    if (dashboard.name == name) return std::move(dashboard);
  }
  return std::nullopt;
}

void NativeDashboardRepository::saveSingleDashboard(const Dashboard& dashboard) {
  // Runs before the id goes into a path, since a separator in it could lead out of the folder.
  if (const QString reason = unsafeDashboardIdReason(dashboard.id); !reason.isEmpty())
    throw DashboardIdError(reason.toStdString());
  std::lock_guard lock(mutex_);
  // Without a settings directory the folder would land at the file system's root.
  if (base_.isEmpty()) throw std::runtime_error("there is no settings directory to store dashboards in");
  const QString folder = dashboardsFolder();
  if (QString why; !makeFolderInStorage(folder, &why)) throw std::runtime_error(why.toStdString());
  // The document is built and measured in full before the file is touched, so a dashboard that is
  // too deep or too large leaves the stored one as it was.
  const Json document = dashboard.toMap();
  // A file the next load would refuse is never written.
  if (!jsonDepthWithin(document, kDefaultJsonLimits.maxDepth))
    throw std::runtime_error("the dashboard is nested deeper than " + std::to_string(kDefaultJsonLimits.maxDepth) + " levels");
  const QByteArray bytes = QByteArray::fromStdString(document.dump());
  if (bytes.size() > kMaxStoredDashboardBytes)
    throw std::runtime_error("the dashboard is larger than " + storedDashboardSizeText().toStdString());
  writeFile(dashboardFilePath(dashboard.id), bytes);
}

// Each dashboard is saved under its own lock, so those before a failure stay saved and another
// thread may get in between two of them.
void NativeDashboardRepository::saveDashboards(const std::vector<Dashboard>& dashboards) {
  for (const auto& dashboard : dashboards) saveSingleDashboard(dashboard);
}

bool NativeDashboardRepository::deleteDashboard(const QString& id) {
  if (const QString reason = unsafeDashboardIdReason(id); !reason.isEmpty()) throw DashboardIdError(reason.toStdString());
  std::lock_guard lock(mutex_);
  if (base_.isEmpty()) return false;
  const QString path = dashboardFilePath(id);
  // Nothing to delete is no error; false also covers a removal that failed, which is logged below.
  if (!QFileInfo::exists(path)) return false;
  // Only the file of this very dashboard goes: it is read first, and kept when it holds
  // anything else (another dashboard, or nothing readable).
  QString holds;
  try {
    if (QFileInfo(path).size() > kMaxStoredDashboardBytes) throw DashboardFormatError("the file is too large");
    const Json document = decodeStoredDashboard(readWhole(path));
    const auto stored = document.find("id");
    if (stored != document.end() && stored->is_string()) holds = QString::fromStdString(stored->get<std::string>());
  } catch (const std::exception& e) {
    throw std::runtime_error("the file " + path.toStdString() + " cannot be read (" + e.what() + "); it was kept");
  }
  // A missing id, or one that is not a text, leaves this empty. The wanted id cannot be empty
  // here, so such a file is kept too.
  if (holds != id) throw std::runtime_error("the file " + path.toStdString() + " holds another dashboard; it was kept");
  QFile file(path);
  if (!file.remove()) {
    getLogger().error(QStringLiteral("Failed to delete dashboard ") + id, file.errorString());
    return false;
  }
  return true;
}

// Writes the bytes aside, calls the hook, then commits. Until the commit the old file stays in
// place, so a failure in an earlier step loses nothing.
void NativeDashboardRepository::writeFile(const QString& path, const QByteArray& bytes) const {
  StoredFileWriter file(path);
  if (!file.open() || !file.write(bytes))
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.error().toStdString());
  if (beforeReplace_) beforeReplace_(path);  // a throw discards the temporary file, the old one stays
  if (!file.commit())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.error().toStdString());
}

// One parsed file on its way through the load. An empty storedId stands for an id that is missing
// or not a text, and changed means the document differs from what is on disk.
struct NativeDashboardRepository::ReadFile {
  QString path;
  Json document;
  QString storedId;
  bool changed = false;
};

// Works in three passes over the files: read and check, assign ids, then store and build. The ids
// must all be settled before the first write, or a moved file could land on one that has yet to
// claim its name.
DashboardLoad NativeDashboardRepository::loadLocked() {
  DashboardLoad out;
  if (QFileInfo::exists(base_ + QStringLiteral("/dashboard.json"))) {
    getLogger().warning(QStringLiteral(
        "Legacy dashboard.json detected and skipped by v2 hard cut. Only VadavuvWidgetSpecV2 payloads are supported."));
  }
  const QString folder = dashboardsFolder();
  if (!QFileInfo(folder).isDir()) return out;
  const ListedFiles files = listJsonFiles(folder);
  if (!files.ok) {
    getLogger().error(QStringLiteral("Failed to list dashboards"), files.error);
    out.notices.push_back(QStringLiteral("The dashboards could not be read: ") + files.error + QStringLiteral("."));
    return out;
  }
  const auto refuse = [&out](const QString& path, const QString& reason) {
    getLogger().error(QStringLiteral("Failed to load dashboard from ") + path, reason);
    out.notices.push_back(refusedFileNotice(path, reason));
  };

  // Every file is read and parsed once, here.
  std::vector<ReadFile> read;
  std::set<QString> fileIds;
  for (const QString& path : files.paths) {
    const QString baseName = QFileInfo(path).completeBaseName();
    // Recorded before any check, so even a refused or empty file reserves its name and no other
    // dashboard is later written over it.
    fileIds.insert(baseName);
    if (QFileInfo(path).size() > kMaxStoredDashboardBytes) {
      refuse(path, QStringLiteral("larger than ") + storedDashboardSizeText());
      continue;
    }
    QByteArray text;
    try {
      text = readWhole(path);
    } catch (const std::exception& e) {
      refuse(path, errorText(e));
      continue;
    }
    // An empty file is passed over without a notice, though its name stays reserved.
    if (text.isEmpty()) continue;
    ReadFile file{path, {}, {}, false};
    try {
      file.document = decodeStoredDashboard(text);
      // A document with neither a name nor an id is no dashboard of this version.
      if (!file.document.contains("name") && !file.document.contains("id"))
        throw DashboardFormatError("the file holds no dashboard (no name and no id)");
    } catch (const std::exception& e) {
      if (!isUuidText(baseName)) {
        getLogger().warning(QStringLiteral("Skipping legacy dashboard file ") + path +
                            QStringLiteral(": only VadavuvWidgetSpecV2 dashboards are supported."));
      }
      refuse(path, errorText(e));
      continue;
    }
    const auto id = file.document.find("id");
    if (id != file.document.end() && id->is_string()) file.storedId = QString::fromStdString(id->get<std::string>());
    // Only an id that is present can be refused here; a missing one passes and gets a new id
    // below.
    if (const QString reason = unsafeDashboardIdReason(file.storedId); !file.storedId.isEmpty() && !reason.isEmpty()) {
      refuse(path, reason);
      continue;
    }
    file.changed = giveRepeatedWidgetIdsNewOnes(file.document);
    read.push_back(std::move(file));
  }

  // A file named by its id keeps it; then, in name order, a file keeps its id while no other
  // file is named by it or holds it already; every other one gets a new id.
  std::set<QString> owned;
  std::vector<QString> finalIds(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    // If U.json and X.json both hold the id U, U.json takes it in this pass whatever the listing
    // order, and X.json gets a new id in the next one.
    const QString& id = read[i].storedId;
    if (isUuidText(id) && QFileInfo(read[i].path).completeBaseName() == id && owned.insert(id).second) finalIds[i] = id;
  }
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!finalIds[i].isEmpty()) continue;
    const QString& id = read[i].storedId;
    // With no U.json in the folder, X.json holding U keeps that id and is moved to U.json. If
    // U.json exists but was refused, U counts as taken and X.json gets a new id.
    if (isUuidText(id) && !owned.count(id) && !fileIds.count(id)) {
      finalIds[i] = id;
    } else {
      QString fresh = newId_();
      // The id source may return something empty, taken or unsafe; later tries use random UUIDs,
      // so a source that repeats itself cannot loop here forever.
      while (fresh.isEmpty() || owned.count(fresh) || fileIds.count(fresh) || !unsafeDashboardIdReason(fresh).isEmpty())
        fresh = Uuid().v4();
      finalIds[i] = fresh;
      if (!id.isEmpty() && !isUuidText(id)) {
        getLogger().warning(QStringLiteral("Dashboard id ") + id + QStringLiteral(" is no UUID; stored as ") +
                            dashboardFilePath(fresh));
      }
    }
    // Claimed at once, so a later file with the same stored id sees it as taken.
    owned.insert(finalIds[i]);
  }

  for (std::size_t i = 0; i < read.size(); ++i) {
    ReadFile& file = read[i];
    const QString target = dashboardFilePath(finalIds[i]);
    if (finalIds[i] != file.storedId) {
      file.document["id"] = finalIds[i].toStdString();
      file.changed = true;
    }
    // A file with sound ids under its own name is not written at all, so loading an orderly folder
    // leaves the files alone.
    if (file.changed || target != file.path) {
      // Only the ids change; every other field stays as it was, read or not.
      try {
        writeFile(target, QByteArray::fromStdString(file.document.dump()));
        // The new file is complete before the old one goes, so a failure between the two steps
        // leaves a copy on disk.
        if (target != file.path && !QFile::remove(file.path)) {
          QFile::remove(target);  // two copies would be listed twice
          throw std::runtime_error("the old file cannot be removed");
        }
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Failed to store dashboard file ") + file.path + QStringLiteral(" as ") + target,
                          errorText(e));
        out.notices.push_back(
            QStringLiteral("The dashboard file \"%1\" could not be stored under its id (%2) and was kept as it is.")
                .arg(QFileInfo(file.path).fileName(), errorText(e)));
        // A file that could not move stays out of the list; one that only kept its repeated
        // widget ids is shown with the new ones.
        if (target != file.path) continue;
      }
    }
    std::vector<QString> leftOut;
    // Built from the document in memory, so it shows the new ids. The lenient reader throws only
    // for a value that is no object, and decoding has already turned those away.
    Dashboard dashboard = Dashboard::fromMap(file.document, &leftOut);
    if (!leftOut.empty()) {
      QStringList parts(leftOut.begin(), leftOut.end());
      getLogger().warning(QStringLiteral("Dashboard ") + target + QStringLiteral(" loaded without ") + parts.join(QStringLiteral(", ")));
      out.notices.push_back(QStringLiteral("The dashboard \"%1\" was loaded without what could not be read: %2.")
                                .arg(dashboard.name, parts.join(QStringLiteral(", "))));
    }
    out.dashboards.push_back(std::move(dashboard));
  }
  // The stable sort keeps names that differ only in case in the order their files were listed.
  std::stable_sort(out.dashboards.begin(), out.dashboards.end(),
                   [](const Dashboard& a, const Dashboard& b) { return a.name.toLower() < b.name.toLower(); });
  return out;
}

}  // namespace vadavuv::dashboard
