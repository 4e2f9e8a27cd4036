#include "utils/storage_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace vadavuv {
namespace {

QMutex& rootsMutex() {
  static QMutex mutex;
  return mutex;
}

QStringList& roots() {
  static QStringList list;
  return list;
}

bool isInside(const QString& path, const QString& root) {
  const QString p = QDir::cleanPath(QDir(path).absolutePath());
  const QString r = QDir::cleanPath(QDir(root).absolutePath());
  return p == r || p.startsWith(r + QLatin1Char('/'));
}

}  // namespace

void setStorageRoots(const QStringList& list) {
  QStringList clean;
  for (const QString& root : list) {
    if (!root.isEmpty() && !clean.contains(QDir::cleanPath(root))) clean << QDir::cleanPath(root);
  }
  QMutexLocker lock(&rootsMutex());
  roots() = clean;
}

QStringList storageRoots() {
  QMutexLocker lock(&rootsMutex());
  return roots();
}

std::optional<QString> missingStorageRootOf(const QString& path) {
  for (const QString& root : storageRoots()) {
    if (isInside(path, root) && !QFileInfo(root).isDir()) return root;
  }
  return std::nullopt;
}

std::optional<QString> missingStorageRootWithin(const QString& folder) {
  for (const QString& root : storageRoots()) {
    if (isInside(root, folder) && !QFileInfo(root).isDir()) return root;
  }
  return std::nullopt;
}

std::optional<QString> missingStorageRoot() {
  for (const QString& root : storageRoots()) {
    if (!QFileInfo(root).isDir()) return root;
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
  if (QFileInfo(path).isDir() || QDir().mkpath(path)) return true;
  if (error) *error = QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(path);
  return false;
}

}  // namespace vadavuv
