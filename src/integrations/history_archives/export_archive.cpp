/*
 * Unpacks ZIP exports into owner-only scratch folders and reads the unpacked files back under size
 * limits. extractZip builds a one-use ZipExtraction, which opens the archive, checks every entry,
 * weighs the sizes and only then lets up to four threads write. Those threads draw entry indexes
 * from a shared counter, share byte totals and a stop flag, and leave their findings in one slot
 * per entry, which a last single-threaded pass reads in order. A ScratchFolder holds a lock beside
 * its directory while the run lives, and sweepExportScratch tries the same lock to find
 * directories left by ended runs.
 */
#include "integrations/history_archives/export_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "integrations/history_archives/export_texts.h"
#include "l10n/texts/integration_texts.h"
#include "platform/directories.h"
#include "utils/regular_file.h"
#include "utils/worker_thread.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::history {

// The text is stored as UTF-8 and message() decodes it as UTF-8, so file names with non-ASCII
// letters survive the trip through what().
ExportImportError::ExportImportError(const QString& message) : std::runtime_error(message.toStdString()) {}
QString ExportImportError::message() const { return QString::fromStdString(what()); }

namespace {

// The execute bit is what lets the owner enter a folder and reach the files in it; without it the
// import could not open what it unpacked.
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// mkpath() also succeeds when the folder is already there, so several unpack threads may ask for
// the same parent folder at once.
void makeOwnerOnlyFolder(const QString& path) {
  if (!QDir().mkpath(path)) throw ExportImportError(englishText(l10n::IntegrationText::archiveCouldNotCreateFolder).arg(path));
  QFile::setPermissions(path, kOwnerOnlyFolder);
}

// 1610612736 bytes come out as 1.5 in the GiB text, while 1048575 bytes, one short of a MiB, are
// still given as a plain byte count.
QString sizeText(std::uint64_t bytes) {
  if (bytes >= 1024ull * 1024 * 1024) return englishText(l10n::IntegrationText::archiveSizeGib).arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 1);
  if (bytes >= 1024ull * 1024) return englishText(l10n::IntegrationText::archiveSizeMib).arg(double(bytes) / (1024.0 * 1024), 0, 'f', 1);
  return englishText(l10n::IntegrationText::archiveSizeBytes).arg(bytes);
}

std::optional<std::uint64_t> systemFreeBytes(const QString& folder) {
  QStorageInfo info(folder);
  if (!info.isValid()) return std::nullopt;
  // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // amount of free space.
  return static_cast<std::uint64_t>(std::max<qint64>(0, info.bytesAvailable()));
}

struct ZipArchiveCloser {
  void operator()(zip_t* archive) const {
    // The archives are only read, so they are discarded rather than closed with zip_close, which
    // is the call that writes changes back.
    if (archive) zip_discard(archive);
  }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const {
    if (file) zip_fclose(file);
  }
};

bool isLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  // For Unix entries the upper 16 bits hold the file mode: 0xA1FF0000 shifted by 16 is 0xA1FF,
  // octal 0120777, which is a symbolic link.
  const mode_t mode = static_cast<mode_t>(attributes >> 16);
  return S_ISLNK(mode);
}

void refuse(const ExtractOptions& options, const QString& archiveName, const QString& entry, const QString& reason) {
  LogManager::logger().warning(QStringLiteral("Refused archive entry %1 of %2: %3").arg(entry, archiveName, reason));
  // Only report() calls this, after the unpack threads have been joined, so the caller's list
  // needs no lock.
  if (options.refusals) options.refusals->push_back({archiveName + QStringLiteral(" › ") + entry, reason});
}

}  // namespace

namespace {

// The lock lies beside the folder and not in it, so it can be taken before the folder exists and
// is still held while the folder's contents are being deleted.
QString lockPathOf(const QString& folder) { return folder + QStringLiteral(".lock"); }

// The parent made owner-only if missing; refused when it is a link or another user's.
void prepareScratchParent(const QString& parent) {
  const QFileInfo info(parent);
  // The link test has to come first, because isDir() below follows links and would accept a link
  // to a folder.
  if (info.isSymLink()) throw ExportImportError(englishText(l10n::IntegrationText::archiveScratchIsLink).arg(parent));
  if (!info.exists()) makeOwnerOnlyFolder(parent);
  // QFileInfo caches what it has read, so a fresh one is needed to see a folder that was made just
  // now. The owner is checked for a folder that was already there too, since another user may have
  // made it in a shared temporary directory.
  const QFileInfo made(parent);
  if (!made.isDir() || made.ownerId() != ::getuid())
    throw ExportImportError(englishText(l10n::IntegrationText::archiveScratchNotOwn).arg(parent));
  // A folder from an earlier run may have wider permissions, so they are set again each time.
  QFile::setPermissions(parent, kOwnerOnlyFolder);
}

}  // namespace

