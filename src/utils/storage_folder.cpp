#include "utils/storage_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vadavuv {
namespace {

// A folder by what it is, not by its name: one made again under the same name is another. Its
// birth time tells a new folder apart even where the system hands out a freed inode again.
struct FolderIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 bornSeconds = 0;
  quint32 bornNanoseconds = 0;
  bool operator==(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> identityOf(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
#ifdef STATX_BTIME
  struct statx extended {};
  if (::statx(AT_FDCWD, native.constData(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &extended) == 0) {
    if (!S_ISDIR(extended.stx_mode)) return std::nullopt;
    FolderIdentity id{makedev(extended.stx_dev_major, extended.stx_dev_minor), extended.stx_ino, 0, 0};
    if (extended.stx_mask & STATX_BTIME) {
      id.bornSeconds = extended.stx_btime.tv_sec;
      id.bornNanoseconds = extended.stx_btime.tv_nsec;
    }
    return id;
  }
#endif
  struct stat plain {};
  if (::stat(native.constData(), &plain) != 0 || !S_ISDIR(plain.st_mode)) return std::nullopt;
  return FolderIdentity{static_cast<quint64>(plain.st_dev), static_cast<quint64>(plain.st_ino), 0, 0};
}

struct Root {
  QString path;
  std::optional<FolderIdentity> identity;  // as first seen; none until the folder exists
};

QMutex& rootsMutex() {
  static QMutex mutex;
  return mutex;
}

std::vector<Root>& roots() {
  static std::vector<Root> list;
  return list;
}

// Whether the established root `root` is gone: no folder there, or another folder than the one
// this run established. A root first seen now is remembered as it is.
bool isGone(const QString& root) {
  const auto now = identityOf(root);
  QMutexLocker lock(&rootsMutex());
  for (Root& r : roots()) {
    if (r.path != root) continue;
    if (!now) return true;
    if (!r.identity) {
      r.identity = now;
      return false;
    }
    return !(*r.identity == *now);
  }
  return !now;
}

bool isInside(const QString& path, const QString& root) {
  const QString p = QDir::cleanPath(QDir(path).absolutePath());
  const QString r = QDir::cleanPath(QDir(root).absolutePath());
  return p == r || p.startsWith(r + QLatin1Char('/'));
}

// Makes `path` and the folders missing above it, each readable by the user alone (health data
// lives in them); folders already there keep their modes.
bool makeOwnFolders(const QString& path) {
  const QString clean = QDir::cleanPath(QDir(path).absolutePath());
  QStringList missing;
  for (QString at = clean; !QFileInfo(at).isDir(); at = QFileInfo(at).absolutePath()) {
    if (QFileInfo(at).isSymLink() || QFileInfo(at).exists()) return false;  // a file or a dead link in the way
    missing.prepend(at);
    if (at == QFileInfo(at).absolutePath()) return false;
  }
  for (const QString& folder : missing) {
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir()) return false;
  }
  return true;
}

}  // namespace

void setStorageRoots(const QStringList& list) {
  std::vector<Root> clean;
  for (const QString& root : list) {
    const QString path = QDir::cleanPath(root);
    if (root.isEmpty() || std::any_of(clean.begin(), clean.end(), [&](const Root& r) { return r.path == path; })) continue;
    clean.push_back({path, identityOf(path)});
  }
  QMutexLocker lock(&rootsMutex());
  roots() = std::move(clean);
}

QStringList storageRoots() {
  QMutexLocker lock(&rootsMutex());
  QStringList list;
  for (const Root& r : roots()) list << r.path;
  return list;
}

std::optional<QString> missingStorageRootOf(const QString& path) {
  for (const QString& root : storageRoots()) {
    if (isInside(path, root) && isGone(root)) return root;
  }
  return std::nullopt;
}

std::optional<QString> missingStorageRootWithin(const QString& folder) {
  for (const QString& root : storageRoots()) {
    if (isInside(root, folder) && isGone(root)) return root;
  }
  return std::nullopt;
}

std::optional<QString> missingStorageRoot() {
  for (const QString& root : storageRoots()) {
    if (isGone(root)) return root;
  }
  return std::nullopt;
}

QString storageFolderGoneText(const QString& root) {
  return QStringLiteral("the storage folder %1 is gone (moved, deleted or its drive unmounted); nothing was saved")
      .arg(QDir::toNativeSeparators(root));
}

bool makeFolderInStorage(const QString& path, QString* error) {
  if (const auto gone = missingStorageRootOf(path)) {
    if (error) *error = storageFolderGoneText(*gone);
    return false;
  }
  if (QFileInfo(path).isDir() || makeOwnFolders(path)) return true;
  if (error) *error = QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(path);
  return false;
}

}  // namespace vadavuv
