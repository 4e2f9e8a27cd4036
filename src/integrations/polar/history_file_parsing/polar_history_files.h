#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

#include "integrations/history_archives/export_archive.h"
#include "utils/json.h"

namespace vadavuv::integrations::polar {

// The kinds of file in a Polar account export, told from the file name (case-sensitive).
enum class PolarHistoryFileType { activity, trainingSession, hr247, sleepResult, sleepScore, ppiSamples, nightlyRecovery, unknown };

QString polarHistoryFileTypeName(PolarHistoryFileType type);
PolarHistoryFileType getFileType(const QString& fileName);

struct PolarPathDiscoveryResult {
  QStringList jsonDirectories;  // each once, sorted
  std::vector<QString> leftPacked;  // the zip's entries not unpacked, as their paths would be
};

// The folders of a Polar export (zip or folder) that directly hold JSON files; a chosen zip is
// unpacked into the run's scratch folder first, but for the entries whose file name `wanted`
// refuses (ExtractOptions::wanted). Throws history::ExportImportError for a path that is neither
// ("Unsupported path type: file for <path>").
PolarPathDiscoveryResult discoverJsonFilePaths(const QString& path, history::ScratchFolder& scratch,
                                               const history::ExportImportLimits& limits,
                                               std::vector<history::Refusal>& refusals,
                                               const std::atomic<bool>* cancel = nullptr,
                                               std::function<bool(const QString& fileName)> wanted = {});

// An export holds its JSON files itself; archives inside the chosen one are not read. One that
// holds no export files but archives nested past limits.maxArchiveDepth (the chosen archive is
// level 1) is refused with history::ExportImportError naming the deepest entry by its path inside
// the chosen archive ("a.zip/b.zip/c.zip") and the limit. Only the archives' archive entries are
// unpacked, into `scratch`, within the limits.
void refuseArchivesNestedTooDeep(const QString& zipPath, history::ScratchFolder& scratch,
                                 const history::ExportImportLimits& limits, const std::atomic<bool>* cancel = nullptr);

// The 36-character lower-case identifier before ".json" at the end of the name, else the name up
// to its first ".".
QString extractIdFromFilePath(const QString& path);
// A JSON number or numeric text as a real; 0 for anything else, NaN and infinities.
double parseNumeric(const Json* value);

}  // namespace vadavuv::integrations::polar