QString exportScratchParent() {
  // The user id in the name gives each user a parent of their own; with one shared name, the
  // second user would fail the owner check in prepareScratchParent.
  return QDir(platform::temporaryDirectory()).filePath(QStringLiteral("vadavuv_import_scratch_%1").arg(::getuid()));
}

int sweepExportScratch(const QString& parent) {
  const QFileInfo info(parent);
  // A parent that is missing, a link or owned by someone else is left untouched and counts as
  // nothing removed.
  if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid()) return 0;
  int removed = 0;
  const QDir dir(parent);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    QLockFile lock(lockPathOf(entry.filePath()));
    lock.setStaleLockTime(0);  // a live run's lock is never taken for stale, however old
    // tryLock(0) does not wait: a folder whose run is alive is passed over at once. QLockFile
    // still takes over a lock whose process has died, which is how a killed run's folder is
    // recognised.
    if (!lock.tryLock(0)) continue;
    // For a link only the link itself is deleted; removeRecursively() would go through it and
    // empty the folder it points to.
    if (entry.isSymLink() ? QFile::remove(entry.filePath()) : QDir(entry.filePath()).removeRecursively()) {
      ++removed;
      LogManager::logger().info(QStringLiteral("Removed the scratch folder a stopped import left: %1").arg(entry.filePath()));
    } else {
      LogManager::logger().warning(QStringLiteral("Could not remove the scratch folder %1").arg(entry.filePath()));
    }
    lock.unlock();
  }
  // Locks whose folder is gone.
  for (const QFileInfo& entry : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
    // Five characters is the length of ".lock", so "x.lock" gives the folder "x".
    const QString folder = entry.filePath().chopped(5);
    if (QFileInfo::exists(folder)) continue;
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Taking the lock and releasing it deletes the file. A run that has locked but not yet made
    // its folder also shows up here without a folder; its lock cannot be taken, so it stays.
    if (lock.tryLock(0)) lock.unlock();
  }
  return removed;
}

ScratchFolder::ScratchFolder(const QString& prefix, const QString& parent) {
  const QString base = parent.isEmpty() ? exportScratchParent() : parent;
  prepareScratchParent(base);
  // The UUID is written as 32 hex digits, without braces or hyphens, so runs with the same prefix
  // get different folders.
  path_ = QDir(base).filePath(prefix + QUuid::createUuid().toString(QUuid::Id128));
  lock_ = std::make_unique<QLockFile>(lockPathOf(path_));
  lock_->setStaleLockTime(0);
  // The lock is taken before the folder is made. In the other order a sweep in another process
  // could find the new folder unlocked and delete it.
  if (!lock_->tryLock(0)) throw ExportImportError(englishText(l10n::IntegrationText::archiveCouldNotLockScratch).arg(path_));
  // If this throws, the destructor does not run, but lock_ is already a complete member and its
  // own destructor releases the lock.
  makeOwnerOnlyFolder(path_);
  root_ = QDir::cleanPath(QFileInfo(path_).absoluteFilePath());
}

ScratchFolder::~ScratchFolder() { remove(); }

QString ScratchFolder::newArchiveFolder() {
  // Folders are numbered from archive_1 upwards. The counter is a plain int, so calls must not
  // overlap.
  const QString folder = QDir(path_).filePath(QStringLiteral("archive_%1").arg(++next_));
  makeOwnerOnlyFolder(folder);
  return folder;
}

