/*
 * Searches a chosen zip or folder for the folders that hold FIT files or the JSON files the import
 * reads, unpacking archives on the way. discoverFitFilePaths picks the starting point and hands
 * over to a recursive search that goes no deeper once a folder has usable files; archives among
 * the uploaded files get a second recursion that carries on below such folders. Both unpack
 * through extract, which notes the folders of entries left packed, so an archive must be unpacked
 * before its folders are tested. Those notes, the extraction budget and the folder guard are
 * shared by the whole run.
 */
#include "integrations/garmin/history_file_parsing/garmin_path_discovery.h"

#include <QDir>
#include <QFileInfo>

#include "integrations/history_archives/export_texts.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::garmin {

namespace {

// Only the file's name is lowered, so the ending has to be passed in lower case.
bool anyFileEndsWith(const QString& folder, const QString& ending) {
  for (const QString& file : history::listFiles(folder)) {
    if (file.toLower().endsWith(ending)) return true;
  }
  return false;
}

}  // namespace

// The daily summary files need two tests because other text may stand between the two parts:
// "UDSFile_a_b.json" passes, "UDSFile_a.txt" does not.
bool isRelevantGarminJsonName(const QString& fileName) {
  const QString name = fileName.toLower();
  return name.contains(QLatin1String("heartratezones.json")) || name.contains(QLatin1String("powerzones.json")) ||
         name.contains(QLatin1String("sleepdata.json")) ||
         (name.contains(QLatin1String("udsfile")) && name.endsWith(QLatin1String(".json")));
}

bool directoryContainsFitFiles(const QString& folder) { return anyFileEndsWith(folder, QStringLiteral(".fit")); }

bool directoryContainsRelevantJsonFiles(const QString& folder) {
  for (const QString& file : history::listFiles(folder)) {
    if (isRelevantGarminJsonName(QFileInfo(file).fileName())) return true;
  }
  return false;
}

// Keeps references to the scratch folder, limits and refusals, and the bare cancel pointer, so all
// of them must outlive this object. A null cancel means the run cannot be cancelled.
GarminPathDiscovery::GarminPathDiscovery(history::ScratchFolder& scratch, const history::ExportImportLimits& limits,
                                         std::vector<history::Refusal>& refusals, const std::atomic<bool>* cancel,
                                         std::function<bool(const QString& fileName)> wanted)
    : scratch_(scratch), limits_(limits), refusals_(refusals), cancel_(cancel), walk_(limits.maxFolderDepth),
      wanted_(std::move(wanted)) {}

namespace {
// Gives one spelling per folder, so that paths noted while unpacking match those met in the walk:
// "/a/b/../c/" and "/a/c" both become "/a/c". Insertions and lookups in the packed sets must both
// go through it.
QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }
}  // namespace

bool GarminPathDiscovery::holdsFitFiles(const QString& folder) const {
  return directoryContainsFitFiles(folder) || (!packedFit_.isEmpty() && packedFit_.contains(cleanFolder(folder)));
}

bool GarminPathDiscovery::holdsRelevantJsonFiles(const QString& folder) const {
  return directoryContainsRelevantJsonFiles(folder) || (!packedJson_.isEmpty() && packedJson_.contains(cleanFolder(folder)));
}

QString GarminPathDiscovery::extract(const QString& zipPath, const std::function<void(double)>& onProgress) {
  const QString target = scratch_.newArchiveFolder();
  history::ExtractOptions options;
  options.limits = &limits_;
  // The same budget goes to every archive, so what one uses up counts against the next, nested
  // ones included.
  options.budget = &budget_;
  options.refusals = &refusals_;
  options.onProgress = onProgress;
  options.cancel = cancel_;
  options.wanted = wanted_;
  std::vector<QString> skipped;
  options.skipped = &skipped;
  history::extractZip(zipPath, target, options);
  // The entries left packed are not on disk for the folder tests to find, so their folders are
  // remembered here by kind.
  for (const QString& file : skipped) {
    const QFileInfo info(file);
    if (info.fileName().toLower().endsWith(QLatin1String(".fit"))) packedFit_.insert(cleanFolder(info.absolutePath()));
    else if (isRelevantGarminJsonName(info.fileName())) packedJson_.insert(cleanFolder(info.absolutePath()));
  }
  return target;
}

GarminPathDiscoveryResult GarminPathDiscovery::discoverFitFilePaths(const QString& path,
                                                                    const std::function<void(double)>& onProgress) {
  auto& log = LogManager::logger();
  const QFileInfo info(path);
  Found found;
  if (info.isFile()) {
    if (!path.toLower().endsWith(QLatin1String(".zip"))) {
      throw history::ExportImportError(
          history::englishText(l10n::IntegrationText::archiveNotAZip));
    }
    log.info(QStringLiteral("User selected a zip file, extracting..."));
    // A chosen zip already counts as archive level 1, while a chosen folder starts at 0. Progress
    // is reported for this outer archive only.
    found = discoverInDirectory(extract(path, onProgress), 1, 0);
  } else if (info.isDir()) {
    log.info(QStringLiteral("User selected a directory, discovering structure..."));
    found = discoverInDirectory(path, 0, 0);
  } else {
    throw history::ExportImportError(history::englishText(l10n::IntegrationText::archiveInvalidPath).arg(path));
  }
  // A cancel while unpacking is no failure: the run reports it as cancelled.
  if (cancel_ && cancel_->load()) return {};
  if (found.fit.isEmpty() && found.json.isEmpty()) {
    throw history::ExportImportError(
        history::englishText(l10n::IntegrationText::archiveNoGarminFiles));
  }
  log.info(QStringLiteral("Discovery complete: found %1 directories with FIT files, %2 directories with JSON files")
               .arg(found.fit.size())
               .arg(found.json.size()));
  return {found.fit, found.json};
}

