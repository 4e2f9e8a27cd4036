/*
 * Finds the JSON folders of a chosen export and tells its files apart by name, with helpers that
 * read identifiers and numbers for the parsers. discoverJsonFilePaths unpacks a zip into scratch
 * space, or takes a folder in place, and then walks the tree from that root.
 * refuseArchivesNestedTooDeep is a separate pass that unpacks only inner archives, level by level,
 * and answers by throwing or returning. Both pass the caller's limits and cancel flag to the
 * extraction and use a FolderWalkGuard to decide whether a folder is entered.
 */
#include "integrations/polar/history_file_parsing/polar_history_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

#include "integrations/history_archives/export_texts.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::polar {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a new one that still lacks a name.
QString polarHistoryFileTypeName(PolarHistoryFileType type) {
  switch (type) {
    case PolarHistoryFileType::activity: return QStringLiteral("activity");
    case PolarHistoryFileType::trainingSession: return QStringLiteral("trainingSession");
    case PolarHistoryFileType::hr247: return QStringLiteral("hr247");
    case PolarHistoryFileType::sleepResult: return QStringLiteral("sleepResult");
    case PolarHistoryFileType::sleepScore: return QStringLiteral("sleepScore");
    case PolarHistoryFileType::ppiSamples: return QStringLiteral("ppiSamples");
    case PolarHistoryFileType::nightlyRecovery: return QStringLiteral("nightlyRecovery");
    case PolarHistoryFileType::unknown: break;
  }
  return QStringLiteral("unknown");
}

// Looks for the marker anywhere in the text and takes the first hit, so the order of the tests
// decides for a name with two markers: "activity-sleep_result.json" is an activity file. Pass the
// bare file name, because a folder called "activity-old" in a path would match as well.
PolarHistoryFileType getFileType(const QString& name) {
  if (name.contains(QLatin1String("activity-"))) return PolarHistoryFileType::activity;
  if (name.contains(QLatin1String("training-session-"))) return PolarHistoryFileType::trainingSession;
  if (name.contains(QLatin1String("247ohr_"))) return PolarHistoryFileType::hr247;
  if (name.contains(QLatin1String("sleep_result"))) return PolarHistoryFileType::sleepResult;
  if (name.contains(QLatin1String("sleep_score"))) return PolarHistoryFileType::sleepScore;
  if (name.contains(QLatin1String("ppi_samples")) || name.contains(QLatin1String("ppi-samples"))) return PolarHistoryFileType::ppiSamples;
  if (name.contains(QLatin1String("nightly_recovery")) || name.contains(QLatin1String("nightly-recovery"))) {
    return PolarHistoryFileType::nightlyRecovery;
  }
  return PolarHistoryFileType::unknown;
}

namespace {

// Records a folder at its first JSON file and stops looking through its files, then goes on into
// the subfolders whether or not it was recorded. When the guard refuses a folder, everything below
// it is left out too.
void walkForJson(const QString& folder, int depth, history::FolderWalkGuard& walk, QStringList& out) {
  if (!walk.enter(folder, depth)) return;
  for (const QString& file : history::listFiles(folder)) {
    if (file.toLower().endsWith(QLatin1String(".json"))) {
      if (!out.contains(folder)) {
        out << folder;
        LogManager::logger().debug(QStringLiteral("Found JSON directory: %1").arg(folder));
      }
      break;
    }
  }
  for (const QString& sub : history::listFolders(folder)) walkForJson(sub, depth + 1, walk, out);
}

bool isZipName(const QString& name) { return name.toLower().endsWith(QLatin1String(".zip")); }

// The archives below `folder` (all depths), as paths relative to it.
void archivesBelow(const QString& folder, const QString& relative, int depth, history::FolderWalkGuard& walk,
                   QStringList& out) {
  if (!walk.enter(folder, depth)) return;
  for (const QString& file : history::listFiles(folder)) {
    const QString name = QFileInfo(file).fileName();
    if (isZipName(name)) out << relative + name;
  }
  for (const QString& sub : history::listFolders(folder)) {
    // The slash is added here, so `relative` is either empty or ends in one and can be put
    // straight before a name: c.zip in subfolder b becomes "b/c.zip".
    archivesBelow(sub, relative + QFileInfo(sub).fileName() + QLatin1Char('/'), depth + 1, walk, out);
  }
}

// Carries what stays the same through the recursion. The references belong to the caller, so a
// probe must not outlive the call that made it. The budget is a member so that the archives of all
// levels are unpacked against the same one, rather than each starting with a fresh allowance.
struct NestingProbe {
  const QString& chosenName;
  history::ScratchFolder& scratch;
  const history::ExportImportLimits& limits;
  const std::atomic<bool>* cancel;
  history::ExtractionBudget budget;