void ScratchFolder::remove() {
  if (discarding_.joinable()) {
    // The background deletion is stopped and joined first, so that two deletions do not work on
    // the same tree and no joinable std::thread is left to be destroyed, which would end the
    // program.
    stopDiscarding_ = true;
    discarding_.join();
  }
  // An empty path_ marks the folder as already removed, so the destructor does nothing after an
  // explicit call.
  if (path_.isEmpty()) return;
  if (QFileInfo::exists(path_) && !QDir(path_).removeRecursively()) {
    LogManager::logger().warning(QStringLiteral("Failed to clean up temporary directory: %1").arg(path_));
  } else {
    LogManager::logger().debug(QStringLiteral("Cleaned up temporary directory: %1").arg(path_));
  }
  // The lock goes last: released earlier, it would let a sweep start on a folder that is still
  // being deleted here.
  if (lock_) lock_->unlock();
  lock_.reset();
  path_.clear();
}

bool ScratchFolder::below(const QString& file) const {
  // The added slash keeps siblings out: with the root /t/run1, the file /t/run10/a.csv starts with
  // the root's text but does not lie below it. Cleaning the path first resolves any ".." before
  // the comparison.
  return !path_.isEmpty() && QDir::cleanPath(QFileInfo(file).absoluteFilePath()).startsWith(root_ + QLatin1Char('/'));
}

void ScratchFolder::discard(const QString& file) const {
  if (below(file)) QFile::remove(file);
}

void ScratchFolder::waitUntilDiscarded() {
  // Joining leaves the thread no longer joinable, so discardAllBut can start another pass
  // afterwards.
  if (discarding_.joinable()) discarding_.join();
}