GarminPathDiscovery::Found GarminPathDiscovery::discoverInDirectory(const QString& folder, int archiveDepth,
                                                                    int folderDepth) {
  auto& log = LogManager::logger();
  Found found;
  if (!QFileInfo(folder).isDir()) {
    log.warning(QStringLiteral("Directory does not exist: %1").arg(folder));
    return found;
  }
  if (!walk_.enter(folder, folderDepth)) return found;
  if (cancel_ && cancel_->load()) return found;
  const bool hasFit = holdsFitFiles(folder);
  const bool hasJson = holdsRelevantJsonFiles(folder);
  if (hasFit) found.fit << folder;
  if (hasJson) found.json << folder;
  // A hit ends the search of this branch: with FIT files directly in the folder, neither its
  // DI_CONNECT folder nor its other subfolders are looked at.
  if (hasFit || hasJson) return found;

  const QDir dir(folder);
  if (QFileInfo(dir.filePath(QStringLiteral("DI_CONNECT"))).isDir()) {
    log.debug(QStringLiteral("Found DI_CONNECT folder, checking for data..."));
    const QDir connect(dir.filePath(QStringLiteral("DI_CONNECT")));
    const QString uploaded = connect.filePath(QStringLiteral("DI-Connect-Uploaded-Files"));
    if (QFileInfo(uploaded).isDir()) found.fit << processUploadedFilesDirectory(uploaded, archiveDepth);
    for (const char* name : {"DI-Connect-Wellness", "DI-Connect-Aggregator"}) {
      const QString sub = connect.filePath(QString::fromLatin1(name));
      if (QFileInfo(sub).isDir() && holdsRelevantJsonFiles(sub)) found.json << sub;
    }
  }
  // Archives are tried only when the known layout gave nothing, and plain subfolders only when the
  // archives gave nothing either, so the costlier steps are skipped once something is found.
  if (found.fit.isEmpty() && found.json.isEmpty() && anyFileEndsWith(folder, QStringLiteral(".zip"))) {
    log.debug(QStringLiteral("Found zip files in directory, extracting..."));
    for (const QString& unpacked : extractAllZipsInDirectory(folder, archiveDepth)) {
      // An unpacked archive goes one archive level down, and its folder depth starts again from 0.
      // For a plain subfolder below it is the other way round: the archive level stays and the
      // folder depth grows.
      Found inner = discoverInDirectory(unpacked, archiveDepth + 1, 0);
      found.fit << inner.fit;
      found.json << inner.json;
    }
  }
  if (found.fit.isEmpty() && found.json.isEmpty()) {
    for (const QString& sub : history::listFolders(folder)) {
      Found inner = discoverInDirectory(sub, archiveDepth, folderDepth + 1);
      found.fit << inner.fit;
      found.json << inner.json;
    }
  }
  return found;
}

QStringList GarminPathDiscovery::extractAllZipsInDirectory(const QString& folder, int archiveDepth) {
  QStringList out;
  for (const QString& file : history::listFiles(folder)) {
    if (!file.toLower().endsWith(QLatin1String(".zip"))) continue;
    if (cancel_ && cancel_->load()) break;
    // Tested only once a zip is actually met, so a folder at the limit without archives passes.
    // With a limit of 2, a chosen zip is level 1, a zip inside it is level 2 and is unpacked, and
    // one inside that would be level 3 and throws.
    if (archiveDepth + 1 > limits_.maxArchiveDepth) {
      // Not a real export's shape: the whole import is refused rather than read in part.
      throw history::ExportImportError(
          history::englishText(l10n::IntegrationText::archiveNestedTooDeep)
              .arg(QFileInfo(file).fileName())
              .arg(limits_.maxArchiveDepth));
    }
    out << extract(file, {});
  }
  return out;
}

QStringList GarminPathDiscovery::processUploadedFilesDirectory(const QString& folder, int archiveDepth) {
  QStringList out;
  const QStringList unpacked = extractAllZipsInDirectory(folder, archiveDepth);
  // All archives of the folder are unpacked before the first is searched, and their folders gather
  // in one list.
  for (const QString& target : unpacked) collectFitFolders(target, archiveDepth + 1, 0, out);
  LogManager::logger().info(QStringLiteral("Processed %1 zip files from uploaded files directory").arg(unpacked.size()));
  return out;
}

// Every folder below an unpacked archive that holds FIT files, archives inside it unpacked in
// turn (within the nesting limit).
void GarminPathDiscovery::collectFitFolders(const QString& folder, int archiveDepth, int folderDepth, QStringList& out) {
  if (!QFileInfo(folder).isDir() || !walk_.enter(folder, folderDepth)) return;
  if (cancel_ && cancel_->load()) return;
  // Unlike discoverInDirectory, a hit does not end the descent: a folder is listed first, then
  // whatever its archives and subfolders hold. If both "x" and "x/y" have FIT files, both are
  // listed, in that order.
  if (holdsFitFiles(folder)) out << folder;
  for (const QString& unpacked : extractAllZipsInDirectory(folder, archiveDepth)) collectFitFolders(unpacked, archiveDepth + 1, 0, out);
  for (const QString& sub : history::listFolders(folder)) collectFitFolders(sub, archiveDepth, folderDepth + 1, out);
}


}  // namespace vadavuv::integrations::garmin