  // `archive` lies at `level` (the chosen one at 1) and at `inside` in the chosen archive.
  void probe(const QString& archive, const QString& inside, int level) {
    const QString folder = scratch.newArchiveFolder();
    // Refusals and skipped names are collected only for this call and then dropped; the caller of
    // this pass learns of nesting through the exception alone.
    std::vector<history::Refusal> refusals;
    std::vector<QString> leftPacked;
    history::ExtractOptions options;
    options.limits = &limits;
    options.budget = &budget;
    options.refusals = &refusals;
    options.cancel = cancel;
    options.wanted = [](const QString& name) { return isZipName(name); };
    options.skipped = &leftPacked;
    history::extractZip(archive, folder, options);
    QStringList inner;
    history::FolderWalkGuard walk(limits.maxFolderDepth);
    archivesBelow(folder, QString(), 0, walk, inner);
    for (const QString& entry : inner) {
      // Cancelling ends the probe with a plain return, so a normal return after a cancel does not
      // show that the nesting is within the limit.
      if (cancel && cancel->load()) return;
      const QString path = inside.isEmpty() ? entry : inside + QLatin1Char('/') + entry;
      // Tested before the inner archive is opened. With a limit of 2, b.zip inside the chosen
      // archive is level 2 and is unpacked; c.zip inside it would be level 3 and is refused as
      // "b.zip/c.zip", beside the chosen archive's name.
      if (level + 1 > limits.maxArchiveDepth) {
        throw history::ExportImportError(history::englishText(l10n::IntegrationText::archiveNestedEntryTooDeep)
                                             .arg(chosenName, path)
                                             .arg(limits.maxArchiveDepth));
      }
      probe(QDir(folder).filePath(entry), path, level + 1);
    }
  }
};

}  // namespace

void refuseArchivesNestedTooDeep(const QString& zipPath, history::ScratchFolder& scratch,
                                 const history::ExportImportLimits& limits, const std::atomic<bool>* cancel) {
  const QString chosenName = QFileInfo(zipPath).fileName();
  NestingProbe probe{chosenName, scratch, limits, cancel, {}};
  probe.probe(zipPath, QString(), 1);
}

PolarPathDiscoveryResult discoverJsonFilePaths(const QString& path, history::ScratchFolder& scratch,
                                               const history::ExportImportLimits& limits,
                                               std::vector<history::Refusal>& refusals, const std::atomic<bool>* cancel,
                                               std::function<bool(const QString& fileName)> wanted) {
  auto& log = LogManager::logger();
  log.debug(QStringLiteral("Discovering JSON files from: %1").arg(path));
  const QFileInfo info(path);
  QString root;
  std::vector<QString> leftPacked;
  // The test for a real file comes first, so a folder whose name ends in ".zip" is handled as a
  // folder.
  if (info.isFile() && path.toLower().endsWith(QLatin1String(".zip"))) {
    log.debug(QStringLiteral("User selected ZIP file: %1").arg(path));
    root = scratch.newArchiveFolder();
    history::ExtractionBudget budget;
    history::ExtractOptions options;
    options.limits = &limits;
    options.budget = &budget;
    options.refusals = &refusals;
    options.cancel = cancel;
    options.wanted = std::move(wanted);
    options.skipped = &leftPacked;
    history::extractZip(path, root, options);
  } else if (info.isDir()) {
    log.debug(QStringLiteral("User selected directory: %1").arg(path));
    root = path;
  } else {
    // The message tells apart a file of another kind, something that exists but is neither file
    // nor folder, and a path that does not exist.
    const QString type = info.exists() ? (info.isFile() ? QStringLiteral("file") : QStringLiteral("other"))
                                       : QStringLiteral("notFound");
    throw history::ExportImportError(history::englishText(l10n::IntegrationText::archiveUnsupportedPath).arg(type, path));
  }
  QStringList folders;
  history::FolderWalkGuard walk(limits.maxFolderDepth);
  walkForJson(root, 0, walk, folders);
  folders.removeDuplicates();
  // Sorting makes the result independent of the order in which the folders were walked.
  folders.sort();
  log.info(QStringLiteral("Found %1 directories with JSON files").arg(folders.size()));
  return {folders, std::move(leftPacked)};
}

// The pattern is tied to the end of the name, so a prefix with dates or digits before the
// identifier does no harm. It accepts lower-case letters only, in the extension too. Without a
// match, "notes.v2.json" gives "notes", and a name without a dot is returned whole.
QString extractIdFromFilePath(const QString& path) {
  static const QRegularExpression idPattern(
      QStringLiteral("([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\\.json$"));
  const QString base = QFileInfo(path).fileName();
  const auto match = idPattern.match(base);
  if (match.hasMatch()) return match.captured(1);
  const int dot = base.indexOf(QLatin1Char('.'));
  return dot < 0 ? base : base.left(dot);
}

// Text is trimmed and read with a decimal point whatever the user's locale: " 7.5 " gives 7.5,
// "7,5" gives 0. Callers cannot tell a missing value from a real 0.
double parseNumeric(const Json* value) {
  if (!value || value->is_null()) return 0.0;
  double v = 0.0;
  if (value->is_number()) {
    v = value->get<double>();
  } else if (value->is_string()) {
    bool ok = false;
    v = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
    if (!ok) return 0.0;
  } else {
    return 0.0;
  }
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace vadavuv::integrations::polar