void ScratchFolder::discardAllBut(const std::vector<QString>& kept) {
  // A pass that has not been joined makes this call do nothing, since assigning to a joinable
  // std::thread ends the program.
  if (path_.isEmpty() || discarding_.joinable()) return;
  QSet<QString> keep;
  keep.reserve(static_cast<qsizetype>(kept.size()));
  // Kept paths get the same absolute, cleaned form as the paths the iterator yields; a file listed
  // as "a/./b.csv" would otherwise not match and be deleted.
  for (const QString& file : kept) keep.insert(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
  // The set is moved into the thread, so the caller's list may go away. The thread also uses this
  // object, which is why remove() joins it before the members are destroyed.
  discarding_ = std::thread([this, keep = std::move(keep)] {
    // Links are never followed: nothing outside the folder is reached.
    QDirIterator files(root_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // The flag is read before each file, so remove() does not have to wait for the whole pass.
    while (files.hasNext() && !stopDiscarding_.load()) {
      const QString file = QDir::cleanPath(files.next());
      if (!keep.contains(file)) QFile::remove(file);
    }
  });
}

std::optional<QString> unsafeEntryNameReason(const QString& rawName) {
  if (rawName.isEmpty()) return englishText(l10n::IntegrationText::archiveTheEntry).arg(englishText(l10n::IntegrationText::archiveHasNoName));
  for (QChar c : rawName) {
    if (c.unicode() == 0) return englishText(l10n::IntegrationText::archiveTheName).arg(englishText(l10n::IntegrationText::archiveHoldsNul));
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return englishText(l10n::IntegrationText::archiveTheName).arg(englishText(l10n::IntegrationText::archiveHoldsControl));
  }
  QString name = rawName;
  // Backslashes are turned first, so that the tests below catch both spellings: "\x" counts as
  // absolute, and "a\..\..\x" splits into pieces that include "..".
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (name.startsWith(QLatin1Char('/'))) return englishText(l10n::IntegrationText::archiveTheName).arg(englishText(l10n::IntegrationText::archiveIsAbsolutePath));
  // A single letter and a colon are enough, so both "C:/x" and "C:x" are refused.
  if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) {
    return englishText(l10n::IntegrationText::archiveTheName).arg(englishText(l10n::IntegrationText::archiveStartsWithDrive));
  }
  for (const QString& piece : name.split(QLatin1Char('/'))) {
    // Whole pieces are compared, so "a..b/c.csv" passes while "a/../c.csv" is refused, even though
    // it would stay inside the target.
    if (piece == QLatin1String("..")) return englishText(l10n::IntegrationText::archiveTheName).arg(englishText(l10n::IntegrationText::archiveClimbsOut));
  }
  return std::nullopt;
}

namespace {

// The whole archive refused for one of its entries: nothing of it is unpacked or stored.
[[noreturn]] void refuseArchive(const QString& archiveName, const QString& entry, const QString& reason) {
  // Thrown while the entries are checked, the error leaves run() directly. Thrown in an unpack
  // thread, it is kept as that entry's fault and thrown again by report().
  const QString message =
      englishText(l10n::IntegrationText::archiveEntryRefused).arg(archiveName, entry, reason);
  LogManager::logger().warning(message);
  throw ExportImportError(message);
}

// Why an entry makes the whole archive unusable (a name that escapes, an encrypted or linked
// entry), in words that follow the entry's name; nothing when it is sound.
std::optional<QString> hostileEntryReason(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const QString& root) {
  const QString name = QString::fromUtf8(st.name);
  if (auto reason = unsafeEntryNameReason(name)) {
    // The caller puts the entry's name in front, so the opening words are cut off: 9 characters
    // for "the name " and 10 below for "the entry ". This relies on the wording of the texts; a
    // reason that begins otherwise is returned whole.
    if (reason->startsWith(QLatin1String("the name "))) return englishText(l10n::IntegrationText::archiveHasANameThat).arg(reason->mid(9));
    if (reason->startsWith(QLatin1String("the entry "))) return reason->mid(10);
    return reason;
  }
  QString relative = name;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString destination = QDir::cleanPath(root + QLatin1Char('/') + relative);
  // A second test, on the finished path. It also catches a name such as "./", which cleans to the
  // root itself and so does not start with the root and a slash.
  if (!destination.startsWith(root + QLatin1Char('/'))) return englishText(l10n::IntegrationText::archiveLandsOutside);
  // libzip fills a field of zip_stat_t only when its bit in `valid` is set, so the bit is tested
  // before the value is used, here and below.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return englishText(l10n::IntegrationText::archiveIsEncrypted);
  if (isLinkEntry(archive, index)) return englishText(l10n::IntegrationText::archiveIsLink);
  return std::nullopt;
}

}  // namespace

namespace {

// One archive's extraction, in its stages: open it, look at every entry before any is written,
// weigh what it unpacks to against its own size and the free disk, unpack the entries side by
// side, then report in entry order.
class ZipExtraction {
 public:
  // The arguments are kept as references and must outlive the object; extractZip builds it and
  // runs it in one expression. Without a budget from the caller, the totals cover this archive
  // alone.
  ZipExtraction(const QString& zipPath, const QString& target, const ExtractOptions& options)
      : zipPath(zipPath), target(target), options(options), limits(options.limits ? *options.limits : defaultLimits()),
        budget(options.budget ? *options.budget : localBudget), archiveInfo(zipPath), archiveName(archiveInfo.fileName()) {}

  // To be called once per object, as counters and flags are not reset. Each stage uses what the
  // ones before it found: checkSizes() needs the sums from checkEntries(), and report() needs
  // every thread joined.
  void run() {
    openArchive();
    countEntries();
    checkEntries();
    checkSizes();
    unpackEntries();
    report();
  }

 private:
  // What the entries found, kept by entry.
  struct Outcome {
    // `refusal` drops one entry and the archive goes on, `fault` ends the archive, and `skipped`
    // is the path an unwanted entry would have had. Only the thread that drew the entry writes its
    // slot, so no lock is needed.
    std::optional<QString> refusal;
    std::exception_ptr fault;
    std::optional<QString> skipped;
  };

  static const ExportImportLimits& defaultLimits() {
    // Static, because `limits` is a reference and the defaults must outlive the constructor.
    static const ExportImportLimits defaults;
    return defaults;
  }

  void openArchive() {
    if (!archiveInfo.isFile()) throw ExportImportError(englishText(l10n::IntegrationText::archiveZipMissing).arg(zipPath));
    int error = 0;
    archive.reset(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // Only these two errors are worth a second try without the consistency check; others, such as
    // a file that cannot be read, are reported straight away.
    if (!archive && (error == ZIP_ER_INCONS || error == ZIP_ER_NOZIP)) {
      int again = 0;
      archive.reset(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &again));
      inconsistent = archive != nullptr;
    }
    if (!archive) {
      zip_error_t zipError;
      // The reason comes from the first attempt, not from the retry.
      zip_error_init_with_code(&zipError, error);
      const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
      zip_error_fini(&zipError);
      throw ExportImportError(englishText(l10n::IntegrationText::archiveNotReadableBecause).arg(archiveName, reason));
    }
    LogManager::logger().debug(QStringLiteral("Extracting %1 to %2").arg(zipPath, target));
  }

  void countEntries() {
    count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) throw ExportImportError(englishText(l10n::IntegrationText::archiveNotReadable).arg(archiveName));
    // The entries of earlier archives count too: with a limit of 500000 and 499990 already used,
    // an archive of 10 entries passes and one of 11 is refused.
    if (budget.entries + static_cast<std::uint64_t>(count) > limits.maxEntries) {
      throw ExportImportError(englishText(l10n::IntegrationText::archiveTooManyEntries).arg(limits.maxEntries));
    }
  }

  void checkEntries() {
    // Every entry is looked at before any is written: one hostile entry refuses the archive whole.
    root = QDir::cleanPath(QDir(target).absolutePath());
    for (zip_int64_t i = 0; i < count; ++i) {
      const auto index = static_cast<zip_uint64_t>(i);
      zip_stat_t st;
      zip_stat_init(&st);
      // An entry without a readable name is reported by its index, counted from 0.
      if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        refuseArchive(archiveName, QStringLiteral("#%1").arg(i), englishText(l10n::IntegrationText::archiveCannotBeRead));
      if (auto reason = hostileEntryReason(archive.get(), index, st, root))
        refuseArchive(archiveName, QString::fromUtf8(st.name), *reason);
      if (st.valid & ZIP_STAT_SIZE) {
        // Two sums are kept. An entry above the entry limit will not be unpacked in full, so for
        // the disk check it counts as no more than that limit; for the ratio it counts in full. At
        // a limit of 1 GiB, an entry of 3 GiB adds 1 to `claimed` and 3 to `claimedAll`.
        claimed += std::min<std::uint64_t>(st.size, limits.maxEntryBytes);
        claimedAll += st.size;
      }
    }
  }

  [[noreturn]] void refuseTotal() const {
    const QString message = englishText(l10n::IntegrationText::archiveRatioRefused)
                                .arg(archiveName)
                                .arg(limits.maxCompressionRatio)
                                .arg(sizeText(packedTotal));
    LogManager::logger().warning(message);
    throw ExportImportError(message);
  }

  void checkSizes() {
    // The archive as a whole may not unpack to more than the ratio times its own size.
    packedTotal = static_cast<std::uint64_t>(std::max<qint64>(1, archiveInfo.size()));
    // With the default limits a 100 KiB archive may unpack to 64 MiB, as 200 times its size is
    // less than that, and a 1 MiB archive to 200 MiB.
    totalAllowed = std::max<std::uint64_t>(
        limits.totalRatioCheckAbove, static_cast<std::uint64_t>(double(packedTotal) * limits.maxCompressionRatio));
    if (claimedAll > totalAllowed) refuseTotal();

    // Free disk first: what the archive says it unpacks to, within what the import may still write.
    claimed = std::min(claimed, limits.maxTotalBytes - std::min(limits.maxTotalBytes, budget.bytesWritten));
    const auto free = limits.freeBytes ? limits.freeBytes(target) : systemFreeBytes(target);
    // When the free space is not known, the check is passed over.
    if (free && *free < claimed) {
      throw ExportImportError(englishText(l10n::IntegrationText::archiveNoDiskSpace)
                                  .arg(archiveName, sizeText(claimed), sizeText(*free)));
    }
  }

  // The entries unpack side by side (inflating is the cost), each thread with an archive handle
  // of its own, as a handle is not shared between threads. What they find is kept by entry and
  // taken in entry order after: the refusals come in that order, and the first fault in it ends
  // the archive, as when the entries are unpacked one after another.
  void unpackEntries() {
    // Sized before any thread starts and not changed afterwards, as the threads hold references
    // into it.
    outcomes.resize(static_cast<std::size_t>(count));
    // Starts from what earlier archives wrote, so the total limit applies to the whole import;
    // report() stores the new total back.
    bytesWritten = budget.bytesWritten;
    archivePath = QFile::encodeName(zipPath).toStdString();
    constexpr zip_int64_t kUnpackThreads = 4;
    std::vector<WorkerThread> helpers;
    // The calling thread works too, so three entries get two helpers, and an archive with one
    // entry or none gets no helper.
    for (zip_int64_t t = 1; t < std::min(kUnpackThreads, count); ++t)
      helpers.emplace_back(kWorkerStackBytes, [this] { work(nullptr); });
    work(archive.get());
    // report() reads the slots without a lock, which is sound only once every helper has ended.
    for (WorkerThread& t : helpers) t.join();
  }

  bool isCancelled() {
    if (options.cancel && options.cancel->load()) {
      // `cancelled` is kept apart from `stop`, which a fault sets as well: report() returns
      // quietly only for a real cancel.
      cancelled = true;
      stop = true;
    }
    return stop.load();
  }

  // One entry: a refusal of it alone goes into its outcome; what ends the archive is thrown.
  void unpackEntry(zip_t* handle, zip_int64_t i, std::vector<char>& buffer, Outcome& outcome) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(handle, index, 0, &st);  // read in the first pass
    const QString name = QString::fromUtf8(st.name);
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Built in the same way as in hostileEntryReason, so the path written to is the path that was
    // checked.
    const QString destination = QDir::cleanPath(root + QLatin1Char('/') + relative);
    if (relative.endsWith(QLatin1Char('/'))) {
      makeOwnerOnlyFolder(destination);
      return;
    }
    // `wanted` gets the bare file name and is called from several threads at once, so it must be
    // able to bear that.
    if (options.wanted && !options.wanted(QFileInfo(relative).fileName())) {
      const QString parent = QFileInfo(destination).absolutePath();
      if (!QFileInfo(parent).isDir()) makeOwnerOnlyFolder(parent);
      outcome.skipped = destination;
      return;
    }
    const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    const std::uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    // At a ratio of 200, 2 MiB from 10 KiB packed is 204.8 times and refused. Below
    // ratioCheckAbove nothing is refused, and from there on a packed size of 0, which also stands
    // for unknown, always is.
    auto tooTight = [&](std::uint64_t bytes) {
      return bytes >= limits.ratioCheckAbove &&
             (packed == 0 || double(bytes) / double(packed) > limits.maxCompressionRatio);
    };
    // These first tests use the size the archive states and spare making a file; the loop below
    // counts the bytes that really come out.
    if (size > limits.maxEntryBytes) {
      outcome.refusal = englishText(l10n::IntegrationText::archiveEntryTooLarge).arg(sizeText(limits.maxEntryBytes));
      return;
    }
    if (tooTight(size)) {
      outcome.refusal = englishText(l10n::IntegrationText::archiveEntryTooTight).arg(limits.maxCompressionRatio);
      return;
    }
    const QString parent = QFileInfo(destination).absolutePath();
    if (!QFileInfo(parent).isDir()) makeOwnerOnlyFolder(parent);
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(handle, index, 0));
    if (!in) {
      outcome.refusal =
          englishText(l10n::IntegrationText::archiveEntryCannotUnpack).arg(QString::fromUtf8(zip_strerror(handle)));
      return;
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      outcome.refusal = englishText(l10n::IntegrationText::archiveEntryCannotWrite).arg(out.errorString());
      return;
    }
    // Set while the file is still empty, so its contents are not open to others at any moment.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto abandon = [&] {
      out.close();
      QFile::remove(destination);
    };
    std::uint64_t written = 0;
    std::optional<QString> failure;
    for (;;) {
      // Looked at before each chunk, so a cancel, or a fault in another thread, ends even a large
      // entry soon; the half-written file is removed.
      if (isCancelled()) {
        abandon();
        return;
      }
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      if (n < 0) {
        // The data does not match what the directory says of it (its size or checksum).
        abandon();
        refuseArchive(archiveName, name,
                      englishText(l10n::IntegrationText::archiveIsDamaged)
                          .arg(QString::fromUtf8(zip_file_strerror(in.get()))));
      }
      if (n == 0) break;
      const auto chunk = static_cast<std::uint64_t>(n);
      written += chunk;
      if ((st.valid & ZIP_STAT_SIZE) && written > size) {
        abandon();
        refuseArchive(archiveName, name, englishText(l10n::IntegrationText::archiveHoldsMoreThanGiven).arg(sizeText(size)));
      }
      // fetch_add returns the old value, so adding the chunk gives the total that includes this
      // write, even when other threads add at the same time.
      if (archiveWritten.fetch_add(chunk) + chunk > totalAllowed) {
        abandon();
        refuseTotal();
      }
      // This test and the next can only trigger when the archive states no size: a stated size has
      // passed both already, and going beyond it was caught above.
      if (written > limits.maxEntryBytes) {
        failure = englishText(l10n::IntegrationText::archiveEntryTooLarge).arg(sizeText(limits.maxEntryBytes));
        break;
      }
      if (tooTight(written)) {
        failure = englishText(l10n::IntegrationText::archiveEntryTooTight).arg(limits.maxCompressionRatio);
        break;
      }
      // Counted before the write and not taken back when the file is later removed, so refused
      // entries also use up the import's total.
      if (bytesWritten.fetch_add(chunk) + chunk > limits.maxTotalBytes) {
        abandon();
        throw ExportImportError(
            englishText(l10n::IntegrationText::archiveExportTooLarge)
                .arg(sizeText(limits.maxTotalBytes), name));
      }
      if (out.write(buffer.data(), n) != n) {
        failure = englishText(l10n::IntegrationText::archiveEntryCannotWrite).arg(out.errorString());
        break;
      }
    }
    // Catches an entry that ends early, such as one stated as 1000 bytes that holds 900.
    if (!failure && (st.valid & ZIP_STAT_SIZE) && written != size) {
      abandon();
      refuseArchive(archiveName, name,
                    englishText(l10n::IntegrationText::archiveHoldsOtherThanGiven).arg(sizeText(written), sizeText(size)));
    }
    out.close();
    if (failure) {
      QFile::remove(destination);
      outcome.refusal = failure;
      return;
    }
    ++unpacked;
  }

  // `own`: this thread's handle, the one opened first; the others open their own.
  void work(zip_t* own) {
    std::unique_ptr<zip_t, ZipArchiveCloser> opened;
    zip_t* handle = own;
    // At least 4096 bytes whatever the limit says: with an empty buffer zip_fread would return 0,
    // which the loop takes for the end of the entry.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<std::uint64_t>(4096, limits.copyChunkBytes)));
    // The atomic counter gives each index to one thread only, and a thread that finishes early
    // simply draws the next.
    for (zip_int64_t i = next++; i < count; i = next++) {
      if (isCancelled()) return;
      ++started;
      Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
      try {
        // Opened on the first entry drawn and inside the try, so a helper that finds no work opens
        // nothing and a failure becomes that entry's fault.
        if (!handle) {
          int error = 0;
          opened.reset(zip_open(archivePath.c_str(), ZIP_RDONLY, &error));
          if (!opened) throw ExportImportError(englishText(l10n::IntegrationText::archiveNotReadable).arg(archiveName));
          handle = opened.get();
        }
        unpackEntry(handle, i, buffer, outcome);
      } catch (...) {
        // Kept for report() to throw on the calling thread; `stop` makes the other threads give up
        // their entries.
        outcome.fault = std::current_exception();
        stop = true;
        return;
      }
      // Only the calling thread has `own` set, so the callback runs on that thread alone.
      if (own && options.onProgress) options.onProgress(double(unpacked.load()) / double(count));
    }
  }

  void report() {
    // The totals are stored before anything below can throw, so a refused archive still counts
    // against the import.
    budget.entries += static_cast<std::uint64_t>(started.load());
    budget.bytesWritten = bytesWritten.load();
    for (zip_int64_t i = 0; i < count; ++i) {
      Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
      if (outcome.refusal || outcome.fault) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st);
        if (outcome.refusal) refuse(options, archiveName, QString::fromUtf8(st.name), *outcome.refusal);
      }
      // By now the refusals of all earlier entries have been passed on; those of later entries are
      // dropped.
      if (outcome.fault) std::rethrow_exception(outcome.fault);
      if (outcome.skipped && options.skipped) options.skipped->push_back(*outcome.skipped);
    }
    // A cancel is not an error, but a fault found in the loop above comes before it.
    if (cancelled) return;
    if (inconsistent)
      throw ExportImportError(englishText(l10n::IntegrationText::archiveNotReadableInconsistent).arg(archiveName));
    LogManager::logger().info(QStringLiteral("Successfully extracted %1 files to %2").arg(count).arg(target));
    // Folders, skipped and refused entries do not count as unpacked, so the progress may not have
    // reached 1.0 by itself.
    if (options.onProgress) options.onProgress(1.0);
  }

  const QString& zipPath;
  const QString& target;
  const ExtractOptions& options;
  const ExportImportLimits& limits;
  // Members are initialised in the order they are declared: `localBudget` stands before the
  // reference that may bind to it, and `archiveInfo` before the name taken from it.
  ExtractionBudget localBudget;
  ExtractionBudget& budget;
  const QFileInfo archiveInfo;
  const QString archiveName;
  std::unique_ptr<zip_t, ZipArchiveCloser> archive;
  // A directory that does not match the entries: opened without the check, the entry-by-entry
  // reading names the entry whose data disagrees; the archive is refused at the end either way.
  bool inconsistent = false;
  zip_int64_t count = 0;
  QString root;
  std::uint64_t claimed = 0, claimedAll = 0;
  std::uint64_t packedTotal = 0, totalAllowed = 0;
  std::vector<Outcome> outcomes;
  std::atomic<std::uint64_t> bytesWritten{0}, archiveWritten{0};
  std::atomic<zip_int64_t> next{0}, unpacked{0}, started{0};
  std::atomic<bool> stop{false}, cancelled{false};
  // Encoded once before the helpers start; they only read it.
  std::string archivePath;
};

}  // namespace

