#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

#include "integrations/history_archives/export_archive.h"

namespace vadavuv::integrations::garmin {

struct GarminPathDiscoveryResult {
  QStringList fitDirectories;
  QStringList jsonDirectories;
};

// Finds the folders of a Garmin export (zip or folder) that hold FIT files and the JSON files
// the import reads, unpacking the archives it meets into the run's scratch folder. Archive
// entries refused on the way are added to `refusals`.
class GarminPathDiscovery {
 public:
  // `wanted`: the file names the run reads (ExtractOptions::wanted); the others are not unpacked,
  // and a folder counts as holding the FIT or JSON files left packed as if they were there.
  GarminPathDiscovery(history::ScratchFolder& scratch, const history::ExportImportLimits& limits,
                      std::vector<history::Refusal>& refusals, const std::atomic<bool>* cancel = nullptr,
                      std::function<bool(const QString& fileName)> wanted = {});

  // Throws history::ExportImportError with the user's message when the path is not a zip or a
  // folder, an archive cannot be unpacked, or nothing usable is found.
  GarminPathDiscoveryResult discoverFitFilePaths(const QString& path, const std::function<void(double)>& onProgress = {});

 private:
  struct Found {
    QStringList fit;
    QStringList json;
  };
  Found discoverInDirectory(const QString& folder, int archiveDepth, int folderDepth);
  QStringList processUploadedFilesDirectory(const QString& folder, int archiveDepth);
  void collectFitFolders(const QString& folder, int archiveDepth, int folderDepth, QStringList& out);
  // Unpacks each archive lying directly in the folder; the folders they went to, in name order.
  QStringList extractAllZipsInDirectory(const QString& folder, int archiveDepth);
  QString extract(const QString& zipPath, const std::function<void(double)>& onProgress);
  bool holdsFitFiles(const QString& folder) const;
  bool holdsRelevantJsonFiles(const QString& folder) const;

  history::ScratchFolder& scratch_;
  const history::ExportImportLimits& limits_;
  std::vector<history::Refusal>& refusals_;
  const std::atomic<bool>* cancel_;
  history::ExtractionBudget budget_;
  history::FolderWalkGuard walk_;
  std::function<bool(const QString&)> wanted_;
  // The folders (absolute and clean) of the files left packed.
  QSet<QString> packedFit_, packedJson_;
};

bool directoryContainsFitFiles(const QString& folder);
bool directoryContainsRelevantJsonFiles(const QString& folder);
bool isRelevantGarminJsonName(const QString& fileName);

}  // namespace vadavuv::integrations::garmin
