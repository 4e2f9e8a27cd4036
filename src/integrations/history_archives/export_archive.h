#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "utils/json.h"
#include "utils/json_reader.h"

class QLockFile;

namespace vadavuv::integrations::history {

// What an account export may hold before the import refuses it. Every bound is checked as the
// bytes are written, not as the archive claims; tests make them small.
struct ExportImportLimits {
  std::uint64_t maxTotalBytes = 20ull * 1024 * 1024 * 1024;  // unpacked per import
  std::uint64_t maxEntryBytes = 1ull * 1024 * 1024 * 1024;   // unpacked per entry
  std::uint64_t maxEntries = 500000;                         // archive entries per import
  int maxArchiveDepth = 3;                                    // the chosen archive counts as 1
  std::uint64_t ratioCheckAbove = 1024 * 1024;                // entries above this size ...
  double maxCompressionRatio = 200.0;                         // ... may not be packed tighter
  // An archive unpacking to more than this may not unpack to more than maxCompressionRatio
  // times its own size, however its entries are sized.
  std::uint64_t totalRatioCheckAbove = 64ull * 1024 * 1024;
  int maxFolderDepth = 32;
  JsonLimits json;                                            // 64 MiB, 64 levels
  std::uint64_t maxFileBytes = 1ull * 1024 * 1024 * 1024;    // one data file read whole
  std::uint64_t copyChunkBytes = 256 * 1024;
  // Free bytes where the scratch folder lives; QStorageInfo when not set.
  std::function<std::optional<std::uint64_t>(const QString& folder)> freeBytes;
  // Where the scratch folders go; exportScratchParent() when empty.
  QString scratchParent;
};

// A file or archive entry the import did not use, and why.
struct Refusal {
  QString file;
  QString reason;
};

// A failure that stops the whole import (no such file, not an archive, nothing found).
class ExportImportError : public std::runtime_error {
 public:
  explicit ExportImportError(const QString& message);
  QString message() const;
};

// The one parent of every import's scratch folder: owner-only, in the temporary folder, named for
// the user. A killed import's folder stays here until sweepExportScratch removes it.
QString exportScratchParent();

// Removes every scratch folder below the parent whose run has ended (its lock is not held by a
// live process), with what it holds; the number removed. Safe while another instance imports.
int sweepExportScratch(const QString& parent = exportScratchParent());

// One owner-only folder per import run; everything unpacked goes below it and goes with it. A
// lock beside it says the run is alive, so a sweep passes it over.
class ScratchFolder {
 public:
  // Throws ExportImportError when the parent cannot be made or is not this user's own folder.
  ScratchFolder(const QString& prefix, const QString& parent = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const QString& path() const { return path_; }
  // A new empty folder below the scratch folder for one archive.
  QString newArchiveFolder();
  // Removes the folder with everything in it; later calls do nothing.
  void remove();
  // Removes, on a thread of its own while the run goes on, every unpacked file that is not in
  // `kept`: what the run will not read (an export's wellness years when only its sessions are
  // imported) took a seventh of a second to remove at the end, after the last save.
  void discardAllBut(const std::vector<QString>& kept);
  // Removes a file the run has read when it lies below this folder; any other file (one of the
  // export the user chose as a folder) is left alone. Safe from any thread.
  void discard(const QString& file) const;
  // Until the files discardAllBut removes are gone.
  void waitUntilDiscarded();

 private:
  bool below(const QString& file) const;

  QString path_;
  QString root_;  // absolute and clean, as the files are compared with it
  int next_ = 0;
  std::unique_ptr<QLockFile> lock_;
  std::thread discarding_;
  std::atomic<bool> stopDiscarding_{false};
};

// Counts what one import run has unpacked so far, across all its archives.
struct ExtractionBudget {
  std::uint64_t bytesWritten = 0;
  std::uint64_t entries = 0;
};

// Why an entry name is never used as a path, or nothing when it is safe: absolute, a drive
// letter, NUL or other control characters, a ".." piece ("\" read as "/").
std::optional<QString> unsafeEntryNameReason(const QString& name);

struct ExtractOptions {
  const ExportImportLimits* limits = nullptr;
  ExtractionBudget* budget = nullptr;
  std::vector<Refusal>* refusals = nullptr;
  std::function<void(double)> onProgress;
  const std::atomic<bool>* cancel = nullptr;
  // An entry whose file name this refuses is looked at with the others (a hostile one still
  // refuses the archive) but not unpacked: what the run does not read (a year of wellness files
  // when only sessions are imported) took most of the unpacking. Its folder is made, and the path
  // it would have had goes into `skipped`, in entry order. Empty: every entry is unpacked.
  std::function<bool(const QString& fileName)> wanted;
  std::vector<QString>* skipped = nullptr;
};

// Unpacks the archive into `target` (a folder below a scratch folder), a few entries side by
// side, each copied in chunks. An entry whose name is unsafe, that is encrypted or a link refuses the whole
// archive before anything is written, and so does one whose data does not match its directory
// entry; entries too large or too tightly packed are refused by name and not written. Throws
// ExportImportError naming the archive (and the entry) when it cannot be opened, is refused, or
// the import's totals are used up. Returns early, leaving what is written, when cancelled.
void extractZip(const QString& zipPath, const QString& target, const ExtractOptions& options);

// The direct entries of a folder sorted by name: files (links followed) or folders.
QStringList listFiles(const QString& folder);
QStringList listFolders(const QString& folder);

// A folder walk that visits each real folder once (links to a folder already seen, cycles
// included, are passed over) and stops at the depth limit.
class FolderWalkGuard {
 public:
  explicit FolderWalkGuard(int maxDepth) : maxDepth_(maxDepth) {}
  // True the first time a real folder is met within the depth.
  bool enter(const QString& folder, int depth);

 private:
  int maxDepth_;
  QStringList seen_;
};

// The whole file, or nothing (with the reason) when it is larger than the limit or unreadable.
std::optional<QByteArray> readExportFile(const QString& path, std::uint64_t maxBytes, QString* reason = nullptr);
// The file as a JSON document within the limits; throws std::runtime_error with the reason.
Json readExportJson(const QString& path, const ExportImportLimits& limits);

}  // namespace vadavuv::integrations::history