void extractZip(const QString& zipPath, const QString& target, const ExtractOptions& options) {
  ZipExtraction(zipPath, target, options).run();
}

namespace {
QStringList sortedEntries(const QString& folder, QDir::Filters filters) {
  QDir dir(folder);
  QStringList out;
  // Hidden entries are not asked for and so are left out. A folder that does not exist gives an
  // empty list.
  for (const QFileInfo& info : dir.entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Name)) out << info.filePath();
  return out;
}
}  // namespace

QStringList listFiles(const QString& folder) { return sortedEntries(folder, QDir::Files); }
QStringList listFolders(const QString& folder) { return sortedEntries(folder, QDir::Dirs); }

bool FolderWalkGuard::enter(const QString& folder, int depth) {
  // A folder at exactly the limit is still entered. One refused for its depth is not remembered,
  // so it can still be entered by a shorter way.
  if (depth > maxDepth_) {
    LogManager::logger().warning(QStringLiteral("Folder %1 lies deeper than %2 levels; not searched").arg(folder).arg(maxDepth_));
    return false;
  }
  const QString real = QFileInfo(folder).canonicalFilePath();
  // The canonical path is empty for a missing folder or a broken link; both are passed over
  // without a message.
  if (real.isEmpty() || seen_.contains(real)) return false;
  seen_ << real;
  return true;
}

std::optional<QByteArray> readExportFile(const QString& path, std::uint64_t maxBytes, QString* reason) {
  // Links followed; the type is told before anything is read, as a pipe would block the open.
  RegularFile regular = RegularFile::open(path, true);
  if (!regular.isOpen()) {
    if (reason)
      *reason = regular.refusal() == RegularFile::Refusal::notRegular
                    ? englishText(l10n::IntegrationText::archiveFileNotRegular)
                    : englishText(l10n::IntegrationText::archiveFileCannotBeRead).arg(regular.systemError());
    return std::nullopt;
  }
  // Room for the size the file has, not for the limit: a read of the limit reserves it (a 1 GiB
  // limit took 2 GiB of address space per parse worker). A file that grows while it is read is
  // still cut at the limit.
  const auto bound = static_cast<qint64>(std::min<std::uint64_t>(maxBytes, std::uint64_t(INT64_MAX - 1)));
  bool tooLarge = false;
  QString error;
  auto bytes = regular.readAll(bound, &tooLarge, &error);
  // `reason` is written only on failure and may be null.
  if (!bytes && reason)
    *reason = tooLarge ? englishText(l10n::IntegrationText::archiveFileTooLarge).arg(sizeText(maxBytes))
                       : englishText(l10n::IntegrationText::archiveFileCannotBeRead).arg(error);
  return bytes;
}

Json readExportJson(const QString& path, const ExportImportLimits& limits) {
  QString reason;
  const auto bytes = readExportFile(path, limits.json.maxBytes, &reason);
  // A plain std::runtime_error and not an ExportImportError, so a handler for failures of the
  // whole import does not catch one bad file.
  if (!bytes) throw std::runtime_error(reason.toStdString());
  auto parsed = readJson(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), limits.json);
  if (parsed.isFailure()) throw std::runtime_error(parsed.error().message);
  return std::move(parsed.value());
}

}  // namespace vadavuv::integrations::history
